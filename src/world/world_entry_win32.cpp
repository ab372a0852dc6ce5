// World entry, the loader thread and reload.
#include "core/alert_list.h"
#include "core/byte_reader.h"
#include "core/engine.h"
#include "core/error_reporter.h"
#include "core/text.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "environment/scene_effects.h"
#include "environment/sky/clouds.h"
#include "environment/sky/sky_dome.h"
#include "net/requests/chat_texts.h"
#include "net/message_header.h"
#include "net/socket.h"
#include "audio/sound_manager.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/input/dx_input.h"
#include "world/position.h"
#include "world/world.h"
#include "render/meshes/mesh_texture_lookup.h"
#include "world/world_messages.h"
#include "world/world_services.h"

#include <windows.h>
#include <process.h>

namespace {

// The interface's background; false when there is no interface.
bool ShowBackground(YorvuEngine& engine, int32_t index)
{
    DXInterface* ui = engine.renderer != nullptr ? engine.renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    ui->ShowBackground(index);
    return true;
}

// Clears the earlier alerts first, so each loading step's text replaces the one before it instead
// of joining it.
void ClearAndShow(YorvuEngine& engine, const char* text, int32_t durationMs)
{
    if (engine.alertList == nullptr)
        return;
    engine.alertList->ClearAlerts();
    engine.alertList->ShowAlert(text, durationMs, false);
}

// Sends a request made of the message id and the player's id. It quietly does nothing until there
// are both a socket and a player, so callers need no check of their own.
void SendPlayerRequest(YorvuEngine& engine, uint16_t id)
{
    if (engine.socket == nullptr || engine.player == nullptr)
        return;
    const YPlayerRequest request = MakePlayerRequest(id, engine.player->id);
    engine.socket->Send(&request);
}

void ShowDeviceCursor(YorvuEngine& engine, bool show)
{
    if (engine.renderer == nullptr)
        return;
    // The renderer's flag is set even when there is no device yet to pass the change to.
    engine.renderer->cursorShown = show;
    if (engine.renderer->device != nullptr)
        engine.renderer->device->ShowCursor(show ? TRUE : FALSE);
}

// The local player's access level (from the login reply); 0 without a player.
uint32_t AccessLevel(const YorvuEngine& engine)
{
    return engine.player != nullptr ? engine.player->accessLevel : 0;
}

// A line for the console's System tabs and the log.
void SystemLine(YorvuEngine& engine, const YTextLong& line)
{
    engine.AddChatLine(line, static_cast<int32_t>(SystemChatType));
    LogText(line.c_str());
}

// _beginthreadex wants a __stdcall function that returns unsigned; this passes the call on to the
// static member, which has a different signature.
unsigned __stdcall LoaderEntry(void* engine) { return YorvuEngine::WorldLoaderThread(engine); }

} // namespace

// Starts the entry into the world: sets the game clock, frees the players of the selection screen,
// gives the local player its id and place, and raises the loading flag unless the world was
// entered before.
bool YorvuEngine::ServerEnterWorld(uint32_t playerId, const YPosition& position, uint32_t timeLow,
                                   uint32_t timeHigh)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    gameClock.SetTime(static_cast<int64_t>((static_cast<uint64_t>(timeHigh) << 32) | timeLow));
    // This tick is a starting point for the loading time in ServerZoneLoad, which reports the time
    // since the timer's last tick.
    worldTimer.Tick();
    zoneLoadCount = 0;
    // The loop variable is a reference to the slot, so the array itself is nulled and no slot
    // keeps a pointer to a deleted player.
    for (YorvuPlayer*& slot : selectSlots) {
        delete slot;
        slot = nullptr;
    }
    if (player != nullptr) {
        player->id = playerId;
        player->position = position;
        // Both positions are set alike, so the jump to the entry point does not look like a
        // movement.
        player->previousPosition = position;
    }
    if (!clientState.HasEnteredWorld())
        clientState.SetLoading(true);
    return true;
}

// Online it is this message, not the loader thread, that marks the world as loaded, and
// StartWorldLoader waits for that mark. The loaded and entered flags are set on the first entry
// only; the ready-again mark and the answer to the server follow each time.
bool YorvuEngine::ServerWorldReady()
{
    if (!clientState.HasEnteredWorld()) {
        clientState.SetWorldLoaded(true);
        clientState.SetEnteredWorld(true);
    }
    clientState.SetWorldReadyAgain();
    SendPlayerRequest(*this, WorldReadyAnswerId);
    return true;
}

// Logs a zone's number, and shows its texts to players with access level 6 or more. The result is
// false whether or not the message could be read.
bool YorvuEngine::ServerZoneLoad(const uint8_t* message, uint32_t size)
{
    ZoneLoadMessage zone;
    if (!ReadZoneLoad(message, size, zone)) {
        LogText("Zone Load message too short");
        return false;
    }
    YTextLong line("Zone Load Start: ");
    line.AppendInt(static_cast<int32_t>(zone.zoneNumber));
    LogText(line.c_str());
    // Game masters see the zone's texts.
    if (AccessLevel(*this) >= 6) {
        SystemLine(*this, line);
        for (const char(&text)[64] : zone.texts)
            SystemLine(*this, YTextLong(text));
    }
    // The ninth message reports the loading time and sets the count back to 0, so the next nine
    // are timed in the same way.
    if (++zoneLoadCount >= 9) {
        zoneLoadCount = 0;
        const uint32_t before = worldTimer.currentTime;
        worldTimer.Tick();
        YTextLong timing("World Loading Time: ");
        // The timer counts milliseconds: a difference of 12500 is shown as 12.5 seconds.
        timing.AppendFloat2(static_cast<float>(worldTimer.currentTime - before) * 0.001f);
        timing.Append(" seconds.");
        SystemLine(*this, timing);
    }
    return false;
}

// The local player's own relocation is only recorded here, as a world load request that
// ReloadWorldBegin carries out later. Another character is moved at once within the present world.
bool YorvuEngine::ServerRelocate(const uint8_t* message, uint32_t size)
{
    RelocateMessage relocate;
    if (!ReadRelocate(message, size, relocate)) {
        LogText("Relocate message too short");
        return false;
    }
    // ReloadWorldBegin takes the same lock, so characters are not deleted while the loop below
    // walks them. It is taken after the message is read, so a short message returns without
    // waiting.
    YScopedLock hold(frameInputLock);
    if (player != nullptr && relocate.characterId == player->id) {
        // The selections go now, because the coming reload deletes the characters they may point
        // to.
        if (circleSelection != nullptr)
            circleSelection->Clear();
        if (hoverSelection != nullptr)
            hoverSelection->Clear();
        // The player's position stays as it is for now; ReloadWorldBegin fetches these values with
        // GetWorldLoadArgs and applies them.
        clientState.RequestWorldLoad(relocate.afterDeath, relocate.sector,
                                     YVector3(relocate.x, relocate.y, relocate.z));
        clientState.teleportHold = false;
        return true;
    }
    if (world != nullptr) {
        // The id is queued even when no character in the list below matches it.
        world->snapshotQueue.AddEntity(relocate.characterId);
        for (YorvuCreature* character : world->characters) {
            if (character->setUp == 0 || character->id != relocate.characterId)
                continue;
            character->previousPosition = character->position;
            character->position.sector = relocate.sector;
            character->position.x = relocate.x;
            character->position.y = relocate.y;
            character->position.z = relocate.z;
            // A target that has been moved away is no longer selected. Selections of other
            // characters stay.
            if (circleSelection != nullptr && circleSelection->creature == character) {
                if (hoverSelection != nullptr)
                    hoverSelection->Clear();
                circleSelection->Clear();
            }
            break;
        }
    }
    return true;
}

// Meant to be called again and again while loading. The first call starts the thread; later ones
// draw a loading frame until the world is loaded or the loader has failed. True comes back only
// once the world is loaded.
bool YorvuEngine::StartWorldLoader()
{
    if (loaderThread == nullptr) {
        ShowDeviceCursor(*this, false);
        ShowBackground(*this, 2);
        // Reset before the thread starts, because the loader may set it at any moment from then
        // on.
        loaderFailed = false;
        loaderThread = reinterpret_cast<void*>(_beginthreadex(nullptr, 0, LoaderEntry, this, 0, nullptr));
        // A thread that could not start takes the same way out as a loader that failed; its null
        // handle skips the wait below.
        if (loaderThread == nullptr) {
            ReportError(nullptr, "World loader thread could not be started");
            loaderFailed = true;
        }
    }
    if (clientState.IsWorldLoaded()) {
        // Closing the handle does not stop the thread, it only gives up this reference to it. The
        // null lets a later load start a new thread.
        CloseHandle(loaderThread);
        loaderThread = nullptr;
        return true;
    }
    if (loaderFailed) {
        // The loader gave up (its cause reported): back to where the player
        // can try again instead of a loading screen that never ends.
        if (loaderThread != nullptr) {
            // The loader sets its failure flag shortly before it returns. Waiting for its end
            // keeps DestroyWorld from deleting a world that the thread still uses.
            WaitForSingleObject(loaderThread, INFINITE);
            CloseHandle(loaderThread);
            loaderThread = nullptr;
        }
        loaderFailed = false;
        clientState.SetLoading(false);
        ShowDeviceCursor(*this, true);
        // Offline, the world is torn down here and the login comes back; online, CloseConnections
        // takes over the way out.
        if (options.offlineMode) {
            DestroyWorld();
            ReturnToLogin();
        } else {
            CloseConnections(false);
        }
        return false;
    }
    RenderScene();
    return false;
}

// Runs on the loader thread and tells its outcome through loaderFailed and the client state, as
// the return value is 0 in each case. Offline it places the player, builds a new world and marks
// it loaded. Online it fills the world that already exists, asks the server for the sectors'
// contents and leaves the loaded mark to ServerWorldReady.
uint32_t YorvuEngine::WorldLoaderThread(void* parameter)
{
    YorvuEngine& engine = *static_cast<YorvuEngine*>(parameter);
    ClearAndShow(engine, "Loading World", 0);
    const bool offline = engine.options.offlineMode;
    if (offline && engine.player != nullptr) {
        YorvuPlayer& player = *engine.player;
        player.id = static_cast<uint32_t>(engine.options.offlinePlayerId);
        player.position.sector = engine.options.offlineSector;
        player.position.x = engine.options.offlineX;
        player.position.z = engine.options.offlineZ;
        // The settings may name the start from another sector (the defaults
        // do, two rows and a column back): the world's grid, patches and
        // cell lookups take the player inside its own sector.
        NormalizePosition(player.position.sector, player.position.x, player.position.z);
        // Copied after the normalisation, so both positions name the same sector.
        player.previousPosition = player.position;
    }
    if (offline) {
        delete engine.world;
        // With nothrow a failed allocation gives null, which is reported as a loader failure,
        // instead of an exception that would leave the thread function.
        engine.world = new (std::nothrow) YorvuWorld();
        if (engine.world == nullptr) {
            ReportOutOfMemory(nullptr, "World");
            engine.loaderFailed = true;
            return 0;
        }
    }
    YorvuWorld* world = engine.world;
    // Only the offline path creates a world here, so online it must exist before the loader
    // starts.
    if (world == nullptr) {
        engine.loaderFailed = true;
        return 0;
    }
    // The player and the alert lines do not depend on the graphics object.
    world->player = engine.player;
    world->alerts = engine.alertList;
    // The world keeps the addresses of engine members from here on, so the engine must outlive it.
    world->clientState = &engine.clientState;
    world->sectorMoveThreadSlot = &engine.sectorMoveThread;
    // Without a renderer the device, the texture lookup and the idle animations are skipped, and
    // loading goes on.
    if (engine.renderer != nullptr) {
        world->device = engine.renderer->device;
        world->meshLists.device.device = engine.renderer->device;
        world->meshLists.device.textureLookup = MeshSetTextureLookup;
        world->LoadIdleAnimations();
    }
    world->meshLists.textureQuality = engine.options.textureDetail;
    // The sectors that Initialize loads read the game data through these.
    ConnectWorldServices(engine, *world);
    if (!world->Initialize(engine.options, engine.gameClock.season)) {
        engine.loaderFailed = true;
        return 0;
    }
    if (!offline) {
        ClearAndShow(engine, "Loading Sectors", 0);
        SendPlayerRequest(engine, SectorContentsRequestId);
        ClearAndShow(engine, "Loading Entities", 0);
        return 0;
    }
    engine.clientState.SetWorldLoaded(true);
    return 0;
}

// Does what is left once loading is over: fills in a missing sky or clouds, opens the HUD, marks
// the world ready and greets the player. The engine lock is held throughout.
bool YorvuEngine::FinishEnteringWorld()
{
    YScopedLock hold(engineLock);
    // Weather that came while loading brings the server's sky and clouds.
    if (world != nullptr)
        world->ApplyPendingEnvironments(gameClock);
    IDirect3DDevice9* graphics = renderer != nullptr ? renderer->device : nullptr;
    // Checked after the pending weather is applied, so the default is built only when that brought
    // no sky. The clouds below follow the same rule.
    if (world != nullptr && world->skyDome == nullptr) {
        ReportWarning("No sky loaded, loading default.");
        world->skyDome = new DXSkyDome(options.latitude, options.longitude);
        world->skyDome->Create(graphics, 1024.0f, options.skyOption);
    }
    if (world != nullptr && world->clouds == nullptr) {
        ReportWarning("No coulds loaded, loading default.");
        world->clouds = new DXRegistered<DXClouds>();
        world->clouds->Create(graphics);
    }
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui != nullptr) {
        ui->ShowBackground(-1);
        // The HUD windows; one that is not built is skipped.
        const int32_t bars[] = {options.combatBarVertical ? 13 : 14, options.skillsBarVertical ? 15 : 16,
                                options.packsBarVertical ? 17 : 18, options.resourceBarVertical ? 19 : 20};
        // Each bar has two panels, the odd id for the vertical form: a vertical combat bar opens
        // 13, a horizontal one 14.
        for (int32_t id : bars)
            ui->OpenPanel(id);
        for (int32_t id : {6, 4, 120, 29, 123, 125, 126, 127, 128, 130})
            ui->OpenPanel(id);
    }
    if (input != nullptr)
        input->PollMouse();
    // The login theme fades out (by the name start-up played it under).
    if (soundManager != nullptr)
        soundManager->FadeOutTheme(options.musicTheme);
    RefreshBuffsPanel();
    clientState.RequestScreenMode(1);
    // Set after the sky, the clouds and the HUD are in place, so code that waits for this flag
    // finds them.
    clientState.SetWorldReady(true);
    ShowDeviceCursor(*this, true);
    ClearAndShow(*this, "Welcome To Yorvu!", 3000);
    if (player != nullptr) {
        YTextLong line("Entering Yorvu as: ");
        line.Append(player->name.c_str());
        line.Append(" id: ");
        line.AppendInt(static_cast<int32_t>(player->id));
        LogText(line.c_str());
        // A level below 1 marks a new character, which opens panel 145 below. The option may also
        // be on already.
        if (player->level < 1)
            options.newCharacter = true;
    }
    // A new character's tutorial (its pages come with the tutorial window).
    if (options.newCharacter && ui != nullptr)
        ui->OpenPanel(145);
    RestoreOpenPanels();
    return true;
}

// Rebuilds the existing world around the destination that ServerRelocate recorded. All steps run
// one after another on the calling thread, under the input lock. ReloadWorldEnd must follow to
// make the world ready again and clear the request.
bool YorvuEngine::ReloadWorldBegin()
{
    YScopedLock hold(frameInputLock);
    clientState.SetReloadUnderWay();
    if (socket != nullptr)
        socket->ClearQueues();
    clientState.SetWorldReady(false);
    if (world != nullptr)
        world->StopCharacterSounds();
    // A new selection may have been made since the request came. All three must be empty before
    // DeleteCharacters, or they could point to deleted creatures.
    if (circleSelection != nullptr)
        circleSelection->Clear();
    if (hoverSelection != nullptr)
        hoverSelection->Clear();
    if (previousSelection != nullptr)
        previousSelection->Clear();
    bool afterDeath = false;
    int32_t sector = 0;
    YVector3 position;
    clientState.GetWorldLoadArgs(afterDeath, sector, position);
    if (transition != nullptr) {
        // The screen is captured before the player is moved and the world cleared, while it still
        // shows the old place. Without a captured screen no transition plays.
        transition->CaptureScreen();
        if (transition->screen != nullptr)
            transition->PlayTransition(afterDeath ? YorvuTransitionEffect::Death : YorvuTransitionEffect::Teleport);
    }
    if (player != nullptr) {
        // Placed before the sectors are recreated, because the grid is laid around the player's
        // position.
        player->position.sector = sector;
        player->position.x = position.x;
        player->position.y = position.y;
        player->position.z = position.z;
    }
    ShowBackground(*this, afterDeath ? 4 : 3);
    clientState.reloading = true;
    ClearAndShow(*this, "Clearing World", 0);
    // The steps here block the calling thread, so each new text is drawn by hand; otherwise it
    // would not appear before its step is over.
    RenderLoadingFrame();
    if (world != nullptr) {
        world->DeleteCharacters();
        world->ReleasePatches();
    }
    ClearAndShow(*this, "Creating Zones", 0);
    RenderLoadingFrame();
    if (world != nullptr)
        world->RecreateSectors();
    ClearAndShow(*this, "Loading Terrain", 0);
    RenderLoadingFrame();
    if (world != nullptr)
        world->CreateTerrain();
    clientState.reloading = false;
    if (socket != nullptr) {
        ClearAndShow(*this, "Loading Entities", 0);
        RenderLoadingFrame();
        // Sent once the sectors and the terrain exist, so the entities the server sends have a
        // world to go into.
        SendPlayerRequest(*this, ReloadDoneRequestId);
        SendPlayerRequest(*this, SectorContentsRequestId);
    }
    return false;
}

// Clearing the load request at the end keeps the same relocation from being carried out again.
bool YorvuEngine::ReloadWorldEnd()
{
    if (alertList != nullptr)
        alertList->ClearAlerts();
    clientState.SetWorldReady(true);
    ShowBackground(*this, -1);
    clientState.ClearWorldLoadRequest();
    return true;
}

// Saves the interface layout and empties the selections before the world goes, since they can
// point to its characters. False means there was no world, or no interface to show the background.
bool YorvuEngine::DestroyWorld()
{
    if (world == nullptr)
        return false;
    SaveInterfaceLayout();
    if (circleSelection != nullptr)
        circleSelection->Clear();
    if (hoverSelection != nullptr)
        hoverSelection->Clear();
    if (previousSelection != nullptr)
        previousSelection->Clear();
    delete world;
    world = nullptr;
    clientState.SetWorldReady(false);
    return ShowBackground(*this, 0);
}

// Runs one MoveSectors and ends. The 0 it returns says nothing about the outcome.
uint32_t SectorMoveThread(void* parameter)
{
    // The world that started the thread, else the engine's.
    YorvuWorld* world = parameter != nullptr ? static_cast<YorvuWorld*>(parameter) : Engine().world;
    if (world != nullptr)
        world->MoveSectors();
    return 0;
}
