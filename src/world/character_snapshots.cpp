// The world as the snapshot queue's interpolator: characters placed between
// or onto the server's movement snapshots, and the character trees of the
// grid slots kept in step with them. Characters are found by id, so removing
// one never makes a snapshot move another.
#include "core/time/system_clock.h"
#include "entities/creature.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float TwoPi = 6.28318530718f;
// Ids from here on are creatures, which always stand on the ground.
constexpr uint32_t FirstCreatureId = 1000000;

// Reduced into [0, 2 pi).
float WrapAngle(float a)
{
    a = std::fmod(a, TwoPi);
    return a < 0.0f ? a + TwoPi : a;
}

// The heading the shorter way round from a to b.
float BlendHeading(float a, float b, float t)
{
    a = WrapAngle(a);
    b = WrapAngle(b);
    if (b > a && b - a > a + TwoPi - b)
        a += TwoPi;
    else if (a > b && a - b > b + TwoPi - a)
        b += TwoPi;
    return a * (1.0f - t) + b * t;
}

bool CanBePlaced(const YorvuCreature* character)
{
    return character != nullptr && character->modelLoaded && character->resting == 0 &&
           character->movementBlock == 0;
}

} // namespace

uint32_t YorvuWorld::SnapshotTime() const
{
    return snapshotClock ? snapshotClock() : TimerMilliseconds();
}

YorvuCreature* YorvuWorld::GetCharacterById(uint32_t id) const
{
    for (YorvuCreature* character : characters)
        if (character->id == id)
            return character;
    return nullptr;
}

bool YorvuWorld::FindCharacter(uint32_t id, YorvuMessageQueue::CharacterPose& pose) const
{
    const YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    pose.modelLoaded = character->modelLoaded;
    pose.resting = character->resting != 0;
    pose.position = character->position;
    pose.blendedValue = character->blendedValue;
    return true;
}

void YorvuWorld::InterpolateCharacter(float t, const YMovementSnapshot& base, const YMovementSnapshot& front,
                                      YPosition& out)
{
    YorvuCreature* character = GetCharacterById(front.id);
    if (!CanBePlaced(character))
        return;
    YPosition& at = character->position;
    character->previousPosition = at;

    // The way from the base to front, whatever sectors they lie in; the
    // result is carried into the neighbour it reaches.
    const YVector3 d = front.position.Difference(base.position);
    int32_t sector = base.position.sector;
    float x = base.position.x + d.x * t;
    float z = base.position.z + d.z * t;
    if (front.position.sector != base.position.sector)
        NormalizeLocal(sector, x, z);
    at.sector = sector;
    at.x = x;
    at.z = z;
    at.y = base.position.y + d.y * t;
    if (front.id >= FirstCreatureId || base.position.y < 0.0f || front.position.y < 0.0f)
        at.y = GetHeightLocked(at);
    at.yaw = BlendHeading(base.heading, front.heading, t);
    character->blendedValue = (1.0f - t) * base.blendValue + t * front.blendValue;

    character->ComputeWorldBounds();
    out = at;
    PlaceInCharacterTrees(*character);
}

void YorvuWorld::ApplyCharacterSnapshot(const YMovementSnapshot& front, YPosition& out,
                                        const YorvuMessageQueue::Entry& entry)
{
    // The snapshot names the character; the entry's key is the same id.
    YorvuCreature* character = GetCharacterById(front.id);
    if (!CanBePlaced(character))
        return;
    YPosition& at = character->position;
    character->previousPosition = at;
    at.sector = front.position.sector;
    at.x = front.position.x;
    at.y = front.position.y;
    at.z = front.position.z;
    if (front.id >= FirstCreatureId || at.y < 0.0f)
        at.y = GetHeightLocked(at);
    at.yaw = front.heading;
    character->blendedValue = front.blendValue;

    character->ComputeWorldBounds();
    out = at;
    PlaceInCharacterTrees(*character);
}

void YorvuWorld::PlaceInCharacterTrees(const YorvuCreature& character)
{
    const float half = static_cast<float>(cellSize * cellsPerSector) * 0.5f;
    ForEachGridSector([&](YorvuSector& sector, int32_t k) {
        Quadtree& tree = slotObjects[k].characterTree;
        if (tree.root)
            tree.root->Remove(character.id);
        if (sector.sectorIndex == character.position.sector && (tree.root || tree.Create(half, half, half, half / 4.0f)))
            tree.root->Insert(character.id, character.worldBox);
        return true;
    });
}

void YorvuWorld::RemoveFromCharacterTrees(uint32_t id)
{
    ForEachGridSector([&](YorvuSector&, int32_t k) {
        Quadtree& tree = slotObjects[k].characterTree;
        if (tree.root)
            tree.root->Remove(id);
        return true;
    });
}

std::vector<int32_t> YorvuWorld::CharacterTreeSlots(uint32_t id)
{
    std::vector<int32_t> slots;
    YBoundingVolume everything;
    everything.SetFromPoints(YVector3(-1.0e30f, -1.0e30f, -1.0e30f), YVector3(1.0e30f, 1.0e30f, 1.0e30f));
    ForEachGridSector([&](YorvuSector&, int32_t k) {
        const Quadtree& tree = slotObjects[k].characterTree;
        if (!tree.root)
            return true;
        std::vector<uint32_t> ids;
        tree.root->Query(everything, ids);
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            slots.push_back(k);
        return true;
    });
    return slots;
}
