// The entity bases every world object, creature and character derives from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math/bounding_volume.h"
#include "core/material.h"
#include "core/math/matrix4.h"
#include "world/position.h"

// A position with an id, a second id and a uniform scale.
class YEntityBase : public YPosition {
public:
    // Position zeroed, ids 0, scale 1.
    YEntityBase();
    virtual ~YEntityBase();

    YEntityBase(const YEntityBase&) = default;
    YEntityBase& operator=(const YEntityBase&) = default;

    uint32_t id;
    // For world objects the object class id (display names, meshes).
    uint32_t classId;
    float scale;
};

// One 40-byte attachment record; its fields belong to the object class.
struct YAttachment {
    uint8_t bytes[40];
};

static_assert(sizeof(YAttachment) == 40, "attachment record is 40 bytes");

// Base of the world object class. The words marked "object class" are
// given their meaning there; this class fixes their order and start values.
// Allocated 16-byte aligned because of the world matrix.
class YEntity : public YEntityBase {
public:
    // Indexes into flags.
    static constexpr int PlacedFlag = 0;     // set when created in a sector
    static constexpr int CollidableFlag = 5; // from the server record
    static constexpr int VolumeCount = 12;

    YEntity();
    ~YEntity() override;

    // 16-byte aligned blocks, also where the system allocator gives less.
    static void* operator new(std::size_t size);
    static void operator delete(void* block);

    // Copies every field, the world matrix and the attachments.
    YEntity(const YEntity&) = default;
    YEntity& operator=(const YEntity&) = default;

    // Rebuilds the world part volumes 1, 3, 5, 7, 9 and 11 from the local
    // volumes 0, 2, 4, 6, 8 and 10 with the transform scale (when
    // applyScale) x rotation x translation, then widens the box of volume 1
    // to hold the entity's own x and z. The boxes are in the entity's own
    // sector frame; the matrix is not kept.
    virtual void UpdateTransform(bool applyScale);

    bool IsPlaced() const { return flags[PlacedFlag] != 0; }
    bool IsCollidable() const { return flags[CollidableFlag] != 0; }

    // The object's kind code from its server record.
    int32_t kind;
    uint32_t classWordsA[3];                // object class
    char displayName[64];                   // zero-terminated
    uint32_t stateWords[24];                // object class: motion and presentation
    uint8_t flags[8];                       // see PlacedFlag, CollidableFlag; byte 2 starts at 1
    uint32_t classWordsB[3];                // object class
    YMaterial material;
    uint32_t classWordsC[4];                // object class; 0, 0, 4, 0
    // Pairs of a local volume and its world volume: 0/1 render mesh; 2/3,
    // 4/5, 6/7, 8/9, 10/11 collision mesh sets 1, 4, 5, 6, 7.
    YBoundingVolume volumes[VolumeCount];
    int32_t classIndexes[3];                // object class; -1 each
    YBoundingVolume wholeVolume;
    uint8_t wholeFlag;
    uint32_t classWordsD[2];
    float limitValue;                       // object class; the largest finite float
    uint32_t classWordsE[3];
    // The draw matrix, written by the object draw step; not initialised.
    alignas(16) YMatrix4 worldMatrix;
    std::vector<YAttachment> attachments;
    uint8_t trailingFlag;
    uint32_t trailingWords[2];
};

static_assert(alignof(YEntity) == 16, "entities are 16-byte aligned");
