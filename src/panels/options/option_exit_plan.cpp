/*
 * Compares the settings saved at opening with the live ones and sets a flag for each piece of work
 * the exit needs, changing neither record. Work on the world is flagged only when worldReady is
 * true.
 */
#include "panels/options/option_exit_plan.h"

#include "render/shadows/shadow_settings.h"

bool OptionShadowsOn(const GameOptions& o) { return WantsShadows(o, o.drawTrees); }

OptionExitPlan PlanOptionExit(const GameOptions& saved, const GameOptions& live, bool worldReady)
{
    OptionExitPlan plan;
    plan.interfaceRebuild = !(live.uiScale == saved.uiScale);
    plan.restartNotice = live.restartNeeded;
    plan.shadowsOn = OptionShadowsOn(live);
    // Uses plan.shadowsOn, so that must be set first.
    plan.shadowRebuild = OptionShadowsOn(saved) != plan.shadowsOn || saved.shadowDetail != live.shadowDetail ||
                         saved.softShadows != live.softShadows;
    plan.shadowSize = AppliedShadowMapSize(live.shadowDetail);
    plan.softShadows = live.softShadows;
    plan.filterChanged = live.textureFilter != saved.textureFilter;
    plan.mipMaps = live.textureFilter != 0;
    // Going from 0 to 1 reloads the textures; going from 1 to 2 changes only the macros.
    plan.mipReload = plan.filterChanged && worldReady && ((saved.textureFilter == 0) != (live.textureFilter == 0));
    plan.postProcess = worldReady;
    plan.worldRebuild = live.graphicsChanged && worldReady;
    return plan;
}

TextureFilterMacros FilterMacrosFor(int32_t textureFilter, uint32_t maxAnisotropy)
{
    const bool anisotropic = textureFilter == 2;
    const char* filter = anisotropic ? "Anisotropic" : "Linear";
    // Without the anisotropic filter the level is "1", whatever maxAnisotropy says.
    return {filter, filter, "Linear", std::to_string(anisotropic ? maxAnisotropy : 1u)};
}
