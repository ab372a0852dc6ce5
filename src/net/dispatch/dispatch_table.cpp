/*
 * Keeps a lock rule, a minimum length and a handler name for each listed message id, and judges
 * whether a message's length fits its id. The Cases list is spread once into an array indexed by
 * id, which DispatchRowOf looks up. DispatchLengthOk starts from that row's minimum, then applies
 * the length RequiredMessageLength works out and, for two batch ids, a count read from the message
 * itself. Nothing here locks or calls a handler; the rows are only data for callers.
 */
#include "net/dispatch/dispatch_table.h"

#include "core/byte_reader.h"
#include "net/dispatch/queued_message.h"

#include <array>

namespace {

constexpr YRouteLock E = YRouteLock::Engine;   // held around the whole case
constexpr YRouteLock H = YRouteLock::Handler;  // the handler takes it itself
constexpr YRouteLock N = YRouteLock::None;

// fieldsLength is the least a message may measure, header included. The case for id 210 reads a
// byte at +21, so its row says 22; id 156 has a 1536-byte table at +20, so its row says 1556.
// handler is text, not a link to code: the character cases are bound separately by id in
// AddCharacterCases, and the two lists have to agree.
struct Case {
    uint16_t id;
    YRouteLock lock;
    uint32_t fieldsLength;
    const char* handler;
};

// Ids that run on a receiving thread (13, 16, 114, 116, 118, 119, 122, 137)
// and id 29 hold the engine lock although their handlers need not: they
// write the local player, the select slots or the chat input that the frame
// reads, and 16 and 29 both delete the select-slot players. 13 and 110 also
// read the character list, which other threads grow.
constexpr Case Cases[] = {
    // Chat and dialogs
    {18, N, 1040, "YorvuEngine::AddChatLine"},
    {19, N, 1040, "YorvuEngine::ShowConfirmDialog"},
    {95, H, 156, "YorvuEngine::ServerConfirmOffer"},
    {96, H, 124, "YorvuEngine::ServerConfirmRequest"},
    {98, H, 80, "YorvuEngine::ServerConfirmRequest"},
    {114, E, 81, "dispatcher: chat line with the time"},
    {116, E, 17, "dispatcher: channel notice"},
    {138, H, 20, "YorvuEngine::ServerPlayerDialog"},
    // Characters and creatures
    {13, E, 17, "YorvuWorld::ServerCharacterName"},
    {16, E, 4524, "dispatcher: entering the world"},
    {56, E, 148, "YorvuWorld::ServerCreatureStatus"},
    {57, E, 84, "YorvuWorld::ServerPetOwner"},
    {58, E, 80, "YorvuWorld::ServerDisplayName"},
    {60, E, 156, "YorvuWorld::ServerCharacterGauges"},
    {101, E, 20, "YorvuWorld::ServerCharacterHit"},
    {102, E, 16, "YorvuWorld::ServerCharacterSpawn"},
    {104, E, 16, "YorvuWorld::RemoveCharacter"},
    {105, E, 20, "YorvuWorld::ServerCharacterSnapshot"},
    {106, E, 16, "YorvuWorld::ServerCharacterMove"},
    {110, E, 68, "YorvuWorld::ServerCharacterTribe"},
    {112, E, 28, "YorvuWorld::StartAction"},
    {113, E, 20, "YorvuWorld::InterruptAction"},
    {134, E, 52, "YorvuWorld::ServerCharacterAnimation"},
    {135, E, 20, "YorvuWorld::StopCharacterAnimation"},
    {137, E, 12, "YorvuEngine::ServerRelocate"},
    {139, E, 24, "YorvuWorld::ServerCharacterDied"},
    {140, E, 16, "YorvuWorld::ServerCharacterRestored"},
    {156, E, 1556, "YorvuWorld::ServerCharacterConditions"},
    {159, E, 16, "YorvuWorld::ServerCharacterRevive"},
    {164, E, 24, "YorvuWorld::ServerCharacterMount"},
    {209, E, 17, "YorvuWorld::ServerCharacterHidden"},
    {210, E, 22, "YorvuWorld::StopCharacterLoops"},
    {211, E, 16, "YorvuWorld::ClearCharacterEffects"},
    {212, E, 16, "dispatcher: end-action flag"},
    {219, E, 20, "YorvuWorld::PlayCharacterAnimationEx"},
    // Objects, lights and effects
    {45, H, 20, "YorvuWorld::ServerObjectAdd"},
    {46, H, 16, "YorvuWorld::ServerObjectRemove"},
    {47, E, 916, "YorvuWorld::ServerObjectPlace"},
    {49, H, 916, "dispatcher: object update"},
    {50, H, 16, "dispatcher: object update batch"},
    {51, H, 16, "YorvuWorld::RemoveWorldObject"},
    {53, E, 32, "YorvuWorld::SetEntityLight"},
    {54, E, 24, "YorvuWorld::SetCharacterEffect"},
    {55, E, 44, "YorvuWorld::ServerReseatObjects"},
    {144, E, 108, "YorvuEngine::ServerUseMenu"},
    {182, N, 860, "YorvuEngine::ServerItemDetails"},
    // Inventory and containers
    {118, E, 24, "YorvuEngine::RefreshToolSlots"},
    {119, E, 860, "YorvuWorld::ServerInventoryAdd"},
    {120, H, 28, "YorvuWorld::ServerInventoryRemove"},
    {122, E, 28, "YorvuWorld::ServerCarriedItemValue"},
    {123, H, 856, "YorvuWorld::ServerInventorySet"},
    {124, N, 860, "YorvuWorld::ServerContainerAdd"},
    {125, N, 16, "YorvuWorld::ServerContainerRemove"},
    {126, N, 21, "YorvuWorld::ServerContainerItemValue"},
    {158, E, 16, "YorvuEngine::CloseContainerPanels"},
    {162, E, 20, "YorvuEngine::CloseContainerPanels"},
    {163, N, 136, "YorvuWorld::ServerContainerOpen"},
    // Terrain
    {38, N, 24, "YorvuWorld::ServerTreeRemoved"},
    {39, N, 36, "YorvuWorld::ServerTreeAdded"},
    {40, N, 20, "YorvuWorld::ServerTreeAdded"},
    {42, E, 20, "YorvuWorld::ServerTerrainSurfaces"},
    {43, E, 20, "YorvuWorld::ServerTerrainHeights"},
    // World entry
    {29, E, 56, "YorvuEngine::ServerEnterWorld"},
    {31, N, 12, "YorvuEngine::ServerWorldReady"},
    {32, N, 528, "YorvuEngine::ServerZoneLoad"},
    // The local player's state
    {63, E, 32, "YorvuPlayer::UpdatePartyMember"},
    {67, E, 21, "YorvuPlayer::SetSocialOnline"},
    {68, N, 40, "YorvuPlayer::SetSkill"},
    {72, E, 24, "YorvuEngine::ServerCharacterProgress"},
    {149, N, 88, "YorvuPlayer::SetTerritory"},
    {151, E, 16, "YorvuEngine::ServerLevelUpPoints"},
    {154, E, 16, "YorvuEngine::ServerStatUpPoints"},
    {206, E, 108, "YorvuPlayer::SetStats"},
    // Crafting, construction and cooking
    {70, N, 1616, "YorvuPlayer::AddScheme"},
    {71, N, 24, "YorvuPlayer::RemoveScheme"},
    {82, E, 1656, "YorvuEngine::ServerConstructSite"},
    {84, E, 12, "YorvuEngine::ServerCookRecipe"},
    {86, E, 12, "YorvuEngine::RefreshCookPanel"},
    {88, E, 136, "YorvuPlayer::AddRecipe"},
    {217, E, 24, "YorvuEngine::UpdateSetUsePanel"},
    // Tribe, town, social and quests
    {62, E, 72, "YorvuEngine::ServerPartyUpdate"},
    {64, E, 300, "YorvuEngine::ServerTownListUpdate"},
    {65, E, 52, "YorvuEngine::ServerTribeListUpdate"},
    {93, E, 32, "YorvuEngine::ServerPermissions"},
    {94, E, 24, "YorvuEngine::ServerLocks"},
    {97, H, 56, "YorvuEngine::ServerTownListEntry"},
    {100, H, 80, "YorvuEngine::ServerTribeMembers"},
    {170, E, 12, "YorvuEngine::ServerTribeNameAccepted"},
    {173, H, 1800, "YorvuEngine::ServerTribeInfo"},
    {178, H, 180, "YorvuEngine::ServerRankEdit"},
    {185, H, 88, "YorvuEngine::ServerQuestBoardOpen"},
    {186, H, 3808, "dispatcher: quest details"},
    {187, H, 64, "YorvuEngine::ServerQuestListEntry"},
    {189, H, 88, "YorvuEngine::ServerQuestGoalItem"},
    // Trade, vendors, pets and services
    {92, E, 972, "dispatcher: player-to-player trade"},
    {165, N, 16, "dispatcher: pet list"},
    {166, N, 20, "YorvuPlayer::SetPetState"},
    {192, E, 92, "YorvuEngine::ServerVendorOpen"},
    {193, E, 20, "YorvuEngine::ServerVendorSaleItemCompact"},
    {194, E, 864, "YorvuEngine::ServerVendorSaleItem"},
    {195, E, 50, "YorvuEngine::ServerVendorHistoryItem"},
    {142, E, 12, "YorvuEngine::ServerReviveLocations"},
    {160, E, 12, "dispatcher: revive window flags"},
    {198, H, 1392, "YorvuEngine::ServerInfirmaryStatus"},
    {200, H, 388, "YorvuEngine::ServerWelcomeStationInfo"},
    {205, N, 2284, "YorvuEngine::ServerStableOpen"},
    // Buildings and entity windows
    {26, H, 96, "YorvuEngine::ServerBuildingListAdd"},
    {27, H, 16, "YorvuEngine::ServerBuildingListClear"},
    {196, H, 16, "YorvuEngine::ServerBuildingTip"},
    {168, E, 56, "YorvuEngine::ServerOpenObjectPanel"},
    {213, E, 16, "YorvuEngine::OpenEntityLabelPanel"},
};

using RowTable = std::array<YDispatchRow, MaxMessageId + 1>;

// Spreads the list into one row per id from 0 to MaxMessageId. Ids without a case keep the
// value-initialised row, and of two entries with the same id the later one would win.
RowTable BuildRows()
{
    RowTable rows{};
    for (const Case& c : Cases) {
        // An id in Cases has to be at most MaxMessageId, because operator[] does no range check.
        rows[c.id] = {true, c.lock, c.fieldsLength, c.handler};
    }
    return rows;
}

// count entries of entrySize from base, the count at countOffset, at most
// capacity of them.
bool CountedFits(const uint8_t* message, uint32_t size, size_t countOffset, uint32_t base, uint32_t entrySize,
                 uint32_t capacity)
{
    ByteReader reader(message, size);
    reader.Seek(countOffset);
    const uint32_t count = reader.U32();
    // The reader is asked once, after both the seek and the read, and the capacity limit comes
    // before the size sum. A count equal to the capacity still passes.
    if (!reader.Ok() || count > capacity) {
        return false;
    }
    // The sum is done in 64 bits so that it cannot wrap to a small value and pass. Bytes beyond
    // the entries are allowed here.
    return static_cast<uint64_t>(base) + static_cast<uint64_t>(entrySize) * count <= size;
}

}  // namespace

const YDispatchRow& DispatchRowOf(uint16_t id)
{
    // Built on the first call; the language makes that initialisation run once even when several
    // threads arrive together.
    static const RowTable rows = BuildRows();
    // Id 0 has no case, so its default row also stands for ids past the end of the table.
    return id > MaxMessageId ? rows[0] : rows[id];
}

// Applies the row's minimum and the required length first, then an exact match where one applies,
// and lastly the counted entries. A message too short to hold an id fails at once.
bool DispatchLengthOk(const uint8_t* message, uint32_t size)
{
    ByteReader reader(message, size);
    const uint16_t id = reader.U16();
    if (!reader.Ok()) {
        return false;
    }
    const YDispatchRow& row = DispatchRowOf(id);
    const uint32_t required = RequiredMessageLength(message, size);
    // Both are lower limits, and either may be the larger. A required length of 0 adds nothing
    // here and also switches off the exact test below.
    if (size < row.fieldsLength || size < required) {
        return false;
    }
    // Records of one length, and the counted ones, arrive with exactly that
    // length; the vendor history's packed texts may leave its record unfilled,
    // and a removed tree comes as its 24 bytes or as its 76-byte record.
    if (id == TreeRemovedId) {
        // The row's 24 bytes were already checked, so only the upper limit is left. Returning here
        // also keeps this id out of the exact test, which could refuse one of its two forms.
        return size <= TreeRemovedRecordLength;
    }
    if (required != 0 && size > required && id != 195) {
        return false;
    }
    switch (id) {
    case 50:
        // Two entries need 16 + 2 x 892 = 1800 bytes. The row alone asks for 16, which only
        // reaches the end of the count.
        return CountedFits(message, size, 12, 16, 892, ObjectBatchCapacity);
    case 193:
        // The count sits 4 bytes further on than in id 50, so three items need 20 + 3 x 532 = 1616
        // bytes.
        return CountedFits(message, size, 16, 20, 532, VendorItemCapacity);
    default:
        return true;
    }
}
