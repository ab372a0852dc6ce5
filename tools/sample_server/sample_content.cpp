/*
 * Supplies the fixed content of the sample world as plain records, built anew on each call. Places
 * are offsets from the sample start, with the height read from the sample ground so that objects
 * and characters stand on it. Items form flat lists in which each names its container by id, 0
 * being the player. Only the walkers move, and their place is worked out from the time passed in,
 * not stored.
 */
#include "sample_server/sample_content.h"

#include "sample_world/sample_world.h"

#include <cmath>

namespace {

constexpr int32_t StartCellX = 52 * 512;
constexpr int32_t StartCellZ = 5 * 512;

// The fraction of x and z is dropped, so the height changes in steps from cell to cell: 10.2 and
// 10.9 give the same one. The ground comes in tenths, so 123 becomes 12.3.
float Ground(float x, float z)
{
    return static_cast<float>(SampleGroundTenths(StartCellX + static_cast<int32_t>(x),
                                                 StartCellZ + static_cast<int32_t>(z))) /
           10.0f;
}

// The sample human's looks in the spawn's order: 0, 1, gender, body
// variant, head, skin colour, eyes, hair, hair colour, beard.
void HumanLooks(int32_t (&looks)[10], int32_t gender, uint32_t skin)
{
    // A colour such as 0xFFC8A082 is too big for int32_t and turns negative, with its bits kept.
    // Only gender 0 gets a beard.
    const int32_t values[10] = {0, 0, gender, 3, 2, static_cast<int32_t>(skin), 1, 1, 2, gender == 0 ? 1 : 0};
    for (int k = 0; k < 10; ++k)
        looks[k] = values[k];
}

ItemFixture Item(int32_t id, int32_t classId, const char* name, int32_t slot, const char* description)
{
    ItemFixture item;
    item.description = description;
    item.itemId = id;
    item.classId = classId;
    item.slot = slot;
    item.link = slot;
    item.flags[1] = 1;
    item.name = name;
    return item;
}

}  // namespace

std::vector<CharacterFields> SampleAccountCharacters()
{
    std::vector<CharacterFields> characters(2);
    const char* names[2] = {"Rowan", "Ilse"};
    const uint32_t skins[2] = {0xFFD0A080u, 0xFFE0B496u};
    for (size_t k = 0; k < 2; ++k) {
        CharacterFields& c = characters[k];
        c.id = 5001 + static_cast<uint32_t>(k);
        c.name = names[k];
        c.appearance[2] = static_cast<int32_t>(k);  // gender
        c.appearance[5] = static_cast<int32_t>(skins[k]);
        c.appearance[6] = 0;
        c.appearance[7] = 1;
        c.appearance[8] = 1;
        c.appearance[10] = k == 0 ? 1 : 0;
        c.appearance[16] = k == 0 ? 180 : 168;
        c.appearance[17] = k == 0 ? 78 : 62;
    }
    return characters;
}

YPosition SampleEntryPosition()
{
    YPosition p;
    p.sector = SampleStartSector;
    p.x = SampleStartX;
    p.z = SampleStartZ;
    p.y = Ground(SampleStartX, SampleStartZ);
    return p;
}

std::vector<HeldItem> SamplePlayerItems()
{
    std::vector<HeldItem> items;
    ItemFixture axe = Item(8001, 1005, "Axe", 20, "A felling axe.\nIt rides in the belt's logging place.");
    axe.values[1] = 1848;  // the tool kind the belt's logging place takes
    items.push_back({axe, 0});
    items.push_back({Item(8002, 1001, "Rock", 21, "A rock from the hills."), 0});
    items.push_back({Item(8003, 1006, "Lantern", 22, "A lantern.\nIt lights the way at night."), 0});
    items.push_back({Item(SampleBagItemId, 1002, "Crate", 26, "A crate to carry things in."), 0});
    // Slots in the bag count from 0 on their own, apart from the player's 20 to 26. The container
    // has to be the bag's item id, 8004, to place the item inside it.
    items.push_back({Item(8005, 1001, "Rock", 0, "A rock from the hills."), SampleBagItemId});
    items.push_back({Item(8006, 1006, "Lantern", 1, "A lantern.\nIt lights the way at night."), SampleBagItemId});
    return items;
}

std::vector<HeldItem> SampleCrateItems(int32_t crateId)
{
    // Slots may leave gaps: 0 and 3 are taken, and both lie below the crate's capacity of 10.
    return {{Item(8101, 1001, "Rock", 0, "A rock someone left in the crate."), crateId},
            {Item(8102, 1006, "Lantern", 3, "An old lantern.\nIt still lights."), crateId}};
}

std::vector<int32_t> CharacterUseCodes() { return {30, 31, 34, 35}; }

std::vector<int32_t> ObjectUseCodes(uint32_t classId)
{
    if (classId == SampleCrateClass)
        return {OpenUseCode, LabelUseCode};
    return {LabelUseCode};
}

std::vector<SectorObjectFixture> SampleObjects()
{
    struct Place {
        uint32_t classId;
        float dx, dz, scale;
    };
    // Off to the sides of the start, clear of the view ahead where the
    // walkers go.
    const Place places[] = {{1001, -12.0f, -4.0f, 1.0f}, {1002, 12.0f, -4.0f, 1.0f}, {1003, -14.0f, 6.0f, 1.0f},
                            {1001, -16.0f, -10.0f, 1.5f}};
    std::vector<SectorObjectFixture> objects;
    // Ids follow the order of the places, so the crate, second in the list, is 7501. A place put
    // in front of it would change its id.
    uint32_t id = 7500;
    for (const Place& place : places) {
        SectorObjectFixture o;
        o.id = id++;
        o.classId = place.classId;
        const float x = SampleStartX + place.dx, z = SampleStartZ + place.dz;
        o.position = YVector3(x, Ground(x, z), z);
        o.scale = place.scale;
        objects.push_back(o);
    }
    return objects;
}

std::map<int32_t, std::vector<TreeFields>> SampleGrove()
{
    std::map<int32_t, std::vector<TreeFields>> grove;
    // One count runs across all sectors, so ids are unique over the whole grove and depend on the
    // order of SampleTrees.
    uint32_t id = 7000;
    for (const SampleTree& tree : SampleTrees()) {
        TreeFields t;
        t.id = id++;
        t.cellX = tree.cellX;
        t.cellZ = tree.cellZ;
        t.species = tree.species;
        t.rotation = tree.rotation;
        t.scale = tree.scale;
        grove[tree.sector].push_back(t);
    }
    return grove;
}

std::vector<SpawnFields> SampleWalkers()
{
    const char* names[3] = {"Bram", "Wynn", "Tova"};
    std::vector<SpawnFields> walkers(3);
    for (size_t k = 0; k < walkers.size(); ++k) {
        SpawnFields& w = walkers[k];
        w.id = 6001 + static_cast<uint32_t>(k);
        w.name = names[k];
        w.classId = 0;
        w.sector = SampleStartSector;
        // The spawn takes its place from the walking path at time 0, so a walker does not jump
        // when its movement starts.
        const SnapshotFields at = SampleWalkerAt(w, k, 0.0);
        w.x = at.x;
        w.y = at.y;
        w.z = at.z;
        w.yaw = at.heading;
        w.scale = 1.0f;
        w.halfX = 0.35f;
        w.halfY = 0.95f;
        w.halfZ = 0.25f;
        HumanLooks(w.looks, static_cast<int32_t>(k % 2), k == 1 ? 0xFFE0B496u : 0xFFC8A082u);
        w.weight = 70;
    }
    return walkers;
}

SnapshotFields SampleWalkerAt(const SpawnFields& walker, size_t index, double seconds)
{
    // Each walks 12 units across the view and back, at 1.5 units a second,
    // on its own line ahead of the start.
    constexpr double Span = 12.0, Speed = 1.5;
    const double lap = 2.0 * Span / Speed;
    // A lap of 24 units takes 16 seconds. Each index starts 2.5 seconds further into it, so the
    // walkers are out of step: at time 0 walker 1 has already gone 3.75 units and stands at
    // SampleStartX - 2.25.
    const double t = std::fmod(seconds + 2.5 * static_cast<double>(index), lap);
    const bool out = t < lap / 2.0;
    // The way back counts down from 12: t = 10 gives 12 - 2 * 1.5 = 9. Both halves give 12 at t =
    // 8, so the turn has no jump.
    const double along = out ? t * Speed : Span - (t - lap / 2.0) * Speed;
    SnapshotFields s;
    s.id = walker.id;
    s.sector = SampleStartSector;
    s.x = SampleStartX - static_cast<float>(Span / 2.0) + static_cast<float>(along);
    s.z = SampleStartZ + 7.0f + 3.0f * static_cast<float>(index);
    s.y = Ground(s.x, s.z);
    s.heading = out ? 1.5707964f : -1.5707964f;
    s.animation = 11;
    s.speed = static_cast<float>(Speed);
    s.rate = 5;
    return s;
}
