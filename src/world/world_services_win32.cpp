#include "world/world_services.h"

#include "core/engine.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "environment/scene_effects.h"
#include "data/game_data.h"
#include "net/chat_texts.h"
#include "net/socket.h"
#include "panels/hud/engine_item_windows.h"
#include "render/renderer.h"
#include "world/world.h"

void ConnectWorldServices(YorvuEngine& engine, YorvuWorld& world)
{
    TerrainEditServices& services = world.terrainEdit;
    services.clientState = &engine.clientState;
    services.send = [&engine](const std::vector<uint8_t>& message) {
        if (engine.socket != nullptr && !message.empty())
            engine.socket->Send(message.data());
    };
    services.treeSpecies = [](int32_t species) { return GameData().GetTreeSpecies(species); };
    world.frameInputLock = &engine.frameInputLock;
    world.itemWindows = &EngineItemWindows(engine);
    world.socket = &EngineRequestSocket(engine);
    world.characterModelLoader = [](YorvuWorld& w, YorvuCreature& creature) { return w.LoadCreatureModel(creature); };
    // Character meshes and texture sets load on the graphics device with
    // the texture settings, from the select screen on.
    world.characterAssets.device = engine.renderer != nullptr ? engine.renderer->device : nullptr;
    world.characterAssets.renderer = engine.renderer;
    world.characterAssets.options = &engine.options;
    world.characterAssets.frameTimer = engine.frameTimer;
    world.findSelectCharacter = [&engine](uint32_t id) -> YorvuCreature* {
        for (YorvuPlayer* slot : engine.selectSlots) {
            if (slot != nullptr && slot->id == id)
                return slot;
        }
        return nullptr;
    };
    world.otherModels = [&engine](std::vector<const Character*>& models) {
        for (YorvuPlayer* slot : engine.selectSlots) {
            if (slot != nullptr && static_cast<YorvuCreature*>(slot)->model != nullptr)
                models.push_back(static_cast<YorvuCreature*>(slot)->model.get());
        }
    };
    // Sectors loaded from here on see the game data's vocabularies.
    world.isKnownSurface = [](int32_t id) { return GameData().IsKnownSurface(id); };
    // The world's console texts go to the chat window as System lines.
    world.consoleLine = [](const YTextLong& text) {
        Engine().AddChatLine(text, static_cast<int32_t>(SystemChatType));
    };

    // The character handlers' requests, windows and selections.
    YCharacterServices& characters = world.characterServices;
    characters.send = [&engine](const std::vector<uint8_t>& request) {
        if (engine.socket == nullptr || request.empty())
            return false;
        engine.socket->Send(request.data());
        return true;
    };
    characters.closeContainerPanels = [&engine](uint32_t id) {
        engine.CloseContainerPanels(static_cast<int32_t>(id), 0);
    };
    characters.clearSelections = [&engine](const YorvuCreature& character) {
        const void* target = &character;
        if (engine.circleSelection != nullptr && engine.circleSelection->creature == target)
            engine.circleSelection->Clear();
        for (YorvuGlowSelection* glow : {engine.hoverSelection, engine.previousSelection}) {
            if (glow != nullptr && glow->creature == target)
                glow->Clear();
        }
    };
    characters.restoreOpenPanels = [&engine] { engine.RestoreOpenPanels(); };
    world.alerts = engine.alertList;
    ConnectObjectServices(engine, world);
}
