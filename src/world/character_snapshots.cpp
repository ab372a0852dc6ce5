// The world as the snapshot queue's interpolator: characters placed between
// or onto the server's movement snapshots, on the ground or at the water
// surface, swimming or wading, tilted with the slope, and their list index
// moved in the character trees of the grid slots.
#include "core/math/angles.h"
#include "core/time/system_clock.h"
#include "data/animation/animation_ids.h"
#include "entities/creature.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {
// Speed differences up to this size do not raise speedChanged.
constexpr float SpeedEpsilon = 0.001f;

// Reduced into [0, 2 pi).
float WrapAngle(float a)
{
    // fmod keeps the sign of its input, so -1 stays -1 here and the next line turns it into about
    // 5.28.
    a = std::fmod(a, TwoPi);
    return a < 0.0f ? a + TwoPi : a;
}

// The heading the shorter way round from a to b (not wrapped).
float BlendHeading(float a, float b, float t)
{
    // Both ends are wrapped first, then the smaller one is lifted a full turn when that path is
    // shorter. From 6.2 to 0.1 the direct way is 6.1 but the way through zero only about 0.18, so
    // b becomes 6.38 and the halfway heading is about 6.29.
    a = WrapAngle(a);
    b = WrapAngle(b);
    if (b > a && b - a > a + TwoPi - b)
        a += TwoPi;
    else if (a > b && a - b > b + TwoPi - a)
        b += TwoPi;
    return a * (1.0f - t) + b * t;
}

// Unloaded and unconscious characters are not moved by snapshots, nor is a mount while it has a
// rider.
bool CanBePlaced(const YorvuCreature* character)
{
    return character != nullptr && character->modelLoaded && character->unconscious == 0 &&
           character->riderId == 0;
}

bool IsCreatureId(uint32_t id) { return id >= FirstCreatureId; }

// A swimming creature's animation: 51 when idle, 61 when walking (11) or
// running (15).
int32_t SwimmingCreatureAnimation(int32_t wanted)
{
    return wanted == 11 || wanted == 15 ? 61 : 51;
}

} // namespace

uint32_t YorvuWorld::SnapshotTime() const
{
    // An installed snapshotClock replaces the system timer. QueueCharacterSnapshot measures its
    // request retry time with this value too.
    return snapshotClock ? snapshotClock() : TimerMilliseconds();
}

YorvuCreature* YorvuWorld::GetCharacterById(uint32_t id, int32_t* index) const
{
    // Linear search that skips free entries (setUp 0), whose slots wait for reuse. The index
    // handed out is the character's key in the trees and in the snapshot queue; it is -1 when the
    // id is unknown.
    for (size_t i = 0; i < characters.size(); ++i) {
        YorvuCreature* character = characters[i];
        if (character != nullptr && character->setUp != 0 && character->id == id) {
            if (index != nullptr)
                *index = static_cast<int32_t>(i);
            return character;
        }
    }
    if (index != nullptr)
        *index = -1;
    return nullptr;
}

bool YorvuWorld::FindCharacter(uint32_t id, YorvuMessageQueue::CharacterPose& pose) const
{
    // The pose is filled only on success; for an unknown id it keeps what the caller put there.
    const YorvuCreature* character = GetCharacterById(id);
    if (character == nullptr)
        return false;
    pose.modelLoaded = character->modelLoaded;
    pose.dead = character->unconscious != 0;
    pose.position = character->position;
    pose.blendedValue = character->blendedValue;
    return true;
}

void YorvuWorld::ApplyWaterState(YorvuCreature& character)
{
    YPosition& at = character.position;
    float ground, water;
    {
        YReadHold hold(sectorsCS);
        ground = GetTerrainHeightXZ(at.sector, at.x, at.z);
        water = GetWaterLevel(at.sector, at.x, at.z);
    }
    // Taking the higher of the two makes the depth zero on dry land instead of negative.
    const float level = std::max(water, ground);
    // A creature swims once the water is deeper than half its box height, others beyond 0.8 of
    // their scale. At scale 1 with ground 10, water 11 gives depth 1 and swimming for a height
    // below 11.1, while water 10.5 gives depth 0.5 and at most wading.
    const float depthLimit = IsCreatureId(character.id) ? (character.box.maximum.y - character.box.minimum.y) * 0.5f
                                                        : 0.8f * character.scale;
    if (level - ground > depthLimit && level + 0.1f > at.y) {
        // The splash belongs to the step into the water, so the old flag is read before it is
        // overwritten. The 0.1 margin in the test above keeps a character that already floats
        // exactly at the surface swimming.
        const bool wasSwimming = character.swimming != 0;
        character.swimming = 1;
        at.y = level;
        if (!wasSwimming && characterServices != nullptr)
            characterServices->PlaySplash(at, character.velocity);
    } else if (level == ground || level <= at.y) {
        // Dry ground, or a character standing at or above the surface, keeps its height.
        character.swimming = 0;
        character.wading = 0;
    } else {
        character.swimming = 0;
        character.wading = 1;
        // Wading characters stand on the bottom, whatever height the snapshot gave.
        at.y = ground;
    }
    // For kind 1 the playing animation has the last word over the depth test: a swim animation
    // lifts the character to the surface, any other one ends swimming.
    if (character.kind == 1) {
        if (character.IsSwimAnimationPlaying()) {
            character.swimming = 1;
            at.y = level;
        } else {
            character.swimming = 0;
        }
    }
}

void YorvuWorld::ApplyGroundPitch(YorvuCreature& character)
{
    // Upright models keep the pitch they have.
    if (character.upright != 0)
        return;
    YPosition& at = character.position;
    if (character.swimming != 0) {
        // On the water surface the body lies level, whatever the ground below does.
        at.pitch = 0.0f;
        return;
    }
    const float front = character.box.maximum.z;
    const float back = character.box.minimum.z;
    // A box without length would divide by zero below; written this way the test also turns away
    // NaN extents.
    if (!(front > back))
        return;
    // Yaw 0 faces along +z, so the box's front and back offsets are turned by the yaw before the
    // terrain is sampled under both ends.
    const float fx = std::sin(at.yaw);
    const float fz = std::cos(at.yaw);
    float frontHeight, backHeight;
    {
        YReadHold hold(sectorsCS);
        frontHeight = GetTerrainHeightXZ(at.sector, at.x + fx * front, at.z + fz * front);
        backHeight = GetTerrainHeightXZ(at.sector, at.x + fx * back, at.z + fz * back);
    }
    // Rising ground ahead gives a negative pitch. With the ends at +1 and -1 and heights 11 and
    // 10, the slope is 1 over 2 and the pitch about -0.46 radians.
    at.pitch = -std::atan((frontHeight - backHeight) / (front - back));
}

void YorvuWorld::InterpolateCharacter(float t, const YMovementSnapshot& from, const YMovementSnapshot& to,
                                      YPosition& out)
{
    // The list index is needed at the end, as the key for the character trees.
    int32_t index = -1;
    YorvuCreature* character = GetCharacterById(from.id, &index);
    if (!CanBePlaced(character))
        return;
    YPosition& at = character->position;
    // Saved before anything below moves the character.
    character->previousPosition = at;
    character->blendedValue = (1.0f - t) * from.blendValue + t * to.blendValue;

    YPosition a = from.position;
    YPosition b = to.position;
    // A negative height means "on the ground". One such end is enough to take both from the
    // terrain, so the blend does not mix a real height with the marker.
    if (a.y < 0.0f || b.y < 0.0f) {
        YReadHold hold(sectorsCS);
        a.y = GetTerrainHeightXZ(a.sector, a.x, a.z, &character->terrainSurface);
        b.y = GetTerrainHeightXZ(b.sector, b.x, b.z, &character->terrainSurface);
    }
    // Sector numbers run row by row, so the width splits them into column and row; 1 stands in for
    // an unset width to avoid dividing by zero.
    const int32_t width = worldWidth > 0 ? worldWidth : 1;
    const float size = static_cast<float>(cellSize * cellsPerSector);
    if (a.sector != b.sector) {
        // Expresses b in a's sector frame so that a straight blend works across the border. With
        // size 512 and width 10, going from sector 23 at x 500 to sector 24 at x 10 makes b.x 522;
        // at t 0.75 the blend is 516.5, which the carry below turns into sector 24, x 4.5.
        b.x += static_cast<float>(b.sector % width - a.sector % width) * size;
        b.z += static_cast<float>(b.sector / width - a.sector / width) * size;
    }
    at.sector = a.sector;
    at.x = (1.0f - t) * a.x + t * b.x;
    at.y = (1.0f - t) * a.y + t * b.y;
    at.z = (1.0f - t) * a.z + t * b.z;
    if (a.sector != b.sector) {
        // Carries the point into the sector it has reached, one sector per axis at most; a step in
        // z changes the sector number by a whole row.
        if (at.x >= size) {
            at.sector += 1;
            at.x -= size;
        } else if (at.x < 0.0f) {
            at.sector -= 1;
            at.x += size;
        }
        if (at.z >= size) {
            at.sector += width;
            at.z -= size;
        } else if (at.z < 0.0f) {
            at.sector -= width;
            at.z += size;
        }
    }
    // Creatures follow the terrain between snapshots, so their blended height is dropped; others
    // keep it.
    if (IsCreatureId(character->id)) {
        YReadHold hold(sectorsCS);
        at.y = GetTerrainHeightXZ(at.sector, at.x, at.z, &character->terrainSurface);
    }
    // Must come before the animation choice and the pitch, which both read the swimming flag set
    // here.
    ApplyWaterState(*character);
    at.yaw = BlendHeading(from.heading, to.heading, t);

    // A character walking to a halt keeps walking until it arrives.
    if (!IsIdleAnimationId(to.stateCode) || t >= 1.0f) {
        // Reached for a moving target state, or once t is 1. The flag is only raised here, so an
        // earlier speed change is not lost.
        const float oldSpeed = character->speed;
        character->wantedAnimation = to.stateCode;
        character->speed = to.extraFloat;
        if (std::fabs(character->speed - oldSpeed) > SpeedEpsilon)
            character->speedChanged = 1;
    }
    // Replaces the animation just taken, as the snapshot's own id does not account for the water
    // found here.
    if (character->swimming != 0 && IsCreatureId(to.id))
        character->wantedAnimation = SwimmingCreatureAnimation(character->wantedAnimation);

    // Pitch and bounds follow the final position and yaw, and the trees come last because they
    // store worldBox.
    ApplyGroundPitch(*character);
    character->ComputeWorldBounds();
    character->AlignToTerrain(*this);
    out = at;
    PlaceInCharacterTrees(index, *character);
}

void YorvuWorld::ApplyCharacterSnapshot(const YMovementSnapshot& to, YPosition& out,
                                        const YorvuMessageQueue::Entry& entry)
{
    // The queue entry's key is a list index, and freed slots are reused, so the id is compared to
    // keep a snapshot from moving the slot's next owner.
    YorvuCreature* character = CharacterAt(entry.key);
    if (!CanBePlaced(character) || character->id != to.id)
        return;
    YPosition& at = character->position;
    character->previousPosition = at;
    at.sector = to.position.sector;
    at.x = to.position.x;
    at.y = to.position.y;
    at.z = to.position.z;
    // Keeps the height as sent, even where the terrain or the water replaces at.y below.
    character->serverHeight = to.position.y;
    character->blendedValue = to.blendValue;
    at.yaw = to.heading;
    if (IsCreatureId(character->id)) {
        YReadHold hold(sectorsCS);
        at.y = GetTerrainHeightXZ(at.sector, at.x, at.z, &character->terrainSurface);
    }
    ApplyWaterState(*character);

    // Unlike InterpolateCharacter, an idle state is taken at once, since the character already
    // stands at its target.
    const float oldSpeed = character->speed;
    character->wantedAnimation = to.stateCode;
    character->speed = to.extraFloat;
    if (std::fabs(character->speed - oldSpeed) > SpeedEpsilon)
        character->speedChanged = 1;
    if (character->swimming != 0 && IsCreatureId(to.id))
        character->wantedAnimation = SwimmingCreatureAnimation(character->wantedAnimation);

    ApplyGroundPitch(*character);
    character->ComputeWorldBounds();
    character->AlignToTerrain(*this);
    out = at;
    PlaceInCharacterTrees(entry.key, *character);
}

void YorvuWorld::PlaceInCharacterTrees(int32_t index, const YorvuCreature& character)
{
    if (index < 0)
        return;
    const uint32_t key = static_cast<uint32_t>(index);
    const float half = static_cast<float>(cellSize * cellsPerSector) * 0.5f;
    ForEachGridSector([&](YorvuSector& sector, int32_t k) {
        // The key leaves each slot's tree before it is inserted again, so neither an old box nor
        // an old sector's entry survives a move.
        Quadtree& tree = slotObjects[k].characterTree;
        if (tree.root)
            tree.root->Remove(key);
        // A slot's tree is created only when a character first stands in its sector. A character
        // outside the grid ends up in no tree.
        if (sector.sectorIndex == character.position.sector && (tree.root || tree.Create(half, half, half, half / 4.0f)))
            tree.root->Insert(key, character.worldBox);
        return true;
    });
}

void YorvuWorld::RemoveFromCharacterTrees(int32_t index)
{
    if (index < 0)
        return;
    // The trees hold only the index, so a key left behind would point queries at a freed or reused
    // list entry.
    ForEachGridSector([&](YorvuSector&, int32_t k) {
        Quadtree& tree = slotObjects[k].characterTree;
        if (tree.root)
            tree.root->Remove(static_cast<uint32_t>(index));
        return true;
    });
}

std::vector<int32_t> YorvuWorld::CharacterTreeSlots(uint32_t id)
{
    std::vector<int32_t> slots;
    int32_t index = -1;
    if (GetCharacterById(id, &index) == nullptr)
        return slots;
    YBoundingVolume everything;
    // A volume meant to hold any world position, so the query returns a tree's ids without
    // narrowing by place.
    everything.SetFromPoints(YVector3(-1.0e30f, -1.0e30f, -1.0e30f), YVector3(1.0e30f, 1.0e30f, 1.0e30f));
    ForEachGridSector([&](YorvuSector&, int32_t k) {
        const Quadtree& tree = slotObjects[k].characterTree;
        if (!tree.root)
            return true;
        std::vector<uint32_t> ids;
        tree.root->Query(everything, ids);
        if (std::find(ids.begin(), ids.end(), static_cast<uint32_t>(index)) != ids.end())
            slots.push_back(k);
        return true;
    });
    return slots;
}
