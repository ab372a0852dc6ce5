// The ambient definition files (".sns") and the sound set's names.
#include "core/files/memory_file.h"
#include "environment/ambient/ambient_definitions.h"
#include "formats/sns_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads ambient definition text from memory and checks the timing values, sound names and weighted
// picks that come out. Each pick is an index into the names, repeated as often as the sound's
// weight, so a weight of 3 gives three equal entries. ReadText runs the reader on given text and
// Read carries the results, with names copied to std::string for easy comparison. The last test
// covers the functions that compose a sound set's name from biome, time of day and season.
struct Read {
    AmbientSoundParams params;
    AmbientOneShots oneShots;
    std::vector<std::string> names;
};

// The parameters start from fixed values, so a key the reader does not accept shows up as an
// unchanged one: a factor of 4 in the cases below means no factor line was taken.
Read ReadText(const std::string& text)
{
    Read out;
    out.params = {4, 3.0f, 15, 40};
    YMemoryFile file("test.sns", reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()),
                     false);
    ReadAmbientDefinitions(file, out.params, out.oneShots);
    for (const YTextLong& name : out.oneShots.names)
        out.names.push_back(name.c_str());
    return out;
}

} // namespace

TEST(AmbientDefinitions, ByteFixtureReadsAndMatchesTheWriter)
{
    // key TAB value CR LF per line: the four timing keys, then a sound of
    // weight 3 and one of weight 0.
    const std::vector<uint8_t> bytes = {
        'A', 'm', 'b', 'i', 'e', 'n', 't', 'F', 'r', 'e', 'q', 'u', 'e', 'n', 'c', 'y', 0x09, '2', '.', '5', 0x0D, 0x0A,
        'A', 'm', 'b', 'i', 'e', 'n', 't', 'F', 'a', 'c', 't', 'o', 'r', 0x09, '3', 0x0D, 0x0A,
        'M', 'i', 'n', 'A', 'm', 'b', 'i', 'e', 'n', 't', 'D', 'i', 's', 't', 0x09, '1', '0', 0x0D, 0x0A,
        'M', 'a', 'x', 'A', 'm', 'b', 'i', 'e', 'n', 't', 'D', 'i', 's', 't', 0x09, '2', '0', 0x0D, 0x0A,
        'b', 'i', 'r', 'd', '_', '0', '1', 0x09, '3', 0x0D, 0x0A,
        'o', 'w', 'l', '_', '0', '1', 0x09, '0', 0x0D, 0x0A,
    };
    SnsFile file;
    file.frequency = "2.5";
    file.factor = 3;
    file.minimumDistance = 10;
    file.maximumDistance = 20;
    file.sounds = {{"bird_01", 3}, {"owl_01", 0}};
    // The writer and the reader are each held to the hand-written bytes, not to each other, so a
    // mistake shared by both would still show.
    EXPECT_EQ(SnsBytes(file), bytes);

    const Read read = ReadText(std::string(bytes.begin(), bytes.end()));
    EXPECT_FLOAT_EQ(read.params.frequency, 2.5f);
    EXPECT_EQ(read.params.factor, 3);
    EXPECT_EQ(read.params.minimumDistance, 10);
    EXPECT_EQ(read.params.maximumDistance, 20);
    EXPECT_EQ(read.names, (std::vector<std::string>{"bird_01", "owl_01"}));
    // The weight-0 sound is named but never drawn.
    EXPECT_EQ(read.oneShots.picks, (std::vector<int32_t>{0, 0, 0}));
}

TEST(AmbientDefinitions, ItemRules)
{
    struct Case {
        const char* what;
        std::string text;
        int32_t factor;
        std::vector<std::string> names;
        std::vector<int32_t> picks;
    };
    // In the repeated-name case, "a" (index 0) has weight 1, "b" (index 1) has -2 and adds no
    // picks, and the second "a" (index 2) has weight 2, which gives {0, 2, 2}. In the space case
    // the whole line becomes a sound name without a weight, so it is named but has no picks.
    const Case cases[] = {
        {"keys in any case", "ambientfactor\t9\nMAXAMBIENTDIST\t50\n", 9, {}, {}},
        {"an empty line ends the definitions", "a\t1\n\nAmbientFactor\t9\n", 4, {"a"}, {0}},
        {"a space is no separator", "AmbientFactor 9\n", 4, {"AmbientFactor 9"}, {}},
        {"the last value wins", "AmbientFactor\t2\nAmbientFactor\t6\n", 6, {}, {}},
        {"a repeated name is a second entry", "a\t1\nb\t-2\na\t2\n", 4, {"a", "b", "a"}, {0, 2, 2}},
        {"a comment line and leading tabs", "/ birds\n\t\ta\t2\n", 4, {"a"}, {0, 0}},
        {"no line end at the end", "AmbientFactor\t7", 7, {}, {}},
        {"empty file", "", 4, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadText(c.text);
        EXPECT_EQ(read.params.factor, c.factor);
        EXPECT_EQ(read.names, c.names);
        EXPECT_EQ(read.oneShots.picks, c.picks);
    }
    // Keys may come in another order than the writer's, and the other two may be absent.
    const Read partial = ReadText("MaxAmbientDist\t55\nAmbientFrequency\t0.25\n");
    EXPECT_EQ(partial.params.maximumDistance, 55);
    EXPECT_FLOAT_EQ(partial.params.frequency, 0.25f);
}

TEST(AmbientDefinitions, HugeWeightsStopAtTheListBound)
{
    // The first weight is the largest int32_t and fills the picks up to MaxAmbientPicks. The
    // second sound is still read and named although no room is left for its picks.
    const Read read = ReadText("a\t2147483647\nb\t5\n");
    EXPECT_EQ(read.oneShots.picks.size(), MaxAmbientPicks);
    EXPECT_EQ(read.names, (std::vector<std::string>{"a", "b"}));
}

TEST(AmbientDefinitions, Names)
{
    const char* const biomes[] = {"forest", "meadow", "mountain", "river", "lake", "desert", "wasteland", "town"};
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_STREQ(GetBiomeName(i).c_str(), biomes[i]);
    // Indexes outside 0 to 7, negative ones included, give an empty name.
    EXPECT_STREQ(GetBiomeName(8).c_str(), "");
    EXPECT_STREQ(GetBiomeName(255).c_str(), "");
    EXPECT_STREQ(GetBiomeName(-1).c_str(), "");
    EXPECT_STREQ(SeasonSuffix(0).c_str(), "_winter");
    EXPECT_STREQ(SeasonSuffix(3).c_str(), "_fall");
    // An unknown season keeps the underscore, which is why the last set name below ends in one.
    EXPECT_STREQ(SeasonSuffix(4).c_str(), "_");
    EXPECT_STREQ(AmbientSetName(0, false, 2).c_str(), "ambient_forest_day_summer");
    EXPECT_STREQ(AmbientSetName(7, true, 0).c_str(), "ambient_town_night_winter");
    EXPECT_STREQ(AmbientSetName(1, true, -1).c_str(), "ambient_meadow_night_");
}
