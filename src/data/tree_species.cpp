/*
 * Publishes a constant table of eight tree species through the game data object and looks up their
 * measurements by id. BuildTreeSpecies has to run first, since lookups are bounded by the count it
 * sets.
 */
#include "data/tree_species.h"

#include "data/game_data.h"

namespace {

// Rows must stay in id order without gaps, because id n is found at index n - 1.
const TreeSpecies kSpecies[8] = {
    {1, "Aspen", 0.325f, 0.5978f, 25.0f},
    {2, "DouglasFir", 4.0f, 4.2f, 100.0f},
    {3, "JeffreyPine", 1.25f, 1.82f, 54.0f},
    {4, "SugarPine", 3.1f, 3.304f, 85.0f},
    {5, "WeepingWillow", 5.25f, 1.701f, 27.0f},
    {6, "WesternJuniper", 1.25f, 1.645f, 25.0f},
    {7, "WesternRedCedar", 2.0f, 1.7276f, 62.0f},
    {8, "WhiteFir", 1.7f, 2.4304f, 81.0f},
};

} // namespace

bool YorvuGameData::BuildTreeSpecies()
{
    // The member itself is the loop counter, so it ends at 8. The stored pointers refer to static
    // data and must not be freed.
    for (treeSpeciesCount = 0; treeSpeciesCount < 8; ++treeSpeciesCount)
        treeSpecies[treeSpeciesCount] = &kSpecies[treeSpeciesCount];
    return true;
}

const TreeSpecies* YorvuGameData::GetTreeSpecies(int32_t species) const
{
    if (species < 1 || species > treeSpeciesCount)
        return nullptr;
    return treeSpecies[species - 1];
}

bool YorvuGameData::GetTreeBaseOffset(int32_t species, float& out) const
{
    const TreeSpecies* record = GetTreeSpecies(species);
    if (record == nullptr)
        return false;
    out = record->baseOffset;
    return true;
}

bool YorvuGameData::GetTreeTrunkRadius(int32_t species, float& out) const
{
    const TreeSpecies* record = GetTreeSpecies(species);
    if (record == nullptr)
        return false;
    // Converts feet to metres: species 7, at 2.0, gives 0.6096. When the lookup fails, out is left
    // untouched.
    out = record->trunkRadius * 0.3048f;
    return true;
}

float YorvuGameData::GetTreeReach(int32_t species) const
{
    const TreeSpecies* record = GetTreeSpecies(species);
    return record != nullptr ? record->reach : 0.0f;
}
