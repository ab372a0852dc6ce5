// The one engine object: owns every subsystem, runs start-up, the main loop,
// the frame and shutdown. Most window builders, message handlers and
// requests of the client are its methods; each lives in the folder of the
// subsystem it belongs to.
//
// Lifetimes: the engine lives for the process. Objects it creates in
// Initialize are deleted in Shutdown; the connection (socket) lives from
// login to CloseConnections; the world from world entry to DestroyWorld.
// Threads: everything here runs on the main thread unless a method says
// otherwise. Lock order: engineLock, then frameInputLock (a frame step
// that needs both, such as the plant overlays' update, nests them so);
// engineLock, then the world's locks.
#pragma once

#include "actions/keys/key_binding_table.h"
#include "actions/keys/key_maps.h"
#include "core/alert_list.h"
#include "core/client_state.h"
#include "core/critical_section.h"
#include "core/process_locks.h"
#include "core/time/frame_timer.h"
#include "core/time/game_clock.h"
#include "core/game_options.h"
#include "core/text.h"
#include "entities/player/panel_updates.h"
#include "panels/hud/skills/gather_slot_watch.h"
#include "panels/hud/skills/skill_point_allocator.h"
#include "render/scene/sector_culling.h"
#include "render/shadows/shadow_map.h"
#include "ui/files/layout_file.h"
#include "ui/input/key_name_table.h"
#include "world/position.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/steam_api.h"

class DXRenderer;
class DXInput;
class DXCamera;
class DXShadowMap;
class DXGlow;
class YSoundManager;
class YorvuPlayer;
class YorvuWorld;
class YorvuSocket;
class YAction;
class YorvuAction_ObjectScan;
class YorvuSimpleShadows;
class YorvuTransitionEffect;
class YorvuCircleSelection;
class YorvuGlowSelection;
class YorvuCreature;
class YObject;
class DXTextList;
class DXTextInput;
class DXPanel;
class DXButton;
class DXOverlay;
class Tutorial;
class CharCreator;
class YPanelOperations;
struct IDirect3DDevice9;

class YorvuEngine {
public:
    static constexpr int32_t CommandCount = 94;
    static constexpr int32_t SelectSlotCount = 10;
    static constexpr uint32_t LayoutFileVersion = 20200904;
    static constexpr uint32_t OptionsFileVersion = 20210525; // also the client version

    YorvuEngine();
    ~YorvuEngine();
    YorvuEngine(const YorvuEngine&) = delete;
    YorvuEngine& operator=(const YorvuEngine&) = delete;

    // Start-up; false when a fatal step failed (already reported).
    bool Initialize(void* instance);
    bool MainLoop();
    void Shutdown();

    // The frame (main loop, main thread).
    bool Frame();
    bool ModeStep(bool withMouse);
    void HandOverInput();
    void RotatePreview();
    bool RefreshGauges();
    bool ApplyShowHealth();
    intptr_t WindowProc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Rendering (render/).
    void RenderScene();
    bool RenderLoadingFrame();
    void SortSectorObjectLists();
    // A world position as screen fractions (0, 0 top left) through the world
    // camera; false off screen, behind the camera, or without a camera or
    // player (render/scene/world_to_screen.cpp).
    bool WorldToScreen(const YPosition& position, float& x, float& y);

    // Player and camera steps (entities/).
    bool PlayerMovementStep();
    bool PlayerControlStep();
    bool CameraFollowStep();
    bool ResetCharacterMarks();
    // The steps by the player's own names (entities/player/): the frame's
    // PlayerMovementStep is UpdatePlayerControl, PlayerControlStep is
    // UpdatePlayerModel, CameraFollowStep is UpdateCamera and
    // ResetCharacterMarks is ClearCharacterHover.
    bool ClearCharacterHover();
    bool UpdatePlayerControl();
    bool UpdatePlayerModel();
    bool UpdateCamera();
    bool ResetCamera();
    void SetPlayerPosition(int32_t sector, const YVector3& point);
    void ClipCameraToWorld(DXCamera& camera, int32_t sector);
    // The player's links to the world, its services, socket, client state
    // and settings, refreshed before it moves.
    void LinkPlayer();
    // The character windows the player's steps and the world's character
    // handlers reach (panels/): combat mode left (ui/windows/); the interface of
    // the player's death (selections cleared, then the HUD's windows); the
    // pet order of a command key and the pet control window (pets); the
    // target frame (29) refreshed when it shows the id (HUD); the social
    // window with a list, -1 its current one (social); the Revive window
    // (95) closed (pets and services).
    bool ExitCombatMode();
    void EnterDeathPanels();
    void SendPetOrder(int32_t commandKey);
    void RefreshPetControlPanel();
    // The vendor purchase typed into input 37 (trade, panels/trade/); an
    // emote on the local player (HUD).
    void SendVendorBuy();
    bool PlayEmote(int32_t animation);
    void RefreshTargetFrame(uint32_t id);
    void RefreshSocialPanel(int32_t list);
    void CloseReviveWindow();

    // Interface (ui/, panels/).
    // The options file (ui/files/options_file.cpp): read at start-up, before
    // the log; written by the options and key-binding windows' exits.
    bool LoadOptions();
    bool SaveOptions();
    // The layout file and table (ui/files/layout_engine_win32.cpp).
    bool SaveInterfaceLayout();
    bool LoadInterfaceLayout();
    void RememberOpenPanels();
    // Reopens the windows that were open when the layout was saved.
    bool RestoreOpenPanels();
    bool SaveChatLines();
    bool RestoreChatLines();
    bool RescaleInterfaceLayout(float ratio);
    bool DeleteOldLayoutFile();
    // Deletes the layout file of the screen size the settings hold, the one
    // the next start reads (a missing file is no error); after a change
    // that needs a restart, the windows start from the defaults.
    bool DeleteLayoutFile();
    // The root builder (ui/root_builder_win32.cpp): the whole interface with
    // the login windows; the rebuild keeps the layout, chat lines,
    // containers and open windows.
    bool BuildInterface(bool reloadLayout);
    bool RebuildInterface(int32_t screenMode);
    bool BuildLoginPanels();
    bool RefillInventoryIcons();
    bool RestoreContainerPanels();
    bool RefreshCarriedSlots();
    void UpdateKeyStates();
    void OnKeyMessage(uintptr_t wParam, intptr_t lParam, bool up);
    // The chat line's step after it took a key-down; finished is the key
    // editing's result (ui/input/engine_chat_line_win32.cpp).
    void ChatLineKey(uint32_t virtualKey, bool finished);
    // The line in each chat tab that shows the local channel, then the log;
    // nothing without the chat console window.
    void EchoChatLine(const YTextLong& line);
    // The generic dialogs: use menu (117), player dialog (12), confirm
    // dialog (10); false when a window or button cannot be added
    // (ui/dialogs/).
    bool BuildUseMenuPanel();
    bool BuildPlayerDialogPanel();
    bool BuildConfirmPanel();
    // Window commands (ui/windows/window_commands_win32.cpp): the window's
    // new open state, false without it; the window's own tab operation,
    // false for other windows; false without the control window 6, the
    // character-select window 131 or the inventory window 26.
    bool TogglePanel(int32_t id);
    bool SelectPanelTab(int32_t windowId, int32_t tab);
    // Re-sorts the sortable list of a list kind (2-36) by a column (-1: its
    // current one) in a direction (-1: its current one; 1 the direction-1
    // variant, else direction 0), keeping the selected row selected; false
    // for another kind or without the window or list
    // (panels/hud/panel_list_sort_win32.cpp).
    bool SortPanelList(int32_t kind, int32_t column, int32_t direction, int32_t valueType, int32_t position);
    bool SyncControlBarSwitches();
    bool ResetInterface();
    bool ClearInventoryIcons();
    // What the window commands reach in the HUD (panels/hud/), the tribe,
    // town and permits windows (panels/social/), the pet, stable and
    // vendor windows (panels/trade/) and the key-binding window (actions/).
    bool SelectTribeTab(int32_t tab);
    bool SelectTownTab(int32_t tab);
    // The town window's page routines 1-4, a page back (direction 0) or on
    // (1); their result.
    bool TurnTownPage(int32_t routine, int32_t direction);
    bool ShowPermitsRankPicker(int32_t tab);
    bool ShowLocksRankPicker(int32_t tab);
    bool SelectPetsTab(int32_t tab);
    bool SendVendorList(int32_t tab);
    bool SelectStablesTab(int32_t tab, const YTextShort& name);
    // The key-binding window's boxes from the live keys, all off; false
    // without window 116 (actions/keys/keybind_window_win32.cpp).
    bool RefreshKeybindRows();
    bool InterfaceHasKeyboard();
    bool UpdateOpenPanels();
    void UpdateGatherProgress();
    // Closes the windows bound out of reach, then refreshes the target frame,
    // the name plates, the plant overlays and the minimap; whether a window
    // was closed (panels/hud/hud_engine.cpp). Under the engine lock.
    bool UpdateHudPerFrame();
    bool ReleaseDraggedItem();
    void UpdateChatOpacity();
    bool UpdatePartyBars();
    // Runs the command of a slot of an action bar (13, 15, 17, 19, 21 in
    // their shown orientation) unless the slot is empty; its result.
    bool RunActionBarSlot(int32_t bar, int32_t slot);

    // Commands (actions/). Start-up runs CreateKeyActions (the command
    // table, the key maps cleared), SetFixedKeys, the picker,
    // LoadKeyBindings and BuildKeyMap, in this order.
    void CreateKeyActions();
    void SetFixedKeys();
    // The key-binding file into the live keys (actions/
    // key_binding_storage.cpp): false when none was read. SaveKeyBindings
    // writes the live keys; false when nothing was written.
    bool LoadKeyBindings();
    bool SaveKeyBindings();
    // The live keys put to use after the key-binding window's Apply has
    // copied its edits into them: the key map rebuilt, the key file and the
    // options saved, the action bars' key labels rewritten.
    void ApplyKeyBindings();
    void BuildKeyMap();
    // The frame's key dispatch (actions/key_dispatch.cpp).
    void DispatchFixedKeys();
    void DispatchBoundKeys(bool interfaceTookMouse);
    // The confirm dialog's (window 10) key handler while it is the active
    // window: Y or N pressed in this frame answers an open question (never
    // an Ok notice) while no text input holds the keys; true when it
    // answered (actions/confirm_keys_win32.cpp).
    bool CheckConfirmKeys();

    // Session (net/) and world entry (world/).
    // The login window's start: offline, the world loader; online, WinSock,
    // the socket and the Steam ticket request.
    bool Play();
    bool Connect();
    bool RequestSteamTicket();
    // The account-link window's confirm, with the texts of its two inputs.
    bool LinkAccount(const char* accountName, const char* password);
    bool CancelLinkAccount();
    bool HandleLoginResult(int32_t code);
    bool ShowLinkAccountPanel();
    bool ReturnToLogin();
    bool ShowLoginPanel();
    bool EnterCharacterScreen();
    // The character select screen (window 131, panels/character/
    // char_select_window_win32.cpp). The router hands 9, 10, 11, 15 and 59
    // to the main thread's drain; their handlers take the engine lock, as
    // the world entry (16, 29) deletes the select slots on other threads.
    bool ServerCharacterListComplete();
    // Mode 0 shows the list (flag 0: entry 0 selected on the preview, any
    // other flag: nothing selected), 1 starts the creator, 2 shows the
    // creation sent. The preview is the local player: it takes the entry's
    // looks and a model of its own made from them, so the entry and the
    // preview each own and release one model.
    bool ShowCharacterSlot(int32_t mode, int32_t flag);
    void ServerCharacterInvalid();
    void ServerSelectServerFull();
    bool AddSelectCharacter(const uint8_t* message, uint32_t size);
    bool Disconnect(bool shuttingDown);
    bool CloseConnections(bool shuttingDown);
    // Workers B and C: from an accepted login until Disconnect.
    bool StartMessageWorkers();
    bool StopMessageWorkers();
    // Sends the crash logs of the last three days (core/); always true.
    bool UploadCrashLogs();
    // World entry, loader and reload (world/).
    // Server messages 29, 31, 32 and 137 (dispatcher). The message forms take
    // the whole message, header included.
    bool ServerEnterWorld(uint32_t playerId, const YPosition& position, uint32_t timeLow, uint32_t timeHigh);
    bool ServerWorldReady();
    bool ServerZoneLoad(const uint8_t* message, uint32_t size);
    bool ServerRelocate(const uint8_t* message, uint32_t size);
    // False when there was no world.
    bool DestroyWorld();
    // Each frame while loading; true once the load has finished.
    bool StartWorldLoader();
    // The loader thread's entry (argument: the engine).
    static uint32_t WorldLoaderThread(void* engine);
    bool FinishEnteringWorld();
    bool ReloadWorldBegin();
    bool ReloadWorldEnd();

    // Steam ticket result (net/).
    void OnSteamTicket(EncryptedAppTicketResponse_t* result, bool ioFailure);

    // Handlers of server messages that the dispatcher reaches (net/
    // dispatch_table.cpp names the id of each). The message forms take the
    // whole message, header included, length-checked by the dispatcher.
    // Chat, dialogs, HUD and entity windows (panels/hud/, actions/).
    // The line into the console tabs whose filter shows its type's channel,
    // the alert list for type 7 and the client log; false without the
    // console window 4 (panels/hud/chat/chat_console_win32.cpp).
    bool AddChatLine(const YTextLong& line, int32_t chatType);
    // The confirm dialog (window 10, actions/confirm_dialog_win32.cpp): a
    // question of a kind with Yes and No, or a notice with Ok; false
    // without the window. The kind, value and second value go to the answer;
    // extra only picks the text (YorvuGameData::GetConfirmText).
    bool ShowConfirmDialog(int32_t kind, int32_t value, int32_t extra, int32_t secondValue, const YTextLong& text,
                           bool okOnly);
    // Carries out an answer (the request of its kind, when connected) and
    // closes window 10; the answer's result, false without the window.
    bool AnswerConfirm(bool yes, int32_t kind, int32_t value, int32_t secondValue);
    // The question of an item dropped into the world: kind 6 with the
    // amount as its value and the item as its second value, the two ids the
    // discard request carries.
    bool AskItemDiscard(int32_t itemId, int32_t amount);
    // The player dialog (window 12) of message 138: kind 0 closes it, 1 to 6
    // choose its buttons; value 2 starts the 30-second logoff countdown
    // (panels/character/player_dialog_messages_win32.cpp). The handler takes
    // the engine lock for its whole run.
    bool ServerPlayerDialog(uint32_t kind, int32_t value);
    void RefreshToolSlots(int32_t itemId, int32_t value, int32_t slot);
    // The container and loot windows (panels/hud/items/
    // container_windows_win32.cpp): closing them by the object they hang on
    // and the container they show (158, 162); filling and opening them
    // (163); a window the server opens on an object (168); the world
    // windows closed after death.
    bool CloseContainerPanels(int32_t objectId, int32_t containerId);
    bool SetupContainerPanel(int32_t containerId, int32_t kind, int32_t location, int32_t capacity,
                             const YTextShort& title);
    // Main thread: the carried-container windows set up since the last call
    // take the background of their capacity.
    void FitContainerBackgrounds();
    bool ShowLootPanel(int32_t lootId, int32_t kind, const YPosition& position, uint8_t refreshOnly,
                       const YTextShort& title);
    bool OpenExternalContainer(int32_t containerId, int32_t kind, int32_t parentId, int32_t parentKind,
                               const YPosition& position, uint8_t refreshOnly, const YTextShort& title);
    bool ServerOpenObjectPanel(int32_t windowId, int32_t objectId, int32_t kind, const YPosition& position,
                               float distance);
    bool CloseWorldPanels();
    // Request 183 for the container the window shows, when connected;
    // false without the window (panels/hud/container_stack_win32.cpp).
    bool SendContainerStack(int32_t windowId);
    // Messages 72, 151 and 154 (panels/hud/skills/).
    void ServerCharacterProgress(int32_t level, int32_t experience, int32_t levelUp);
    void ServerLevelUpPoints(int32_t points);
    void ServerStatUpPoints(int32_t adjustments);
    void RefreshBuffsPanel();
    // The HUD's windows of the world (panels/hud/): the gauges' layout step
    // (false for a missing window, Faith and Comfort); the target frame
    // (29) and its views; the name plates (30), plant overlays (31) and the
    // minimap (122), rebuilt every frame.
    bool SetGaugeOrientation(int32_t gauge);
    void UpdateTargetFrame();
    void HideTargetFrame();
    void UpdateTargetCreatureFrame(YorvuCreature& creature, float distance);
    void ShowTargetObjectInfo(YObject& object);
    void ResetTargetActions();
    // Request 143 for the selected creature; false without one or a socket.
    bool SendCreatureInteract();
    void UpdateCharInteract();
    bool UpdatePlantInteract();
    bool UpdateMiniMap();
    bool OpenEntityLabelPanel(int32_t entityId);
    void ServerUseMenu(const uint8_t* message, uint32_t size);
    // The use options of message 144 in the interact frame (window 29) or
    // the use menu (window 117); false when not shown.
    bool ServerTargetActions(const uint8_t* message, uint32_t size);
    bool ShowUseMenu(const uint8_t* message, uint32_t size);
    // Crafting, construction, cooking and buildings (panels/crafting/).
    void ServerSchemesChanged(int32_t category);
    void ServerCookSkill();
    void RefreshCookPanel();
    void ServerCookBookBegin();
    void ServerCookBookFill(int32_t a, int32_t b);
    void UpdateSetUsePanel(int32_t a, int32_t b, int32_t c, uint8_t flag);
    void ServerConstructSite(const uint8_t* message, uint32_t size);
    void ServerCookRecipe(const uint8_t* message, uint32_t size);
    void ServerItemName(const uint8_t* message, uint32_t size);
    void ServerBuildingListAdd(const uint8_t* message, uint32_t size);
    void ServerBuildingListClear();
    void ServerBuildingListShow();
    void ServerBuildingTip(int32_t tipId);
    // Tribe, town, social and quests (panels/social/).
    void ServerConfirmOffer(const uint8_t* message, uint32_t size);
    void ServerConfirmRequest(int32_t kind, const YTextShort& text, int32_t value);
    void ServerPartyUpdate(const uint8_t* message, uint32_t size);
    void ServerTownListUpdate(const uint8_t* message, uint32_t size);
    void ServerTribeListUpdate(const uint8_t* message, uint32_t size);
    void ServerPermissions(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
    void ServerLocks(int32_t a, int32_t b, int32_t c);
    void ServerTownListEntry(const uint8_t* message, uint32_t size);
    void ServerTribeMembers(const uint8_t* message, uint32_t size);
    void ServerTribeNameAccepted();
    void ServerTribeInfo(const uint8_t* message, uint32_t size);
    void ServerRankEdit(const uint8_t* message, uint32_t size);
    void ServerQuestBoardOpen(const uint8_t* message, uint32_t size);
    void ServerQuestView(const uint8_t* message, uint32_t size);
    void ServerTribeQuestView(const uint8_t* message, uint32_t size);
    void ServerTribeQuestListEntry(const uint8_t* message, uint32_t size);
    void ServerQuestListEntry(const uint8_t* message, uint32_t size);
    void ServerQuestGoalItem(int32_t a, const YTextShort& name, int32_t b, int32_t c);
    void ServerWelcomeStationInfo(const uint8_t* message, uint32_t size);
    // Trade, vendors, pets and services (panels/trade/).
    void ServerTradeBusy(const YTextShort& name);
    void ServerTradeDeclined(const YTextShort& name, const YTextShort& other);
    void ServerTradeOpen(const YTextShort& name, const YPosition& position, int32_t partnerId);
    void ServerTradeCancelled(const YTextShort& name);
    void ServerTradeItemAdd(int32_t ownerId, const uint8_t* itemMessage, uint32_t size);
    void ServerTradeItemRemove(int32_t itemId);
    void ServerTradePartnerAccepted();
    void ServerTradePartnerWithdrew();
    void ServerTradeComplete();
    void ServerVendorOpen(const uint8_t* message, uint32_t size);
    void FillVendorSaleList();
    void FillVendorHistoryList();
    void FillVendorSearchList();
    void NotifyVendorPurchase();
    void NotifyVendorCollected();
    void ServerVendorSearchItemCompact(const uint8_t* entry, uint32_t size);
    void ServerVendorSaleItemCompact(const uint8_t* entry, uint32_t size);
    void ServerVendorSaleItem(const uint8_t* message, uint32_t size);
    void ServerVendorSearchItem(const uint8_t* message, uint32_t size);
    void ServerVendorHistoryItem(const uint8_t* message, uint32_t size);
    void ServerReviveLocations(const uint8_t* message, uint32_t size);
    void ServerInfirmaryStatus(const uint8_t* message, uint32_t size);
    void ServerStableOpen(const uint8_t* message, uint32_t size);
    void RefreshPetsPanel();
    void RefreshStablesPanel();
    void UpdatePetControlPanel();
    // Window builders of the HUD, crafting, social, trade and character
    // subsystems (panels/*/..._builders.cpp); each adds its windows and
    // answers false when one cannot be added.
    bool BuildControlPanel();
    bool BuildActionBarPanels();
    bool BuildCombatPanel();
    bool BuildGaugePanels();
    bool BuildStatsPanel();
    bool BuildSkillsPanel();
    bool BuildInventoryPanel();
    bool BuildContainerPanels();
    bool BuildLootPanel();
    bool BuildExternalContainerPanel();
    bool BuildSkillActionPanel();
    bool BuildTerraformingPanel();
    bool BuildCraftPanel();
    bool BuildCraftPanel2021();
    bool BuildConstructPanel();
    bool BuildConstructSitePanel();
    bool BuildConstructMaterialsPanel();
    bool BuildCookPanel();
    bool BuildCookBookPanel();
    bool BuildRecipeNamePanel();
    bool BuildStackSplitPanel();
    bool BuildCharInteractPanel();
    bool BuildPlantInteractPanel();
    bool BuildMiniMapPanel();
    bool BuildSocialPanel();
    bool BuildPartyPanel();
    bool BuildTribePanel();
    bool BuildTribeNameSelectPanel();
    bool BuildTownPanel();
    bool BuildQuestPanel();
    bool BuildVendorPanel();
    bool BuildTradingPostTribesPanel();
    bool BuildInfirmaryPanel();
    bool BuildRevivePanel();
    bool BuildWelcomeStationPanel();
    bool BuildBuildingTipPanel();
    bool BuildBuildingListPanel();
    bool BuildStablesPanel();
    bool BuildPetsPanel();
    bool BuildPetRenamePanel();
    bool BuildPetControlPanel();
    bool BuildPetFeedPanel();
    bool BuildPetFoodSelectPanel();
    bool BuildCreatureRenamePanel();
    bool BuildPermitsPanel();
    bool BuildLocksPanel();
    bool BuildToolTipPanel();
    bool BuildBuffsPanel();
    bool BuildInteractPanel();
    bool BuildTradePanel();
    bool BuildSetUsePanel();
    bool BuildConsolePanel();
    bool BuildConsoleChannelsPanel();
    bool BuildExitPanel();
    bool BuildHelpPanel();
    bool BuildOptionsPanel();
    bool BuildKeybindPanel();
    bool BuildCharSelectPanel();
    bool BuildLevelUpPanel();
    bool BuildStatUpPanel();
    bool BuildEmotesPanel();
    bool BuildConstructMovePanel();
    bool BuildConstructRotatePanel();
    bool BuildEntityLabelPanel();
    // The party window (63), the emote bar (120) and the entity label
    // window (9) (panels/hud/social/). Main thread.
    bool RefreshPartyPanel();
    bool ScrollEmoteBar(int32_t step);
    bool SwitchEmoteOrientation();
    bool SendEntityLabel();
    bool CloseEntityLabelPanel();
    // The control bar's three progress bars from the player, once a frame;
    // false without window 6 or its three bars (panels/hud/control_bar).
    bool UpdateHudBars();
    // Shows each action bar's chosen orientation and rewrites the slots' key
    // labels from the key bindings; nothing without a world
    // (panels/hud/action_bars).
    void UpdateActionBarKeyLabels();
    // Lights the arrow of a swing direction 0-4 in window 7; false without
    // the window or for a code above 4, all arrows dark then
    // (panels/hud/combat_arrows).
    bool SetCombatArrow(uint32_t direction);
    // The item drag (panels/hud/items/item_drag_win32.cpp): the slot's item
    // onto the drag icon (amount 0: the whole stack); the open flag of the
    // first window with the id; the front open window whose mouse area
    // holds the point; the drops by source window, each true when carried
    // out.
    bool StartIconDrag(DXButton* slot, int32_t amount);
    bool IsPanelOpen(int32_t windowId);
    DXPanel* FindDropWindow(float x, float y);
    bool DropFromToolBelt(DXButton& source, float x, float y);
    bool DropFromInventory(DXButton& source, float x, float y);
    bool DropInWorld(DXButton& source);
    // The stack split window (112, panels/hud/items/split_window_win32.cpp):
    // opened beside a slot instead of a drag when Shift is held on a stack;
    // the arrows step its amount, Cancel hides it, Ok and Enter in its field
    // start the drag of the amount (kept within 1..stack). Each false
    // without the window (Cancel also while it is closed). The amount check
    // runs while its field holds the keyboard: false when it does not.
    bool OpenStackSplit(DXButton* slot);
    bool AdjustSplitAmount(bool more);
    bool CancelStackSplit();
    bool ApplyStackSplit();
    bool CheckStackSplitAmount();
    // The vendor split window's (92) amount check while its box holds the
    // keyboard (panels/hud/chat/vendor_split_check_win32.cpp): false when it
    // does not, or when the typed amount is already the chosen one.
    bool CheckVendorSplitAmount();
    // The tooltip window (113, panels/hud/items/item_tooltip_win32.cpp): the
    // frame's interface step runs the hover dispatch when the hovered icon
    // slot or image changed; a slot's first hover in a second sends request
    // 181 (when connected), a new hover within it shows the slot's own copy;
    // message 182 for the slot still hovered refreshes the slots showing the
    // item and shows the answer beside the anchor. The window toggles hide
    // it when they hold its item.
    void UpdateToolTipHover(DXButton* slot, DXButton* previousSlot, DXOverlay* image, DXOverlay* previousImage);
    void SendItemToolTipRequest(DXButton* slot);
    void ShowItemToolTip(const struct ItemRecord& item, float x, float y);
    void ShowStatusToolTip(DXOverlay* image);
    void ServerItemDetails(const uint8_t* message, uint32_t size);
    void HideToolTipForPanel(DXPanel* window);
    // The drops out of the bars, the loot and external containers and the
    // construction site (panels/hud/items/item_drops_win32.cpp); the first
    // empty place of the packs; what a drop's rules answered, carried out.
    bool DropFromCombatBar(DXButton& source, float x, float y);
    bool DropFromPacksBar(DXButton& source, float x, float y);
    bool DropFromBar(DXButton& source, int32_t firstId, float x, float y);
    bool DropFromWorldContainer(DXButton& source, float x, float y);
    bool DropFromConstructSite(DXButton& source, float x, float y);
    bool FindFreePackSlot(int32_t& containerId, int32_t& place);
    bool ApplyDrop(const struct DropOutcome& outcome, DXButton& dragged, int32_t sourceContainerId, float x, float y);
    // Crafting, construction and cooking panels: not built yet.
    bool DropCraftItem(DXButton&, float, float) { return false; }
    bool DropConstructMaterial(DXButton&, int32_t, float, float) { return false; }
    bool DropCookIngredient(DXButton&, float, float) { return false; }
    void RemoveConstructSiteItem(int32_t) {}
    void UpdateConstructHeight() {}
    // Tribe, town, social and quest panels: not built yet.
    bool AddUpkeepItem(DXButton&, float, float) { return false; }
    bool AddQuestReward(DXButton&, float, float) { return false; }
    bool SetQuestCompletionItem(DXButton&, float, float) { return false; }
    bool RequestObjectPermissions(int32_t) { return false; }
    // Trade, vendor and pet panels: not built yet.
    bool SetVendorListingItem(DXButton&, float, float) { return false; }
    // Windows that show the local player's records (panels/hud/,
    // panels/character/, panels/social/); not built yet, so they do nothing.
    void ClearInventoryPanel() {}
    // Any thread: marks the inventory window for its refresh in the next
    // frame (panels/hud/items/inventory_window_win32.cpp).
    void RefreshInventoryPanels();
    // Main thread, once a frame: the window refreshes the reader threads
    // posted (panelUpdates), under the engine lock (panels/hud/
    // panel_updates_win32.cpp).
    void ApplyPanelUpdates();
    // Main thread: the inventory window's slots from the player's items.
    void ShowInventoryIcons();
    void RefreshStatsPanel();
    bool RefreshStatUses();
    // The skills window (24), the crafts bars (21, 22), the level-up (114)
    // and stat-up (115) windows and the gather slots (panels/hud/skills/).
    // Each false without its window.
    bool RefreshSkillsList();
    bool RefreshSkillValues();
    bool SendSkillLock(int32_t row);
    bool ShowSkillUseCounts(int32_t row);
    void FillCraftsBars();
    bool SendLevelUpRequest();
    bool SelectLevelSkill(int32_t row, int32_t step);
    bool AdjustLevelSkill(int32_t row, int32_t step);
    bool SendLevelUpApply();
    bool CancelLevelUp();
    bool SendStatUpRequest();
    bool AdjustStat(int32_t index, int32_t step);
    bool SendStatUpApply();
    bool CancelStatUp();
    // Once a frame in the screen modes 1, 2 and 5: true when the slots of
    // the resource bar (19, 20) were refilled.
    bool UpdateGatherSlots();
    // Once a frame: sets the world's gather refresh flag every 30000 ms.
    void AdvanceGatherRefresh(uint32_t frameMs);
    void RefreshSocialList(int32_t) {}
    // Windows that show items, poked by the inventory and container
    // messages through the world's item windows (panels/hud/
    // engine_item_windows_win32.cpp); not built yet, so they do nothing.
    void RefreshCraftSelection2021() {}
    void RemoveCraftItem(int32_t) {}
    void UpdateCraftItemCount(int32_t, int32_t, int32_t) {}
    void RemoveCookIngredient(int32_t) {}
    void UpdateCookIngredientCount(int32_t, int32_t) {}
    void UpdateConstructSiteCounts(YorvuPlayer*, int32_t, const struct ItemRecord*) {}
    void RemoveUpkeepItem(int32_t) {}
    void RemoveQuestReward(int32_t) {}
    void ClearQuestCompletionItem(int32_t) {}
    void ClearVendorListingItem(int32_t) {}
    void CloseTownSubPanels() {}
    // The revive window's open and active flags cleared, without its close
    // actions.
    void ClearRevivePanelFlags() {}
    // Per-frame updates of the windows that follow a selection (panels/).
    void UpdateCraftSearch2021();
    void UpdateCraftDetails();
    void UpdatePetsSelection();
    void UpdatePetFeedPanel();
    void UpdateStablesSelection();
    bool UpdateConstructDetails();
    bool UpdateTownPanel();
    bool UpdateTownRankSelect();
    bool UpdateVendorSelection();
    // The key-binding window's capture while it is the active window: true
    // when it took the frame's key press (the key dispatch then leaves it).
    bool PollKeybindCapture();
    // The window whose active mark is set first in the window order; -1
    // when none (ui/).
    int32_t ActivePanelId();

    // --- members, in declaration order ---
    // The layout table: the defaults of a 1024 x 768 screen from the
    // engine's construction; at the start-up build the defaults for the
    // screen, then the layout file. Window builders place their windows
    // from it; its chat filters are the console tabs' filters.
    HudLayout hudLayout;
    // The window refreshes posted by the reader threads' handlers (16, 118,
    // the inventory messages); taken by the main thread's frame.
    YPanelUpdates panelUpdates;
    // The level-up and stat-up windows' choices, reset by messages 151 and
    // 154 and by the windows' Cancel; the gather slots' last spot. Main
    // thread only; they live as long as the engine.
    SkillPointAllocator skillAllocator;
    StatPointAllocator statAllocator;
    GatherSlotWatch gatherWatch;
    // The four login inputs of the last build (name and password of window
    // 1, then of window 2); owned by their windows, valid until the next
    // build.
    DXTextInput* loginInputs[4] = {};
    // The log lines of option values the options file held out of range;
    // written once the log is open.
    std::vector<std::string> optionsNotes;
    // The command-line switch: offline play once start-up has shown the
    // login window.
    bool playOfflineAtStart = false;
    // The tutorial's windows (character creation and tutorial subsystem).
    Tutorial* tutorial = nullptr;
    // The character creator, made at the first accepted login; deleted at
    // shutdown (character creation and tutorial subsystem).
    CharCreator* charCreator = nullptr;
    YCriticalSection engineLock;
    YCriticalSection frameInputLock;
    void* instance = nullptr;
    void* sectorMoveThread = nullptr;
    void* loaderThread = nullptr;
    // Set by the loader thread when it gave up the entry (its cause already
    // reported); the frame then leaves the loading screen. Cleared when the
    // next loader starts.
    std::atomic<bool> loaderFailed{false};
    void* workerThreads[3] = {};
    YGameClock gameClock;
    YFrameTimer worldTimer;
    int32_t zoneLoadCount = 0;
    bool windowActive = true;
    // Written by the reader threads (ping), read by the scene render.
    std::atomic<int32_t> pingMs{0};
    IDirect3DDevice9* device = nullptr;
    DXShadowMap* shadowMap = nullptr;
    // The shadow map's caster callback: hands each split to the frame's
    // caster pass.
    ShadowCasterRelay shadowCasters;
    YorvuSimpleShadows* blobShadows = nullptr;
    char serverAddress[1024] = {};
    int32_t serverPort = 2013;
    YorvuSocket* socket = nullptr;
    DXRenderer* renderer = nullptr;
    DXInput* input = nullptr;
    YSoundManager* soundManager = nullptr;
    bool interfaceTookMouse = false;
    YClientState clientState;
    GameOptions savedOptions;
    GameOptions options;
    KeyBindingTable keyBindings;
    bool statusRefresh = false;
    uint32_t statusRefreshMs = 30000;
    YFrameTimer* frameTimer = nullptr;
    DXCamera* camera = nullptr;
    // The player camera mode 0-4 (command 73); lives as long as the
    // engine. The free camera's mode, permission and depth-of-field
    // distance are settings (options.cameraMode, freeCamera, dofFocus).
    int32_t playerCameraMode = 0;
    YorvuPlayer* player = nullptr;
    YorvuPlayer* selectSlots[SelectSlotCount] = {};
    int32_t selectedSlot = -1;
    YorvuWorld* world = nullptr;
    AlertList* alertList = nullptr;
    DXTextList* consoleLists[4] = {};
    // The command table: the key commands by command number, owned; slots
    // 1-4, 27-32, 46 and 47 empty. Made at start-up, deleted at shutdown.
    YAction* commandTable[CommandCount] = {};
    // The fixed, bound-key and free-camera key maps.
    KeyMaps keyMaps;
    YorvuAction_ObjectScan* objectScan = nullptr;
    YorvuTransitionEffect* transition = nullptr;
    DXGlow* glow = nullptr;
    YorvuCircleSelection* circleSelection = nullptr;
    YorvuGlowSelection* hoverSelection = nullptr;
    YorvuGlowSelection* previousSelection = nullptr;
    float previousSelectionAge = 0.0f;
    char passwordSalt[1024] = {};
    // The game's web site (protocol.cfg's web_host; empty: no web pages) and
    // what opens its pages: null for the shell's "open" verb; tests put a
    // recorder there.
    YTextLong webHost;
    bool (*openWebPage)(const char* address) = nullptr;
    // The raw key-down flags the key messages write (1 down, 0 up).
    uint8_t keyStates[256] = {};
    // Key names and characters of the layout, with the per-frame key states
    // and edges made from keyStates.
    KeyNameTable keyNames;
    // The chat console's line (text input 1), set by the window builder that
    // adds it; owned by its window.
    DXTextInput* chatLine = nullptr;
    // The stack split window's amount field (text input 36), set by its
    // builder; owned by its window.
    DXTextInput* stackSplitInput = nullptr;
    uint8_t ticketBuffer[1024] = {};
    uint32_t ticketLength = 0;
    CCallResult<YorvuEngine, EncryptedAppTicketResponse_t> ticketCallResult;
    // The 4 bytes of user data sent with every ticket request (protocol
    // configuration, read at start-up).
    uint8_t ticketUserData[4] = {};
    // Set just before WinSock starts, cleared once it is shut down again.
    bool winSockMarker = false;
    // How long a reader waits for data before it sends a keep-alive; handed
    // to every new socket.
    uint32_t keepAliveWaitMs = 30000;
    // The last disconnected socket: the world may still hold it, so it is
    // deleted when the next login replaces it (main thread).
    YorvuSocket* retiredSocket = nullptr;

    // Hand-over state: whether the mouse is held for mouse-look and where the
    // cursor was when it was taken.
    bool mouseHeld = false;
    int32_t savedCursorX = 0;
    int32_t savedCursorY = 0;
    // Exit code of the process: 0 after a normal quit.
    int32_t exitCode = 0;
    // The scene render's frame counter and culling state (main thread).
    uint32_t renderFrameCounter = 0;
    SectorCullState sceneCull;
    // The character pass draws the local player's body (no head) in first
    // person and its name above it in third person (main thread); whether it
    // draws the player at all is `GameOptions::showPlayer`.
    bool bodySwitch = true;
    bool nameSwitch = true;
    // The player-to-player trade request that is open: the partner's entity
    // id (0 when none) and name. Under engineLock (dispatcher, trade commands).
    int32_t tradePartnerId = 0;
    YTextShort tradePartnerName;
    // What the panel commands call of the windows of subsystems 13-15 (actions/
    // panel_commands/): null for the engine's own; tests put a recorder there.
    YPanelOperations* panelOperations = nullptr;
    // The console's chat input: channel 0 with "[General] " is the general
    // channel.
    int32_t chatInputChannel = 0;
    YTextLong chatInputText{"[General] "};
    // Consulted by the tribe and rank windows; cleared on entering the world.
    uint8_t tribeRankFlag = 0;
    // What the target frame (29) shows: the target's id, whether its health
    // was 0 or less, its distance at the last frame, and the relayout and
    // refresh marks (the character handlers set refresh). Main thread.
    struct TargetFrameMemory {
        uint32_t id = 0;
        bool dead = false;
        float distance = 0.0f;
        bool relayout = false;
        bool refresh = false;
    } targetFrame;
    // The emote bar's page, 1 to 3; kept across rebuilds of the interface.
    // Main thread.
    int32_t emotePage = 1;
};

// The process's engine object.
YorvuEngine& Engine();


// The sector-move thread's entry: runs the world's sector move.
uint32_t SectorMoveThread(void* parameter);
