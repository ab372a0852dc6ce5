// The world characters' pass of the scene render and of the shadow
// casters: which characters of the sectors' lists are drawn, opaque ones
// first, then the translucent ones with the "Hidden" technique. The model
// draw itself is the services' DrawWorldCharacter. Main thread, under the
// engine lock: the lists are copied under the world read lock and one
// sector lock at a time, and drawn after every lock is released.
#pragma once

#include "render/scene/debug_shapes.h"

#include <cstdint>
#include <functional>
#include <vector>

class SceneServices;
class YorvuCreature;
class YorvuWorld;

// The five flags of the pass, in call order: (1, 1, 0, 0, 0) depth
// pre-pass, (0, 0, 1, 0, 0) main view, (1, 0, 0, 1, 1) shadow casters.
struct CharacterPassFlags {
    bool allOpaque = false;
    bool depthPass = false;
    bool mainView = false;
    bool shadowPass = false;
    bool useShadowLists = false;
};

// What the pass reads of a character.
struct CharacterPassState {
    bool loaded = false;
    bool hasModel = false;
    bool visible = false;
    bool hidden = false;
    // The skin material's alpha; 1 is opaque.
    float opacity = 1.0f;
    // Down (dead) with its remaining down value; drawn only while that is
    // above 0.
    bool down = false;
    float downValue = 0.0f;
    // The collision shapes for the debug display.
    DebugBody body;
};
using CharacterPassReader = std::function<CharacterPassState(const YorvuCreature&)>;
// From the creature: loaded when its entry is set up and its model loaded,
// its model, visible unless hidden, the skin material's alpha, down while
// dead with the death timer as its value.
CharacterPassState ReadCharacterPassState(const YorvuCreature& character);

// Step 1: the characters of the nine sectors' lists (shadow lists with
// useShadowLists) that exist, are loaded, have a model, are visible and not
// hidden; with allOpaque all go to opaque, else by opacity exactly 1.
void CollectCharacterDrawLists(YorvuWorld& world, const CharacterPassFlags& flags, const CharacterPassReader& read,
                               std::vector<YorvuCreature*>& opaque, std::vector<YorvuCreature*>& translucent);

// YorvuEngine::DrawCharacters.
void DrawCharacters(YorvuWorld& world, SceneServices& services, const CharacterPassFlags& flags,
                    const CharacterPassReader& read = ReadCharacterPassState);
