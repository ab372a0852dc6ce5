#include "actions/timed/combat/combat_services.h"
#include "actions/timed/crafting/crafting_services.h"
#include "world/world_services.h"

#include "core/engine.h"
#include "terrain/patches/terrain_sector.h"

#include "audio/sound_manager.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "environment/scene_effects.h"
#include "environment/selection/selection.h"
#include "data/game_data.h"
#include "net/requests/chat_texts.h"
#include "net/socket.h"
#include "panels/hud/engine_item_windows.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"
#include "world/world.h"
#include "actions/timed/use/use_action_services.h"


namespace {

// The first of the external container windows (47 to 50).
constexpr int32_t FirstExternalContainerWindowId = 47;

// The character handlers' services on this engine: its windows, its
// selections and its sound manager.
class CharacterServicesOfEngine : public YCharacterServices {
public:
    explicit CharacterServicesOfEngine(YorvuEngine& engine) : m_engine(engine) {}

    void CloseContainerPanels(uint32_t id) override { m_engine.CloseContainerPanels(static_cast<int32_t>(id), 0); }
    void ClearSelections(const YorvuCreature& character) override
    {
        const void* target = &character;
        if (m_engine.circleSelection != nullptr && m_engine.circleSelection->creature == target)
            m_engine.circleSelection->Clear();
        for (YorvuGlowSelection* glow : {m_engine.hoverSelection, m_engine.previousSelection}) {
            if (glow != nullptr && glow->creature == target)
                glow->Clear();
        }
    }
    void SendPetOrder(int32_t commandKey) override { m_engine.SendPetOrder(commandKey); }
    void RefreshPetControlPanel() override { m_engine.RefreshPetControlPanel(); }
    void RefreshTargetFrame(uint32_t id) override { m_engine.RefreshTargetFrame(id); }
    void RefreshSocialPanel() override { m_engine.RefreshSocialPanel(-1); }
    void CloseReviveWindow() override { m_engine.CloseReviveWindow(); }
    void RestoreOpenPanels() override { m_engine.RestoreOpenPanels(); }
    void EnterDeathPanels() override { m_engine.EnterDeathPanels(); }
    YorvuCreature* FindSelectCharacter(uint32_t id) override
    {
        for (YorvuPlayer* slot : m_engine.selectSlots) {
            if (slot != nullptr && slot->id == id)
                return slot;
        }
        return nullptr;
    }
    void CollectOtherModels(std::vector<const Character*>& models) override
    {
        for (const YorvuPlayer* slot : m_engine.selectSlots) {
            if (slot != nullptr && slot->model != nullptr)
                models.push_back(slot->model.get());
        }
    }
    void PlaySplash(const YPosition& position, const YVector3& velocity) override
    {
        PlayAtPlayer("water_descending splash", position, &velocity);
    }
    void PlayEventSound(const char* name, const YVector3& position) override
    {
        if (m_engine.soundManager != nullptr)
            m_engine.soundManager->SoundPlayGeneral(&position, nullptr, false, name);
    }

private:
    // A sound at a position of its own sector, in the player's sector frame
    // the listener follows.
    void PlayAtPlayer(const char* name, const YPosition& position, const YVector3* velocity)
    {
        if (m_engine.soundManager == nullptr)
            return;
        YVector3 at(position.x, position.y, position.z);
        if (m_engine.player != nullptr) {
            const YVector3 offset = m_engine.player->position.SectorOffset(position);
            at = YVector3(at.x + offset.x, at.y + offset.y, at.z + offset.z);
        }
        m_engine.soundManager->SoundPlayGeneral(&at, velocity, false, name);
    }

    YorvuEngine& m_engine;
};

} // namespace

YCharacterServices& EngineCharacterServices(YorvuEngine& engine)
{
    static CharacterServicesOfEngine services(engine);
    return services;
}

void ConnectWorldServices(YorvuEngine& engine, YorvuWorld& world)
{
    TerrainEditServices& services = world.terrainEdit;
    services.clientState = &engine.clientState;
    services.send = [&engine](const std::vector<uint8_t>& message) {
        if (engine.socket != nullptr && !message.empty())
            engine.socket->Send(message.data());
    };
    services.treeSpecies = [](int32_t species) { return GameData().GetTreeSpecies(species); };
    // Terrain edits queue on the edited grid sector's terrain; the caller
    // holds the world's read hold.
    services.queueHeightChange = [&world](int32_t sector, int32_t x, int32_t z, int32_t width, int32_t depth) {
        if (DXTerrainSector* terrain = world.GridTerrain(sector))
            terrain->QueueHeightChange(x, z, width, depth);
    };
    services.queueSurfaceChange = [&world](int32_t sector, int32_t x, int32_t z, int32_t width, int32_t depth) {
        if (DXTerrainSector* terrain = world.GridTerrain(sector))
            terrain->QueueSurfaceChange(x, z, width, depth);
    };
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
    // Sectors loaded from here on see the game data's vocabularies.
    world.isKnownSurface = [](int32_t id) { return GameData().IsKnownSurface(id); };
    // The world's console texts go to the chat window as System lines.
    world.consoleLine = [](const YTextLong& text) {
        Engine().AddChatLine(text, static_cast<int32_t>(SystemChatType));
    };

    // The character handlers' windows, selections and sounds.
    world.characterServices = &EngineCharacterServices(engine);
    // The windows the use starters open.
    world.useActionServices = &EngineUseActionServicesOf(engine);
    world.alerts = engine.alertList;
    // The console's words: the selection they act on, the clock they set
    // and whether a game server is there to ask.
    world.selection = engine.circleSelection;
    world.gameClock = &engine.gameClock;
    world.connected = [&engine] { return engine.socket != nullptr; };
    world.engineLock = &engine.engineLock;
    world.cartWindow = [&engine](YorvuWorld::BoundWindow& window) {
        const DXInterface* ui = engine.renderer != nullptr ? engine.renderer->ui : nullptr;
        const DXPanel* panel = ui != nullptr ? ui->FindPanel(FirstExternalContainerWindowId) : nullptr;
        if (panel == nullptr || panel->open == 0)
            return false;
        window.key = panel->boundKey;
        window.position = panel->boundPosition;
        window.reach = panel->boundReach;
        return true;
    };
    ConnectObjectServices(engine, world);
    ConnectCraftingServices(engine, world);
    ConnectCombatServices(engine, world);
}
