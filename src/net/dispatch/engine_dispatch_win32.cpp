/*
 * Turns one server message into calls on the engine, its player or its world. A table indexed by
 * message id is built on the first dispatch. Each case reads its fields at fixed byte offsets,
 * counted from the start of the message with the header included, and passes them on. The cases
 * defined here take no lock and report no failure: length and lock are settled before
 * DispatchToEngine is called. ToolSlot and EnterGame run on a reader thread, so they post window
 * changes to engine.panelUpdates for the main thread to show.
 */
#include "entities/inventory/container_window_messages.h"
#include "net/dispatch/engine_dispatch.h"

#include "core/byte_reader.h"
#include "core/engine.h"
#include "entities/player.h"
#include "net/requests/chat_texts.h"
#include "net/dispatch/engine_cases.h"
#include "net/message_fields.h"
#include "net/dispatch/receive_routes.h"
#include "net/socket.h"
#include "world/world.h"

namespace {

using Fields = YMessageFields;

// Gives 0 while there is no player, so callers can compare or send the result without a null check
// of their own.
uint32_t LocalPlayerId(const YorvuEngine& engine) { return engine.player != nullptr ? engine.player->id : 0; }

// Adapts an engine method that parses the message itself. The method is a template argument, so
// every instance is a plain function whose address fits YEngineCase.
template <void (YorvuEngine::*Handler)(const uint8_t*, uint32_t)>
void Whole(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    (engine.*Handler)(message, size);
}

// Chat and dialogs.
void ChatLine(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    // The text goes in as the server sent it; TimedChatLine is the case that builds a line from
    // time, names and text.
    engine.AddChatLine(f.Long(16, 1024), f.I(12));
}

void ConfirmDialog(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    engine.ShowConfirmDialog(f.I(12), 0, 0, 0, f.Long(16, 1024), true);
}

// Ids 96 and 98 share the fields at +12 and +16 but hold the text at +60 and +40. Taking the
// offset as a template argument keeps each instance a plain function that the table can store.
template <size_t TextAt>
void ConfirmRequest(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    engine.ServerConfirmRequest(f.I(12), f.Short(TextAt, 64), f.I(16));
}

void TimedChatLine(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    YTextLong time;
    // The time shown comes from the client's own game clock; the message carries none that this
    // case reads.
    engine.gameClock.TimeText(time);
    const YTextLong sender = f.Long(16, 32);
    const YTextLong recipient = f.Long(48, 32);
    const YTextLong text = f.Long(80, 1024);
    YTextLong line;
    BuildChatLine(time.c_str(), sender.c_str(), recipient.c_str(), f.U(12), text.c_str(), line);
    // Only a whisper with an empty recipient field records its sender. One that names a recipient
    // is still shown but leaves lastWhisperer as it was.
    if (recipient.IsEmpty() && f.U(12) == WhisperChatType && engine.player != nullptr) {
        engine.player->lastWhisperer = sender.c_str();
    }
    engine.AddChatLine(line, f.I(12));
}

void ChannelNotice(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    YTextLong text;
    const uint32_t code = f.U(12);
    // The text and the input reset are decided separately: a code without a text adds no line, yet
    // can still reset the input below.
    if (ChannelNoticeText(code, f.Short(16, 32).c_str(), text)) {
        engine.AddChatLine(text, SystemChatType);
    }
    // Not in a channel, or no such player: back to the general channel.
    if (ChannelNoticeResetsInput(code)) {
        engine.chatInputChannel = 0;
        engine.chatInputText = YTextLong("[General] ");
    }
}

void PlayerDialog(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    engine.ServerPlayerDialog(f.U(12), f.I(16));
}

// HUD, inventory windows and entity windows.
// Reader thread: the place is checked and the entry handed to the main
// thread, which shows it in its frame (YPanelUpdates).
void ToolSlot(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    // The place travels last, at +20, but is the first argument, as in the calls EnterGame makes
    // for its slots.
    engine.panelUpdates.PostToolBelt(f.I(20), f.I(12), f.I(16));
}

// Ids 158 and 162 close container windows and forget the player's open
// container records: the main thread runs them, under the engine lock the
// dispatcher holds, so neither the frame nor another handler sees the
// records half changed. The local player's own id closes nothing.
void ContainerClosed(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    ContainerClosedMessage closed;
    // Id 158 passes 0 as the container id, where id 162 passes the one it read. Without a player
    // LocalPlayerId gives 0, so a message with object id 0 then closes nothing.
    if (ReadContainerClosed(message, size, closed) && static_cast<uint32_t>(closed.objectId) != LocalPlayerId(engine))
        engine.CloseContainerPanels(closed.objectId, 0);
}

void ContainersClosed(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    ContainerClosedMessage closed;
    // There is no comparison with the local player's id here, unlike in ContainerClosed.
    if (ReadContainersClosed(message, size, closed))
        engine.CloseContainerPanels(closed.objectId, closed.containerId);
}

void ControlState(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    engine.ServerCharacterProgress(f.I(12), f.I(16), f.I(20));
}

void SkillPoints(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    engine.ServerLevelUpPoints(Fields(message, size).I(12));
}

void StatPoints(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    engine.ServerStatUpPoints(Fields(message, size).I(12));
}

void EntityPanel(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    ObjectPanelMessage panel;
    if (ReadObjectPanel(message, size, panel))
        engine.ServerOpenObjectPanel(panel.windowId, panel.objectId, panel.kind, panel.position, panel.distance);
}

void EntityLabel(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    engine.OpenEntityLabelPanel(Fields(message, size).I(12));
}

// Crafting, construction and cooking.
void Skill(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.player != nullptr) {
        // The arguments follow SetSkill, not the message: the float at +20 goes before the integer
        // at +16. EnterGame fills the same parameters from its arrays.
        engine.player->SetSkill(f.I(12), f.F(20), f.I(16), f.B(24), f.I(28), f.I(32));
    }
    // These two calls run for every skill message, even without a player, and come after the
    // record has been written.
    engine.ServerSchemesChanged(f.I(12));
    engine.ServerCookSkill();
    // The skill values are refreshed only when the byte at +36 asks for it.
    if (f.B(36) != 0) {
        engine.RefreshSkillValues();
    }
}

void CookBook(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    // Without a player the whole message is ignored, the begin and fill steps included.
    if (engine.player == nullptr) {
        return;
    }
    // The byte at +20 wins over the one at +21 when both are set. With neither set, the message
    // carries a single recipe: its record from +24 and its name at +104.
    if (f.B(20) != 0) {
        engine.ServerCookBookBegin();
    } else if (f.B(21) != 0) {
        engine.ServerCookBookFill(f.I(16), f.I(12));
    } else {
        uint8_t recipe[YRecipe::RecordSize] = {};
        for (size_t i = 0; i < YRecipe::RecordSize; ++i) {
            recipe[i] = f.B(24 + i);
        }
        engine.player->AddRecipe(recipe, f.Short(104, 32));
    }
}

void SetUse(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    engine.UpdateSetUsePanel(f.I(12), f.I(16), 1, f.B(20));
}

void CookDone(YorvuEngine& engine, const uint8_t*, uint32_t)
{
    if (engine.player != nullptr) {
        // Cleared before the refresh, so the cook panel is refreshed with no request pending. The
        // refresh itself does not need a player.
        engine.player->craftRequestPending = 0;
    }
    engine.RefreshCookPanel();
}

// Steers the list whose entries id 26 adds through ServerBuildingListAdd: 0 clears it, 1 shows it,
// and other values do nothing.
void BuildingList(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    switch (Fields(message, size).I(12)) {
    case 0:
        engine.ServerBuildingListClear();
        break;
    case 1:
        engine.ServerBuildingListShow();
        break;
    default:
        break;
    }
}

void BuildingTip(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    engine.ServerBuildingTip(Fields(message, size).I(12));
}

// Tribe, town, social and quests.
void Permissions(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    // Not in message order: the field at +24 is passed before the one at +20.
    engine.ServerPermissions(f.I(12), f.I(16), f.I(24), f.I(20), f.I(28));
}

void Locks(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    engine.ServerLocks(f.I(12), f.I(16), f.I(20));
}

void TownListEntry(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    // A zero byte at +20 means the message is ignored.
    if (Fields(message, size).B(20) != 0) {
        engine.ServerTownListEntry(message, size);
    }
}

void TribeNameAccepted(YorvuEngine& engine, const uint8_t*, uint32_t) { engine.ServerTribeNameAccepted(); }

void QuestDetails(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    // Nonzero at +12 selects the plain quest here. QuestListEntry uses the opposite sense, where
    // nonzero selects the tribe quest, so the two tests cannot be shared.
    if (Fields(message, size).I(12) != 0) {
        engine.ServerQuestView(message, size);
    } else {
        engine.ServerTribeQuestView(message, size);
    }
}

void QuestListEntry(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (Fields(message, size).B(12) != 0) {
        engine.ServerTribeQuestListEntry(message, size);
    } else {
        engine.ServerQuestListEntry(message, size);
    }
}

void QuestGoalItem(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    engine.ServerQuestGoalItem(f.I(12), f.Short(24, 64), f.I(16), f.I(20));
}

// Trade, vendors, pets and services.
constexpr size_t TradeRecordSize = 972;

// Code 12 to a requester while another request is pending.
void AnswerTradeBusy(YorvuEngine& engine, const Fields& request)
{
    // Zero-filled, so whatever is not written below goes out as zero, including the high byte of
    // the id and the tail of a short name.
    uint8_t reply[TradeRecordSize] = {};
    reply[0] = 92;
    // Placed at +4 to +20 in this order: record size, zero, code 12, our own id, and the
    // requester's id taken from +16 of the request.
    const uint32_t words[] = {TradeRecordSize, 0, 12, LocalPlayerId(engine), request.U(16)};
    const size_t offsets[] = {4, 8, 12, 16, 20};
    for (size_t i = 0; i < 5; ++i) {
        for (size_t b = 0; b < 4; ++b) {
            // Written low byte first whatever the machine's byte order: 972 is 0x03CC and becomes
            // CC 03 00 00.
            reply[offsets[i] + b] = static_cast<uint8_t>(words[i] >> (8 * b));
        }
    }
    if (engine.player != nullptr) {
        const char* name = engine.player->name.c_str();
        // At most 16 characters are copied, so a name of 16 or more fills the field with no
        // terminating zero.
        for (size_t i = 0; i < 16 && name[i] != '\0'; ++i) {
            reply[24 + i] = static_cast<uint8_t>(name[i]);
        }
    }
    // The requester's name field is returned byte for byte at +40. The request must hold at least
    // 40 bytes.
    const uint8_t* requester = request.Data(24);
    for (size_t i = 0; i < 16; ++i) {
        reply[40 + i] = requester[i];
    }
    if (engine.socket != nullptr) {
        engine.socket->Send(reply);
    }
}

void Trade(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    const YTextShort name = f.Short(24, 16);
    // A tradePartnerId of 0 means that no request or trade is pending. Codes 11 and 15 set the
    // partner, and of all the codes only 12 clears it in this function.
    switch (f.I(12)) {
    case 11:
        // A second request does not disturb the first: its sender gets the busy answer and the
        // stored partner stays.
        if (engine.tradePartnerId != 0) {
            AnswerTradeBusy(engine, f);
            break;
        }
        engine.ShowConfirmDialog(11, 0, 0, 0, YTextLong(name.c_str()), false);
        engine.tradePartnerId = f.I(16);
        engine.tradePartnerName = name;
        break;
    case 12:
        // Code 12 is the answer AnswerTradeBusy sends, here received from the other side.
        // Forgetting the partner lets the next request through instead of answering it as busy.
        engine.tradePartnerId = 0;
        engine.tradePartnerName = YTextShort();
        engine.ServerTradeBusy(name);
        break;
    case 13:
        engine.ServerTradeDeclined(name, f.Short(40, 16));
        break;
    case 15:
        // Runs before the partner is stored, so during this call tradePartnerId and
        // tradePartnerName still hold their earlier values.
        engine.ServerTradeOpen(name, f.Position(56), f.I(16));
        engine.tradePartnerId = f.I(16);
        engine.tradePartnerName = name;
        break;
    case 16:
        engine.ServerTradeCancelled(name);
        break;
    case 17:
        // The item takes everything from +132 to the end, 840 bytes in a full 972-byte record. The
        // subtraction is unsigned, so size must be at least 132.
        engine.ServerTradeItemAdd(f.I(16), f.Data(132), size - 132);
        break;
    case 18:
        engine.ServerTradeItemRemove(f.I(84));
        break;
    case 19:
        engine.ServerTradePartnerAccepted();
        break;
    case 20:
        engine.ServerTradePartnerWithdrew();
        break;
    case 21:
        engine.ServerTradeComplete();
        break;
    default:
        break;
    }
}

// Id 165: the dispatcher has checked the count at +12 against the bytes.
void PetList(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.player != nullptr) {
        // The message replaces the whole list: a count of 0 leaves the player without pets.
        engine.player->ClearPets();
        const uint32_t count = f.U(12);
        // Stops at the first entry that is not wholly inside the message. Two pets start at +16
        // and +236 and need 456 bytes.
        for (uint32_t i = 0; i < count && f.Left(16 + 220 * static_cast<size_t>(i)) >= 220; ++i) {
            const size_t at = 16 + 220 * static_cast<size_t>(i);
            // The three texts follow the byte at +24 directly, each 64 bytes long, and end at +217
            // of the 220-byte entry.
            engine.player->AddPet(f.I(at), f.I(at + 4), f.I(at + 8), f.I(at + 12), f.B(at + 16), f.I(at + 20),
                                  f.B(at + 24), f.Short(at + 25, 64), f.Short(at + 89, 64), f.Short(at + 153, 64));
        }
    }
    // The panels are refreshed even when there is no player to hold the list.
    engine.RefreshPetsPanel();
    engine.RefreshStablesPanel();
    engine.UpdatePetControlPanel();
}

void PetState(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    if (engine.player != nullptr) {
        engine.player->SetPetState(f.I(12), f.I(16));
    }
    engine.UpdatePetControlPanel();
}

void Vendor(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    switch (Fields(message, size).I(12)) {
    case 0:
        // The vendor is opened first and its three lists are filled afterwards.
        engine.ServerVendorOpen(message, size);
        engine.FillVendorSaleList();
        engine.FillVendorHistoryList();
        engine.FillVendorSearchList();
        break;
    case 4:
        engine.NotifyVendorPurchase();
        break;
    case 5:
        engine.NotifyVendorCollected();
        break;
    default:
        break;
    }
}

// The dispatcher has checked the count against the fifty entries and the bytes.
void VendorItems(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    const Fields f(message, size);
    // One flag for the whole batch: all entries go either to the search list or to the sale list.
    const bool search = f.B(12) != 0;
    const uint32_t count = f.U(16);
    // The loop has no bounds check of its own and relies on the dispatcher's. Entry i starts at 20
    // + 532 * i, so a full batch of 50 ends at byte 26620.
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = f.Data(20 + 532 * static_cast<size_t>(i));
        if (search) {
            engine.ServerVendorSearchItemCompact(entry, 532);
        } else {
            engine.ServerVendorSaleItemCompact(entry, 532);
        }
    }
}

void VendorItem(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (Fields(message, size).B(20) == 0) {
        engine.ServerVendorSaleItem(message, size);
    } else {
        engine.ServerVendorSearchItem(message, size);
    }
}

// Id 16: the local player's record. Releases the character-select players
// first; the shared character models stay with the world.
void EnterGame(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    engine.tribeRankFlag = 0;
    // Each slot is set to null once deleted, so a second message 16 frees nothing twice.
    // engine.player is used after this loop and must not be one of the slots.
    for (YorvuPlayer*& slot : engine.selectSlots) {
        delete slot;
        slot = nullptr;
    }
    engine.ClearInventoryPanel();
    YorvuPlayer* player = engine.player;
    // The select slots and the inventory panel have been cleared by now, even if there is no
    // player to fill.
    if (player == nullptr) {
        return;
    }
    const Fields f(message, size);
    // Appearance values by their place in the record; the rest keep their
    // defaults.
    struct AppearanceField {
        size_t at;
        int32_t value;
    };
    // Record order is not index order: +64 goes to value 6 and +68 to value 5. The four bytes at
    // +60 are not read.
    constexpr AppearanceField AppearanceFields[] = {{48, 0},  {52, 1},  {56, 2},  {64, 6},  {68, 5},  {72, 7},
                                                    {76, 8},  {80, 9},  {84, 3},  {88, 11}, {92, 16}, {96, 17}};
    CharacterAppearance appearance;
    for (const AppearanceField& field : AppearanceFields) {
        appearance.values[field.value] = f.I(field.at);
    }
    // The stats travel as pairs in the order 0, 1, 2, 3, 4, 6, 7, 5.
    constexpr int32_t StatOrder[YorvuPlayer::StatCount] = {0, 1, 2, 3, 4, 6, 7, 5};

    player->name = f.Short(16, 20);
    player->birthDay = f.I(36);
    player->birthMonth = f.I(40);
    const YPosition position = f.Position(4464);
    // Both positions get the same value, so no movement lies between them when the player appears.
    player->position = position;
    player->previousPosition = position;
    player->scale = f.F(4492);
    // Each pair takes eight bytes from +100. For k = 5 the current value at +140 and the maximum
    // at +144 go to stat 6; for k = 7, +156 and +160 go to stat 5.
    for (int32_t k = 0; k < YorvuPlayer::StatCount; ++k) {
        YStatRecord& stat = player->stats[StatOrder[k]];
        stat.current = f.F(100 + 8 * static_cast<size_t>(k));
        stat.maximum = f.F(104 + 8 * static_cast<size_t>(k));
    }
    player->mode = f.B(165);
    player->groupId = f.I(168);
    for (size_t k = 0; k < 4; ++k) {
        player->entryValues[k] = f.I(4508 + 4 * k);
    }
    // The extents are set before the box is scaled, and player->scale must already have been read
    // from the message, as it is above.
    SetBoxExtents(player->box, YVector3(f.F(4496), f.F(4500), f.F(4504)), true);
    player->box.Scale(player->scale);
    player->appearance = appearance;
    // Skills travel as five parallel arrays, not as records. Skill 10 takes +212, +3464, +1182,
    // +1464 and +2464. The four-byte arrays start 1000 bytes apart, so more than 250 skills would
    // run into the next array.
    for (int32_t i = 0; i < YorvuPlayer::SkillCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        player->SetSkill(i, f.F(172 + 4 * k), f.I(3424 + 4 * k), f.B(1172 + k), f.I(1424 + 4 * k),
                         f.I(2424 + 4 * k));
    }
    for (size_t k = 0; k < YorvuPlayer::ToolSlotCount; ++k) {
        player->toolSlotItems[k] = f.I(4424 + 4 * k);
    }
    // This runs on a reader thread: the player's record is written here
    // under the engine lock, the windows (stats, crafts bars and the key
    // commands they fill, the tool belt) are refreshed by the main thread
    // in its next frame.
    engine.panelUpdates.PostEnterGame();
    // Items start at +4424 and their second values at +4444. The 20 bytes between them hold five
    // slots, and the position follows at +4464.
    for (size_t k = 0; k < YorvuPlayer::ToolSlotCount; ++k) {
        engine.panelUpdates.PostToolBelt(static_cast<int32_t>(k), f.I(4424 + 4 * k), f.I(4444 + 4 * k));
    }
}

void EnterWorld(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    ByteReader reader(message, size);
    reader.Seek(12);
    const uint32_t playerId = reader.U32();
    YPosition position;
    ReadPosition(reader, position);
    // Jumps to the time at +48 whatever the position reader has consumed. The two halves are
    // passed on separately, low half first.
    reader.Seek(48);
    const uint32_t timeLow = reader.U32();
    const uint32_t timeHigh = reader.U32();
    // Asked once after all the reads, so a message that fails any of them does not enter the world
    // with partial values.
    if (reader.Ok()) {
        engine.ServerEnterWorld(playerId, position, timeLow, timeHigh);
    }
}

void WorldReady(YorvuEngine& engine, const uint8_t*, uint32_t) { engine.ServerWorldReady(); }

void ZoneLoad(YorvuEngine& engine, const uint8_t* message, uint32_t size) { engine.ServerZoneLoad(message, size); }

void Relocate(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    // A relocation that arrives before the world is ready is dropped, not kept for later.
    if (engine.world != nullptr && engine.clientState.IsWorldReady()) {
        engine.ServerRelocate(message, size);
    }
}

// Ids 38 to 43: the world reads and checks the message itself.
void TerrainEdit(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    if (engine.world != nullptr) {
        engine.world->HandleTerrainEditMessage(message, size);
    }
}

// The cases built so far; the rows of dispatch_table.cpp name the handler
// every other id reaches.
YEngineCaseTable BuildCases()
{
    // The braces set every slot to null, which is how DispatchToEngine recognises an id without a
    // case.
    YEngineCaseTable cases{};
    cases[16] = EnterGame;
    cases[29] = EnterWorld;
    cases[31] = WorldReady;
    cases[32] = ZoneLoad;
    cases[137] = Relocate;
    // Id 41 is not in this list, so the loop gives it no case.
    for (uint16_t id : {38, 39, 40, 42, 43}) {
        cases[id] = TerrainEdit;
    }
    cases[18] = ChatLine;
    cases[19] = ConfirmDialog;
    cases[95] = Whole<&YorvuEngine::ServerConfirmOffer>;
    cases[96] = ConfirmRequest<60>;
    cases[98] = ConfirmRequest<40>;
    cases[114] = TimedChatLine;
    cases[116] = ChannelNotice;
    cases[138] = PlayerDialog;
    cases[118] = ToolSlot;
    cases[158] = ContainerClosed;
    cases[162] = ContainersClosed;
    cases[72] = ControlState;
    cases[151] = SkillPoints;
    cases[154] = StatPoints;
    cases[168] = EntityPanel;
    cases[213] = EntityLabel;
    cases[144] = Whole<&YorvuEngine::ServerUseMenu>;
    cases[182] = Whole<&YorvuEngine::ServerItemDetails>;
    cases[68] = Skill;
    cases[82] = Whole<&YorvuEngine::ServerConstructSite>;
    cases[84] = Whole<&YorvuEngine::ServerCookRecipe>;
    cases[86] = CookDone;
    cases[88] = CookBook;
    cases[217] = SetUse;
    cases[26] = Whole<&YorvuEngine::ServerBuildingListAdd>;
    cases[27] = BuildingList;
    cases[196] = BuildingTip;
    cases[62] = Whole<&YorvuEngine::ServerPartyUpdate>;
    cases[64] = Whole<&YorvuEngine::ServerTownListUpdate>;
    cases[65] = Whole<&YorvuEngine::ServerTribeListUpdate>;
    cases[93] = Permissions;
    cases[94] = Locks;
    cases[97] = TownListEntry;
    cases[100] = Whole<&YorvuEngine::ServerTribeMembers>;
    cases[170] = TribeNameAccepted;
    cases[173] = Whole<&YorvuEngine::ServerTribeInfo>;
    cases[178] = Whole<&YorvuEngine::ServerRankEdit>;
    cases[185] = Whole<&YorvuEngine::ServerQuestBoardOpen>;
    cases[186] = QuestDetails;
    cases[187] = QuestListEntry;
    cases[189] = QuestGoalItem;
    cases[200] = Whole<&YorvuEngine::ServerWelcomeStationInfo>;
    cases[92] = Trade;
    cases[165] = PetList;
    cases[166] = PetState;
    cases[192] = Vendor;
    cases[193] = VendorItems;
    cases[194] = VendorItem;
    cases[195] = Whole<&YorvuEngine::ServerVendorHistoryItem>;
    cases[142] = Whole<&YorvuEngine::ServerReviveLocations>;
    cases[198] = Whole<&YorvuEngine::ServerInfirmaryStatus>;
    cases[205] = Whole<&YorvuEngine::ServerStableOpen>;
    // These run after the assignments above, so an id set in both places would keep the case added
    // here.
    AddCharacterCases(cases);
    AddObjectCases(cases);
    return cases;
}

}  // namespace

void DispatchToEngine(YorvuEngine& engine, const uint8_t* message, uint32_t size)
{
    // Built by the first call. C++ makes this initialisation safe when several threads arrive
    // together, and afterwards the table is only read.
    static const YEngineCaseTable cases = BuildCases();
    ByteReader reader(message, size);
    const uint16_t id = reader.U16();
    // The range test must come before the lookup, because the array ends at MaxMessageId. An id
    // whose slot is null is ignored without a report.
    if (reader.Ok() && id <= MaxMessageId && cases[id] != nullptr) {
        cases[id](engine, message, size);
    }
}
