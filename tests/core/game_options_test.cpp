/*
 * Checks the GameOptions record: its defaults, the terrain bounds that construction derives from
 * the global SectorUnits, and what copying does. PLAIN_FIELDS names the fields once, so the copy
 * test can alter and then compare them from the same list, while the texts and lists are handled
 * by hand. Change, Line and FillText prepare the source records. The later tests cover the harder
 * sides of assignment: texts with no room for a terminator, a record assigned to itself and a
 * target that already holds list entries. One test changes SectorUnits and has to put it back,
 * since the other tests build records too.
 */
#include "core/game_options.h"

#include "world/world_constants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Every plain field of the record except the texts and the lists.
#define PLAIN_FIELDS(X)                                                                      \
    X(newCharacter) X(gmMode) X(debugOutput) X(usePacks) X(zoneWorkMode) X(interfaceHidden)  \
    X(collisionOff) X(newCraftWindow) X(longitude) X(latitude) X(skyOption)                  \
    X(restartNeeded) X(graphicsChanged) X(rebuildInterface) X(windowMode)                    \
    X(displayModeIndex) X(width) X(height) X(refreshRate) X(vsync) X(antiAliasing)           \
    X(antiAliasingIndex) X(textureDetail) X(textureFilter) X(hdr) X(uiScale) X(showHealth)   \
    X(showPing) X(terrainDistanceMin) X(terrainDistanceMax) X(terrainDistance) X(patchSize)  \
    X(patchUnit) X(treeDistanceMax) X(treeDistance) X(grassDistance) X(waterTransparency)    \
    X(waterInteraction) X(waterRefraction) X(waterReflection) X(rainRefraction)              \
    X(softShadows) X(advShadowsOff) X(shadowDetail) X(shadowDistanceNear)                    \
    X(shadowDistanceFar) X(shadowsPlayer) X(shadowsCharacters) X(shadowsObjects)             \
    X(shadowsTrees) X(shadowsTerrain) X(bloom) X(depthOfField) X(bloomScale)                 \
    X(bloomLuminance) X(dofDistance) X(masterVolume) X(generalVolume) X(ambientVolume)       \
    X(musicVolume) X(ambientParams[0]) X(ambientParams[1]) X(ambientParams[2])               \
    X(ambientParams[3]) X(freeCamera) X(cameraText) X(fieldOfView) X(cameraMode)             \
    X(cameraModeSaved) X(dofFocus) X(cameraOffset) X(invertMouse) X(actionMenuTop)           \
    X(mouseCombat) X(attackOption) X(combatBarVertical) X(skillsBarVertical)                 \
    X(packsBarVertical) X(resourceBarVertical) X(craftsBarVertical) X(treeShadowSupport)     \
    X(showPlayer) X(offlineMode) X(terrainDebugIndex) X(offlinePlayerId) X(offlineSector)    \
    X(offlineX) X(offlineZ) X(speed) X(spawnDistance)

// Booleans need their own overload: the template would compute true + 7 = 8 and cast it back to
// true, leaving a true field unchanged.
void Change(bool& value) { value = !value; }
template <typename T>
void Change(T& value)
{
    // Adding 7 moves the field off its default, and the cast returns the sum to the field's own
    // type after integer promotion.
    value = static_cast<T>(value + 7);
}

YConsoleLine Line(const char* text, uint32_t colour)
{
    YConsoleLine line{};
    // Copies at most one byte less than the buffer, so the last byte keeps its value from the {}
    // initialisation and a longer text is cut.
    std::strncpy(line.text, text, sizeof(line.text) - 1);
    line.colour = colour;
    return line;
}

// Fills a text buffer with count copies of c and no terminator when count
// reaches the buffer size.
void FillText(char (&text)[GameOptions::TextCapacity], char c, size_t count)
{
    // The count must not exceed TextCapacity, because memset writes that many bytes without a
    // check.
    std::memset(text, c, count);
    if (count < sizeof(text))
        text[count] = '\0';
}

}  // namespace

TEST(GameOptions, Defaults)
{
    GameOptions options;
    EXPECT_STREQ(options.serverAddress1, "127.0.0.1");
    EXPECT_STREQ(options.serverAddress2, "127.0.0.1");
    EXPECT_STREQ(options.serverAddress3, "127.0.0.1");
    EXPECT_STREQ(options.language, "USEnglish");
    EXPECT_STREQ(options.musicTheme, "music_theme_yorvu");
    EXPECT_STREQ(options.biome, "Grassland");

    EXPECT_TRUE(options.displayModes.empty());
    EXPECT_EQ(options.displayModeIndex, 0);
    EXPECT_EQ(options.width, 0);
    EXPECT_EQ(options.height, 0);
    EXPECT_EQ(options.refreshRate, 0);
    for (const auto& backlog : options.consoleBacklog)
        EXPECT_TRUE(backlog.empty());

    // The four bounds below are derived, not fixed. They match the 512 row of the next test, so
    // they hold when SectorUnits is 512 at construction.
    EXPECT_EQ(options.terrainDistanceMin, 256);
    EXPECT_EQ(options.terrainDistanceMax, 376);
    EXPECT_EQ(options.terrainDistance, 376);
    EXPECT_EQ(options.treeDistanceMax, 376);
    EXPECT_EQ(options.treeDistance, 384);

    EXPECT_TRUE(options.usePacks);
    EXPECT_FALSE(options.gmMode);
    EXPECT_FALSE(options.debugOutput);
    EXPECT_TRUE(options.treeShadowSupport);
    EXPECT_EQ(options.windowMode, 1);
    EXPECT_EQ(options.textureDetail, 2);
    EXPECT_EQ(options.textureFilter, 1);
    EXPECT_EQ(options.shadowDetail, 4096);
    EXPECT_FLOAT_EQ(options.uiScale, 100.0f);
    EXPECT_FLOAT_EQ(options.longitude, 119.0f);
    EXPECT_FLOAT_EQ(options.latitude, 38.0f);
    EXPECT_FLOAT_EQ(options.bloomLuminance, 0.07f);
    // This is pi / 4, or 45 degrees in radians.
    EXPECT_FLOAT_EQ(options.fieldOfView, 0.7853982f);
    EXPECT_EQ(options.musicVolume, 10);
    EXPECT_EQ(options.ambientParams[0], 3);
    EXPECT_EQ(options.ambientParams[1], 4);
    EXPECT_EQ(options.ambientParams[2], 40);
    EXPECT_EQ(options.ambientParams[3], 15);
    EXPECT_EQ(options.mouseCombat, 0);
    EXPECT_TRUE(options.actionMenuTop);
    EXPECT_TRUE(options.combatBarVertical);
    EXPECT_FALSE(options.skillsBarVertical);
    EXPECT_EQ(options.terrainDebugIndex, -1);
    EXPECT_EQ(options.offlineSector, 210);
    EXPECT_FLOAT_EQ(options.offlineX, 1039.0f);
    EXPECT_FLOAT_EQ(options.offlineZ, 1878.0f);
    EXPECT_FLOAT_EQ(options.spawnDistance, 1.0f);
}

// The minimum is half the sector size rounded down (100 gives 50, 1 gives 0), and the maximum is
// about 0.73 of it, also cut to a whole number (100 gives 73). The current terrain distance starts
// at the maximum.
TEST(GameOptions, TerrainBoundsFollowTheSectorSize)
{
    const int32_t saved = SectorUnits;
    struct Case {
        int32_t units;
        int32_t minimum;
        int32_t maximum;
    };
    const Case cases[] = {{512, 256, 376}, {1024, 512, 752}, {100, 50, 73}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        // Has to come before the record is built, because the constructor reads the global.
        SectorUnits = c.units;
        GameOptions options;
        EXPECT_EQ(options.terrainDistanceMin, c.minimum);
        EXPECT_EQ(options.terrainDistanceMax, c.maximum);
        EXPECT_EQ(options.terrainDistance, c.maximum);
        EXPECT_EQ(options.treeDistanceMax, c.maximum);
        // The tree distance does not follow the sector size: it is 384 in all four cases, even
        // where its maximum is 73 or 0.
        EXPECT_EQ(options.treeDistance, 384);
    }
    // The loop uses EXPECT checks, which carry on after a failure, so this line is still reached.
    // An ASSERT above would return early and leave the last case's size of 1 for the tests that
    // follow.
    SectorUnits = saved;
}

// Moves the source's plain fields off their defaults and copies it over a fresh record. A field
// left out of the copy would still show its default in the target and fail the comparison.
TEST(GameOptions, CopyTakesEveryField)
{
    GameOptions source;
// A field added to GameOptions is covered here only once it is also added to PLAIN_FIELDS.
#define CHANGE(field) Change(source.field);
    PLAIN_FIELDS(CHANGE)
#undef CHANGE
    std::strcpy(source.serverAddress1, "10.0.0.1");
    std::strcpy(source.serverAddress2, "10.0.0.2");
    std::strcpy(source.serverAddress3, "10.0.0.3");
    std::strcpy(source.language, "German");
    std::strcpy(source.musicTheme, "theme_b");
    std::strcpy(source.biome, "Desert");
    source.displayModes.push_back({1024, 768, 60, 22});
    // Each tab gets its own colour, 100 for tab 0, 101 for tab 1 and so on, so lines copied into
    // the wrong tab are noticed.
    for (int tab = 0; tab < GameOptions::ConsoleTabs; ++tab)
        source.consoleBacklog[tab].push_back(Line("line", 100u + tab));

    // The six text buffers alone take 6 KB in each record, so this second one is kept off the
    // stack.
    auto target = std::make_unique<GameOptions>();
    *target = source;
// The expanded checks share one source line, so the field name is added to the message to tell
// failures apart.
#define CHECK(field) EXPECT_EQ(target->field, source.field) << #field;
    PLAIN_FIELDS(CHECK)
#undef CHECK
    EXPECT_STREQ(target->serverAddress1, "10.0.0.1");
    EXPECT_STREQ(target->serverAddress2, "10.0.0.2");
    EXPECT_STREQ(target->serverAddress3, "10.0.0.3");
    EXPECT_STREQ(target->language, "German");
    EXPECT_STREQ(target->musicTheme, "theme_b");
    EXPECT_STREQ(target->biome, "Desert");
    // ASSERT rather than EXPECT, because the next lines index the first entry and must not run on
    // an empty list.
    ASSERT_EQ(target->displayModes.size(), 1u);
    EXPECT_EQ(target->displayModes[0].width, 1024u);
    EXPECT_EQ(target->displayModes[0].format, 22u);
    for (int tab = 0; tab < GameOptions::ConsoleTabs; ++tab) {
        ASSERT_EQ(target->consoleBacklog[tab].size(), 1u);
        EXPECT_EQ(target->consoleBacklog[tab][0].colour, 100u + tab);
    }

    // The copy constructor gives the same record.
    const GameOptions constructed(source);
#define CHECK(field) EXPECT_EQ(constructed.field, source.field) << #field;
    PLAIN_FIELDS(CHECK)
#undef CHECK
    EXPECT_STREQ(constructed.biome, "Desert");
    // Samples a single tab, so ConsoleTabs has to stay at 4 or more for this index to exist.
    EXPECT_EQ(constructed.consoleBacklog[3].size(), 1u);
}

// The copy must put a terminator into the last byte of each text even when the source has none,
// which drops the 1024th character.
TEST(GameOptions, CopyCutsLongTextsTo1023Characters)
{
    auto source = std::make_unique<GameOptions>();
    // 1023 characters fit exactly; 1024 leave no terminator in the source.
    FillText(source->serverAddress1, 'a', 1023);
    FillText(source->serverAddress2, 'b', 1024);
    FillText(source->serverAddress3, 'c', 1024);
    FillText(source->language, 'd', 1024);
    FillText(source->musicTheme, 'e', 1024);
    FillText(source->biome, 'f', 1024);

    auto target = std::make_unique<GameOptions>();
    *target = *source;
    // Pairs a target text with the character it was filled with. The pointers refer into the
    // target, which lives until the test ends.
    struct Field {
        const char* name;
        const char* text;
        char fill;
    };
    const Field fields[] = {
        {"serverAddress1", target->serverAddress1, 'a'},
        {"serverAddress2", target->serverAddress2, 'b'},
        {"serverAddress3", target->serverAddress3, 'c'},
        {"language", target->language, 'd'},
        {"musicTheme", target->musicTheme, 'e'},
        {"biome", target->biome, 'f'},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        // Index 1023 is the last byte of the buffer. The string comparison below reads up to the
        // first zero, so it depends on this one.
        EXPECT_EQ(field.text[1023], '\0');
        // Comparing with exactly 1023 characters also catches a copy that cuts too early.
        EXPECT_EQ(std::string(field.text), std::string(1023, field.fill));
    }
}

// An assignment that emptied its lists before reading the source would lose them here, as both
// sides are one object.
TEST(GameOptions, SelfCopyLeavesTheRecordUnchanged)
{
    auto options = std::make_unique<GameOptions>();
    std::strcpy(options->language, "French");
    options->displayModes.push_back({800, 600, 75, 21});
    options->consoleBacklog[1].push_back(Line("kept", 6));
    // Differs from the default of 384, so a reset to defaults would show.
    options->treeDistance = 240;

    // The reference turns the assignment below into a self-assignment.
    GameOptions& alias = *options;
    *options = alias;
    EXPECT_STREQ(options->language, "French");
    EXPECT_STREQ(options->serverAddress1, "127.0.0.1");
    ASSERT_EQ(options->displayModes.size(), 1u);
    EXPECT_EQ(options->displayModes[0].refreshRate, 75u);
    ASSERT_EQ(options->consoleBacklog[1].size(), 1u);
    EXPECT_STREQ(options->consoleBacklog[1][0].text, "kept");
    EXPECT_EQ(options->treeDistance, 240);
}

// Assignment must replace list contents, not append to them or leave a longer old tail behind.
TEST(GameOptions, CopyReplacesTheTargetLists)
{
    auto source = std::make_unique<GameOptions>();
    source->displayModes.push_back({1920, 1080, 144, 22});
    source->consoleBacklog[0].push_back(Line("new 1", 1));
    source->consoleBacklog[0].push_back(Line("new 2", 2));

    auto target = std::make_unique<GameOptions>();
    // Five old modes against one new: appending would give 6 entries and overwriting in place
    // would leave 5, while the test expects 1.
    for (uint32_t i = 0; i < 5; ++i)
        target->displayModes.push_back({640 + i, 480, 60, 21});
    target->consoleBacklog[0].push_back(Line("old", 9));
    // The source has nothing in tab 2, so this line checks that copying an empty list empties the
    // target's list.
    target->consoleBacklog[2].push_back(Line("old tab 2", 9));

    *target = *source;
    ASSERT_EQ(target->displayModes.size(), 1u);
    EXPECT_EQ(target->displayModes[0].width, 1920u);
    ASSERT_EQ(target->consoleBacklog[0].size(), 2u);
    EXPECT_STREQ(target->consoleBacklog[0][0].text, "new 1");
    EXPECT_STREQ(target->consoleBacklog[0][1].text, "new 2");
    EXPECT_EQ(target->consoleBacklog[0][1].colour, 2u);
    EXPECT_TRUE(target->consoleBacklog[2].empty());

    // The copy is independent of its source.
    source->consoleBacklog[0].clear();
    source->displayModes.clear();
    EXPECT_EQ(target->consoleBacklog[0].size(), 2u);
    EXPECT_EQ(target->displayModes.size(), 1u);
}
