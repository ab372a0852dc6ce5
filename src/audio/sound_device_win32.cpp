// The DirectSound device behind YSoundDevice.
#include "audio/sound_device.h"
#include "platform/com_release.h"

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

namespace {

D3DVECTOR ToD3D(const YVector3& v) { return D3DVECTOR{v.x, v.y, v.z}; }
YVector3 FromD3D(const D3DVECTOR& v) { return YVector3(v.x, v.y, v.z); }

YSoundError ErrorOf(HRESULT result)
{
    switch (result) {
    case DSERR_ALLOCATED: return YSoundError::Allocated;
    case DSERR_BADFORMAT: return YSoundError::BadFormat;
    case DSERR_BUFFERTOOSMALL: return YSoundError::BufferTooSmall;
    case DSERR_CONTROLUNAVAIL: return YSoundError::ControlUnavailable;
    case DSERR_DS8_REQUIRED: return YSoundError::Ds8Required;
    case DSERR_INVALIDCALL: return YSoundError::InvalidCall;
    case DSERR_INVALIDPARAM: return YSoundError::InvalidParam;
    case DSERR_NOAGGREGATION: return YSoundError::NoAggregation;
    case DSERR_OUTOFMEMORY: return YSoundError::OutOfMemory;
    case DSERR_UNINITIALIZED: return YSoundError::Uninitialized;
    case DSERR_UNSUPPORTED: return YSoundError::Unsupported;
    default: return YSoundError::Other;
    }
}

// A primary buffer's description must leave the size at 0 and the format null, which the zeroed
// structure does. 3D control is what lets CreateListener query the listener from it.
DSBUFFERDESC PrimaryDescription()
{
    DSBUFFERDESC description = {};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
    return description;
}

// Takes over the one reference its creator received and gives it up in the destructor. The 3D
// interface starts null and is fetched by Query3D, so Set3D fails until that has succeeded once.
class DirectSoundBuffer final : public YSoundBuffer {
public:
    explicit DirectSoundBuffer(IDirectSoundBuffer* buffer) : m_buffer(buffer) {}
    ~DirectSoundBuffer() override
    {
        ReleaseCom(m_buffer3D);
        ReleaseCom(m_buffer);
    }

    IDirectSoundBuffer* Buffer() const { return m_buffer; }

    uint8_t* Lock(uint32_t& size) override
    {
        void* first = nullptr;
        void* second = nullptr;
        DWORD firstSize = 0;
        DWORD secondSize = 0;
        // The entire-buffer flag makes DirectSound ignore the byte count of 0. As the lock starts
        // at offset 0 it does not wrap, so the first region covers the whole buffer and the second
        // stays empty, which is why Unlock passes null and 0 for it.
        if (FAILED(m_buffer->Lock(0, 0, &first, &firstSize, &second, &secondSize, DSBLOCK_ENTIREBUFFER)))
            return nullptr;
        size = firstSize;
        return static_cast<uint8_t*>(first);
    }
    void Unlock(uint8_t* data, uint32_t written) override { m_buffer->Unlock(data, written, nullptr, 0); }
    bool Play(bool loop) override
    {
        // DirectSound plays on from the current position, so without the rewind a sound stopped
        // midway would resume there.
        m_buffer->SetCurrentPosition(0);
        return SUCCEEDED(m_buffer->Play(0, 0, loop ? DSBPLAY_LOOPING : 0));
    }
    void Stop() override { m_buffer->Stop(); }
    bool IsPlaying() override
    {
        DWORD status = 0;
        // A failed status query counts as not playing.
        return SUCCEEDED(m_buffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
    }
    void SetVolume(int32_t hundredthsOfDecibel) override { m_buffer->SetVolume(hundredthsOfDecibel); }
    bool Query3D(YSound3DParams& params) override
    {
        // The interface is kept after the first success, so later calls only read the parameters
        // again. A failed query resets the pointer to null, which keeps Set3D refusing and lets a
        // later call try again.
        if (m_buffer3D == nullptr &&
            FAILED(m_buffer->QueryInterface(IID_IDirectSound3DBuffer, reinterpret_cast<void**>(&m_buffer3D)))) {
            m_buffer3D = nullptr;
            return false;
        }
        DS3DBUFFER block = {};
        // DirectSound checks the size field of its structures, so it must be set before the call,
        // here and in the other blocks.
        block.dwSize = sizeof block;
        if (FAILED(m_buffer3D->GetAllParameters(&block)))
            return false;
        params.position = FromD3D(block.vPosition);
        params.velocity = FromD3D(block.vVelocity);
        params.insideConeAngle = block.dwInsideConeAngle;
        params.outsideConeAngle = block.dwOutsideConeAngle;
        params.coneOrientation = FromD3D(block.vConeOrientation);
        params.coneOutsideVolume = block.lConeOutsideVolume;
        params.minDistance = block.flMinDistance;
        params.maxDistance = block.flMaxDistance;
        params.mode = block.dwMode;
        return true;
    }
    bool Set3D(const YSound3DParams& params) override
    {
        if (m_buffer3D == nullptr)
            return false;
        DS3DBUFFER block = {};
        block.dwSize = sizeof block;
        block.vPosition = ToD3D(params.position);
        block.vVelocity = ToD3D(params.velocity);
        block.dwInsideConeAngle = params.insideConeAngle;
        block.dwOutsideConeAngle = params.outsideConeAngle;
        block.vConeOrientation = ToD3D(params.coneOrientation);
        block.lConeOutsideVolume = params.coneOutsideVolume;
        block.flMinDistance = params.minDistance;
        block.flMaxDistance = params.maxDistance;
        // Only the normal mode is translated; other values go to DirectSound unchanged.
        block.dwMode = params.mode == Sound3DModeNormal ? DS3DMODE_NORMAL : params.mode;
        // Immediate mode applies the block now; deferred settings would wait for a commit on the
        // listener.
        return SUCCEEDED(m_buffer3D->SetAllParameters(&block, DS3D_IMMEDIATE));
    }

private:
    IDirectSoundBuffer* m_buffer;
    IDirectSound3DBuffer* m_buffer3D = nullptr;
};

// Owns the DirectSound object and the listener. Open has to succeed before buffers or a listener
// can be made, and CreateListener before SetListener has an effect; called too early, these report
// failure instead of touching a null interface.
class DirectSoundDevice final : public YSoundDevice {
public:
    ~DirectSoundDevice() override { Close(); }

    bool Open(void* window) override
    {
        // Opening again first drops the previous device and its listener.
        Close();
        if (FAILED(DirectSoundCreate(nullptr, &m_sound, nullptr))) {
            m_sound = nullptr;
            return false;
        }
        // The order matters: setting the primary format needs at least the priority level, so the
        // cooperative level comes first. If either step fails, the half-opened device is closed
        // again.
        if (FAILED(m_sound->SetCooperativeLevel(static_cast<HWND>(window), DSSCL_PRIORITY)) ||
            !SetPrimaryFormat()) {
            Close();
            return false;
        }
        return true;
    }

    const char* CreateListener(YListenerParams& params) override
    {
        if (m_sound == nullptr)
            return "Unable to create DirectSound primary buffer";
        DSBUFFERDESC description = PrimaryDescription();
        IDirectSoundBuffer* primary = nullptr;
        if (FAILED(m_sound->CreateSoundBuffer(&description, &primary, nullptr)))
            return "Unable to create DirectSound primary buffer";
        // The query below overwrites the pointer, so a listener from an earlier call must give up
        // its reference first.
        ReleaseCom(m_listener);
        const HRESULT queried =
            primary->QueryInterface(IID_IDirectSound3DListener, reinterpret_cast<void**>(&m_listener));
        // The listener interface holds its own reference to the primary buffer object, so the
        // local one can go whether or not the query succeeded.
        primary->Release();
        if (FAILED(queried)) {
            m_listener = nullptr;
            return "Unable to query DirectSound interface";
        }
        DS3DLISTENER block = {};
        block.dwSize = sizeof block;
        // A failed read is not an error: the caller's parameters keep their values and the
        // listener still counts as created.
        if (SUCCEEDED(m_listener->GetAllParameters(&block))) {
            params.position = FromD3D(block.vPosition);
            params.velocity = FromD3D(block.vVelocity);
            params.front = FromD3D(block.vOrientFront);
            params.top = FromD3D(block.vOrientTop);
            params.distanceFactor = block.flDistanceFactor;
            params.rolloffFactor = block.flRolloffFactor;
            params.dopplerFactor = block.flDopplerFactor;
        }
        return nullptr;
    }

    bool SetListener(const YListenerParams& params) override
    {
        if (m_listener == nullptr)
            return false;
        DS3DLISTENER block = {};
        block.dwSize = sizeof block;
        block.vPosition = ToD3D(params.position);
        block.vVelocity = ToD3D(params.velocity);
        block.vOrientFront = ToD3D(params.front);
        block.vOrientTop = ToD3D(params.top);
        block.flDistanceFactor = params.distanceFactor;
        block.flRolloffFactor = params.rolloffFactor;
        block.flDopplerFactor = params.dopplerFactor;
        return SUCCEEDED(m_listener->SetAllParameters(&block, DS3D_IMMEDIATE));
    }

    std::unique_ptr<YSoundBuffer> CreateBuffer(const YSoundFormat& format, uint32_t bytes, bool threeD,
                                               YSoundError& error) override
    {
        if (m_sound == nullptr) {
            error = YSoundError::Uninitialized;
            return nullptr;
        }
        WAVEFORMATEX wave = {};
        wave.wFormatTag = WAVE_FORMAT_PCM;
        wave.nChannels = format.channels;
        wave.nSamplesPerSec = format.rate;
        wave.wBitsPerSample = 16;
        // Block alignment and byte rate must agree with the other fields: 2 channels at 44100 Hz
        // give 4 bytes per frame and 176400 bytes per second.
        wave.nBlockAlign = format.BlockAlign();
        wave.nAvgBytesPerSec = format.BytesPerSecond();
        DSBUFFERDESC description = {};
        description.dwSize = sizeof description;
        // Volume control must be requested at creation, or SetVolume on the buffer would fail.
        description.dwFlags = DSBCAPS_CTRLVOLUME;
        if (threeD) {
            // Without the mute flag a sound beyond its maximum distance stops getting quieter but
            // stays audible.
            description.dwFlags |= DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE;
            // The algorithm may be named only together with 3D control; for other buffers the
            // field must stay zero.
            description.guid3DAlgorithm = DS3DALG_NO_VIRTUALIZATION;
        }
        description.dwBufferBytes = bytes;
        description.lpwfxFormat = &wave;
        IDirectSoundBuffer* buffer = nullptr;
        const HRESULT result = m_sound->CreateSoundBuffer(&description, &buffer, nullptr);
        if (FAILED(result) || buffer == nullptr) {
            error = ErrorOf(result);
            return nullptr;
        }
        error = YSoundError::None;
        return std::unique_ptr<YSoundBuffer>(new DirectSoundBuffer(buffer));
    }

    std::unique_ptr<YSoundBuffer> Duplicate(YSoundBuffer& source) override
    {
        IDirectSoundBuffer* copy = nullptr;
        // The cast is unchecked, so the source must be a buffer made by this device class. The
        // copy shares the audio memory but has its own play position, so both can sound at once.
        if (m_sound == nullptr ||
            FAILED(m_sound->DuplicateSoundBuffer(static_cast<DirectSoundBuffer&>(source).Buffer(), &copy)) ||
            copy == nullptr)
            return nullptr;
        return std::unique_ptr<YSoundBuffer>(new DirectSoundBuffer(copy));
    }

    void Close() override
    {
        // The listener goes before the device object it came from.
        ReleaseCom(m_listener);
        ReleaseCom(m_sound);
    }

private:
    // The primary buffer is needed only to set the output format, so it is released right after,
    // on success and on failure.
    bool SetPrimaryFormat()
    {
        DSBUFFERDESC description = PrimaryDescription();
        IDirectSoundBuffer* primary = nullptr;
        if (FAILED(m_sound->CreateSoundBuffer(&description, &primary, nullptr)))
            return false;
        WAVEFORMATEX format = {};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = 44100;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 4;
        // 44100 frames of 4 bytes each.
        format.nAvgBytesPerSec = 176400;
        const bool set = SUCCEEDED(primary->SetFormat(&format));
        primary->Release();
        return set;
    }

    IDirectSound* m_sound = nullptr;
    IDirectSound3DListener* m_listener = nullptr;
};

} // namespace

std::unique_ptr<YSoundDevice> CreateSoundDevice() { return std::unique_ptr<YSoundDevice>(new DirectSoundDevice()); }
