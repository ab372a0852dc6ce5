/*
 * Keeps one client's conversation as a stage machine: a login opens the character screen, a chosen
 * character leads to Entering, the client's ready message starts the world, and a quit ends the
 * session. Receive picks the handler by message id and stage, and the handlers append their
 * answers to one vector in sending order. Tick stores the time in m_now, which the handlers use as
 * their clock, and adds pings, weather and walkers when they fall due. The player's items and the
 * crate's share one list, m_items, and are told apart by their container number.
 */
#include "sample_server/server_session.h"

#include "sample_server/message_names.h"
#include "sample_server/request_fields.h"

#include "actions/timed/action_requests.h"
#include "core/byte_reader.h"
#include "core/text.h"
#include "entities/inventory/item_requests.h"
#include "net/requests/action_request.h"
#include "net/session_messages.h"
#include "sample_world/sample_world.h"
#include "ui/input/chat_line.h"
#include "world/character_requests.h"
#include "world/world_messages.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

// Message 138: the player dialog with the wide button, the log-off value.
constexpr uint32_t LogoffDialogKind = 6;
constexpr int32_t LogoffDialogValue = 2;

// Login compares for equality, so a newer client is refused just like an older one.
constexpr uint32_t ClientVersion = 20210525;
constexpr uint32_t CharacterScreenChatType = 7;
constexpr uint32_t SystemChatType = 8;
constexpr uint32_t WhisperChannel = 9;
// Create refuses once the list holds this many, so the tenth character is the last one accepted.
constexpr size_t MaxCharacters = 10;
// Login results beside the client's own (net/session_messages.h).
constexpr int32_t LoginWrongVersion = 1;
// Action -1 starts a use; the eating time of a use, in seconds.
constexpr int32_t UseAction = -1;
constexpr float UseSeconds = 3.0f;

// Cuts a fixed-width text out of a message by its offset. When Take cannot give the bytes the
// result is an empty string, which NameCheck and Create refuse as a name.
std::string FieldAt(const MessageBytes& message, size_t at, size_t width)
{
    ByteReader reader(message.data(), message.size());
    reader.Seek(at);
    const uint8_t* bytes = reader.Take(width);
    return bytes == nullptr ? std::string() : Field(reinterpret_cast<const char*>(bytes), width);
}

// Refusals leave access and value at 0; an accepted login passes value 1.
MessageBytes Reply(int32_t result, uint8_t access = 0, uint32_t value = 0)
{
    return LoginReply(static_cast<uint8_t>(result), access, value);
}

}  // namespace

// The character list is the session's own, so characters created or deleted last as long as the
// connection and the next login starts from the sample ones.
ServerSession::ServerSession(const ServerSettings& settings, Log log)
    : m_settings(settings), m_log(std::move(log)), m_characters(SampleAccountCharacters())
{
}

// Ids with a stage rule of their own are handled in the switch; the table takes the ones that need
// Stage::World. A message that is not served returns an empty vector and leaves the stage as it
// is.
std::vector<MessageBytes> ServerSession::Receive(const MessageBytes& m)
{
    // The requests served in the world, each by its handler.
    struct WorldRequest {
        uint16_t id;
        void (ServerSession::*handler)(const MessageBytes&, std::vector<MessageBytes>&);
    };
    // Built once and shared by all sessions, which works because it holds no session state. An id
    // that also has a case in the switch would not reach this table.
    static const WorldRequest WorldRequests[] = {
        // Chat, items and the timed actions.
        {114, &ServerSession::Chat},
        {117, &ServerSession::ItemMove},
        {118, &ServerSession::ToolBelt},
        {120, &ServerSession::PutDown},
        {111, &ServerSession::Action},
        {143, &ServerSession::Use},
        {146, &ServerSession::CancelAction},
        {147, &ServerSession::ActionDone},
        // Skills, level and stats.
        {69, &ServerSession::SkillLock},
        {150, &ServerSession::LevelUpOpen},
        {152, &ServerSession::LevelUpApply},
        {153, &ServerSession::StatUpOpen},
        {155, &ServerSession::StatUpApply},
        // Targets, the crate, item details and labels.
        {145, &ServerSession::UseOption},
        {162, &ServerSession::ContainerClosed},
        {181, &ServerSession::ItemDetails},
        {214, &ServerSession::EntityLabel},
        // Refused: no rights, no social lists.
        {24, &ServerSession::Refuse},
        {25, &ServerSession::Refuse},
        {95, &ServerSession::Refuse},
        {208, &ServerSession::Refuse},
        // Only noted.
        {74, &ServerSession::Accept},
        {52, &ServerSession::Accept},
        {78, &ServerSession::Accept},
        {82, &ServerSession::Accept},
    };
    std::vector<MessageBytes> out;
    const uint16_t id = MessageId(m);
    const bool loggedIn = m_stage != Stage::Login && m_stage != Stage::Ended;
    // Entering counts as in the world because the client asks for the sector and reports ready (34
    // and 30) before the stage becomes World.
    const bool inWorld = m_stage == Stage::Entering || m_stage == Stage::World;
    switch (id) {
    // Taken without an answer or a log line at every stage.
    case 1:
        break;
    case 2:
        // Served at every stage, so a client can also leave during the login.
        Quit(m, out);
        break;
    case 6:
        if (m_stage == Stage::Login)
            Login(m, out);
        else
            NotServed(id, "after the login");
        break;
    case 7:
        if (m_stage == Stage::Login)
            AccountLink(m, out);
        else
            NotServed(id, "after the login");
        break;
    case 12:
    case 15:
    case 17:
    case 18:
        if (m_stage != Stage::CharacterScreen) {
            NotServed(id, "outside the character screen");
        } else if (id == 12) {
            NameCheck(m, out);
        } else if (id == 15) {
            Create(m, out);
        } else if (id == 17) {
            Delete(m);
        } else {
            CharacterScreen(m, out);
        }
        break;
    // The same id has two meanings: on the character screen it chooses the character to enter
    // with, later it is just noted.
    case 28:
        if (m_stage == Stage::CharacterScreen)
            EnterWorld(m, out);
        else if (inWorld)
            Note("accepted: the world was rebuilt");
        else
            NotServed(id, "before the character screen");
        break;
    case 34:
        if (inWorld)
            SectorContents(out);
        else
            NotServed(id, "outside the world");
        break;
    case 30:
        if (inWorld)
            WorldReady(out);
        else
            NotServed(id, "outside the world");
        break;
    case 107:
    case 108:
        // Shares m_notServed with the refusals, so an id gets one log line a session, whichever of
        // the two comes first.
        if (!loggedIn)
            NotServed(id, "before the login");
        else if (m_notServed.insert(id).second)
            Note("accepted, not checked: " + RequestName(id) + "s");
        break;
    default: {
        const auto handler = std::find_if(std::begin(WorldRequests), std::end(WorldRequests),
                                          [id](const WorldRequest& r) { return r.id == id; });
        // The unknown id is tested before the stage, so it is logged as unknown even during the
        // login.
        if (handler == std::end(WorldRequests))
            NotServed(id, "not served by the sample server");
        else if (m_stage != Stage::World)
            NotServed(id, "outside the world");
        else
            (this->*handler->handler)(m, out);
        break;
    }
    }
    return out;
}

// The id alone is remembered, not the reason: a chat line (114) sent at the character screen logs
// "outside the world" once, and later refusals of 114 stay silent.
void ServerSession::NotServed(uint16_t id, const char* why)
{
    if (m_notServed.insert(id).second)
        Note("not served: " + RequestName(id) + " (" + std::to_string(id) + "), " + why);
}

// Checks length, version and ticket in that order and changes the stage only when all pass, so
// after a refusal the client can try again or link the account with message 7.
void ServerSession::Login(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    YMessage6 request;
    if (!ReadRecord(m, request)) {
        Note("ticket login too short: refused");
        out.push_back(Reply(LoginMustLink));
        return;
    }
    if (request.clientVersion != ClientVersion) {
        Note("ticket login of client version " + std::to_string(request.clientVersion) + ": refused");
        out.push_back(Reply(LoginWrongVersion));
        return;
    }
    // The length comes from the client; cutting it to TicketCapacity bounds the compare below,
    // since the lengths must be equal before any byte is looked at.
    const size_t length = std::min<size_t>(request.ticketLength, TicketCapacity);
    const bool known = length == m_settings.ticket.size() &&
                       std::equal(m_settings.ticket.begin(), m_settings.ticket.end(), request.ticket);
    if (!known) {
        Note("unknown ticket: the account must be linked");
        out.push_back(Reply(LoginMustLink));
        return;
    }
    Note("ticket accepted");
    m_stage = Stage::CharacterScreen;
    out.push_back(Reply(LoginAccepted, 0, 1));
}

// The second way to the character screen. A short message and an unknown name get the same result,
// while a wrong password has its own.
void ServerSession::AccountLink(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    YMessage7 request;
    if (!ReadRecord(m, request)) {
        out.push_back(Reply(LoginAccountNotFound));
        return;
    }
    const std::string name = Field(request.accountName, sizeof request.accountName);
    if (name != m_settings.accountName) {
        Note("account link for an unknown account: refused");
        out.push_back(Reply(LoginAccountNotFound));
        return;
    }
    YTextLong digest;
    // The client sends a digest, not the password, so the server derives the same digest from the
    // configured password and salt and compares the two.
    PasswordDigest(m_settings.accountPassword.c_str(), m_settings.passwordSalt.c_str(), digest);
    // Kept in a bool because WipeText clears the digest before the result is used.
    const bool matches = Field(request.passwordDigest, sizeof request.passwordDigest) == digest.c_str();
    WipeText(digest);
    if (!matches) {
        Note("account link with a wrong password digest: refused");
        out.push_back(Reply(LoginWrongPassword));
        return;
    }
    Note("account linked");
    m_stage = Stage::CharacterScreen;
    out.push_back(Reply(LoginAccepted, 0, 1));
}

void ServerSession::CharacterScreen(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    YMessage18 notice;
    if (!ReadRecord(m, notice) || notice.chatType != CharacterScreenChatType) {
        Note("a chat line at the character screen: ignored");
        return;
    }
    // The first character goes as message 15, the others as 59, and message 9 closes the list:
    // three characters give 15, 59, 59, 9, and an empty list gives just 9.
    for (size_t k = 0; k < m_characters.size(); ++k)
        out.push_back(CharacterMessage(k == 0 ? 15 : 59, m_characters[k]));
    out.push_back(BuildMessage(9));
}

void ServerSession::NameCheck(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    // 12: +12 char[16] the typed name.
    const std::string name = FieldAt(m, 12, 16);
    const bool taken = std::any_of(m_characters.begin(), m_characters.end(),
                                   [&name](const CharacterFields& c) { return c.name == name; });
    // 28 is the end of the name field (12 + 16). A name that is not free is logged and gets no
    // answer; message 14 is the approval.
    if (m.size() < 28 || name.empty() || taken) {
        Note("name check: \"" + name + "\" is not free");
        return;
    }
    Note("name check: \"" + name + "\" approved");
    out.push_back(BuildMessage(14));
}

void ServerSession::Create(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    // 15: +16 char[16] name, +32 age, +36 birth day, +40 birth month, +48
    // appearance 0-3, +68 appearance 5-11, +100 height, +104 weight, +108
    // the eight stats.
    ByteReader r(m.data(), m.size());
    // The reader moves on by itself within a run of fields, and a Seek jumps each gap: 32 to 44,
    // 48 to 64, 68 to 96, then 100 to 140.
    r.Seek(32);
    CharacterFields c;
    c.name = FieldAt(m, 16, 16);
    c.age = r.I32();
    c.birthDay = r.I32();
    c.birthMonth = r.I32();
    r.Seek(48);
    for (int k = 0; k < 4; ++k)
        c.appearance[k] = r.I32();
    r.Seek(68);
    for (int k = 5; k < 12; ++k)
        c.appearance[k] = r.I32();
    r.Seek(100);
    // Height and weight are kept as appearance 16 and 17. Entries 4 and 12 to 15 are not in the
    // message and keep their defaults.
    c.appearance[16] = r.I32();
    c.appearance[17] = r.I32();
    for (int32_t& stat : c.stats)
        stat = r.I32();
    const bool taken = std::any_of(m_characters.begin(), m_characters.end(),
                                   [&c](const CharacterFields& other) { return other.name == c.name; });
    // Checked after all reads, so one Ok covers them together, and nothing has been stored yet
    // when the request is refused. The message must have 188 bytes although the reads end at 140.
    if (!r.Ok() || m.size() < 188 || c.name.empty() || taken || m_characters.size() >= MaxCharacters) {
        Note("create character: refused");
        out.push_back(BuildMessage(10));
        return;
    }
    // Taken after the checks, so a refused request uses up no id. The counter just grows, so the
    // id of a deleted character is not given out again.
    c.id = m_nextCharacterId++;
    m_characters.push_back(c);
    Note("character \"" + c.name + "\" created");
    out.push_back(CharacterMessage(15, c));
    out.push_back(BuildMessage(9));
}

void ServerSession::Delete(const MessageBytes& m)
{
    YPlayerRequest request;
    if (!ReadRecord(m, request))
        return;
    // remove_if moves the kept characters to the front and returns the new end. An unchanged end
    // means no id matched, which must be tested before the erase alters the vector.
    const auto end = std::remove_if(m_characters.begin(), m_characters.end(),
                                    [&request](const CharacterFields& c) { return c.id == request.playerId; });
    Note(end == m_characters.end() ? "delete of an unknown character: ignored" : "character deleted");
    m_characters.erase(end, m_characters.end());
}

void ServerSession::EnterWorld(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    YPlayerRequest request;
    // A message too short to read matches no character, so it ends in the same refusal as an
    // unknown id.
    const auto found = std::find_if(m_characters.begin(), m_characters.end(), [&](const CharacterFields& c) {
        return ReadRecord(m, request) && c.id == request.playerId;
    });
    if (found == m_characters.end()) {
        Note("enter world with a character not of the account: ignored");
        return;
    }
    m_playerId = found->id;
    m_stage = Stage::Entering;
    m_items = SamplePlayerItems();
    m_objects = SampleObjects();
    const auto crate = std::find_if(m_objects.begin(), m_objects.end(),
                                    [](const SectorObjectFixture& o) { return o.classId == SampleCrateClass; });
    // 0 stands for no crate. InCrate must test for it, because container 0 is also the player's
    // inventory.
    m_crateId = crate == m_objects.end() ? 0 : static_cast<int32_t>(crate->id);
    m_crateOpen = false;
    if (m_crateId != 0) {
        // The crate's items carry the crate's id as their container. They are appended after the
        // player's, so m_items[0] is still the player's first item below.
        const std::vector<HeldItem> inCrate = SampleCrateItems(m_crateId);
        m_items.insert(m_items.end(), inCrate.begin(), inCrate.end());
    }
    Note("\"" + found->name + "\" enters the sample world");
    PlayerRecordFields player;
    player.character = *found;
    player.position = SampleEntryPosition();
    player.skills = {{55, 12.0f, 1}, {53, 8.0f, 1}, {52, 5.0f, 1}, {204, 10.0f, 1}};
    // The session keeps its own copy of the skills and stats sent in the player record, so later
    // requests start from what the client was told.
    m_skills.clear();
    for (const PlayerRecordFields::Skill& skill : player.skills) {
        SkillFields& kept = m_skills[skill.index];
        kept.id = skill.index;
        kept.value = skill.value;
        kept.level = skill.level;
    }
    for (size_t k = 0; k < 8; ++k)
        m_stats[k] = static_cast<float>(found->stats[k]);
    m_level = 1;
    m_levelPoints = LevelUpPoints;
    m_statAdjustments = StatAdjustments;
    // Needs SamplePlayerItems to give at least one item, since the list is not checked for being
    // empty.
    player.toolSlotItems[0] = m_items[0].item.itemId;
    out.push_back(EnterWorldMessage(m_playerId, player.position, static_cast<uint64_t>(std::time(nullptr))));
    out.push_back(PlayerRecordMessage(player));
}

// Sends the zones, the weather and then message 31. It changes no state, so the client may ask
// again at any time in the world.
void ServerSession::SectorContents(std::vector<MessageBytes>& out)
{
    for (int32_t zone : SampleZoneNumbers())
        out.push_back(ZoneLoadNotice(static_cast<uint32_t>(zone), {"sample zone " + std::to_string(zone)}));
    out.push_back(WeatherNow(m_now));
    out.push_back(BuildMessage(31));
}

void ServerSession::WorldReady(std::vector<MessageBytes>& out)
{
    // A repeated ready message is dropped here; otherwise the inventory and the welcome would be
    // sent twice and the delays would start over.
    if (m_stage == Stage::World)
        return;
    m_stage = Stage::World;
    // The grove and walker delays count from this moment, and the first weather change comes a
    // full WeatherStep later.
    m_readySince = m_now;
    m_lastWeather = m_now;
    // Inventory items and items in bags have a message each. The crate's contents are left out
    // here.
    for (const HeldItem& held : m_items) {
        if (held.container == 0)
            out.push_back(InventorySetMessage(m_playerId, held.item));
        else if (!InCrate(held))
            out.push_back(ContainerAddMessage(held.container, held.item.slot, held.item));
    }
    out.push_back(ChatLineMessage(SystemChatType, "", "",
                                  "Welcome to the sample world: your chat lines come back, your items move "
                                  "and your actions start."));
    // With no delay set, the grove goes out in this same answer; otherwise Tick sends it once the
    // delay has passed. The walkers below follow the same rule.
    if (m_settings.groveDelay <= 0.0)
        Grove(out);
    if (m_settings.walkerDelay <= 0.0)
        Walkers(out);
}

void ServerSession::Grove(std::vector<MessageBytes>& out)
{
    // Set here rather than by the callers, so Tick does not send the grove again after WorldReady
    // has.
    m_groveSent = true;
    for (const auto& [sector, trees] : SampleGrove())
        out.push_back(TreeBatchMessage(sector, trees));
    out.push_back(WriteObjectBatchMessage(SampleStartSector, m_objects));
}

void ServerSession::Walkers(std::vector<MessageBytes>& out)
{
    m_walkers = SampleWalkers();
    for (const SpawnFields& walker : m_walkers)
        out.push_back(SpawnMessage(walker));
    // Leaving -1 marks the walkers as spawned and starts the clock of their paths; setting
    // m_lastSnapshot puts the first snapshot one step after the spawn.
    m_walkersSince = m_now;
    m_lastSnapshot = m_now;
}

void ServerSession::Chat(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    YMessage114 request;
    if (!ReadRecord(m, request))
        return;
    const std::string text = Field(request.text, sizeof request.text);
    // The target field is read on the whisper channel alone; on other channels the echoed line has
    // an empty target.
    const std::string target =
        request.channel == WhisperChannel ? Field(request.whisperTarget, MaxWhisperNameLength) : std::string();
    const auto me = std::find_if(m_characters.begin(), m_characters.end(),
                                 [this](const CharacterFields& c) { return c.id == m_playerId; });
    const std::string sender = me == m_characters.end() ? std::string() : me->name;
    // The line goes back to the sender itself; sessions do not pass messages to one another.
    out.push_back(ChatLineMessage(request.channel, sender.c_str(), target.c_str(), text.c_str()));
}

// Searches the crate's items too, so callers that mean the player's own must also ask InCrate. The
// pointer goes into m_items and does not outlive a growth or an erase of that vector.
HeldItem* ServerSession::FindItem(int32_t itemId)
{
    for (HeldItem& held : m_items) {
        if (held.item.itemId == itemId)
            return &held;
    }
    return nullptr;
}

void ServerSession::ItemMove(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    ItemMoveRequest r;
    if (!ReadRecord(m, r))
        return;
    HeldItem* held = FindItem(r.itemId);
    // An item in the crate can be moved only while the crate is open.
    if (held == nullptr || (InCrate(*held) && !m_crateOpen)) {
        Note("item move of an item the player does not hold: refused");
        return;
    }
    // Into an inventory slot (no container), a bag the player holds or the
    // open crate.
    const HeldItem* bag = r.targetContainerId != 0 ? FindItem(r.targetContainerId) : nullptr;
    int32_t container = 0;
    // The bag must lie in the inventory itself, so a bag inside another bag or in the crate is no
    // target, and containers nest one level deep.
    if (bag != nullptr && bag->container == 0) {
        container = bag->item.itemId;
    } else if (r.targetContainerId != 0 && r.targetContainerId == m_crateId && m_crateOpen) {
        container = m_crateId;
    } else if (r.targetContainerId != 0) {
        Note("item move into a container the player has not opened: refused");
        return;
    }
    // The moved item is left out of the test, so a move onto its own slot is not refused.
    const bool taken = std::any_of(m_items.begin(), m_items.end(), [&](const HeldItem& other) {
        return &other != held && other.container == container && other.item.slot == r.targetSlot;
    });
    // A container that holds items goes into no other container.
    const bool holdsItems = std::any_of(m_items.begin(), m_items.end(),
                                        [held](const HeldItem& other) { return other.container == held->item.itemId; });
    // The crate's slots run from 0 to SampleCrateCapacity - 1.
    const bool outside = m_crateId != 0 && container == m_crateId && r.targetSlot >= SampleCrateCapacity;
    // The compare with the item's own id catches an empty bag put into itself, which holdsItems
    // would let through.
    if (taken || outside || r.targetSlot < 0 || container == held->item.itemId || (container != 0 && holdsItems)) {
        Note("item move onto a taken or invalid place: refused");
        return;
    }
    // Worked out before the item changes, because afterwards InCrate knows the new place alone and
    // a move out of the crate would be missed.
    const bool crateChanged = InCrate(*held) || (m_crateId != 0 && container == m_crateId);
    // The removal names the old slot, so it has to be built before the slot is overwritten. Moving
    // from inventory slot 3 to crate slot 0 sends a removal for slot 3, then one CrateMessage.
    if (held->container == 0)
        out.push_back(InventoryRemoveMessage(m_playerId, held->item.itemId, held->item.slot));
    else if (!InCrate(*held))
        out.push_back(ContainerRemoveMessage(held->item.itemId));
    held->container = container;
    held->item.slot = r.targetSlot;
    held->item.link = r.targetSlot;
    if (container == 0)
        out.push_back(InventorySetMessage(m_playerId, held->item));
    else if (!InCrate(*held))
        out.push_back(ContainerAddMessage(container, held->item.slot, held->item));
    // The crate's side of a move has no remove or add message; one CrateMessage stands for a move
    // into, out of or within it.
    if (crateChanged)
        out.push_back(CrateMessage(true));
}

void ServerSession::ToolBelt(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    EquipItemRequest r;
    // A message too short leaves held null and falls into the same refusal as an unknown item. The
    // belt has places 0 to 4, and the session does not store which item is in which.
    const HeldItem* held = ReadRecord(m, r) ? FindItem(r.itemId) : nullptr;
    if (held == nullptr || InCrate(*held) || r.toolSlot < 0 || r.toolSlot > 4) {
        Note("tool-belt place of an item the player does not hold: refused");
        return;
    }
    // The item's class: a class of 0 would empty the place again.
    out.push_back(ToolBeltMessage(r.itemId, held->item.classId, r.toolSlot));
}

void ServerSession::PutDown(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    DetachRequest r;
    HeldItem* held = ReadRecord(m, r) ? FindItem(static_cast<int32_t>(r.objectId)) : nullptr;
    if (held == nullptr || held->container != 0) {
        Note("put down of an item not in the inventory: refused");
        return;
    }
    // Built while the item still has its inventory slot; the -1 set below then marks it as lying
    // in no slot.
    out.push_back(InventoryRemoveMessage(m_playerId, held->item.itemId, held->item.slot));
    YPosition place;
    place.sector = r.sector;
    place.x = r.x;
    place.y = r.y;
    place.z = r.z;
    place.yaw = r.yaw;
    held->item.slot = -1;
    held->item.link = -1;
    out.push_back(ObjectUpdateMessage(place, held->item));
    // Turns the pointer into an index for the erase. This has to come last, because held is not
    // valid afterwards.
    m_items.erase(m_items.begin() + (held - m_items.data()));
}

void ServerSession::Action(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    ActionRequest r;
    if (!ReadRecord(m, r))
        return;
    // Flag 1 asks to start the action and is answered with its start; any other flag is a report
    // that is just logged.
    if (r.flag != 1) {
        Note("accepted: action " + std::to_string(r.action) + " reported");
        return;
    }
    out.push_back(StartActionMessage(m_playerId, static_cast<int32_t>(r.action), static_cast<int32_t>(r.value),
                                     0.0f));
}

void ServerSession::Use(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    // 143: an item's use (+12 item id, +16 use code, +20 target), or the
    // interaction with a character or object (+12 its id, +16 its class).
    UseRequest r;
    if (!ReadRecord(m, r))
        return;
    // The id is tried as an item first. An item still in the crate does not count as the player's
    // and goes on to the target lookup.
    const HeldItem* held = FindItem(static_cast<int32_t>(r.a));
    if (held != nullptr && !InCrate(*held)) {
        out.push_back(StartActionMessage(m_playerId, UseAction, static_cast<int32_t>(r.b), UseSeconds));
        return;
    }
    if (!OfferUseOptions(r.a, static_cast<int32_t>(r.b), out))
        Note("use of " + std::to_string(r.a) + ", neither an item of the player nor a target here: ignored");
}

// The session does not track a running action, so the interrupt is sent without checking that
// there is one.
void ServerSession::CancelAction(const MessageBytes&, std::vector<MessageBytes>& out)
{
    out.push_back(InterruptActionMessage(m_playerId, 0));
}

void ServerSession::ActionDone(const MessageBytes&, std::vector<MessageBytes>&) { Note("accepted: the action is done"); }

void ServerSession::Quit(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    YMessage2 request;
    const bool read = ReadRecord(m, request);
    // In the world the exit window's quit (flag 0) is answered with the
    // player dialog's log-off countdown, whose "Log off now" quits again
    // with flag 1; every other quit ends the session.
    if (read && m_stage == Stage::World && request.flag == 0) {
        Note("the client asks to quit (reason " + std::to_string(request.reason) + ", flag 0, \"" +
             Field(request.text, sizeof request.text) + "\"): the log-off dialog");
        // The stage stays World here, so the client goes on being served while the dialog is open.
        out.push_back(BuildMessage(138, ByteWriter().U32(LogoffDialogKind).I32(LogoffDialogValue)));
        return;
    }
    if (read) {
        Note("the client quits (reason " + std::to_string(request.reason) + ", flag " + std::to_string(request.flag) +
             ", \"" + Field(request.text, sizeof request.text) + "\"): the session ends");
    } else {
        Note("the client quits: the session ends");
    }
    // ServerLoop sees this stage after sending the answers and then closes the connection. A quit
    // too short to read ends the session as well.
    m_stage = Stage::Ended;
}

MessageBytes ServerSession::WeatherNow(double seconds) const
{
    // Clear, clouding over, rain, clearing: one step every WeatherStep.
    EnvironmentFields e;
    e.realTime = static_cast<uint64_t>(std::time(nullptr));
    // The index grows without end and wraps here: index 6 gives step 2, the rain, with clouds 0.9,
    // wind 0.4 and precipitation 1.
    const int step = m_weatherIndex % 4;
    const float clouds[4] = {0.1f, 0.6f, 0.9f, 0.4f};
    e.clouds[0] = clouds[step];
    e.clouds[1] = clouds[step];
    e.wind[0] = 0.2f + 0.1f * static_cast<float>(step);
    e.wind[1] = e.wind[0];
    e.precipitation = step == 2 ? 1 : 0;
    e.weatherFlag = step == 2 ? 1 : 0;
    return EnvironmentMessage(e);
}

std::vector<MessageBytes> ServerSession::Tick(double seconds)
{
    std::vector<MessageBytes> out;
    // Stored before the stage test, so the time is current when a later message takes the session
    // into the world.
    m_now = seconds;
    if (m_stage == Stage::Login || m_stage == Stage::Ended)
        return out;
    // m_lastPing starts at 0 while the loop's time counts from the server's start: a client that
    // logs in at second 300 is pinged at the next tick, then about every 20 seconds.
    if (seconds - m_lastPing >= PingStep) {
        m_lastPing = seconds;
        out.push_back(Ping(++m_pings));
    }
    if (m_stage != Stage::World)
        return out;
    if (seconds - m_lastWeather >= WeatherStep) {
        // Set to the present time rather than moved on by one step, so a late tick causes one
        // change and not a burst to catch up.
        m_lastWeather = seconds;
        ++m_weatherIndex;
        out.push_back(WeatherNow(seconds));
    }
    if (!m_groveSent && seconds - m_readySince >= m_settings.groveDelay)
        Grove(out);
    // A negative m_walkersSince means they have not been spawned yet, which keeps this from
    // running twice.
    if (m_walkersSince < 0.0 && seconds - m_readySince >= m_settings.walkerDelay)
        Walkers(out);
    // Walkers spawned in this same tick have just set m_lastSnapshot to this time, so their first
    // snapshot waits for a later tick.
    if (m_walkersSince >= 0.0 && seconds - m_lastSnapshot >= SnapshotStep) {
        m_lastSnapshot = seconds;
        // Places come from the time since the spawn, not from the previous snapshot, so skipped or
        // late ticks add no drift.
        for (size_t k = 0; k < m_walkers.size(); ++k)
            out.push_back(SnapshotMessage(SampleWalkerAt(m_walkers[k], k, seconds - m_walkersSince)));
    }
    return out;
}
