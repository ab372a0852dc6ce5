// The character description file (".actor"): the animation sets, skeleton,
// tween and placement flags, bounds and body-part meshes of a model, read
// as tab- and line-separated items into a plain record.
#pragma once

#include "core/math/vector3.h"
#include "core/text.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class YFileReader;

// One body part of the description: the slot it fills (0 to 10), the
// skinned mesh and the texture name (read, not used).
struct ActorPartEntry {
    int32_t slot = -1;
    YTextShort meshName;
    YTextShort textureName;
};

// Items in order: animation set, alternate animation set, skeleton name
// (".skel" appended by the loader), tween flag, placement flag, bounds
// minimum x y z, bounds maximum x y z; then part name, mesh name, texture
// name per body part until the end or an empty part name. Numbers read as
// far as they are numbers (0 when not at all).
struct ActorDescription {
    int32_t animationSet = 0;
    int32_t alternateAnimationSet = 0;
    // Kept whole (up to 1023 characters); mesh and texture names are cut at
    // 63.
    YTextLong skeletonName;
    uint8_t tween = 0;
    uint8_t placementFlag = 0;
    YVector3 boundsMinimum;
    YVector3 boundsMaximum;
    // Entries with a known part name, in file order (later entries for the
    // same slot come after, and win when applied in order).
    std::vector<ActorPartEntry> parts;
};

// The items of the eleven header values and their meaning.
constexpr int32_t ActorHeaderItemCount = 11;

// Reads a description. False when one of the eleven header items is
// missing; part entries stop quietly at the end, at an empty part name or
// at an entry without all three items.
bool ReadActorDescription(YFileReader& reader, ActorDescription& out);
bool ParseActorDescription(const uint8_t* data, size_t size, ActorDescription& out);

// head 0, neck 1, torso 2, upperarms 3, forearms 4, hands 5, pelvis 6,
// thighs 7, calves 8, feet 9, eyes 10, without regard to case; -1 for any
// other name.
int32_t CharacterPartSlotFromName(const char* name);

// model + "_" + gender + ".actor"; empty when the model name is not a plain
// name (letters, digits and underscores), so that no name from the server
// reaches a path.
YTextShort ActorFileName(const char* modelName, int32_t gender);
