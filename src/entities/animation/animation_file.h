// The animation file (".anim") and its script (".script"): readers into a
// CharacterAnimation, and the loader that takes both from the pack "Anim".
#pragma once

#include "core/math/matrix4.h"
#include "core/text.h"
#include "entities/animation/character_animation.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Little-endian, fields back to back:
//   header     u32 version (not used), i32 bone count B, i32 frame count F,
//              u8 root-translation flag (non-zero: present)        13 bytes
//   names      B x {i32 index (not used), i32 length L (0..63), L name bytes}
//   frames     F x {B x {i32 bone id, 16 x f32 row-major matrix}
//                   with the flag: i32 root id (not used), 3 x f32 root
//                   translation, 4 bytes (not used)}
// The k-th matrix of a frame belongs to the k-th name.
constexpr size_t AnimationHeaderSize = 13;
constexpr size_t AnimationNameHeadSize = 8;
constexpr size_t AnimationBoneEntrySize = 68;
constexpr size_t AnimationRootEntrySize = 20;
constexpr int32_t AnimationNameMaxLength = 63;
static_assert(AnimationHeaderSize == 2 * sizeof(int32_t) + sizeof(uint32_t) + sizeof(uint8_t), "header");
static_assert(AnimationBoneEntrySize == sizeof(int32_t) + sizeof(YMatrix4), "bone entry");
static_assert(AnimationRootEntrySize == 2 * sizeof(int32_t) + 3 * sizeof(float), "root entry");

// Reads an animation file into animation (id as given). Failures are
// reported in the file's words followed by fileName; the tables read so far
// stay with the animation.
bool ParseAnimation(CharacterAnimation& animation, const uint8_t* data, size_t size,
                    const char* fileName, int32_t id);

// Appends the events of a script: groups of three items (type, text cut at
// 63 characters, frame), read until a group cannot be read whole; a group
// whose type reads as 0 is skipped.
void ParseAnimationScript(const uint8_t* data, size_t size, const char* fileName,
                          std::vector<AnimationEvent>& events);

// Loads name + ".anim" and, when present, name + ".script" from the pack
// "Anim". False, without a report, when there is no animation entry.
bool LoadAnimation(CharacterAnimation& animation, const YTextLong& name, int32_t id);
// The same from a pack already open.
bool LoadAnimation(CharacterAnimation& animation, class YPacker& pack, const YTextLong& name, int32_t id);
