/*
 * Sends the vertices of a decal to the atlas page that holds the current cell, instead of to the
 * base class's single list, so each page can be drawn with its own texture.
 */
#include "environment/blob_shadows/simple_shadows.h"

void YorvuSimpleShadows::AddVertices(const DecalVertex* added, int32_t count, bool keepUV)
{
    if (currentCell == nullptr || added == nullptr || count <= 0)
        return;
    if (currentCell->page < 0 || static_cast<size_t>(currentCell->page) >= pages.size())
        return;
    std::vector<DecalVertex>& list = pages[static_cast<size_t>(currentCell->page)].vertices;
    // Taken before the insert, so that only the new vertices are remapped and earlier ones keep
    // their coordinates.
    const size_t first = list.size();
    list.insert(list.end(), added, added + count);
    if (!keepUV)
        RemapShadowVertices(list.data() + first, count, *currentCell, currentCell == shadowCell);
}
