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
constexpr int32_t EndlessLoops = 255;
constexpr uint32_t NoOwner = 0xFFFFFFFFu;

} // namespace

bool YorvuWorld::PlaceDeathMarker()
{
    if (player == nullptr)
        return false;
    auto place = [this] {
        if (player->deathMarker != nullptr)
            return false;
        auto marker = std::make_unique<DeathMarker>();
        marker->position = player->position;
        marker->angles[0] = player->position.pitch;
        marker->angles[1] = player->position.yaw;
        marker->angles[2] = player->position.roll;
        marker->box = player->worldBox;
        player->deathMarker = std::move(marker);
        // The death and jump animations end with the body laid down.
        player->playingAnimation = 0;
        player->playingAnimationKey = 0;
        if (characterServices.enterDeathPanels)
            characterServices.enterDeathPanels();
        player->requests = YMovementRequests();
        player->actionState = 0;
        player->busyId = -100;
        player->countdown = 0.0f;
        return true;
    };
    if (frameInputLock == nullptr)
        return place();
    YScopedLock hold(*frameInputLock);
    return place();
}

void YorvuWorld::UpdateProjectiles() {}

void YorvuWorld::UpdateCharacters(float frameSeconds)
{
    std::vector<uint32_t> far;
    const int32_t width = worldWidth > 0 ? worldWidth : 1;
    for (YorvuCreature* character : characters) {
        if (character->setUp == 0 || character->active == 0)
            continue;
        if (player != nullptr) {
            const int32_t s = character->position.sector;
            const int32_t p = player->position.sector;
            if (std::abs(s % width - p % width) > 1 || std::abs(s / width - p / width) > 1) {
                far.push_back(character->id);
                continue;
            }
        }
        character->lastAnimation = character->playingAnimation;
        character->UpdateAnimation(*this);
        character->animationEvents.clear();
        if (character->model != nullptr) {
            character->model->UpdateAnimations(frameSeconds, &character->animationEvents, nullptr, nullptr, false,
                                               nullptr, nullptr, true, 0.0f);
            character->model->ComputePose();
        }
        character->ProcessAnimationEvents();
        character->ProcessAnimationEvents(*this);
        character->ComputeWorldBounds();
        character->previousPosition = character->position;
        if (character->unconscious != 0) {
            float& first = character->countdowns[0];
            first -= frameSeconds;
            if (first <= 0.0f) {
                first = 0.0f;
                character->countdownEnded = 1;
            }
        } else {
            float& second = character->countdowns[1];
            second -= frameSeconds;
            if (second < 0.0f)
                second = 0.0f;
        }
        if (character->attachedEffect != nullptr && !character->attachedEffect->Update(frameSeconds, EffectWind()))
            character->attachedEffect.reset();
    }
    for (uint32_t id : far)
        RemoveCharacter(id);
}

void YorvuWorld::UpdateEntityLights()
{
    for (EntityLight& light : lights) {
        bool found = false;
        YPosition where;
        if (light.characterBound != 0 && player != nullptr && player->id == light.ownerId) {
            where = player->position;
            found = true;
        }
        if (light.characterBound != 0 && !found) {
            for (const YorvuCreature* character : characters) {
                if (character->setUp == 0 || character->active == 0 || character->id != light.ownerId)
                    continue;
                where = character->position;
                found = true;
                break;
            }
        }
        if (light.cachedSlot >= 0 && light.cachedSlot < GridSlotCount) {
            YReadHold read(sectorsCS);
            YorvuSector* sector = sectors[light.cachedSlot];
            if (sector != nullptr) {
                YSectorAccess access(*sector, light.cachedSlot);
                YObject* const* entry =
                    slotObjects[light.cachedSlot].itemObjects.Find(static_cast<int32_t>(light.cachedObjectId));
                if (entry != nullptr && *entry != nullptr && (*entry)->id == light.ownerId) {
                    where = **entry;
                    found = true;
                }
            }
        }
        if (light.characterBound == 0 && !found && light.ownerId != NoOwner) {
            ForEachGridSector([&](YorvuSector&, int32_t k) {
                const YObjectTable& table = slotObjects[k].itemObjects;
                YIdTablePosition walk;
                table.First(walk);
                YObject* const* entry = nullptr;
                while (table.Next(walk, entry)) {
                    const YObject* object = *entry;
                    if (object == nullptr || !object->IsPlaced() || object->id != light.ownerId)
                        continue;
                    where = *object;
                    found = true;
                    light.cachedSlot = k;
                    light.cachedObjectId = object->id;
                    return false;
                }
                return true;
            });
        }
        if (!found)
            light.ownerId = NoOwner;
        if (!light.on)
            continue;
        if (!found) {
            light.on = false;
            lightsChanged = true;
            continue;
        }
        light.position = where;
        light.position.y += light.height;
        lightsChanged = true;
    }
}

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
        if (group.loopCount < EndlessLoops)
            --group.loopCount;
    }
}
