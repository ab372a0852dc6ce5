// Start-up and shutdown of the engine.
#include "actions/object_scan.h"
#include "core/engine.h"

#include "actions/action.h"
#include "actions/login_actions.h"
#include "audio/sound_manager.h"
#include "core/error_reporter.h"
#include "core/files/pack_directory.h"
#include "core/files/packer.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "environment/scene_effects.h"
#include "render/shadows/pssm_shadow_map.h"
#include "render/shadows/shadow_settings.h"
#include "render/shadows/soft_shadow_map.h"
#include "net/message_frame.h"
#include "net/protocol_config.h"
#include "panels/character/char_creator.h"
#include "panels/character/tutorial.h"
#include "render/camera.h"
#include "render/engine_selection_drawer.h"
#include "render/renderer.h"
#include "ui/input/dx_input.h"
#include "ui/interface.h"

#include <windows.h>
#include <ole2.h>

// After <windows.h>, whose LoadImage macro it undoes.
#include "render/cursor.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Any value other than 0 or 1 reads as borderless, so a stored mode of 2 or 7 still gives a usable
// log line.
const char* WindowModeText(int32_t mode)
{
    switch (mode) {
    case 0: return "Mode: Fullscreen";
    case 1: return "Mode: Windowed";
    default: return "Mode: Borderless";
    }
}

// Takes the pointer by reference so that the caller's own member or table slot becomes null.
// Deleting null does nothing, so objects start-up never made, such as shadowMap with shadows
// switched off, can be passed without a check.
template <typename T>
void DeleteAndClear(T*& object)
{
    delete object;
    object = nullptr;
}

} // namespace

// Builds the engine in dependency order: log, protocol settings, data, renderer, the objects that
// draw with its device, input, sound, interface. ReportError always returns false, so "return
// ReportError" both tells the player and ends start-up. On such a return the objects made so far
// stay in their members, and WinMain exits without calling Shutdown.
bool YorvuEngine::Initialize(void* moduleInstance)
{
    instance = moduleInstance;
    // Starts COM and OLE on this thread, which Windows requires before OLE services such as drag
    // and drop can be used on it.
    OleInitialize(nullptr);

    // Packs: decided from the built-in default, before the options file.
    SetPackLooseFiles(!options.usePacks);
    if (options.usePacks)
        PreloadPacks("Data\\");

    // Has to come before ReporterStart, which takes options.debugOutput. No log exists yet at this
    // point, so the texts in optionsNotes are held back and written once it is open.
    LoadOptions();

    PurgeOldLogs("Log\\", "Log\\client_");
    // LogText drops its text until this call has opened the log. debugOutput arrives as
    // keepHistory: with it off, no report is kept for PopReportHistory.
    ReporterStart(true, true, true, true, false, false, options.debugOutput, "Log\\client_", "");
    YTextLong version("Yorvu Version: ");
    version.AppendInt(static_cast<int32_t>(OptionsFileVersion));
    LogText(version);
    LogText(WindowModeText(options.windowMode));
    for (const std::string& note : optionsNotes)
        LogText(note.c_str());
    optionsNotes.clear();

    // The connection settings: the protocol configuration shared with the
    // server, without which no message can be framed, so only offline play
    // is open (Play and LinkAccount say so), the servers' addresses and the
    // web host. A file that is there must be sound. Its values are never
    // logged.
    if (!ProtocolConfigPresent(ProtocolConfigFileName)) {
        LogText("No Protocol Settings: Offline Play Only");
    } else {
        YProtocolConfig protocol;
        YTextLong protocolError;
        if (!LoadProtocolConfig(ProtocolConfigFileName, protocol, protocolError))
            return ReportError(nullptr, protocolError);
        SetScrambleKey(protocol.scrambleKey);
        TextCopy(passwordSalt, protocol.passwordSalt);
        std::memcpy(ticketUserData, protocol.ticketUserData, sizeof ticketUserData);
        // Gathers three separate option fields under one index, so that entry i of the protocol
        // file goes to the matching option.
        char* const addresses[ServerAddressCount] = {options.serverAddress1, options.serverAddress2,
                                                     options.serverAddress3};
        for (int32_t i = 0; i < ServerAddressCount; ++i) {
            // A server address in the protocol file replaces the one from the options; an empty
            // one leaves the option as it was loaded.
            if (!protocol.serverAddresses[i].IsEmpty())
                TextCopy(addresses[i], GameOptions::TextCapacity, protocol.serverAddresses[i]);
        }
        webHost = protocol.webHost;
    }

    frameTimer = new YFrameTimer();

    // The matching SteamAPI_Shutdown is in the engine's destructor, so it runs when the global
    // engine is destroyed at process exit and not in Shutdown.
    if (!SteamAPI_Init())
        return ReportError(nullptr, "Unable To Initialize Steam!\nPlease Log In To Your Steam Account.");

    if (!GameData().Load())
        ReportError(nullptr, "Ooops");
    LogText("Data Initialized");
    GameData().RegisterIdTexts();

    player = new YorvuPlayer(0);
    LogText("Player Initialized");

    renderer = new DXRenderer();
    HICON icon = LoadIconA(static_cast<HINSTANCE>(instance), MAKEINTRESOURCEA(101));
    LogText("Creating Graphics");
    // Width, height and refresh rate go in by address, so the renderer can change them. The search
    // for the current display mode below therefore has to follow this call.
    if (renderer->Create(icon, "Yorvu", &options.width, &options.height, &options.refreshRate,
                         options.antiAliasing, options.windowMode, options.vsync) == E_FAIL)
        return ReportError(nullptr, "Unable to Create Graphics");
    LogText("DirectGraphics Initalized");

    // The first adapter's modes for the options; the last one that matches
    // the settings is the current one.
    const std::vector<YDisplayMode>& modes = renderer->FirstAdapterModes();
    options.displayModes = modes;
    for (size_t i = 0; i < modes.size(); ++i) {
        const YDisplayMode& mode = modes[i];
        // With options at 1920 x 1080, 60 Hz and that mode at entries 3 and 7, the index ends at
        // 7. If nothing matches, displayModeIndex keeps the value it had.
        if (static_cast<int32_t>(mode.width) == options.width &&
            static_cast<int32_t>(mode.height) == options.height &&
            static_cast<int32_t>(mode.refreshRate) == options.refreshRate)
            options.displayModeIndex = static_cast<int32_t>(i);
    }

    // Sixteen characters hold any 32-bit unsigned number, which has at most ten digits, and its
    // terminator. With textureFilter at 2 and a device limit of 16 the text is "16"; with any
    // other filter setting it is "1".
    char anisotropy[16];
    std::snprintf(anisotropy, sizeof anisotropy, "%u",
                  options.textureFilter == 2 ? static_cast<unsigned>(renderer->caps.MaxAnisotropy) : 1u);
    const char* filter = options.textureFilter == 2 ? "Anisotropic" : "Linear";
    const DXShaderMacro filterMacros[] = {{"DEF_MAG_FILTER", filter},
                                          {"DEF_MIN_FILTER", filter},
                                          {"DEF_MIP_FILTER", "Linear"},
                                          {"DEF_ANISOTROPY", anisotropy},
                                          {nullptr, nullptr}};
    // Set before the terrain effect and the effect objects further down are made, because macros
    // count only while a shader is being compiled. The null pair marks the end of the list.
    SetShaderMacros(renderer->device, filterMacros);

    // Not fatal: ReporterStart leaves warning boxes off, so this goes to the log and start-up
    // continues.
    if (!renderer->LoadTerrainEffect())
        ReportWarning("Unable to initialize terrain blend shader");

    // A borrowed copy of the renderer's pointer, handed to the shadow, glow and transition objects
    // below. Shutdown only clears it.
    if (renderer->device != nullptr)
        device = renderer->device;

    renderer->cursor = renderer->CreateCursor();
    if (renderer->cursor == nullptr)
        return false;
    renderer->cursor->Init("cursor");
    renderer->cursor->LoadImage("cursor");

    // Must precede the shadow block, since the soft shadow map is given renderer->sceneDepth.
    renderer->CreateSceneDepth();
    if (WantsShadows(options, options.treeShadowSupport)) {
        const uint32_t size = StartUpShadowMapSize(options.shadowDetail, renderer->caps.MaxTextureHeight);
        DXShadowMapPSSM* splits = new DXRegistered<DXShadowMapPSSM>(device, &shadowCasters, size);
        DXShadowMap* map = splits;
        // The soft map is built on top of the split map and takes its place in map. After this,
        // splits is reachable here only through the object it was handed to.
        if (options.softShadows)
            map = new DXRegistered<DXSoftShadowMap>(device, splits, renderer->sceneDepth);
        // A map that could not be set up is dropped and the game starts without it; no error is
        // reported.
        if (map->IsReady())
            shadowMap = map;
        else
            delete map;
    }

    blobShadows = new DXRegistered<YorvuSimpleShadows>(device);
    transition = new DXRegistered<YorvuTransitionEffect>(device, renderer);
    glow = new DXRegistered<DXGlow>(device);
    hoverSelection = new YorvuGlowSelection(EngineSelectionDrawer(*this));
    previousSelection = new YorvuGlowSelection(EngineSelectionDrawer(*this));
    circleSelection = new DXRegistered<YorvuCircleSelection>(device);

    alertList = new AlertList(renderer->window.width, renderer->window.height);

    camera = new DXCamera();
    camera->aspect = renderer->aspect;
    camera->SetFieldOfView(options.fieldOfView);

    input = new DXInput();
    // The last argument is true for fullscreen only. The window handle comes from the renderer, so
    // input cannot be created earlier.
    if (!input->Create(renderer->window.handle, instance, options.windowMode == 0))
        return ReportError(nullptr, "DirectInput Create Failed!");
    keyNames.Build(SystemKeyboardLayout());

    soundManager = new YSoundManager(CreateSoundDevice());
    // Sound is optional: if either call fails, the volumes are left alone and start-up goes on.
    // The options count in tenths, so a setting of 7 becomes 0.7 and 10 becomes full volume.
    if (soundManager->Init(renderer->window.handle) && soundManager->CreatePrimaryBuffer()) {
        soundManager->masterVolume = options.masterVolume / 10.0f;
        soundManager->generalVolume = options.generalVolume / 10.0f;
        soundManager->ambientVolume = options.ambientVolume / 10.0f;
        soundManager->musicVolume = options.musicVolume / 10.0f;
    }

    CreateKeyActions();
    SetFixedKeys();
    objectScan = new DXRegistered<YorvuAction_ObjectScan>(*this);
    LoadKeyBindings();
    // Built last, once both the fixed keys and the player's loaded bindings are in place.
    BuildKeyMap();

    if (!BuildInterface(true))
        return ReportError(nullptr, "Unable to create User Interface!");

    if (options.musicVolume != 0) {
        soundManager->PlayTheme(options.musicTheme);
        soundManager->SetVolume(3, options.musicVolume / 10.0f);
    }

    clientState.SetWorldReady(false);
    ShowWindow(static_cast<HWND>(renderer->window.handle), SW_SHOWDEFAULT);
    // Ticked again at the end of loading, so that the first frame is measured from here and not
    // from the timer's creation near the top.
    frameTimer->Tick();
    gameClock.Advance();
    ShowLoginPanel();
    // Copied this late so that it includes what start-up itself changed in options, such as server
    // addresses and the display mode list and index.
    savedOptions = options;
    ShowCursor(TRUE);
    // WinMain sets this flag from the command line before calling Initialize. The action runs
    // once, after the login panel has been shown.
    if (playOfflineAtStart) {
        LogText("Command Line: Offline Play");
        YorvuAction_LoginClose offline(*this, 4);
        offline.Run();
    }
    return true;
}

// Runs after the main loop ends. Whatever was built on the device goes before the renderer that
// owns it, and the saved layout comes first, while the interface still exists.
void YorvuEngine::Shutdown()
{
    SaveInterfaceLayout();
    delete tutorial;
    tutorial = nullptr;
    delete charCreator;
    charCreator = nullptr;

    // The thread gets two seconds to finish and is then ended by force, so it is no longer running
    // when the world is taken down below.
    if (sectorMoveThread != nullptr) {
        HANDLE thread = static_cast<HANDLE>(sectorMoveThread);
        if (WaitForSingleObject(thread, 2000) == WAIT_TIMEOUT)
            TerminateThread(thread, 1);
        CloseHandle(thread);
        sectorMoveThread = nullptr;
    }

    if (socket != nullptr)
        CloseConnections(true);
    else
        DestroyWorld();

    DeleteAndClear(alertList);
    for (YAction*& action : commandTable)
        DeleteAndClear(action);
    DeleteAndClear(objectScan);
    DeleteAndClear(player);
    for (YorvuPlayer*& slot : selectSlots)
        DeleteAndClear(slot);
    DeleteAndClear(camera);
    DeleteAndClear(frameTimer);
    DeleteAndClear(shadowMap);
    DeleteAndClear(blobShadows);
    DeleteAndClear(transition);
    DeleteAndClear(hoverSelection);
    DeleteAndClear(circleSelection);
    DeleteAndClear(previousSelection);
    DeleteAndClear(glow);
    if (soundManager != nullptr)
        soundManager->ReleaseAll();
    DeleteAndClear(soundManager);
    DeleteAndClear(input);
    if (renderer != nullptr) {
        // The effect reference is given back and the pointer cleared while the renderer is still
        // up, ahead of its own shutdown.
        ReleaseEffectRef(renderer->terrainEffect);
        renderer->terrainEffect = nullptr;
        renderer->Shutdown();
        renderer->enumeration.Release();
    }
    DeleteAndClear(renderer);
    device = nullptr;
    // Pieces of the interface, gone with it.
    for (DXTextInput*& input : loginInputs)
        input = nullptr;
    for (DXTextList*& list : consoleLists)
        list = nullptr;
    chatLine = nullptr;

    clientState.SetWorldReady(false);
    clientState.RequestScreenMode(3);
}
