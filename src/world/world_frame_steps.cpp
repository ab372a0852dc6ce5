// The per-frame update's steps over the world's characters, lights,
// animations and animated meshes.
#include "core/critical_section.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "environment/particles/effect.h"
#include "world/world.h"
#include "world/world_object.h"

#include <cstdlib>
#include <memory>

namespace {

// 0.1 in single precision (0.10000000149).
constexpr float AnimatedFrameSeconds = 0.1f;
// A group with this loop count runs for ever, as AdvanceAnimatedGroups counts down only smaller
// values.
constexpr int32_t EndlessLoops = 255;

} // namespace

// Leaves a marker with the player's place, box and pose, then puts the player into the death
// state. The work is in a lambda so that it can run with or without the input lock, whichever the
// world was given.
bool YorvuWorld::PlaceDeathMarker()
{
    if (player == nullptr)
        return false;
    auto place = [this] {
        // There is one marker at a time. A second call changes nothing, so the death timer is not
        // started over.
        if (player->deathMarker != nullptr)
            return false;
        auto marker = std::make_unique<DeathMarker>();
        marker->position = player->position;
        marker->angles[0] = player->position.pitch;
        marker->angles[1] = player->position.yaw;
        marker->angles[2] = player->position.roll;
        marker->box = player->worldBox;
        // The body keeps the pose the model has now; the model itself goes
        // on with the ghost.
        if (player->model != nullptr)
            marker->bones = player->model->bones;
        player->deathMarker = std::move(marker);
        if (Character* model = player->model.get()) {
            // Animation keys hold the set in the ten-thousands: animation 15 of set 2 is 20015.
            const int32_t set = model->animationSet * 10000;
            for (int32_t animation : DeathMarkerStoppedAnimations)
                model->StopAnimation(set + animation);
        }
        player->playingAnimation = 0;
        player->playingAnimationKey = 0;
        if (characterServices != nullptr)
            characterServices->EnterDeathPanels();
        player->movementState = 0;
        player->busyId = -100;
        player->deathTimer = 0.0f;
        return true;
    };
    if (frameInputLock == nullptr)
        return place();
    YScopedLock hold(*frameInputLock);
    return place();
}

// Drops characters more than one sector away from the player and advances the others by one frame:
// animation, pose, events, bounds, death timers and effect.
void YorvuWorld::UpdateCharacters(float frameSeconds)
{
    // The ids are gathered first and removed after the loop, because removal changes the list
    // being walked.
    std::vector<uint32_t> far;
    const int32_t width = worldWidth > 0 ? worldWidth : 1;
    for (YorvuCreature* character : characters) {
        if (character->setUp == 0 || character->active == 0)
            continue;
        if (player != nullptr) {
            const int32_t s = character->position.sector;
            const int32_t p = player->position.sector;
            // Sector numbers are split into column and row. With a width of 80 and the player in
            // 165 (column 5, row 2), a character in 246 (column 6, row 3) stays, and one in 167
            // (column 7) is removed.
            if (std::abs(s % width - p % width) > 1 || std::abs(s / width - p / width) > 1) {
                far.push_back(character->id);
                continue;
            }
        }
        character->lastAnimation = character->wantedAnimation;
        character->UpdateAnimation(*this);
        // Emptied before the model adds this frame's events, or ProcessAnimationEvents would run
        // the last frame's again.
        character->animationEvents.clear();
        if (Character* model = character->model.get()) {
            // Holds only for characters (ids below 1000000); the hand
            // objects hide while an animation that reports them plays.
            bool hideSlot32 = false, hideSlot33 = false;
            model->UpdateAnimations(frameSeconds, &character->animationEvents, &hideSlot32, &hideSlot33,
                                    character->holdRequested != 0, nullptr, nullptr,
                                    character->id < FirstCreatureId, 0.0f);
            model->HideHandAttachments(hideSlot32, hideSlot33);
            model->ComputePose();
        }
        character->ProcessAnimationEvents(*this);
        character->ComputeWorldBounds();
        character->previousPosition = character->position;
        if (character->unconscious != 0)
            character->RunDeathTimers(frameSeconds);
        character->AdvanceEffect(frameSeconds, EffectWind());
    }
    for (uint32_t id : far)
        RemoveCharacter(id);
}

// Finds the owner of each light and moves the light with it. Lights of a kind other than 0 look
// among the player and the characters; object lights try their remembered slot, then the whole
// grid. A light whose owner is gone is switched off. lightsChanged is raised only when a light
// moves or goes out.
void YorvuWorld::UpdateEntityLights()
{
    for (EntityLight& light : lights) {
        bool found = false;
        YPosition where;
        if (light.kind != 0 && player != nullptr && player->id == light.owner) {
            where = player->position;
            found = true;
        }
        if (light.kind != 0 && !found) {
            for (const YorvuCreature* character : characters) {
                if (character->setUp == 0 || character->active == 0 || character->id != light.owner)
                    continue;
                where = character->position;
                found = true;
                break;
            }
        }
        if (light.cachedSlot >= 0 && light.cachedSlot < GridSlotCount) {
            // CreateSectors replaces the sectors under the write side of this lock, so the slot
            // cannot change during the lookup.
            YReadHold read(sectorsCS);
            YorvuSector* sector = sectors[light.cachedSlot];
            if (sector != nullptr) {
                YSectorAccess access(*sector, light.cachedSlot);
                YObject* const* entry = slotObjects[light.cachedSlot].itemObjects.Find(light.cachedObjectId);
                // The id is compared again, since the slot may hold other objects by now.
                if (entry != nullptr && *entry != nullptr && (*entry)->id == light.owner) {
                    where = **entry;
                    found = true;
                }
            }
        }
        if (light.kind == 0 && !found && light.owner != EntityLight::NoOwner) {
            ForEachGridSector([&](YorvuSector&, int32_t k) {
                const YObjectTable& table = slotObjects[k].itemObjects;
                YIdTablePosition walk;
                table.First(walk);
                YObject* const* entry = nullptr;
                while (table.Next(walk, entry)) {
                    const YObject* object = *entry;
                    if (object == nullptr || !object->IsPlaced() || object->id != light.owner)
                        continue;
                    where = *object;
                    found = true;
                    // Remembered so that the next frame needs one table lookup instead of a walk
                    // through the grid.
                    light.cachedSlot = k;
                    light.cachedObjectId = static_cast<int32_t>(object->id);
                    // False ends the walk over the sectors; the true below goes on to the next
                    // one.
                    return false;
                }
                return true;
            });
        }
        // Without an owner, an object light is not searched for in the whole grid again.
        if (!found)
            light.owner = EntityLight::NoOwner;
        if (!light.on)
            continue;
        if (!found) {
            light.on = false;
            lightsChanged = true;
            continue;
        }
        // Objects keep the lights they chose until one moves.
        const YVector3 at(where.x, where.y + light.height, where.z);
        if (at.x == light.position.x && at.y == light.position.y && at.z == light.position.z &&
            where.sector == light.sectorIndex)
            continue;
        light.position = at;
        light.sectorIndex = where.sector;
        light.light.Position[0] = at.x;
        light.light.Position[1] = at.y;
        light.light.Position[2] = at.z;
        lightsChanged = true;
    }
}

// Moves each running group on by at most one frame per call. With calls 0.04 seconds apart the
// timer passes 0.1 on the third, at 0.12, and starts again from 0.
void YorvuWorld::AdvanceAnimatedGroups(float frameSeconds)
{
    for (AnimatedMeshGroup& group : animatedGroups) {
        if (group.loopCount == 0)
            continue;
        group.timer += frameSeconds;
        if (!(group.timer > AnimatedFrameSeconds))
            continue;
        group.timer = 0.0f;
        ++group.frameIndex;
        if (group.frameIndex < static_cast<int32_t>(group.frames.size()))
            continue;
        group.frameIndex = 0;
        // At a count of 1 the last pass ends with 0, and the group then rests on its first frame.
        if (group.loopCount < EndlessLoops)
            --group.loopCount;
    }
}
