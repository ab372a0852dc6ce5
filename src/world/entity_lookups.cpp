// Finding a creature or an entity by id (and kind), and whether the local
// player is near it; the die request of the game-master command.
#include "entities/creature.h"
#include "entities/player.h"
#include "world/character_requests.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

constexpr int32_t CharacterKind = 0;
constexpr int32_t OtherCharacterKind = 2;
constexpr int32_t SectorObjectKind = 9;
constexpr int32_t NeverFoundKind = 13;

} // namespace

// The first match wins: a character of the selection list, then the local player, then the world's
// characters. The selection list is skipped while there are no character services.
YorvuCreature* YorvuWorld::FindCreature(uint32_t entityId)
{
    if (characterServices != nullptr) {
        if (YorvuCreature* selected = characterServices->FindSelectCharacter(entityId))
            return selected;
    }
    if (player != nullptr && player->id == entityId)
        return player;
    return GetCharacterById(entityId);
}

int32_t YorvuWorld::FindWorldCharacterIndex(uint32_t entityId) const
{
    // Stays -1 unless the lookup writes an index.
    int32_t index = -1;
    GetCharacterById(entityId, &index);
    return index;
}

// position and box are written only when the entity is found, so a caller must supply its own
// values after a false result.
bool YorvuWorld::FindEntity(uint32_t id, int32_t kind, YPosition& position, YBoundingVolume& box)
{
    // Characters are looked up directly, without the selection list and player steps of
    // FindCreature.
    if (kind == CharacterKind || kind == OtherCharacterKind) {
        const YorvuCreature* character = GetCharacterById(id);
        if (character == nullptr)
            return false;
        position = character->position;
        box = character->worldBox;
        return true;
    }
    if (kind == NeverFoundKind)
        return false;
    bool found = false;
    // The callback returns true for a sector without a match and false once the object is found.
    // Kinds other than 9 that get this far use the item table, and an object that is not placed
    // counts as absent.
    ForEachGridSector([&](YorvuSector&, int32_t k) {
        const YObjectTable& table =
            kind == SectorObjectKind ? slotObjects[k].sectorObjects : slotObjects[k].itemObjects;
        YObject* const* entry = table.Find(static_cast<int32_t>(id));
        if (entry == nullptr || *entry == nullptr || !(*entry)->IsPlaced())
            return true;
        const YObject& object = **entry;
        position = object;
        // The world render box is in the object's own sector frame, so it is only meaningful
        // together with the position returned beside it.
        box = object.volumes[1];
        found = true;
        return false;
    });
    return found;
}

bool YorvuWorld::IsPlayerNear(const YPosition& position, const YBoundingVolume& box, float margin) const
{
    if (player == nullptr)
        return false;
    const YPosition& at = player->position;
    // A box with a positive radius is tested for overlap with the player's box grown by margin on
    // each side: a side from 4 to 5 with margin 2 becomes 2 to 7. Otherwise the two positions are
    // compared.
    if (box.radius > 0.0f) {
        YBoundingVolume grown = player->worldBox;
        grown.minimum = YVector3(grown.minimum.x - margin, grown.minimum.y - margin, grown.minimum.z - margin);
        grown.maximum = YVector3(grown.maximum.x + margin, grown.maximum.y + margin, grown.maximum.z + margin);
        YBoundingVolume moved = box;
        // Boxes of different sectors have different origins, so the box is shifted by the sector
        // offset before the overlap test.
        if (position.sector != at.sector)
            moved.Translate(at.SectorOffset(position));
        return moved.Overlaps(grown);
    }
    // Positions of sector 0 are taken as near (the server's "anywhere").
    if (position.sector == 0)
        return true;
    const YVector3 d = position.Difference(at);
    // Squares are compared, which avoids a root, and the limit itself is outside: an offset of (3,
    // 0, 4) with margin 5 gives 25 < 25, which is false.
    return d.x * d.x + d.y * d.y + d.z * d.z < margin * margin;
}

bool YorvuWorld::IsPlayerNearEntity(uint32_t id, int32_t kind, const YPosition& fallback, float margin)
{
    YPosition position;
    YBoundingVolume box;
    if (!FindEntity(id, kind, position, box)) {
        position = fallback;
        box = YBoundingVolume();
    }
    return IsPlayerNear(position, box, margin);
}

bool YorvuWorld::SendDieRequest()
{
    if (player == nullptr)
        return false;
    return SendRequest(BuildCharacterIdRequest(DieRequestId, player->id).data());
}
