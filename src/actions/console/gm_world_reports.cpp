// A game master's "*" words that print the client's own world into the
// console: the sizes of the world's resource lists ("*worldinfo") and the
// first external container window with the place of its object
// ("*cartpanel"). Main thread.
#include "actions/console/console_output.h"
#include "actions/console/gm_words.h"
#include "render/meshes/mesh_set.h"
#include "world/world.h"
#include "world/world_object.h"

#include <set>
#include <vector>

namespace {

// The object meshes keep their texture sets in the world's one texture list
// with the surface and effect textures: the static textures are the sets
// the loaded mesh sets use.
int32_t StaticTextureCount(const YObjectMeshLists& lists)
{
    std::set<int32_t> used;
    for (const std::vector<MeshSet*>* sets :
         {&lists.objectSets, &lists.helperSets, &lists.volSets, &lists.rooSets, &lists.namedSets}) {
        for (const MeshSet* set : *sets) {
            if (set == nullptr)
                continue;
            for (int32_t texture : set->textureIndices) {
                if (texture >= 0)
                    used.insert(texture);
            }
        }
    }
    return static_cast<int32_t>(used.size());
}

void PrintCount(YorvuWorld& world, const char* label, size_t count)
{
    YTextLong text(label);
    text.AppendInt(static_cast<int32_t>(count));
    PrintConsoleLine(world, text);
}

YTextLong& AppendPlace(YTextLong& text, int32_t sector, float x, float z)
{
    return text.Append(" Zone: ").AppendInt(sector).Append(" X: ").AppendFloat2(x).Append(" Z: ").AppendFloat2(z);
}

} // namespace

bool WorldInfoWord(YorvuWorld& world, const char*, const YTextLong&)
{
    size_t counts[6] = {};
    {
        // The message handlers fill the lists under the engine lock.
        ConsoleEngineHold hold(world);
        const YObjectMeshLists& lists = world.meshLists;
        counts[0] = world.textures.size();
        counts[1] = static_cast<size_t>(StaticTextureCount(lists));
        counts[2] = lists.meshes.size();
        counts[3] = lists.objectSets.size();
        counts[4] = lists.helperSets.size();
        counts[5] = lists.volSets.size();
    }
    const size_t characterTextures = static_cast<size_t>(world.characterAssets.TextureSetCount());
    PrintCount(world, "Textures World: ", counts[0]);
    PrintCount(world, "Textures Statics: ", counts[1]);
    PrintCount(world, "Textures Character: ", characterTextures);
    PrintCount(world, "Static Meshes: ", counts[2]);
    PrintCount(world, "Static Models: ", counts[3]);
    PrintCount(world, "Static Collision Models: ", counts[4]);
    PrintCount(world, "Static Volume Models: ", counts[5]);
    return true;
}

bool CartPanelWord(YorvuWorld& world, const char*, const YTextLong&)
{
    YorvuWorld::BoundWindow window;
    if (!world.cartWindow || !world.cartWindow(window)) {
        PrintConsoleLine(world, YTextLong("No Panel Open!"));
        return true;
    }
    YTextLong panel("CartPanel ID: ");
    panel.AppendInt(window.key);
    AppendPlace(panel, window.position.sector, window.position.x, window.position.z);
    panel.Append(" Dist: ").AppendFloat2(window.reach);
    PrintConsoleLine(world, panel);

    // The last grid sector whose object table holds the key gives the place.
    int32_t sector = 0;
    float x = 0.0f;
    float z = 0.0f;
    world.ForEachGridSector([&](YorvuSector&, int32_t slot) {
        const YSectorObjects& objects = world.slotObjects[slot];
        for (const YObjectTable* table : {&objects.sectorObjects, &objects.itemObjects}) {
            YObject* const* found = table->Find(window.key);
            if (found != nullptr && *found != nullptr) {
                sector = (*found)->sector;
                x = (*found)->x;
                z = (*found)->z;
            }
        }
        return true;
    });
    YTextLong location("Cart Location: ");
    AppendPlace(location, sector, x, z);
    PrintConsoleLine(world, location);
    return true;
}
