// What the options window's exit rebuilds: one table of changes between the
// copy taken at opening and the live settings; the filter macros.
#include "panels/options/option_exit_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// One row: a change to the two copies, whether a world is ready, and the plan expected from them.
// Rows are independent, as the loop builds both copies anew.
struct ExitChange {
    const char* what;
    // Receives both copies, because some cases need a particular starting value as well as a new
    // one. Rows that leave the saved copy unnamed start from the defaults.
    std::function<void(GameOptions& saved, GameOptions& live)> make;
    bool worldReady;
    bool shadowRebuild;
    bool shadowsOn;
    // Compared only while shadows are on. Rows that switch them off still carry a number here,
    // which has no effect.
    uint32_t shadowSize;
    bool filterChanged;
    // Expected when the change crosses between Bilinear and a filter with mip maps, in either
    // direction, and a world is there to reload.
    bool mipReload;
    bool interfaceRebuild;
};

} // namespace

// Each part of the plan is judged by its outcome and not by the setting touched: switching off one
// of several casters changes a setting, but shadows stay on at the same size, so nothing is
// rebuilt.
TEST(OptionExitPlan, ShadowsFilterAndScaleAreRebuiltOnlyForTheirChanges)
{
    const ExitChange changes[] = {
        {"volumes only", [](GameOptions&, GameOptions& l) { l.masterVolume = 3; }, true, false, true, 2048, false,
         false, false},
        {"Adv Shadows off removes the map", [](GameOptions&, GameOptions& l) { l.advShadowsOff = true; }, true, true,
         false, 2048, false, false, false},
        {"one caster off while another stays rebuilds nothing",
         [](GameOptions&, GameOptions& l) { l.shadowsPlayer = false; }, true, false, true, 2048, false, false, false},
        {"the last caster off", [](GameOptions&, GameOptions& l) {
             // With all five casters off there is nothing left to cast, so shadows count as off
             // although Adv Shadows itself was not touched.
             l.shadowsPlayer = l.shadowsCharacters = l.shadowsObjects = l.shadowsTerrain = l.shadowsTrees = false;
         }, true, true, false, 2048, false, false, false},
        {"trees alone cast only while trees are drawn", [](GameOptions& s, GameOptions& l) {
             // Trees are left as the sole caster in both copies, and the copies then differ in
             // drawTrees alone. The tree shadow setting is still on, yet shadows go from on to off
             // and the map must be rebuilt.
             s.shadowsPlayer = s.shadowsCharacters = s.shadowsObjects = s.shadowsTerrain = false;
             l = s;
             l.drawTrees = false;
         }, true, true, false, 2048, false, false, false},
        {"8192 makes a 2048 map", [](GameOptions& s, GameOptions& l) { s.shadowDetail = 1024; l.shadowDetail = 8192; },
         true, true, true, 2048, false, false, false},
        {"a lower detail", [](GameOptions&, GameOptions& l) { l.shadowDetail = 1024; }, true, true, true, 1024, false,
         false, false},
        {"soft shadows", [](GameOptions&, GameOptions& l) { l.softShadows = false; }, true, true, true, 2048, false,
         false, false},
        {"Trilinear to Anisotropic reloads nothing", [](GameOptions&, GameOptions& l) { l.textureFilter = 2; }, true,
         false, true, 2048, true, false, false},
        {"Bilinear to Trilinear reloads", [](GameOptions& s, GameOptions& l) { s.textureFilter = 0; l.textureFilter = 1; },
         true, false, true, 2048, true, true, false},
        {"Anisotropic to Bilinear reloads", [](GameOptions& s, GameOptions& l) { s.textureFilter = 2; l.textureFilter = 0; },
         true, false, true, 2048, true, true, false},
        {"no reload without a world", [](GameOptions& s, GameOptions& l) { s.textureFilter = 0; l.textureFilter = 1; },
         false, false, true, 2048, true, false, false},
        {"a scale step", [](GameOptions&, GameOptions& l) { l.uiScale = 116.66667f; }, true, false, true, 2048, false,
         false, true},
        {"a scale that is not a number", [](GameOptions& s, GameOptions& l) {
             // NaN is unequal even to itself, so two copies holding the same NaN still count as a
             // change, and the interface is rebuilt.
             s.uiScale = l.uiScale = std::numeric_limits<float>::quiet_NaN();
         }, true, false, true, 2048, false, false, true},
    };
    for (const ExitChange& c : changes) {
        GameOptions saved, live;
        // The common start is set before the row's change, so a row can override it. Detail 4096
        // gives the 2048 map that most rows expect.
        saved.shadowDetail = live.shadowDetail = 4096;
        c.make(saved, live);
        const OptionExitPlan plan = PlanOptionExit(saved, live, c.worldReady);
        EXPECT_EQ(plan.shadowRebuild, c.shadowRebuild) << c.what;
        EXPECT_EQ(plan.shadowsOn, c.shadowsOn) << c.what;
        if (plan.shadowsOn) {
            EXPECT_EQ(plan.shadowSize, c.shadowSize) << c.what;
        }
        EXPECT_EQ(plan.filterChanged, c.filterChanged) << c.what;
        EXPECT_EQ(plan.mipReload, c.mipReload) << c.what;
        // Derived from the live filter instead of the table: filter 0, Bilinear, goes without mip
        // maps.
        EXPECT_EQ(plan.mipMaps, live.textureFilter != 0) << c.what;
        EXPECT_EQ(plan.interfaceRebuild, c.interfaceRebuild) << c.what;
        EXPECT_EQ(plan.postProcess, c.worldReady) << c.what << ": the chain is rebuilt on every exit with a world";
    }
}

// The plan reads the flags but does not clear them: the second call, on the same settings, still
// finds the graphics flag that the first could not act on. The restart notice, by contrast, does
// not wait for a world.
TEST(OptionExitPlan, TheRestartAndWorldFlagsWaitForTheirMoment)
{
    GameOptions saved, live;
    live.restartNeeded = true;
    live.graphicsChanged = true;
    OptionExitPlan plan = PlanOptionExit(saved, live, false);
    EXPECT_TRUE(plan.restartNotice);
    EXPECT_FALSE(plan.worldRebuild) << "kept for an exit with a world";
    plan = PlanOptionExit(saved, live, true);
    EXPECT_TRUE(plan.worldRebuild);
    // Clearing is done here by hand, in the caller's place. Only then does a further exit with a
    // world plan neither notice nor rebuild.
    live.graphicsChanged = false;
    live.restartNeeded = false;
    plan = PlanOptionExit(saved, live, true);
    EXPECT_FALSE(plan.restartNotice);
    EXPECT_FALSE(plan.worldRebuild);
}

// The macros are texts for the shader's sampler settings. The device's limit, 16 here, is used for
// filter 2 alone; the other two get "1" whatever the device could do.
TEST(OptionExitPlan, FilterMacrosFollowTheFilter)
{
    const struct {
        int32_t filter;
        const char* minify;
        const char* anisotropy;
    } rows[] = {{0, "Linear", "1"}, {1, "Linear", "1"}, {2, "Anisotropic", "16"}};
    for (const auto& r : rows) {
        const TextureFilterMacros m = FilterMacrosFor(r.filter, 16);
        // Magnifying and minifying share one expected text, while the mip filter stays Linear in
        // all three rows. Filters 0 and 1 therefore give equal macros; they differ in the plan's
        // mip maps.
        EXPECT_STREQ(m.magnify, r.minify) << r.filter;
        EXPECT_STREQ(m.minify, r.minify) << r.filter;
        EXPECT_STREQ(m.mip, "Linear") << r.filter;
        EXPECT_EQ(m.anisotropy, r.anisotropy) << r.filter;
    }
}
