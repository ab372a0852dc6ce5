// What the options window's exit rebuilds, decided from the settings copy
// taken when the window opened and the live settings. The exit command
// carries the plan out in its order: save, interface scale, key labels,
// restart notice, shadow map, texture filter, post-process chain, terrain.
#pragma once

#include "core/game_options.h"

#include <cstdint>
#include <string>

struct OptionExitPlan {
    // The UI scale differs (also when either is not a number).
    bool interfaceRebuild = false;
    bool restartNotice = false;
    // The shadow map is deleted and, when shadowsOn, made again at
    // shadowSize (soft when softShadows).
    bool shadowRebuild = false;
    bool shadowsOn = false;
    uint32_t shadowSize = 0;
    bool softShadows = false;
    // The filter macros are set again; the world's texture sets are reloaded
    // with mip maps on or off when the filter crossed Bilinear.
    bool filterChanged = false;
    bool mipReload = false;
    bool mipMaps = false;
    // The world's post-process chain is rebuilt (every exit with a world).
    bool postProcess = false;
    // The world's terrain is released and made again.
    bool worldRebuild = false;
};

OptionExitPlan PlanOptionExit(const GameOptions& saved, const GameOptions& live, bool worldReady);

// Shadows for a record: "Adv Shadows" on and a caster on, trees counting
// only while they are drawn.
bool OptionShadowsOn(const GameOptions& options);

// The values of "DEF_MAG_FILTER", "DEF_MIN_FILTER", "DEF_MIP_FILTER" and
// "DEF_ANISOTROPY" for a texture filter setting.
struct TextureFilterMacros {
    const char* magnify;
    const char* minify;
    const char* mip;
    std::string anisotropy;
};
TextureFilterMacros FilterMacrosFor(int32_t textureFilter, uint32_t maxAnisotropy);
