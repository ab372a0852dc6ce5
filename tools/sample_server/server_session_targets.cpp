// What the player does with a target: the use options of a character or an
// object (143 -> 144), the option chosen (145): the crate opens (163), a
// label is asked for (213) and taken (214); the crate window closed (162);
// an item's details (181 -> 182).
#include "sample_server/server_session.h"

#include "sample_server/request_fields.h"

#include "net/requests/confirm_requests.h"
#include "net/requests/item_details_messages.h"
#include "panels/hud/items/item_requests.h"
#include "panels/hud/social/entity_label_request.h"
#include "sample_world/sample_world.h"

#include <algorithm>

namespace {

constexpr int32_t CharacterTargetKind = 2;
constexpr int32_t ObjectTargetKind = 3;
constexpr int32_t CrateContainerKind = 5;

YPosition ObjectPosition(const SectorObjectFixture& object)
{
    YPosition p;
    p.sector = SampleStartSector;
    p.x = object.position.x;
    p.y = object.position.y;
    p.z = object.position.z;
    return p;
}

}  // namespace

const SectorObjectFixture* ServerSession::FindObject(uint32_t objectId) const
{
    const auto found = std::find_if(m_objects.begin(), m_objects.end(),
                                    [objectId](const SectorObjectFixture& o) { return o.id == objectId; });
    return found == m_objects.end() ? nullptr : &*found;
}

bool ServerSession::OfferUseOptions(uint32_t targetId, int32_t secondId, std::vector<MessageBytes>& out)
{
    UseOptionsFields options;
    options.targetId = static_cast<int32_t>(targetId);
    options.secondId = secondId;
    for (size_t k = 0; k < m_walkers.size(); ++k) {
        if (m_walkers[k].id != targetId)
            continue;
        const SnapshotFields at = SampleWalkerAt(m_walkers[k], k, m_now - m_walkersSince);
        options.kind = CharacterTargetKind;
        options.position.sector = at.sector;
        options.position.x = at.x;
        options.position.y = at.y;
        options.position.z = at.z;
        options.codes = CharacterUseCodes();
        Note("\"" + std::string(m_walkers[k].name) + "\" selected: its use options");
        out.push_back(UseOptionsMessage(options));
        return true;
    }
    const SectorObjectFixture* object = FindObject(targetId);
    if (object == nullptr)
        return false;
    options.kind = ObjectTargetKind;
    options.position = ObjectPosition(*object);
    options.codes = ObjectUseCodes(object->classId);
    Note("object " + std::to_string(targetId) + " selected: its use options");
    out.push_back(UseOptionsMessage(options));
    return true;
}

void ServerSession::UseOption(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    // 145: +12 the target, +16 the index of the option in its use options.
    ItemActionRequest r;
    if (!ReadRecord(m, r))
        return;
    const auto walker = std::find_if(m_walkers.begin(), m_walkers.end(),
                                     [&r](const SpawnFields& w) { return w.id == r.objectId; });
    const SectorObjectFixture* object = FindObject(r.objectId);
    const std::vector<int32_t> codes = walker != m_walkers.end() ? CharacterUseCodes()
                                       : object != nullptr       ? ObjectUseCodes(object->classId)
                                                                 : std::vector<int32_t>();
    if (r.action >= codes.size()) {
        Note("use option " + std::to_string(r.action) + " of " + std::to_string(r.objectId) +
             ", which offers none such: refused");
        return;
    }
    const int32_t code = codes[r.action];
    if (object != nullptr && code == OpenUseCode && static_cast<int32_t>(object->id) == m_crateId) {
        m_crateOpen = true;
        Note("the crate is opened");
        out.push_back(CrateMessage(false));
    } else if (object != nullptr && code == LabelUseCode) {
        m_labelAsked = object->id;
        Note("a label for object " + std::to_string(object->id) + " is asked for");
        out.push_back(EntityLabelOpenMessage(object->id));
    } else {
        Note("accepted: use option " + std::to_string(code) + " of " + std::to_string(r.objectId) +
             ", nothing more is served");
    }
}

MessageBytes ServerSession::CrateMessage(bool refreshOnly) const
{
    OpenContainerFields crate;
    crate.containerId = m_crateId;
    crate.kind = CrateContainerKind;
    crate.capacity = SampleCrateCapacity;
    crate.refreshOnly = refreshOnly ? 1 : 0;
    crate.title = "Crate";
    if (const SectorObjectFixture* object = FindObject(static_cast<uint32_t>(m_crateId)))
        crate.position = ObjectPosition(*object);
    for (const HeldItem& held : m_items) {
        if (InCrate(held))
            crate.items.push_back(held.item);
    }
    return OpenContainerMessage(crate);
}

void ServerSession::ContainerClosed(const MessageBytes& m, std::vector<MessageBytes>&)
{
    ContainerClosedRequest r;
    if (!ReadRecord(m, r))
        return;
    if (r.containerId != 0 && static_cast<int32_t>(r.containerId) == m_crateId) {
        m_crateOpen = false;
        Note("the crate is closed");
    } else {
        Note("container window " + std::to_string(r.containerId) + "/" + std::to_string(r.lootId) +
             " closed, not one the server opened: ignored");
    }
}

void ServerSession::ItemDetails(const MessageBytes& m, std::vector<MessageBytes>& out)
{
    ItemDetailsRequest r;
    const HeldItem* held = ReadRecord(m, r) ? FindItem(r.itemId) : nullptr;
    if (held == nullptr || (InCrate(*held) && !m_crateOpen)) {
        Note("item details of an item the player cannot see: refused");
        return;
    }
    out.push_back(ItemDetailsReply(r.anchorX, r.anchorY, held->item));
}

void ServerSession::EntityLabel(const MessageBytes& m, std::vector<MessageBytes>&)
{
    EntityLabelRequest r;
    if (!ReadRecord(m, r))
        return;
    const std::string label = Field(r.label, sizeof r.label);
    if (r.entityId == 0 || r.entityId != m_labelAsked) {
        Note("label \"" + label + "\" for entity " + std::to_string(r.entityId) + ", which was not asked for: refused");
        return;
    }
    m_labelAsked = 0;
    Note("label \"" + label + "\" for object " + std::to_string(r.entityId) + ": accepted");
}
