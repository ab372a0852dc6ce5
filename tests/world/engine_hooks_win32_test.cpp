// The hooks the engine binds when it enters a world: after an offline entry
// through the engine's frames, every hook of the world and the player is
// listed with whether it is bound. Only the hooks of subsystems not built
// yet may stay unbound, and they are named here with their subsystem, so a
// hook the game forgets to bind fails this test instead of doing nothing.
#include "core/engine.h"
#include "entities/player.h"
#include "world/world.h"
#include "world/offline_entry_fixture.h"
#include "world/world_test_support.h"
#include "world/zones/zone_test_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using HookList = std::vector<std::pair<std::string, bool>>;

HookList WorldAndPlayerHooks(const YorvuEngine& e)
{
    const YorvuWorld& w = *e.world;
    const TerrainEditServices& t = w.terrainEdit;
    const YPlayerLinks& p = e.player->links;
    return {
        {"world.characterServices", w.characterServices != nullptr},
        {"world.objectServices", w.objectServices != nullptr},
        {"world.itemWindows", w.itemWindows != nullptr},
        {"world.socket", w.socket != nullptr},
        {"world.consoleLine", w.consoleLine != nullptr},
        {"world.frameInputLock", w.frameInputLock != nullptr},
        {"world.treeQueries.pick", w.treeQueries.pick != nullptr},
        {"world.treeQueries.collide", w.treeQueries.collide != nullptr},
        {"world.characterAssets.renderer", w.characterAssets.renderer != nullptr},
        {"world.characterAssets.options", w.characterAssets.options != nullptr},
        {"world.characterAssets.frameTimer", w.characterAssets.frameTimer != nullptr},
        {"world.terrainEdit.queueHeightChange", static_cast<bool>(t.queueHeightChange)},
        {"world.terrainEdit.queueSurfaceChange", static_cast<bool>(t.queueSurfaceChange)},
        {"world.terrainEdit.invalidateGrass", static_cast<bool>(t.invalidateGrass)},
        {"world.terrainEdit.waterMeshes", static_cast<bool>(t.waterMeshes)},
        {"world.terrainEdit.rebuildWaterMesh", static_cast<bool>(t.rebuildWaterMesh)},
        {"world.terrainEdit.forestLock", t.forestLock != nullptr},
        {"world.terrainEdit.treeSpecies", static_cast<bool>(t.treeSpecies)},
        {"world.terrainEdit.forestHasTreeModels", static_cast<bool>(t.forestHasTreeModels)},
        {"world.terrainEdit.addTreeInstance", static_cast<bool>(t.addTreeInstance)},
        {"world.terrainEdit.buildForestRenderData", static_cast<bool>(t.buildForestRenderData)},
        {"world.terrainEdit.deleteTreesNear", static_cast<bool>(t.deleteTreesNear)},
        {"world.terrainEdit.send", static_cast<bool>(t.send)},
        {"player.links.world", p.world != nullptr},
        {"player.links.services", p.services != nullptr},
        {"player.links.clientState", p.clientState != nullptr},
    };
}

} // namespace

using EngineHooks = OfflineEntry;

TEST_F(EngineHooks, AWorldEnteredThroughTheEngineLeavesUnboundOnlyTheHooksOfSubsystemsNotBuilt)
{
    YorvuEngine& e = Engine();
    ASSERT_TRUE(LoadThroughFrames());
    ASSERT_NE(e.world, nullptr);
    ASSERT_NE(e.player, nullptr);

    // Subsystems not built yet, whose hooks the engine cannot bind: none
    // now. (The player's socket is the session's: offline there is none.)
    const std::set<std::string> notBuilt = {};
    std::set<std::string> unbound;
    for (const auto& hook : WorldAndPlayerHooks(e))
        if (!hook.second)
            unbound.insert(hook.first);
    EXPECT_EQ(unbound, notBuilt);
}
