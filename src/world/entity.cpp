/*
 * Gives an entity its start values and rebuilds its world volumes from the local ones, which must
 * be set before UpdateTransform is called.
 */
#include "world/entity.h"

#include <cfloat>
#include <new>

#include "world/collision/transform_math.h"

YEntityBase::YEntityBase() : id(0), classId(0), scale(1.0f) {}

YEntityBase::~YEntityBase() = default;

YEntity::YEntity()
    : kind(0), classWordsA{}, displayName{}, stateWords{}, flags{}, classWordsB{}, classWordsC{0, 0, 4, 0},
      classIndexes{-1, -1, -1}, wholeFlag(0), classWordsD{}, limitValue(FLT_MAX), classWordsE{},
      trailingFlag(0), trailingWords{}
{
    flags[2] = 1;
}

YEntity::~YEntity() = default;

void* YEntity::operator new(std::size_t size)
{
    // Memory from the aligned form of new has to go back through the aligned form of delete with
    // the same alignment, so the two operators must change together.
    return ::operator new(size, std::align_val_t(alignof(YEntity)));
}

void YEntity::operator delete(void* block)
{
    ::operator delete(block, std::align_val_t(alignof(YEntity)));
}

void YEntity::UpdateTransform(bool applyScale)
{
    YMatrix4 m;
    EntityTransform(m, *this, scale, applyScale);
    for (int local = 0; local < VolumeCount; local += 2)
        TransformVolume(volumes[local + 1], volumes[local], m);

    // The render box always holds the entity's own ground point.
    YBoundingVolume& render = volumes[1];
    // With a box from 10 to 12 and x = 9 the minimum becomes 9. The height range is left alone.
    if (x > render.maximum.x)
        render.maximum.x = x;
    if (x < render.minimum.x)
        render.minimum.x = x;
    if (z > render.maximum.z)
        render.maximum.z = z;
    if (z < render.minimum.z)
        render.minimum.z = z;
}
