// Terrain surfaces: names and the properties the client attaches to them,
// and the scale range of grass on each.

#include "data/game_data.h"

#include "core/math/numeric.h"

namespace {

// Scrap and charred earth sound as scrap on one draw in four, else as dirt.
constexpr int32_t kScrapSoundClass = 121;
// Stands outside the sound classes used in kSurfaces, so a row can carry it as a mark;
// GetSurfaceSoundNumber replaces it by a draw and does not return it.
constexpr int32_t kRandomScrapSound = -1;
constexpr int32_t kUnknownSoundClass = 20;
constexpr int32_t kWaterSoundClass = 100;

struct SurfaceRow {
    int32_t first;
    int32_t last;
    const char* name;
    bool trees;
    int32_t soundClass;  // kRandomScrapSound: 121 or 0
    float speedFactor;
};

// Both ends of a row are inclusive and no two rows overlap, so their order does not affect a
// lookup. Ids in the gaps, such as 5 to 19, are unknown.
const SurfaceRow kSurfaces[] = {
    {0, 1, "Dirt", true, 0, 1.0f},
    {2, 2, "Groomed Dirt", true, 0, 1.1f},
    {3, 3, "Cobblestone", false, 3, 1.25f},
    {4, 4, "Plowed Dirt", false, 0, 0.8f},
    {20, 21, "Grass", true, 20, 0.9f},
    {22, 22, "Marsh", false, 20, 0.3f},
    {40, 41, "Forest", true, 40, 0.9f},
    {42, 43, "Forest", true, 42, 0.9f},
    {60, 61, "Granite", false, 60, 0.7f},
    {62, 63, "Basalt", false, 60, 0.7f},
    {64, 65, "Limestone", false, 60, 0.7f},
    {80, 81, "Sand", false, 80, 0.7f},
    {82, 82, "Cracked Mud", false, 0, 0.9f},
    {83, 83, "Salt Flat", false, 0, 0.9f},
    {84, 84, "Tar", false, 20, 1.0f},
    {100, 101, "Underwater Rock", false, 60, 1.0f},
    {102, 102, "Underwater Sand", false, 60, 1.0f},
    {120, 120, "Wasteland", false, 60, 1.0f},
    {121, 122, "Scrap", false, kRandomScrapSound, 0.8f},
    {123, 123, "Charred Earth", false, kRandomScrapSound, 0.8f},
    {140, 141, "Asphalt", false, 140, 1.1f},
};

// The row points into the constant table, so callers may keep it but must test for null first.
const SurfaceRow* FindSurface(int32_t id)
{
    for (const SurfaceRow& row : kSurfaces) {
        if (id >= row.first && id <= row.last)
            return &row;
    }
    return nullptr;
}

bool InRange(int32_t id, int32_t first, int32_t last)
{
    return id >= first && id <= last;
}

// Grass blade scale ranges by surface id; every other id grows no grass.
struct GrassRow {
    int32_t first;
    int32_t last;
    float minimum;
    float maximum;
};

// Ranges here need not match kSurfaces: 20 to 22 joins grass and marsh, 40 and 41 split one forest
// row, and of the two scrap ids only 122 has grass.
const GrassRow kGrass[] = {
    {20, 22, 0.5f, 1.0f}, {40, 40, 0.2f, 0.5f}, {41, 41, 0.1f, 0.3f},
    {42, 42, 0.5f, 0.7f}, {43, 43, 0.3f, 0.5f}, {122, 122, 0.2f, 0.3f},
};

}  // namespace

bool YorvuGameData::IsKnownSurface(int32_t id) const
{
    return FindSurface(id) != nullptr;
}

// An unknown id still writes "Dirt", so text is usable even when the result is false.
bool YorvuGameData::GetSurfaceName(int32_t id, YTextShort& text) const
{
    const SurfaceRow* row = FindSurface(id);
    text = row != nullptr ? row->name : "Dirt";
    return row != nullptr;
}

bool YorvuGameData::IsPlowedSurface(int32_t id) const
{
    return id == 4;
}

bool YorvuGameData::AcceptsTrees(int32_t id) const
{
    const SurfaceRow* row = FindSurface(id);
    return row != nullptr && row->trees;
}

// Tests ranges only, so an unknown id such as 5 counts as workable. Both scrap ids are refused,
// while charred earth, 123, is accepted.
bool YorvuGameData::IsWorkableSurface(int32_t id) const
{
    return !InRange(id, 60, 65) && !InRange(id, 120, 122);
}

bool YorvuGameData::IsWorkableDrySurface(int32_t id) const
{
    return IsWorkableSurface(id) && !InRange(id, 100, 102);
}

int32_t YorvuGameData::GetSurfaceSoundNumber(int32_t id, bool inWater) const
{
    return GetSurfaceSoundNumber(id, inWater, ProcessRandomGenerator());
}

int32_t YorvuGameData::GetSurfaceSoundNumber(int32_t id, bool inWater,
                                             YRandomGenerator& generator) const
{
    // Water wins over the surface, known or not, and takes no draw.
    if (inWater)
        return kWaterSoundClass;
    const SurfaceRow* row = FindSurface(id);
    if (row == nullptr)
        return kUnknownSoundClass;
    if (row->soundClass != kRandomScrapSound)
        return row->soundClass;
    // Only rows with the random mark advance the generator. The two low bits decide: a draw of 8
    // gives 121, a draw of 6 gives 0.
    return (generator.engine() & 3u) == 0 ? kScrapSoundClass : 0;
}

float YorvuGameData::GetSurfaceSpeedFactor(int32_t id) const
{
    const SurfaceRow* row = FindSurface(id);
    // The neutral factor leaves speed unchanged on an unknown id.
    return row != nullptr ? row->speedFactor : 1.0f;
}

void YorvuGameData::GetGrassScaleRange(int32_t id, float& minimum, float& maximum) const
{
    minimum = 0.0f;
    maximum = 0.0f;
    for (const GrassRow& row : kGrass) {
        if (InRange(id, row.first, row.last)) {
            minimum = row.minimum;
            maximum = row.maximum;
            return;
        }
    }
}

// Refuses the same ranges as IsWorkableSurface, written out a second time; a change to one set of
// bounds has to be made in both.
bool YorvuGameData::IsSurfacePlowable(int32_t id) { return !((id >= 60 && id <= 65) || (id >= 120 && id <= 122)); }

bool YorvuGameData::IsSurfaceChangeable(int32_t id) { return IsSurfacePlowable(id) && !(id >= 100 && id <= 102); }
