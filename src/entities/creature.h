// A character or creature of the world other than the local player.
//
// Header only (inline members), so the portable world code can read it.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/text.h"
#include "data/animation/animation_ids.h"
#include "data/condition_table.h"
#include "entities/animation/character.h"
#include "entities/character_appearance.h"
#include "entities/creature_base.h"
#include "environment/particles/effect.h"
#include "world/position.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// The values an animation was last started with (the animation layer plays
// it from these).
struct YCharacterAnimationPlay {
    int32_t animation = 0;
    int32_t loops = 0;
    bool hold = false;
    float timeScale = 1.0f;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    int32_t startFrame = 0;
};

class YorvuWorld;
class YObject;
struct AnimationEvent;

// Entity ids from here on are non-player creatures.
constexpr uint32_t FirstCreatureId = 1000000;

class YorvuCreature : public YCreatureBase {
public:
    YorvuCreature() = default;
    YorvuCreature(YorvuCreature&&) = default;
    YorvuCreature& operator=(YorvuCreature&&) = default;
    ~YorvuCreature() override = default;
    // Deletes the current model and takes ownership of the new one.
    void SetModel(Character* newModel)
    {
        model.reset(newModel);
        modelLoaded = model != nullptr;
    }
    // Copies the looks, sets the scale to height / 100 and the body shape.
    void SetAppearance(const CharacterAppearance& looks)
    {
        appearance = looks;
        scale = static_cast<float>(appearance.values[AppearanceHeight]) / 100.0f;
        UpdateBodyShape();
    }
    void UpdateBodyShape()
    {
        const CharacterBodyShape shape = ComputeBodyShape(appearance, strength);
        scale = shape.scale;
        bodyMassIndex = shape.bodyMassIndex;
        bodyWidth = shape.bodyWidth;
        muscle = shape.muscle;
    }
    // The skin colour from hue, tone and melanin into the skin material and
    // appearance value 5.
    void UpdateSkinColor()
    {
        const uint32_t colour = SkinColourOf(appearance);
        appearance.values[AppearanceSkinColour] = static_cast<int32_t>(colour);
        SetSkinMaterial(skinMaterial, colour);
    }
    // The skin material from the packed colour already in the appearance.
    void ApplySkinColor()
    {
        SetSkinMaterial(skinMaterial, static_cast<uint32_t>(appearance.values[AppearanceSkinColour]));
    }
    // Stops every sound the creature plays.
    void StopSounds() {}
    // Carries out the queued events (animationEvents) through the world:
    // state values, animation starts, 3D sounds within 50 units of the
    // player. False, doing nothing, while fallen or hidden
    // (animation_events.cpp).
    bool ProcessAnimationEvents(YorvuWorld& world);
    // Starts the wanted animation on the model when it differs from the
    // playing one (or the idle switch is set), by the human rule or, for
    // body models of 16 and more, the creature rule, and sets
    // animationChanged; re-times it when only the speed changed. Nothing
    // while busy (creature_animation.cpp).
    void UpdateAnimation(YorvuWorld& world);
    // While dead: the death timer runs down; the update that finds it run
    // out sets fallen, and from then on the body time runs down to 0.
    void RunDeathTimers(float seconds)
    {
        if (deathTimer > 0.0f) {
            deathTimer = std::max(0.0f, deathTimer - seconds);
            if (deathTimer > 0.0f)
                return;
        }
        if (fallen == 0) {
            fallen = 1;
            return;
        }
        bodyTime = std::max(0.0f, bodyTime - seconds);
    }
    // Advances the attached particle effect in the world's wind (none:
    // still air); one that has ended is deleted.
    void AdvanceEffect(float seconds, const YVector3* wind)
    {
        if (attachedEffect != nullptr && !attachedEffect->Update(seconds, wind))
            attachedEffect.reset();
    }
    // The body's shape weights (width and muscle) into the model, which
    // hands them to its tween meshes when drawn.
    void CopyShapeWeights()
    {
        if (model != nullptr) {
            model->tweenFactorA = bodyWidth;
            model->tweenFactorB = muscle;
        }
    }
    // Creature frame <-> sector frame: scaled, turned by the yaw, moved to
    // the position (and back).
    YVector3 LocalToWorld(const YVector3& point) const;
    YVector3 WorldToLocal(const YVector3& point) const;
    // Gauge percents from the {maximum, current} pairs (a gauge with maximum
    // 0 keeps its percent) and the attitude percent.
    void UpdateGaugePercents();

    // Set while the entry is in use; a removed character's entry is reset
    // and reused by the next spawn.
    uint8_t setUp = 0;
    // Half widths of the creature's ellipse on its own x and z axes.
    float radiusX = 0.5f;
    float radiusZ = 0.5f;
    // A second status byte with the same effect on traces.
    uint8_t statusFlag = 0;
    // Set while the character model is loaded.
    bool modelLoaded = false;
    // The loaded model (YorvuWorld::GetCharacter); owned, replaced by
    // SetModel.
    std::unique_ptr<Character> model;
    // The skin material made from the appearance's colour.
    YMaterial skinMaterial;
    // Derived from the appearance (UpdateBodyShape): body mass index,
    // width and muscle blend the body's tween meshes.
    float bodyMassIndex = 0.0f;
    float bodyWidth = 0.0f;
    float muscle = 0.0f;
    // Ids and classes of the world objects held in equipment slots 0 to 34.
    uint32_t equipmentIds[35] = {};
    int32_t equipmentClasses[35] = {};
    float reach = 0.0f;

    // The object it tows (equipment slot 34 of its model); 0 when none.
    uint32_t towedObjectId = 0;
    // The character it tows along with it; 0 when none.
    uint32_t towedCharacterId = 0;

    // Creature status (message 56).
    float health[2] = {};        // maximum, current
    float energy[2] = {};
    float nourishment[2] = {};
    float hydration[2] = {};
    int32_t petOrder = 0;
    // Pet owner.
    int32_t petOwnerId = 0;
    YTextShort petOwnerName;
    ConditionTable conditions;
    uint8_t mode = 0;

    // Death (message 139): the death timer runs down while the creature is
    // dead; when it has run out the creature is fallen (a list character)
    // or lies at its death marker (the local player), and the body time
    // runs down. A dead character whose body time is 0 is no longer drawn.
    float deathTimer = 0.0f;
    float bodyTime = 0.0f;
    uint8_t fallen = 0;

    // Updated by the world's frame only while set.
    uint8_t active = 1;
    // The animation the creature should play: from its movement snapshots,
    // or the local player's own movement. UpdateAnimation starts it.
    int32_t wantedAnimation = 0;
    // The wanted animation at the start of the last world update.
    int32_t lastAnimation = 0;
    YCharacterAnimationPlay lastPlay;
    int32_t stoppedAnimationKey = 0;
    // The animation last started on the model and its key (-1: none).
    int32_t startedAnimation = -1;
    int32_t startedAnimationKey = -1;
    // The animation UpdateAnimation last started and its key; a wanted
    // animation that differs from it restarts the animation. Cleared to
    // make the next update start the wanted one again.
    int32_t playingAnimation = 0;
    int32_t playingAnimationKey = 0;
    // Set: the next UpdateAnimation restarts the animation.
    uint8_t idleSwitch = 0;
    // Cleared whenever the creature rule starts an animation.
    float ruleTimers[2] = {};
    // The animation-script events of the frame, owned by the animations.
    std::vector<AnimationEvent*> animationEvents;
    // The creature's position seen from the player's sector: where its
    // sounds play.
    YVector3 listenerOffset;
    // Gauge percents (0 to 100) and the attitude percent.
    int32_t gaugePercents[8] = {};
    int32_t attitudePercent = 0;
    uint8_t actionAnimation = 0;   // an action animation plays
    uint8_t holdRequested = 0;     // a looping animation is held
    int32_t actionCount = 0;
    int32_t actionTargetClass = 0;
    // Effects attached to the creature (the effects layer's count).
    int32_t effectCount = 0;

    // --- movement and animation state (the local player's movement and
    // reports read and write it) ---
    // The server's height of the last snapshot.
    float serverHeight = 0.0f;
    // Set when the model stays upright on slopes (the model's flag).
    uint8_t upright = 0;
    uint8_t speedChanged = 0;
    // 0 ground, 1 jump asked, 2 wind-up, 3 take-off, 4 launched, 5 airborne,
    // 6 falling, 7 landing.
    int32_t movementState = 0;
    // Set by animation events; when not 0 it replaces the idle animation.
    int32_t eventState = 0;
    uint8_t wasSwimming = 0;
    // The ground's surface id (150 on an object).
    uint32_t groundSurface = 0;
    // The hidden value: -100 when not hidden; message 112 with action 82
    // sets it (for other characters as the player perceives it).
    int32_t busyId = -100;
    // 1.0 fully visible; a hidden character seen by the player fades to 0.2.
    float drawOpacity = 1.0f;
    uint8_t combatMode = 0;
    // A timed action's animation plays; an emote plays.
    uint8_t busy = 0;
    uint8_t emote = 0;
    // Set by the animation update when it starts a new animation.
    uint8_t animationChanged = 0;
    float animationSpeed = 1.0f;
    // Emote and action-animation timers: duration and elapsed seconds.
    float emoteDuration = 0.0f;
    float emoteElapsed = 0.0f;
    float actionDuration = 0.0f;
    float actionElapsed = 0.0f;
    // Cleared each frame, set by the object scan for the one under the
    // cursor.
    uint8_t hover = 0;
    // The occlusion query the depth pass began for it this frame (-1: none).
    int32_t queryIndex = -1;

    // Back to a free entry: every value as a new creature's (the model and
    // effect go with it).
    void Reset() { *this = YorvuCreature(); }
    // Whether an active slot of the model plays a swimming animation (ids
    // 51, 61 to 66 and their set-1 keys); false without a model.
    bool IsSwimAnimationPlaying() const;

    // worldBox: the 8 corners of box turned by the angles (and scaled when
    // asked; box is normally scaled already) and moved to the position, in
    // the sector's frame. An empty box gives the point of the position
    // (creature_equipment.cpp).
    void ComputeWorldBounds(bool scaled = false);

    // Conditions 0 to 127; any other number is not set.
    bool HasCondition(int32_t condition) const;
    // Equipment slots 20 to 34 hold world objects in the model's attachment
    // places. Set stores the object (made visible) and its id and class;
    // Clear empties the place without deleting the object. Without a model
    // both log "No character loaded for creature: " and change nothing;
    // other slots do nothing (Clear: false).
    void SetEquipmentSlot(YObject* object, int32_t slot);
    bool ClearEquipmentSlot(int32_t slot);
    // The carried object with the id in slots 26, 27, 28, 32, 33 or 31 (in
    // that order), its slot written to slot; null, slot unchanged, when none.
    YObject* FindCarriedObject(uint32_t objectId, int32_t& slot) const;
    // Turns the wheels of the towed object (slot 34) by the distance moved
    // and sets them and the object on the ground under them
    // (towed_alignment.cpp). Nothing without a towed object with wheels.
    void AlignToTerrain(YorvuWorld& world);
};
