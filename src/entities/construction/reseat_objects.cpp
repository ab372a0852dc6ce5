// The re-check of the player's construction sites: one site after a build
// or move, and the sites around a place the server names (message 55).
// Every changed state goes to the server as request 82.
#include "world/world.h"

#include "entities/construction/construct_request.h"
#include "entities/construction/reseat_rules.h"
#include "entities/player.h"
#include "net/socket.h"
#include "render/scene/sector_culling.h"
#include "world/read_write_lock.h"
#include "world/sectors/sector.h"

#include <vector>

namespace {

// The nine sector locks, taken in slot order 0 to 8 and released in the
// same order. The caller holds the world read lock.
class AllSectorsHold {
public:
    // Sectors that are not loaded are skipped here and in the destructor by the same null test.
    // The sector pointers must therefore not change while this lives, which is why the world read
    // lock is taken first and outlives it.
    explicit AllSectorsHold(YorvuWorld& world) : m_world(world)
    {
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            if (m_world.sectors[k] != nullptr)
                m_world.sectors[k]->AccessBegin(k);
        }
    }
    ~AllSectorsHold()
    {
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            if (m_world.sectors[k] != nullptr)
                m_world.sectors[k]->AccessEnd(k);
        }
    }
    // A copy would release the nine locks a second time.
    AllSectorsHold(const AllSectorsHold&) = delete;
    AllSectorsHold& operator=(const AllSectorsHold&) = delete;

private:
    YorvuWorld& m_world;
};

// Each slot's list gets the ids of the collected list that its item table
// holds.
void FillSlotLists(YorvuWorld& world, const std::vector<uint32_t>& ids, std::vector<uint32_t> YSectorObjects::*list)
{
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        std::vector<uint32_t>& slotList = world.slotObjects[k].*list;
        // Cleared before the null test, so a slot without a sector ends with an empty list and not
        // with ids from an earlier run.
        slotList.clear();
        if (world.sectors[k] == nullptr)
            continue;
        for (uint32_t id : ids) {
            // The ids were collected before the nine locks were held, so each is looked up again;
            // one whose object has gone since is dropped.
            YObject* const* entry = world.slotObjects[k].itemObjects.Find(static_cast<int32_t>(id));
            if (entry != nullptr && *entry != nullptr)
                slotList.push_back(id);
        }
    }
}

// Sends nothing without a socket. Placement id, scheme and position stay zero from the
// constructor, so the object id alone names the site.
void SendReseat(YNetSocket* socket, uint32_t id, int32_t state)
{
    if (socket == nullptr)
        return;
    ConstructRequest request;
    request.subCode = ReseatSubCode;
    request.objectId = id;
    request.supportState = static_cast<uint32_t>(state);
    socket->Send(&request);
}

}  // namespace

// Gives 0 when there is no player.
int32_t YorvuWorld::LocalPlayerId() const { return player != nullptr ? static_cast<int32_t>(player->id) : 0; }

// Judges one site again, stores its state and returns it; PlacementInvalid also comes back when no
// slot holds a fitting site. With force the site may belong to someone else, but the pieces that
// can carry it must still be the local player's, as ReseatSite checks that itself.
int32_t YorvuWorld::ReseatObject(uint32_t id, bool force)
{
    const int32_t ownerId = LocalPlayerId();
    // The collectors take each sector's lock in turn: they run before the
    // nine locks are held together.
    std::vector<uint32_t> near;
    // Without a player the list stays empty, and only the ground can then carry the site.
    if (player != nullptr) {
        const YVector3 centre(player->position.x, player->position.y, player->position.z);
        CollectOwnedBuildingsNearPlayer(*this, near, ownerId, centre, player->position.sector);
    }
    bool found = false;
    int32_t before = PlacementInvalid;
    int32_t after = PlacementInvalid;
    {
        YReadHold read(sectorsCS);
        AllSectorsHold all(*this);
        // ReseatSite reads these lists, so they must be filled first, under the same hold of the
        // locks.
        FillSlotLists(*this, near, &YSectorObjects::supportCandidates);
        for (int32_t k = 0; k < GridSlotCount && !found; ++k) {
            if (sectors[k] == nullptr)
                continue;
            YObject* const* entry = slotObjects[k].itemObjects.Find(static_cast<int32_t>(id));
            if (entry == nullptr || *entry == nullptr)
                continue;
            YObject& object = **entry;
            if (!object.IsLoaded() || object.kind != 13 || object.id != id || (!force && object.ownerId != ownerId))
                continue;
            found = true;
            before = object.placementState;
            // The old state is kept in before, and the site counts as invalid while it is being
            // judged.
            object.placementState = PlacementInvalid;
            after = ReseatSite(object);
            object.placementState = after;
        }
    }
    // Sent after the locks are released, and only on a change: from 1 to 2 sends 2, from 2 to 2
    // sends nothing.
    if (found && after != before)
        SendReseat(socket, id, after);
    return after;
}

// Works in three steps: collect ids with no locks held here, judge every site under all nine
// locks, then send the changes with the locks released.
void YorvuWorld::ServerReseatObjects(const YPosition& place)
{
    const int32_t ownerId = LocalPlayerId();
    YBoundingVolume box;
    // The box reaches 36 units each way in x and z and 2048 in height: a place at x 100 covers x
    // 64 to 136.
    box.SetFromPoints(YVector3(place.x - 36.0f, place.y - 2048.0f, place.z - 36.0f),
                      YVector3(place.x + 36.0f, place.y + 2048.0f, place.z + 36.0f));
    std::vector<uint32_t> sites;
    std::vector<uint32_t> supports;
    // Two separate sets: the sites are judged again, the supports are what ReseatSite tests them
    // against.
    CollectOwnedBuildingsInBox(*this, sites, ownerId, box, place.sector, false);
    CollectOwnedBuildingsInBox(*this, supports, ownerId, box, place.sector, true);
    struct Change {
        uint32_t id;
        int32_t state;
    };
    // Holds ids and states by value, so sending needs no object pointer once the locks are gone.
    std::vector<Change> changes;
    {
        YReadHold read(sectorsCS);
        AllSectorsHold all(*this);
        FillSlotLists(*this, sites, &YSectorObjects::siteCandidates);
        FillSlotLists(*this, supports, &YSectorObjects::supportCandidates);
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            for (uint32_t id : slotObjects[k].siteCandidates) {
                YObject* const* entry = slotObjects[k].itemObjects.Find(static_cast<int32_t>(id));
                if (entry == nullptr || *entry == nullptr)
                    continue;
                YObject& object = **entry;
                if (!object.IsLoaded() || object.kind != 13 || object.ownerId != ownerId)
                    continue;
                const int32_t before = object.placementState;
                object.placementState = PlacementInvalid;
                const float h = GetGroundHeight(object);
                // Only a height of more than 0.05 above the ground is recorded: y 10.3 over ground
                // 10.0 stores 0.3, while y 10.02 leaves the former offset as it was.
                if (object.y - h > 0.05f)
                    object.groundOffset = object.y - h;
                const int32_t after = ReseatSite(object);
                object.placementState = after;
                if (after != before)
                    changes.push_back({object.id, after});
            }
        }
    }
    for (const Change& change : changes)
        SendReseat(socket, change.id, change.state);
}
