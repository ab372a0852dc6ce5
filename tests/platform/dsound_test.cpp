// DirectSound opens on a window and a secondary buffer plays and stops.
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/test_window.h"

namespace {

struct SoundComRelease {
    void operator()(IUnknown* p) const
    {
        if (p) p->Release();
    }
};

const DWORD kSoundRate = 44100;
const WORD kSoundChannels = 2;
const WORD kBits = 16;

TEST(DirectSound, SilentSecondaryBufferPlaysAndStops)
{
    TestWindow window(64, 64);
    ASSERT_NE(window.Handle(), nullptr);

    IDirectSound8* rawSound = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &rawSound, nullptr), DS_OK);
    std::unique_ptr<IDirectSound8, SoundComRelease> sound(rawSound);
    ASSERT_EQ(sound->SetCooperativeLevel(window.Handle(), DSSCL_PRIORITY), DS_OK);

    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kSoundChannels;
    format.nSamplesPerSec = kSoundRate;
    format.wBitsPerSample = kBits;
    format.nBlockAlign = kSoundChannels * kBits / 8;
    format.nAvgBytesPerSec = kSoundRate * format.nBlockAlign;

    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = format.nAvgBytesPerSec;  // one second
    desc.lpwfxFormat = &format;

    IDirectSoundBuffer* rawBuffer = nullptr;
    ASSERT_EQ(sound->CreateSoundBuffer(&desc, &rawBuffer, nullptr), DS_OK);
    std::unique_ptr<IDirectSoundBuffer, SoundComRelease> buffer(rawBuffer);

    DSBCAPS caps = {};
    caps.dwSize = sizeof(caps);
    ASSERT_EQ(buffer->GetCaps(&caps), DS_OK);
    EXPECT_EQ(caps.dwBufferBytes, desc.dwBufferBytes);

    void* part1 = nullptr;
    void* part2 = nullptr;
    DWORD size1 = 0, size2 = 0;
    ASSERT_EQ(buffer->Lock(0, 0, &part1, &size1, &part2, &size2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(size1 + size2, desc.dwBufferBytes);
    ZeroMemory(part1, size1);
    if (part2) ZeroMemory(part2, size2);
    ASSERT_EQ(buffer->Unlock(part1, size1, part2, size2), DS_OK);

    DWORD status = 0;
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);

    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_NE(status & DSBSTATUS_PLAYING, 0u);
    EXPECT_NE(status & DSBSTATUS_LOOPING, 0u);

    // The mixer is running: the play cursor leaves the start within two seconds.
    DWORD play = 0, write = 0;
    const DWORD start = GetTickCount();
    do {
        Sleep(20);
        ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    } while (play == 0 && GetTickCount() - start < 2000);
    EXPECT_NE(play, 0u) << "the play cursor never moved";

    ASSERT_EQ(buffer->Stop(), DS_OK);
    ASSERT_EQ(buffer->GetStatus(&status), DS_OK);
    EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
}

}  // namespace
