/*
 * Checks the reading of animation files and their event scripts, and the lookups made on the
 * result. Fixtures are turned into bytes, cut short or given wrong counts, then parsed while a
 * ReportCapture collects the error texts, so a test can demand both the outcome and the exact
 * report. The lookup tests then ask for frames and bones in and out of range and compare the
 * fallback values. The last tests load through the Anim pack and parse a file spelled out by hand,
 * which checks the format apart from the fixture writer.
 */
#include "entities/animation/animation_test_files.h"

#include "core/byte_writer.h"
#include "entities/animation/animation_file.h"
#include "entities/animation/character_animation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

const char kFile[] = "walk.anim";

struct Parsed {
    bool ok = false;
    std::vector<std::string> reports;
};

Parsed Parse(CharacterAnimation& animation, const std::vector<uint8_t>& bytes)
{
    // The capture has to exist before the parse starts, and its reports are taken before it goes
    // out of scope, so each Parsed holds the reports of its own parse alone.
    ReportCapture capture;
    Parsed parsed;
    parsed.ok = ParseAnimation(animation, bytes.data(), bytes.size(), kFile, 20011);
    parsed.reports = capture.Take();
    return parsed;
}

AnimationFixture TwoBonesThreeFrames(bool withRoot)
{
    // With a step of 0.1, the bone at place b in frame f is turned by 0.1 x (f + 1) x (b + 1),
    // both counted from 0. Bone 1 in frame 2 is thus turned by 0.6, which differs from its
    // neighbours and exposes a wrong index.
    AnimationFixture fixture = TurningAnimation({"Bip01", "Bip01 Head"}, 3, 0.1f);
    if (withRoot)
        fixture.rootTranslations = {YVector3(1, 0, 0), YVector3(2, 0, 0), YVector3(3, 0.5f, 0)};
    return fixture;
}

std::vector<AnimationEvent> ParseScript(const std::string& text)
{
    std::vector<AnimationEvent> events;
    ParseAnimationScript(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "walk.script", events);
    return events;
}

} // namespace

TEST(AnimationFile, ReadsMatricesAndRootTranslations)
{
    for (bool withRoot : {false, true}) {
        const FixtureFile file = WriteAnimationFile(TwoBonesThreeFrames(withRoot));
        // 13 + 2 x (8 + L) + 3 x 136, and 20 more a frame with the flag.
        const size_t names = (8 + 5) + (8 + 10);
        // The names take 31 bytes and the frames 408, which gives 452 in all, or 512 with root
        // translations.
        EXPECT_EQ(file.bytes.size(), 13 + names + 3 * 136 + (withRoot ? 3 * 20 : 0));

        CharacterAnimation animation;
        const Parsed parsed = Parse(animation, file.bytes);
        ASSERT_TRUE(parsed.ok);
        EXPECT_TRUE(parsed.reports.empty());
        EXPECT_EQ(animation.id, 20011);
        EXPECT_EQ(animation.frameCount, 3);
        EXPECT_EQ(animation.boneCount, 2);
        EXPECT_EQ(animation.hasRootTranslation, withRoot ? 1 : 0);
        // These ids come from looking up the names, while frameBoneIds below keeps the numbers
        // stored with each matrix, frame after frame.
        EXPECT_EQ(animation.boneIdList, (std::vector<int32_t>{0, 90}));
        EXPECT_EQ(animation.frameBoneIds, (std::vector<int32_t>{7, 8, 7, 8, 7, 8}));
        EXPECT_TRUE(MatrixNear(GetBoneXForm(animation, 2, 1), FixtureRotationZ(3 * 0.1f * 2)));
        EXPECT_TRUE(MatrixNear(GetBoneXForm(animation, 1, 0), FixtureRotationZ(2 * 0.1f)));
        EXPECT_TRUE(VectorNear(GetRootTranslation(animation, 2),
                               withRoot ? YVector3(3, 0.5f, 0) : YVector3()));
    }
}

// A name the table lacks keeps its place in the bone list, so the matrices
// after it stay with their own bones.
TEST(AnimationFile, UnknownBoneNameKeepsItsPlace)
{
    CharacterAnimation animation;
    ParseFixtureAnimation(animation, TurningAnimation({"Bip01", "Tail Extra", "Bip01 Head"}, 2, 0.1f));
    EXPECT_EQ(animation.boneIdList, (std::vector<int32_t>{0, -1, 90}));
    EXPECT_EQ(animation.boneCount, 3);
    // The third bone still finds its own matrix, turned by 0.6; had the unknown name been dropped,
    // place 2 would no longer be its own.
    EXPECT_TRUE(MatrixNear(GetBoneXForm(animation, 1, 2), FixtureRotationZ(2 * 0.1f * 3)));
}

TEST(AnimationFile, TruncatedAtEveryStepReportsThatStep)
{
    const FixtureFile file = WriteAnimationFile(TwoBonesThreeFrames(true));
    const size_t names = file.sections[1];
    const size_t frames = file.sections[2];
    const size_t root = frames + 2 * 68;
    // Each frame holds 68 bytes per bone, a 4-byte id and a 64-byte matrix, so this is where the
    // first frame's root entry starts. That entry has a 4-byte id and 16 more bytes read as one
    // step: a cut at root + 16, past the three floats, still fails as translations.
    const struct {
        size_t length;
        const char* text;
    } cases[] = {
        {2, "Error reading versionNumber: "},      {4, "Error reading numBone: "},
        {8, "Error reading numFrame: "},           {12, "Error reading full flag: "},
        {names, "Error reading boneIndex: "},      {names + 4, "Error reading name length: "},
        {names + 8, "Error reading name: "},       {frames - 1, "Error reading name: "},
        {frames, "Error reading boneIDs: "},       {frames + 4, "Error reading bones: "},
        {frames + 67, "Error reading bones: "},    {frames + 68, "Error reading boneIDs: "},
        {root, "Error reading rootID: "},          {root + 4, "Error reading translations: "},
        {root + 16, "Error reading translations: "}, {root + 19, "Error reading translations: "},
        {file.bytes.size() - 1, "Error reading translations: "},
    };
    for (const auto& c : cases) {
        CharacterAnimation animation;
        // The prefix is copied into a vector of its own, so the parser gets a buffer that really
        // ends at the cut.
        const Parsed parsed = Parse(animation, std::vector<uint8_t>(file.bytes.begin(), file.bytes.begin() + c.length));
        EXPECT_FALSE(parsed.ok) << c.length;
        EXPECT_EQ(parsed.reports, std::vector<std::string>{std::string(c.text) + kFile}) << c.length;
        // What was read stays; lookups past it are reported, not read.
        ReportCapture capture;
        GetBoneXForm(animation, 2, 1);
        GetRootTranslation(animation, 2);
    }
}

TEST(AnimationFile, CountsOutsideTheFileFailBeforeTheyAllocate)
{
    // A negative count fails where it is read. A count that is merely too large passes there and
    // fails at the first data it can't find: with 0x7FFFFFFF frames, the three real ones are read
    // and the fourth stops at its first bone id.
    const struct {
        const char* label;
        void (*change)(AnimationFixture&);
        const char* text;
    } cases[] = {
        {"negative bones", [](AnimationFixture& a) { a.boneCountOverride = -2; }, "Error reading numBone: "},
        {"negative frames", [](AnimationFixture& a) { a.frameCountOverride = -1; }, "Error reading numFrame: "},
        {"name of 64", [](AnimationFixture& a) { a.boneNames[1] = std::string(64, 'x'); },
         "Error reading name length: "},
        {"frames past the end", [](AnimationFixture& a) { a.frameCountOverride = 0x7FFFFFFF; },
         "Error reading boneIDs: "},
        // The frames are then read as names: the third length is a matrix
        // element's bits.
        {"bones past the end", [](AnimationFixture& a) { a.boneCountOverride = 40000000; },
         "Error reading name length: "},
    };
    for (const auto& c : cases) {
        AnimationFixture fixture = TwoBonesThreeFrames(false);
        c.change(fixture);
        CharacterAnimation animation;
        const Parsed parsed = Parse(animation, WriteAnimationFile(fixture).bytes);
        EXPECT_FALSE(parsed.ok) << c.label;
        EXPECT_EQ(parsed.reports, std::vector<std::string>{std::string(c.text) + kFile}) << c.label;
        // The file's three frames of two bones come to six matrices, so 16 allows for a vector's
        // growth but not for space reserved from the claimed counts.
        EXPECT_LE(animation.matrices.capacity(), 16u) << c.label;
    }
}

TEST(AnimationFile, BoneTransformLookupsOutOfRange)
{
    CharacterAnimation animation;
    ParseFixtureAnimation(animation, TwoBonesThreeFrames(false));
    // Out-of-range lookups answer with the first matrix of the table, so a caller still gets a
    // usable transform along with the report.
    const YMatrix4 first = FixtureRotationZ(0.1f);
    const struct {
        int32_t frame;
        int32_t bone;
        const char* text;
    } cases[] = {
        {3, 0, "GetBoneXForm Error: Frame input"},  {-1, 0, "GetBoneXForm Error: Frame input"},
        {0, 2, "GetBoneXForm Error: BoneID input"}, {1, -1, "GetBoneXForm Error: BoneID input"},
    };
    for (const auto& c : cases) {
        ReportCapture capture;
        EXPECT_TRUE(MatrixNear(GetBoneXForm(animation, c.frame, c.bone), first));
        EXPECT_EQ(capture.Take(), std::vector<std::string>{c.text});
    }

    // A table cut short by a failed read: the element check.
    animation.matrices.resize(3);
    {
        // Frame 2 and bone 0 are valid by the counts, but their element is 2 x 2 + 0 = 4 and only
        // three matrices remain.
        ReportCapture capture;
        EXPECT_TRUE(MatrixNear(GetBoneXForm(animation, 2, 0), first));
        EXPECT_EQ(capture.Take(), std::vector<std::string>{"GetBoneXForm Error: Element"});
    }

    // No table: reported once, the identity ever after.
    CharacterAnimation empty;
    // The counts make both lookups below valid, so what they run into is the empty matrix table.
    empty.frameCount = 4;
    empty.boneCount = 2;
    ReportCapture capture;
    EXPECT_TRUE(MatrixNear(GetBoneXForm(empty, 1, 1), YMatrix4()));
    EXPECT_TRUE(MatrixNear(GetBoneXForm(empty, 2, 0), YMatrix4()));
    EXPECT_EQ(capture.Take(), std::vector<std::string>{"GetBoneXForm Error: Bones"});

    // Root translations: silent zero without a table, reported out of range.
    EXPECT_TRUE(VectorNear(GetRootTranslation(animation, 1), YVector3()));
    EXPECT_TRUE(capture.Take().empty());
    CharacterAnimation rooted;
    ParseFixtureAnimation(rooted, TwoBonesThreeFrames(true));
    // Frames 3 and -1 lie just outside the three, and each lookup reports, unlike those on an
    // animation without root translations. The capture was emptied above, so only these two
    // reports are left in it.
    EXPECT_TRUE(VectorNear(GetRootTranslation(rooted, 3), YVector3()));
    EXPECT_TRUE(VectorNear(GetRootTranslation(rooted, -1), YVector3()));
    EXPECT_EQ(capture.Take(), (std::vector<std::string>{"GetRootTranslation Error: Frame input",
                                                        "GetRootTranslation Error: Frame input"}));
}

// The quaternion read with the file is the one the matrix gives, bit for
// bit, in range and out of it (reported as the matrix lookup is); a table
// changed since falls back to the matrices.
TEST(AnimationFile, BoneQuaternionsFollowTheMatrices)
{
    CharacterAnimation animation;
    ParseFixtureAnimation(animation, TwoBonesThreeFrames(false));
    ASSERT_EQ(animation.quaternions.size(), animation.matrices.size());
    // Comparing bytes is stricter than comparing values: it tells 0 from -0, and a quaternion from
    // its negation, which stands for the same rotation.
    auto same = [](const YQuaternion& a, const YQuaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const int32_t lookups[][2] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}, {-1, 0}, {0, 2}};
    for (const auto& at : lookups) {
        ReportCapture capture;
        const YQuaternion q = GetBoneQuaternion(animation, at[0], at[1]);
        // Taking the reports here empties the capture, so the second Take below holds only what
        // the matrix lookup reported.
        const std::vector<std::string> reports = capture.Take();
        EXPECT_TRUE(same(q, QuaternionFromMatrix(GetBoneXForm(animation, at[0], at[1])))) << at[0] << ", " << at[1];
        EXPECT_EQ(reports, capture.Take()) << at[0] << ", " << at[1];
    }
    // Element 4 is frame 2, bone 0, and it survives the cut to five matrices, which no longer
    // match the six quaternions. The answer must be the new turn of 1.0 and not the 0.3 read with
    // the file.
    animation.matrices[4] = FixtureRotationZ(1.0f);
    animation.matrices.resize(5);
    EXPECT_TRUE(same(GetBoneQuaternion(animation, 2, 0), QuaternionFromMatrix(FixtureRotationZ(1.0f))));
}

TEST(AnimationScript, GroupsOfThreeItems)
{
    const std::string longText(80, 'k');
    // Items are split at tabs and line ends but not at spaces, so "9 frames" is one item and gives
    // 9. Three items make an event, even when each has its own line, and an unfinished group at
    // the end is dropped. A blank line after an event ends the read, which is why "lost" never
    // appears.
    const struct {
        const char* label;
        std::string text;
        std::vector<std::tuple<int32_t, std::string, int32_t>> events;
    } cases[] = {
        {"heading skipped", "Type\tText\tFrame\n4\tstep_left\t3\n6\thold\t10\n",
         {{4, "step_left", 3}, {6, "hold", 10}}},
        {"last group cut short", "1\tswing\t2\n4\tthud\n", {{1, "swing", 2}}},
        {"text cut at 63", "2\t" + longText + "\t7\n", {{2, std::string(63, 'k'), 7}}},
        {"comments and blank lines end the read", "/ sounds\n4\tstep\t1\n\n4\tlost\t2\n", {{4, "step", 1}}},
        {"items one a line", "4\r\nsplash\r\n12\r\n", {{4, "splash", 12}}},
        {"numbers read as far as they go", "3x\tpart\t9 frames\n", {{3, "part", 9}}},
    };
    for (const auto& c : cases) {
        const std::vector<AnimationEvent> events = ParseScript(c.text);
        ASSERT_EQ(events.size(), c.events.size()) << c.label;
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].type, std::get<0>(c.events[i])) << c.label;
            EXPECT_EQ(std::string(events[i].text.c_str()), std::get<1>(c.events[i])) << c.label;
            EXPECT_EQ(events[i].frame, std::get<2>(c.events[i])) << c.label;
            EXPECT_EQ(events[i].fired, 0) << c.label;
        }
    }
}

TEST(AnimationFile, LoadsFromTheAnimPackWithItsScript)
{
    LoosePackFiles files;
    files.Write("Anim", "0001_idle.anim", WriteAnimationFile(TwoBonesThreeFrames(false)).bytes);
    files.Write("Anim", "0001_idle.script", WriteAnimationScript({{"4", "breath", "1"}, {"6", "hold", "2"}}));
    files.Write("Anim", "0002_walk.anim", WriteAnimationFile(TwoBonesThreeFrames(true)).bytes);
    ReportCapture capture;

    CharacterAnimation idle;
    ASSERT_TRUE(LoadAnimation(idle, "0001_idle", 1));
    EXPECT_EQ(std::string(idle.name.c_str()), "0001_idle");
    EXPECT_EQ(idle.id, 1);
    ASSERT_EQ(idle.events.size(), 2u);
    EXPECT_EQ(std::string(idle.events[0].text.c_str()), "breath");
    EXPECT_EQ(idle.events[1].type, 6);

    CharacterAnimation walk;
    ASSERT_TRUE(LoadAnimation(walk, "0002_walk", 2));
    // A missing script is no failure: the animation loads with an empty event list.
    EXPECT_TRUE(walk.events.empty());
    EXPECT_EQ(walk.hasRootTranslation, 1);

    // No animation entry: false without a word; the table decides.
    CharacterAnimation missing;
    EXPECT_FALSE(LoadAnimation(missing, "0003_run", 3));
    EXPECT_TRUE(capture.Take().empty());

    // A broken one is reported with its entry name.
    files.Write("Anim", "0004_cut.anim", std::vector<uint8_t>(12, 0));
    // Twelve zero bytes cover the version and both counts at 4 bytes each. Counts of zero are
    // accepted, so the read gets as far as the flag byte at offset 12.
    CharacterAnimation cut;
    EXPECT_FALSE(LoadAnimation(cut, "0004_cut", 4));
    EXPECT_EQ(capture.Take(), std::vector<std::string>{"Error reading full flag: 0004_cut.anim"});
}

// An animation spelled out field by field from the format's table, without
// the fixture writer: two bones, two frames, root translations.
TEST(AnimationFile, AFileLaidOutByItsTableReads)
{
    ByteWriter w;
    w.U32(7).I32(2).I32(2).U8(1);                 // version, bones, frames, root flag
    w.I32(0).I32(5).Bytes("Bip01", 5);            // names: index, length, bytes
    w.I32(1).I32(10).Bytes("Bip01 Head", 10);
    for (int frame = 0; frame < 2; ++frame) {
        for (int bone = 0; bone < 2; ++bone) {
            w.I32(100 + 10 * frame + bone);       // bone id, then the matrix
            // An identity matrix, except that element 13 holds 10 x frame + bone. The values 0, 1,
            // 10 and 11 identify each matrix, and 13 is not a diagonal place, as those are
            // multiples of 5.
            for (int i = 0; i < 16; ++i)
                w.F32(i == 13 ? static_cast<float>(10 * frame + bone) : (i % 5 == 0 ? 1.0f : 0.0f));
        }
        // The root entry closes each frame: an id, three floats and four more bytes, 20 in all.
        w.I32(-1).F32(1.0f + static_cast<float>(frame)).F32(0.5f).F32(-2.0f).U32(0xFFFFFFFFu);
    }
    const std::vector<uint8_t> bytes = w.Release();
    ASSERT_EQ(bytes.size(), 13u + (8 + 5) + (8 + 10) + 2 * (2 * 68 + 20));

    CharacterAnimation animation;
    const Parsed parsed = Parse(animation, bytes);
    ASSERT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.reports.empty());
    EXPECT_EQ(animation.boneCount, 2);
    EXPECT_EQ(animation.frameCount, 2);
    // The file stores 1 as the second name's index, so the 90 can only come from looking up "Bip01
    // Head".
    EXPECT_EQ(animation.boneIdList, (std::vector<int32_t>{0, 90}));
    EXPECT_EQ(animation.frameBoneIds, (std::vector<int32_t>{100, 101, 110, 111}));
    EXPECT_FLOAT_EQ(GetBoneXForm(animation, 1, 1).m[13], 11.0f);
    EXPECT_FLOAT_EQ(GetBoneXForm(animation, 0, 1).m[13], 1.0f);
    EXPECT_FLOAT_EQ(GetRootTranslation(animation, 1).x, 2.0f);
    EXPECT_FLOAT_EQ(GetRootTranslation(animation, 1).z, -2.0f);
}
