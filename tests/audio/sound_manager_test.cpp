// The sound manager's rules against the stand-in device, with the test
// "Sound" pack of self-made Ogg Vorbis files.
#include "audio/sound_manager.h"
#include "support/recorders/report_capture.h"
#include "support/recorders/sound_device_stand_in.h"
#include "support/sound_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the pack is written a single time; the result is kept for
    // SetUp to check before each test.
    static void SetUpTestSuite() { packWritten = WriteSoundFixturePack(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on an
        // open device with a primary buffer.
        ASSERT_TRUE(packWritten);
        ASSERT_TRUE(manager.Init(nullptr));
        ASSERT_TRUE(manager.CreatePrimaryBuffer());
    }

    StandInBuffer& Buffer(int32_t kind, int32_t index)
    {
        YSound* sound = manager.SoundAt(kind, index);
        EXPECT_NE(sound, nullptr);
        return *static_cast<StandInSoundBuffer&>(*sound->buffer).State();
    }

    static bool packWritten;
    ReportCapture reports;
    // Has to stay above manager, whose initializer uses it. Members are destroyed in reverse
    // order, so the manager goes first, while the device state and the report capture still exist.
    std::shared_ptr<StandInDeviceState> device = std::make_shared<StandInDeviceState>();
    YSoundManager manager{std::unique_ptr<YSoundDevice>(new StandInSoundDevice(device))};
};

bool SoundManagerTest::packWritten = false;

TEST(SoundManagerWithoutDevice, EveryLookupFailsAndNothingPlays)
{
    ReportCapture reports;
    // Covers both ways to be without a device: no device object at all, and one that exists but
    // fails to open.
    for (bool hasDevice : {false, true}) {
        auto state = std::make_shared<StandInDeviceState>();
        state->openSucceeds = false;
        YSoundManager manager(hasDevice ? std::unique_ptr<YSoundDevice>(new StandInSoundDevice(state)) : nullptr);
        EXPECT_FALSE(manager.Init(nullptr));
        EXPECT_FALSE(manager.CreatePrimaryBuffer());
        EXPECT_EQ(manager.FindSound(SoundKindInterface, "tone_mono"), -1);
        EXPECT_EQ(manager.LoadSound("tone_mono", SoundKindAmbient), -1);
        EXPECT_EQ(manager.GetList(SoundKindInterface), nullptr);
        EXPECT_FALSE(manager.PlayTheme("tone_stereo"));
        EXPECT_FALSE(manager.SoundPlayGeneral(nullptr, nullptr, false, "tone_mono"));
        // These calls return nothing, so what counts is that they come back, create no buffer and
        // report nothing.
        manager.StartSound(SoundKindInterface, 0, false, 0, nullptr, nullptr);
        manager.SetVolume(SoundGroupMaster, 0.5f);
        manager.Update(16);
        manager.FadeStep(16);
        EXPECT_TRUE(state->buffers.empty());
    }
    EXPECT_TRUE(reports.Take().empty()) << "a missing device is silent";
}

TEST_F(SoundManagerTest, SoundsLoadIntoTheirKindsListAndStereoIsRefusedFor3D)
{
    const struct {
        const char* name;
        int32_t kind;
        bool loads;
        uint16_t channels;
    } cases[] = {
        {"tone_mono", SoundKindAmbient, true, 1},    {"tone_stereo", SoundKindInterface, true, 2},
        {"tone_stereo", SoundKindTheme, true, 2},    {"tone_mono", SoundKindEmitter, true, 1},
        {"tone_mono", SoundKindOneShot, true, 1},    {"tone_stereo", SoundKindEmitter, false, 2},
        {"tone_stereo", SoundKindOneShot, false, 2}, {"tone_mono", 6, false, 1},
        {"tone_mono", 0, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
        const int32_t index = manager.FindSound(c.kind, c.name);
        if (!c.loads) {
            EXPECT_EQ(index, -1);
            continue;
        }
        // Each row that loads uses a kind of its own, so its list was empty before and the new
        // sound lands at index 0.
        ASSERT_EQ(index, 0);
        EXPECT_EQ(manager.FindSound(c.kind, c.name), 0) << "found again, not loaded again";
        const YSound& sound = *manager.SoundAt(c.kind, 0);
        EXPECT_STREQ(sound.name, c.name);
        const StandInBuffer& buffer = Buffer(c.kind, 0);
        EXPECT_EQ(buffer.format.channels, c.channels);
        const bool threeD = c.kind == SoundKindEmitter || c.kind == SoundKindOneShot;
        EXPECT_EQ(buffer.threeD, threeD);
        EXPECT_EQ(sound.has3D, threeD);
        const int64_t frames = c.channels == 1 ? SoundFixtureMonoFrames : SoundFixtureStereoFrames;
        EXPECT_EQ(buffer.data->size(), static_cast<size_t>(frames * c.channels * 2));
        EXPECT_EQ(sound.size, buffer.data->size()) << "decoded to the end";
        EXPECT_EQ(buffer.written, sound.size);
        int32_t loud = 0;
        // Joins two bytes, low byte first, into a signed 16-bit sample: 0x00 then 0x40 gives
        // 16384, which adds 1 to the count.
        for (size_t i = 0; i + 1 < buffer.data->size(); i += 2)
            loud += std::abs(static_cast<int16_t>((*buffer.data)[i] | ((*buffer.data)[i + 1] << 8))) > 8000;
        EXPECT_GT(loud, frames / 4) << "the tone, not silence";
    }
    // One buffer for each of the five rows that load. The refused stereo rows and the kinds 6 and
    // 0 must not get as far as creating one.
    EXPECT_EQ(device->buffers.size(), 5u);
    // Only the two stereo rows leave a report; a kind outside 1 to 5 is refused silently.
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"3D Sound Must Be Mono: tone_stereo",
                                                        "3D Sound Must Be Mono: tone_stereo"}));
}

TEST_F(SoundManagerTest, AMissingSoundIsReportedOnceAndChangesNothing)
{
    // Two sounds are loaded and one is started first, so that the checks at the end can show that
    // failed lookups left them alone.
    ASSERT_EQ(manager.FindSound(SoundKindAmbient, "tone_mono"), 0);
    ASSERT_EQ(manager.FindSound(SoundKindOneShot, "tone_low"), 0);
    manager.StartSound(SoundKindAmbient, 0, true, 0, nullptr, nullptr);
    // Three rounds with two spellings make six lookups, yet a single report is expected, in the
    // first spelling. A miss is therefore remembered, and names compare without regard to case.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(manager.SoundPlayGeneral(nullptr, nullptr, false, "from_the_server"));
        EXPECT_EQ(manager.FindSound(SoundKindInterface, "From_The_Server"), -1);
    }
    // Names that are no plain pack entry name are never looked up.
    EXPECT_EQ(manager.FindSound(SoundKindInterface, "..\\..\\Save\\Options"), -1);
    EXPECT_EQ(manager.FindSound(SoundKindInterface, "a/b"), -1);
    EXPECT_EQ(manager.FindSound(SoundKindInterface, ""), -1);
    // A file the decoder refuses makes no sound either.
    EXPECT_EQ(manager.FindSound(SoundKindInterface, "not_ogg"), -1);

    // The file that would not decode is absent here: unlike a missing name, it leaves no report of
    // its own.
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Sound not found: from_the_server",
                                                        "Sound not found: ..\\..\\Save\\Options",
                                                        "Sound not found: a/b", "Sound not found: "}));
    EXPECT_EQ(device->opens, 1) << "the device was not restarted";
    EXPECT_EQ(device->closes, 0);
    ASSERT_NE(manager.SoundAt(SoundKindAmbient, 0), nullptr);
    EXPECT_TRUE(Buffer(SoundKindAmbient, 0).playing);
    EXPECT_NE(manager.SoundAt(SoundKindOneShot, 0), nullptr);
    // The ambient sound is playing but does not appear here, because a sound started from its
    // kind's list is not one of the duplicates.
    EXPECT_TRUE(manager.Playing().empty());
}

TEST_F(SoundManagerTest, BufferCreationFailuresAreReportedWithTheirText)
{
    const struct {
        YSoundError error;
        const char* text;
    } cases[] = {
        {YSoundError::Allocated, "Allocated: "},         {YSoundError::BadFormat, "Bad Format: "},
        {YSoundError::BufferTooSmall, "Buffer Too Small: "}, {YSoundError::ControlUnavailable, "Control Unavailable: "},
        {YSoundError::Ds8Required, "DS8 Required: "},    {YSoundError::InvalidCall, "Invalid Call: "},
        {YSoundError::InvalidParam, "Invalid Param: "},  {YSoundError::NoAggregation, "No Aggregation: "},
        {YSoundError::OutOfMemory, "Out Of Memory: "},   {YSoundError::Uninitialized, "Uninitialized: "},
        {YSoundError::Unsupported, "Unsupported: "},     {YSoundError::Other, ""},
    };
    // LoadSound is called directly and must report on every attempt, although the name stays the
    // same. The row for Other has no text of its own, so its message runs straight from the prefix
    // to the sound's name.
    for (const auto& c : cases) {
        device->createError = c.error;
        EXPECT_EQ(manager.LoadSound("tone_mono", SoundKindInterface), -1);
        EXPECT_EQ(reports.Take(), std::vector<std::string>{std::string("CreateSoundBuffer Error ") + c.text + "tone_mono"});
    }
    device->createError = YSoundError::None;
    // The buffer itself can now be created but offers no 3D part, so an emitter sound is refused
    // and must not stay in its list.
    device->without3D = true;
    EXPECT_EQ(manager.LoadSound("tone_mono", SoundKindEmitter), -1);
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"LoadSound Unable To Retrieve 3D Buffer For Sound: tone_mono"});
    EXPECT_EQ(manager.GetList(SoundKindEmitter)->size(), 0u);
}

TEST_F(SoundManagerTest, VolumeGroupsGiveEachListItsFactorTimesMaster)
{
    for (int32_t kind = 1; kind <= 5; ++kind)
        ASSERT_EQ(manager.FindSound(kind, "tone_mono"), 0);
    // As the options window sets them: General with 5 then 2, Ambient with 4
    // then 1, Music with 3, then Master.
    manager.SetVolume(5, 1.0f);
    manager.SetVolume(2, 1.0f);
    manager.SetVolume(4, 0.2f);
    manager.SetVolume(1, 0.2f);
    manager.SetVolume(3, 0.8f);
    // Master is set last and still has to reach the sounds whose groups were set before it.
    manager.SetVolume(SoundGroupMaster, 0.5f);
    // Indexed by kind, with entry 0 unused. Kinds 1 and 4 get 0.2 * 0.5 = 0.1, kinds 2 and 5 get
    // 1.0 * 0.5 = 0.5, and kind 3 gets 0.8 * 0.5 = 0.4.
    const float expected[6] = {0.0f, 0.1f, 0.5f, 0.4f, 0.1f, 0.5f};
    for (int32_t kind = 1; kind <= 5; ++kind) {
        EXPECT_FLOAT_EQ(manager.SoundAt(kind, 0)->groupVolume, expected[kind]) << kind;
        EXPECT_EQ(Buffer(kind, 0).volume, VolumeToDecibels(expected[kind])) << kind;
    }
    // The group fields keep the values as they were set, without Master; the product is held by
    // each sound.
    EXPECT_EQ(manager.generalVolume, 1.0f);
    EXPECT_EQ(manager.ambientVolume, 0.2f);
    EXPECT_EQ(manager.musicVolume, 0.8f);

    // A sound loaded now gets its group at once; a per-sound fraction
    // carries Master again.
    ASSERT_EQ(manager.FindSound(SoundKindTheme, "tone_stereo"), 1);
    EXPECT_FLOAT_EQ(manager.SoundAt(SoundKindTheme, 1)->groupVolume, 0.4f);
    manager.SetSoundVolume(SoundKindInterface, 0, 0.5f);
    // The fraction 0.5 times Master 0.5 gives 0.25, although the sound's group volume already
    // contains Master.
    EXPECT_FLOAT_EQ(manager.SoundAt(SoundKindInterface, 0)->volume, 0.25f);
    // The list holds one sound, so index 9 must be ignored.
    manager.SetSoundVolume(SoundKindInterface, 9, 0.5f);
}

TEST_F(SoundManagerTest, StartAndStopKeepAPlayingSoundAndFade)
{
    ASSERT_EQ(manager.FindSound(SoundKindAmbient, "tone_mono"), 0);
    StandInBuffer& buffer = Buffer(SoundKindAmbient, 0);
    YSound& sound = *manager.SoundAt(SoundKindAmbient, 0);

    manager.StartSound(SoundKindAmbient, 0, true, 0, nullptr, nullptr);
    EXPECT_TRUE(buffer.playing);
    EXPECT_TRUE(buffer.looping);
    // The loop flag and fade time differ from the first start on purpose: neither may take effect
    // on a sound that is already playing.
    manager.StartSound(SoundKindAmbient, 0, false, 500, nullptr, nullptr);
    EXPECT_EQ(buffer.plays, 1) << "playing and not fading out: untouched";
    EXPECT_FALSE(sound.IsFading());

    manager.StopSound(SoundKindAmbient, 0, 1000);
    EXPECT_EQ(sound.fadingOut, 1);
    manager.FadeStep(500);
    // Half of the 1000 ms has passed. Beginning the fade anew here would put the remaining share
    // back to 1.
    manager.StopSound(SoundKindAmbient, 0, 1000);
    EXPECT_FLOAT_EQ(sound.fadeRemaining, 0.5f) << "a fade-out already running goes on";
    // Started again while fading out: from the beginning, and it stays on.
    manager.StartSound(SoundKindAmbient, 0, true, 0, nullptr, nullptr);
    EXPECT_EQ(buffer.plays, 2);
    EXPECT_FALSE(sound.IsFading());
    // Ten steps of 125 ms make 1250 ms, longer than the cancelled fade, so a fade that was still
    // running would have stopped the sound by now.
    for (int i = 0; i < 10; ++i)
        manager.FadeStep(125);
    EXPECT_TRUE(buffer.playing);

    manager.StopSound(SoundKindAmbient, 0, 0);
    EXPECT_FALSE(buffer.playing);
    manager.StartSound(SoundKindAmbient, 0, false, 1000, nullptr, nullptr);
    EXPECT_EQ(sound.fadingIn, 1);
    EXPECT_EQ(buffer.volume, 0) << "a fade-in starts at full volume and lowers from the next step";
    manager.FadeStep(125);
    // One step of 125 ms out of 1000 gives a share of 0.125, with the other volumes at full.
    EXPECT_EQ(buffer.volume, VolumeToDecibels(0.125f));

    // Indices outside the list do nothing.
    manager.StartSound(SoundKindAmbient, 1, false, 0, nullptr, nullptr);
    manager.StopSound(SoundKindAmbient, -1, 0);
    manager.StartSound(7, 0, false, 0, nullptr, nullptr);
}

TEST_F(SoundManagerTest, OneShotsPlayAsDuplicatesThatAreReapedWhenTheyEnd)
{
    const YVector3 at(3.0f, 4.0f, 5.0f);
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(manager.SoundPlayGeneral(&at, nullptr, false, "tone_mono"));
    ASSERT_EQ(manager.GetList(SoundKindOneShot)->size(), 1u) << "one source";
    ASSERT_EQ(manager.Playing().size(), 10u);
    const StandInBuffer& source = Buffer(SoundKindOneShot, 0);
    for (const auto& sound : manager.Playing()) {
        const StandInBuffer& copy = *static_cast<StandInSoundBuffer&>(*sound->buffer).State();
        EXPECT_TRUE(copy.duplicate);
        // Compares the pointers, not the bytes, so an equal but separate copy of the audio would
        // fail.
        EXPECT_EQ(copy.data, source.data) << "the source's audio, shared";
        EXPECT_TRUE(copy.playing);
        EXPECT_FALSE(copy.looping);
        EXPECT_EQ(copy.params.position.y, 4.0f);
        EXPECT_EQ(copy.params.maxDistance, 50.0f);
        EXPECT_EQ(copy.params.minDistance, 2.0f);
        EXPECT_EQ(sound->references, 0);
    }
    // The source only supplies audio to its duplicates and is never started itself.
    EXPECT_FALSE(source.playing);

    manager.Update(16);
    EXPECT_EQ(manager.Playing().size(), 10u) << "still playing";
    // Ending playback does not remove anything yet; the next Update finds the stopped duplicates
    // and drops them.
    device->FinishPlaying();
    manager.Update(16);
    EXPECT_TRUE(manager.Playing().empty());
    EXPECT_EQ(device->LiveBuffers(), 1u) << "only the source is left";

    // Attached: the sound follows the caller's vector until it is stopped.
    YVector3 creature(1.0f, 0.0f, 0.0f);
    // With the attach flag set, the manager keeps the address of the vector, which must stay valid
    // until the sound is stopped. The same address later tells StopAttachedSounds which sounds to
    // end.
    ASSERT_TRUE(manager.SoundPlayGeneral(&creature, nullptr, true, "tone_mono"));
    ASSERT_TRUE(manager.SoundPlayGeneral(&at, nullptr, false, "tone_mono"));
    creature.x = 8.0f;
    manager.Update(16);
    // The device's list keeps released buffers too, in order of creation. The unattached sound was
    // made last, so the follower is the one before it.
    const StandInBuffer& follower = *device->buffers[device->buffers.size() - 2];
    EXPECT_EQ(follower.params.position.x, 8.0f);
    manager.StopAttachedSounds(&creature);
    EXPECT_TRUE(follower.released);
    EXPECT_EQ(manager.Playing().size(), 1u);

    device->duplicateFails = true;
    EXPECT_FALSE(manager.SoundPlayGeneral(&at, nullptr, false, "tone_mono"));
    EXPECT_EQ(reports.Take(),
              std::vector<std::string>{"SoundPlayGeneral Unable To Retrieve 3D Buffer For Sound: tone_mono"});
}

TEST_F(SoundManagerTest, OneShotSourcesUnloadAMinuteAfterTheirLastLookup)
{
    ASSERT_EQ(manager.FindSound(SoundKindOneShot, "tone_mono"), 0);
    ASSERT_EQ(manager.FindSound(SoundKindOneShot, "tone_low"), 1);
    // tone_mono is looked up every 30 s, tone_low only once.
    for (int second = 1; second <= 120; ++second) {
        // Each call stands for one second, so two minutes pass without waiting.
        manager.Update(1000);
        if (second % 30 == 0) {
            // A lookup starts the idle time again, so tone_mono never gets beyond 30 seconds and
            // keeps its index.
            EXPECT_EQ(manager.FindSound(SoundKindOneShot, "tone_mono"), 0);
        }
        const bool lowLoaded = manager.GetList(SoundKindOneShot)->size() == 2;
        // At exactly 60 seconds tone_low is still there; the update for second 61 removes it. The
        // limit has to be passed, not just reached.
        EXPECT_EQ(lowLoaded, second <= 60) << second;
    }
    EXPECT_STREQ(manager.SoundAt(SoundKindOneShot, 0)->name, "tone_mono");
    EXPECT_EQ(device->LiveBuffers(), 1u);
}

TEST_F(SoundManagerTest, ListenerFollowsThePlayerAndEmittersTakeTheirDistances)
{
    manager.Update(16);
    EXPECT_EQ(device->listenerSets, 0) << "no listener source before a world";
    YPosition player;
    player.x = 10.0f;
    player.y = 2.0f;
    player.z = 30.0f;
    // A quarter turn in radians, which must point the front along x. The float is not exactly half
    // of pi, so the checks below allow a small error.
    player.yaw = 1.5707964f;
    manager.SetListenerSource(&player);
    manager.Update(16);
    EXPECT_EQ(device->listenerSets, 1);
    EXPECT_EQ(device->listener.position.z, 30.0f);
    EXPECT_NEAR(device->listener.front.x, 1.0f, 1e-6);
    EXPECT_NEAR(device->listener.front.z, 0.0f, 1e-6);
    EXPECT_EQ(device->listener.distanceFactor, 1.0f);
    EXPECT_EQ(device->listener.dopplerFactor, 0.0f);
    EXPECT_EQ(device->listener.top.y, 1.0f) << "kept as read at creation";

    ASSERT_EQ(manager.FindSound(SoundKindEmitter, "tone_mono"), 0);
    YVector3 waterfall(5.0f, 0.0f, 6.0f);
    // Must come before StartSound: a sound with a reference keeps the address of its position
    // instead of a copy. That is how the later change of z from 6 to 9 reaches the device in
    // Update.
    manager.GetList(SoundKindEmitter)->front()->references = 1;
    manager.StartSound(SoundKindEmitter, 0, true, 0, &waterfall, nullptr);
    manager.SetMinDistance(0, 1.0f);
    manager.SetMaxDistance(0, 1000.0f);
    waterfall.z = 9.0f;
    manager.Update(16);
    const StandInBuffer& emitter = Buffer(SoundKindEmitter, 0);
    EXPECT_EQ(emitter.params.position.z, 9.0f);
    EXPECT_EQ(emitter.params.minDistance, 1.0f);
    EXPECT_EQ(emitter.params.maxDistance, 1000.0f);
}

TEST_F(SoundManagerTest, OneThemeAtATimeAndItFadesOut)
{
    ASSERT_TRUE(manager.PlayTheme("tone_stereo"));
    // The other spelling must find the same theme and start it again from the loaded buffer.
    ASSERT_TRUE(manager.PlayTheme("Tone_Stereo"));
    ASSERT_EQ(manager.GetList(SoundKindTheme)->size(), 1u) << "played again, not loaded again";
    StandInBuffer& theme = Buffer(SoundKindTheme, 0);
    EXPECT_EQ(theme.plays, 2);
    EXPECT_FALSE(theme.looping);

    // A name other than that of the loaded theme must not begin a fade.
    manager.FadeOutTheme("tone_low");
    EXPECT_FALSE(manager.SoundAt(SoundKindTheme, 0)->IsFading());
    manager.FadeOutTheme("TONE_STEREO");
    // Fifteen steps of 625 ms make 9375, still short of the 10000 ms fade; the sixteenth step
    // reaches it exactly and stops the theme.
    for (int i = 0; i < 15; ++i)
        manager.FadeStep(625);
    EXPECT_TRUE(theme.playing) << "10000 ms";
    manager.FadeStep(625);
    EXPECT_FALSE(theme.playing);

    // Another theme takes the place of the first.
    ASSERT_TRUE(manager.PlayTheme("tone_low"));
    ASSERT_EQ(manager.GetList(SoundKindTheme)->size(), 1u);
    EXPECT_STREQ(manager.SoundAt(SoundKindTheme, 0)->name, "tone_low");
    // Still readable after the release, because the device's list keeps the recorded state.
    EXPECT_TRUE(theme.released);
    EXPECT_FALSE(manager.PlayTheme("no_such_theme"));
    // The old theme is dropped even when the new one cannot be loaded.
    EXPECT_TRUE(manager.GetList(SoundKindTheme)->empty());
}

TEST_F(SoundManagerTest, OtherThreadsPostOneShotsThatTheNextUpdatePlays)
{
    const YVector3 at(1.0f, 2.0f, 3.0f);
    size_t taken = 0;
    std::thread network([&] {
        // Asks for five more than the queue takes; the surplus calls must return false and so are
        // not counted.
        for (size_t i = 0; i < YSoundManager::MaxPostedSounds + 5; ++i)
            taken += manager.SoundPlayGeneral(&at, nullptr, true, "tone_mono") ? 1 : 0;
    });
    // Joining first makes the plain counter fit to read here and ensures that all requests are
    // posted before Update runs.
    network.join();
    EXPECT_EQ(taken, YSoundManager::MaxPostedSounds);
    EXPECT_TRUE(manager.Playing().empty()) << "nothing touched off the main thread";
    EXPECT_TRUE(device->buffers.empty());

    manager.Update(16);
    ASSERT_EQ(manager.Playing().size(), YSoundManager::MaxPostedSounds);
    for (const auto& sound : manager.Playing()) {
        EXPECT_EQ(sound->references, 0) << "posted sounds keep copies";
        // The attach flag was set, yet the source must point at the sound's own copy, since
        // another thread's vector cannot be relied on to last.
        EXPECT_EQ(sound->positionSource->z, 3.0f);
    }
    manager.Update(16);
    EXPECT_EQ(manager.Playing().size(), YSoundManager::MaxPostedSounds) << "each request played once";
}

TEST_F(SoundManagerTest, ReleaseEmptiesEveryListAndClosesTheDevice)
{
    ASSERT_EQ(manager.FindSound(SoundKindInterface, "tone_mono"), 0);
    ASSERT_TRUE(manager.SoundPlayGeneral(nullptr, nullptr, false, "tone_low"));
    manager.ReleaseAll();
    EXPECT_EQ(device->LiveBuffers(), 0u);
    EXPECT_EQ(device->closes, 1);
    EXPECT_FALSE(manager.HasDevice());
    EXPECT_TRUE(manager.Playing().empty());
    // This name was loaded before the release, so finding it now would mean that a stale entry had
    // survived.
    EXPECT_EQ(manager.FindSound(SoundKindInterface, "tone_mono"), -1);
}

TEST(SoundManagerListener, FailuresAreReportedAndLeaveTheDeviceOpen)
{
    ReportCapture reports;
    for (const char* text : {"Unable to create DirectSound primary buffer", "Unable to query DirectSound interface"}) {
        auto state = std::make_shared<StandInDeviceState>();
        state->listenerError = text;
        YSoundManager manager(std::unique_ptr<YSoundDevice>(new StandInSoundDevice(state)));
        ASSERT_TRUE(manager.Init(nullptr));
        EXPECT_FALSE(manager.CreatePrimaryBuffer());
        EXPECT_EQ(reports.Take(), std::vector<std::string>{text});
        YPosition player;
        manager.SetListenerSource(&player);
        manager.Update(16);
        // Update has a listener source here, but without a primary buffer it must send the device
        // nothing.
        EXPECT_EQ(state->listenerSets, 0);
    }
}

} // namespace
