// The skeleton file (".skel"): its plain record and its reader.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"
#include "core/text.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Little-endian, the sections back to back with nothing between fields:
//   header       u32 version (not used), i32 bone count N
//   section 1    N x {i32 bone id, i32 position parent, i32 rotation parent}
//   section 2    N x {i32 index (not used), i32 name length L (0..63), L name bytes}
//   section 3    N x {i32 bone index i, 3 x f32 translation of bone i}
//   section 4    N x {i32 bone index i, 16 x f32 row-major transform of bone i}
// Parents are bone positions 0..N-1, -1 for none; they form two trees rooted
// at bone 0 (whose parents are -1) without cycles.
constexpr size_t SkeletonHeaderSize = 8;
constexpr size_t SkeletonBoneRecordSize = 12;
constexpr size_t SkeletonNameHeadSize = 8;
constexpr size_t SkeletonTranslationSize = 16;
constexpr size_t SkeletonTransformSize = 68;
constexpr int32_t SkeletonNameMaxLength = 63;
static_assert(SkeletonBoneRecordSize == 3 * sizeof(int32_t), "bone record");
static_assert(SkeletonTranslationSize == sizeof(int32_t) + sizeof(YVector3), "translation element");
static_assert(SkeletonTransformSize == sizeof(int32_t) + sizeof(YMatrix4), "transform element");

struct SkeletonFileBone {
    int32_t boneId = -1;
    int32_t positionParent = -1;
    int32_t rotationParent = -1;
    YTextShort name;
    YVector3 translation;   // zero unless section 3 lists the bone
    YMatrix4 transform;     // identity unless section 4 lists the bone
};

struct SkeletonFile {
    uint32_t version = 0;
    std::vector<SkeletonFileBone> bones;
};

// Reads a whole skeleton file. On failure returns false with failedStep set
// to the report text of the step that failed ("Error reading numBone: ",
// ...); out then holds what was read.
bool ParseSkeleton(const uint8_t* data, size_t size, SkeletonFile& out, const char*& failedStep);
