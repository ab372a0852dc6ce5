// A stand-in for the sound device: buffers keep their bytes, play state,
// volume and 3D block where a test can read them after the manager has let
// them go, and a test ends a playing buffer as if it had played to its end.
#pragma once

#include "audio/sound_device.h"

#include <memory>
#include <vector>

// One buffer's state, held by both the StandInSoundBuffer and the device state's list, which is
// why it can be read after the sound buffer is destroyed.
struct StandInBuffer {
    YSoundFormat format;
    bool threeD = false;
    bool duplicate = false;
    std::shared_ptr<std::vector<uint8_t>> data; // shared by duplicates
    // The byte count given to the last Unlock; a duplicate starts with its source's value.
    uint32_t written = 0;
    bool playing = false;
    bool looping = false;
    int32_t plays = 0;
    int32_t volume = 0;
    // Set by a successful Query3D; until then Set3D refuses.
    bool has3D = false;
    YSound3DParams params;
    int32_t set3DCount = 0;
    bool released = false;
};

// Both the test's controls and the device's counters. The device holds it through a shared_ptr, so
// a test that keeps its own pointer can still read it once the device is gone.
struct StandInDeviceState {
    bool openSucceeds = true;
    const char* listenerError = nullptr;
    YSoundError createError = YSoundError::None; // not None: creation fails with it
    bool without3D = false;
    bool duplicateFails = false;
    bool open = false;
    int32_t opens = 0;
    int32_t closes = 0;
    YListenerParams listener;
    int32_t listenerSets = 0;
    // Released buffers stay in the list, so indices do not shift; LiveBuffers tells how many are
    // still held.
    std::vector<std::shared_ptr<StandInBuffer>> buffers; // every buffer made, in order

    // Every playing buffer that does not loop has played to its end.
    void FinishPlaying()
    {
        // A looping buffer has no end, so it plays on until Stop.
        for (const std::shared_ptr<StandInBuffer>& buffer : buffers)
            if (!buffer->looping)
                buffer->playing = false;
    }
    size_t LiveBuffers() const
    {
        size_t live = 0;
        for (const std::shared_ptr<StandInBuffer>& buffer : buffers)
            live += buffer->released ? 0 : 1;
        return live;
    }
};

class StandInSoundBuffer final : public YSoundBuffer {
public:
    StandInSoundBuffer(std::shared_ptr<StandInBuffer> state, bool without3D)
        : m_state(std::move(state)), m_without3D(without3D)
    {
    }
    // Only marks the state: the bytes, volume and play count stay readable.
    ~StandInSoundBuffer() override { m_state->released = true; }

    const std::shared_ptr<StandInBuffer>& State() const { return m_state; }

    uint8_t* Lock(uint32_t& size) override
    {
        // Offers the whole buffer, at the size CreateBuffer gave it, whatever was written before.
        size = static_cast<uint32_t>(m_state->data->size());
        return m_state->data->data();
    }
    void Unlock(uint8_t*, uint32_t written) override { m_state->written = written; }
    bool Play(bool loop) override
    {
        m_state->playing = true;
        // Stop leaves this flag alone, so it tells how the last Play was asked for.
        m_state->looping = loop;
        ++m_state->plays;
        return true;
    }
    void Stop() override { m_state->playing = false; }
    bool IsPlaying() override { return m_state->playing; }
    void SetVolume(int32_t value) override { m_state->volume = value; }
    bool Query3D(YSound3DParams& params) override
    {
        // m_without3D was copied when the buffer was made, so changing the device state's
        // without3D affects later buffers only.
        if (!m_state->threeD || m_without3D)
            return false;
        m_state->has3D = true;
        params = m_state->params;
        return true;
    }
    bool Set3D(const YSound3DParams& params) override
    {
        if (!m_state->has3D)
            return false;
        m_state->params = params;
        ++m_state->set3DCount;
        return true;
    }

private:
    std::shared_ptr<StandInBuffer> m_state;
    bool m_without3D;
};

class StandInSoundDevice final : public YSoundDevice {
public:
    explicit StandInSoundDevice(std::shared_ptr<StandInDeviceState> state) : m_state(std::move(state)) {}

    bool Open(void*) override
    {
        ++m_state->opens;
        // A refused Open counts in opens too, but leaves open false.
        m_state->open = m_state->openSucceeds;
        return m_state->open;
    }
    const char* CreateListener(YListenerParams& params) override
    {
        // A null error text means success; on failure params is left untouched.
        if (m_state->listenerError == nullptr)
            params = m_state->listener;
        return m_state->listenerError;
    }
    bool SetListener(const YListenerParams& params) override
    {
        m_state->listener = params;
        ++m_state->listenerSets;
        return true;
    }
    std::unique_ptr<YSoundBuffer> CreateBuffer(const YSoundFormat& format, uint32_t bytes, bool threeD,
                                               YSoundError& error) override
    {
        // Written on success as well, so the caller's error is None whenever a buffer is returned.
        error = m_state->createError;
        if (error != YSoundError::None)
            return nullptr;
        auto buffer = std::make_shared<StandInBuffer>();
        buffer->format = format;
        buffer->threeD = threeD;
        buffer->data = std::make_shared<std::vector<uint8_t>>(bytes);
        m_state->buffers.push_back(buffer);
        return std::unique_ptr<YSoundBuffer>(new StandInSoundBuffer(buffer, m_state->without3D));
    }
    std::unique_ptr<YSoundBuffer> Duplicate(YSoundBuffer& source) override
    {
        if (m_state->duplicateFails)
            return nullptr;
        // The cast is unchecked: source must be a StandInSoundBuffer.
        const StandInBuffer& original = *static_cast<StandInSoundBuffer&>(source).State();
        auto buffer = std::make_shared<StandInBuffer>();
        buffer->format = original.format;
        buffer->threeD = original.threeD;
        buffer->duplicate = true;
        // Shares the bytes instead of copying them, so a write through either buffer's Lock shows
        // in both. Play state, volume and the 3D block start at their defaults, so the duplicate
        // needs its own Query3D before Set3D.
        buffer->data = original.data;
        buffer->written = original.written;
        m_state->buffers.push_back(buffer);
        return std::unique_ptr<YSoundBuffer>(new StandInSoundBuffer(buffer, m_state->without3D));
    }
    void Close() override
    {
        // Counts every call, even when the device is not open, and leaves the buffers as they are.
        ++m_state->closes;
        m_state->open = false;
    }

private:
    std::shared_ptr<StandInDeviceState> m_state;
};
