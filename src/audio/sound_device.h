// The sound device as the sound manager uses it: the few DirectSound calls
// behind a narrow interface, so that the manager's rules build and run
// natively against a stand-in. The DirectSound device is
// sound_device_win32.cpp; the native build's twin has no device.
#pragma once

#include "core/math/vector3.h"

#include <cstdint>
#include <memory>

// PCM format of a buffer: 16-bit samples.
struct YSoundFormat {
    uint16_t channels = 1;
    uint32_t rate = 44100;

    uint16_t BlockAlign() const { return static_cast<uint16_t>(channels * 2); }
    uint32_t BytesPerSecond() const { return BlockAlign() * rate; }
};

// A 3D buffer's parameter block.
struct YSound3DParams {
    YVector3 position;
    YVector3 velocity;
    uint32_t insideConeAngle = 360;
    uint32_t outsideConeAngle = 360;
    YVector3 coneOrientation = YVector3(0.0f, 0.0f, 1.0f);
    int32_t coneOutsideVolume = 0;
    float minDistance = 1.0f;
    float maxDistance = 1.0e9f;
    uint32_t mode = 0; // Sound3DModeNormal
};

constexpr uint32_t Sound3DModeNormal = 0;

// The listener's parameter block.
struct YListenerParams {
    YVector3 position;
    YVector3 velocity;
    YVector3 front = YVector3(0.0f, 0.0f, 1.0f);
    YVector3 top = YVector3(0.0f, 1.0f, 0.0f);
    float distanceFactor = 1.0f;
    float rolloffFactor = 1.0f;
    float dopplerFactor = 1.0f;
};

// Why a buffer could not be made (the device's error codes that have texts).
enum class YSoundError : uint8_t {
    None,
    Allocated,
    BadFormat,
    BufferTooSmall,
    ControlUnavailable,
    Ds8Required,
    InvalidCall,
    InvalidParam,
    NoAggregation,
    OutOfMemory,
    Uninitialized,
    Unsupported,
    Other,
};

// Volume of a buffer in hundredths of a decibel: 0 full, -10000 silent.
constexpr int32_t SoundVolumeSilent = -10000;

// One secondary buffer (and its 3D interface once asked for); destroying it
// releases both.
class YSoundBuffer {
public:
    virtual ~YSoundBuffer() = default;

    // The whole buffer for writing; null on failure. Unlock with the pointer
    // and the number of bytes written.
    virtual uint8_t* Lock(uint32_t& size) = 0;
    virtual void Unlock(uint8_t* data, uint32_t written) = 0;
    // Rewinds to the start and plays, once or looping.
    virtual bool Play(bool loop) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual void SetVolume(int32_t hundredthsOfDecibel) = 0;
    // Asks for the 3D interface (once) and reads its parameter block; false
    // when the buffer has none.
    virtual bool Query3D(YSound3DParams& params) = 0;
    // Applies the block at once; false without a 3D interface.
    virtual bool Set3D(const YSound3DParams& params) = 0;
};

class YSoundDevice {
public:
    virtual ~YSoundDevice() = default;

    // Creates the device object on the default device, sets the priority
    // level for the window and the primary format (PCM, 2 channels, 44100
    // Hz, 16 bits). False, with the device released, on any failure.
    virtual bool Open(void* window) = 0;
    // Creates the primary buffer again with its 3D listener and reads the
    // listener's parameters. Error text on failure, null on success.
    virtual const char* CreateListener(YListenerParams& params) = 0;
    virtual bool SetListener(const YListenerParams& params) = 0;
    // A secondary buffer of bytes bytes; threeD adds 3D control, muted at
    // the maximum distance, without virtualisation. Null with error set on
    // failure.
    virtual std::unique_ptr<YSoundBuffer> CreateBuffer(const YSoundFormat& format, uint32_t bytes, bool threeD,
                                                       YSoundError& error) = 0;
    // A buffer sharing the source's audio; null on failure.
    virtual std::unique_ptr<YSoundBuffer> Duplicate(YSoundBuffer& source) = 0;
    // Releases the listener and the device object.
    virtual void Close() = 0;
};

// The platform's device: DirectSound on Windows, none natively (Open fails).
std::unique_ptr<YSoundDevice> CreateSoundDevice();
