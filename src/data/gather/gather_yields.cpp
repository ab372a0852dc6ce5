// Resource names and icons, and what a gathering work can yield.
#include "data/game_data.h"

#include "core/math/numeric.h"
#include "data/gather/gather_yield.h"

#include <cctype>

namespace {

// Resource type ids.
constexpr int32_t Ash = 2;
constexpr int32_t Chalk = 4;
constexpr int32_t Grass = 10;
constexpr int32_t Salt = 16;
constexpr int32_t Sand = 17;
constexpr int32_t Shells = 18;
constexpr int32_t Tar = 19;
constexpr int32_t Water = 20;
constexpr int32_t Granite = 22;
constexpr int32_t Basalt = 23;
constexpr int32_t Quartz = 24;
constexpr int32_t Feldspar = 25;
constexpr int32_t Obsidian = 26;
constexpr int32_t Limestone = 27;
constexpr int32_t Flint = 28;
// Each tree family takes nine ids, the base and then species 1 to 8: branches are 364 to 372, and
// 381 + 2 = 383 is Douglas Fir twigs.
constexpr int32_t Branches = 364;  // + species
constexpr int32_t Twigs = 381;
// A single id just below the needles family, so it needs a test of its own in GetResourceInfo.
constexpr int32_t Leaves = 415;
constexpr int32_t Needles = 416;
constexpr int32_t Cones = 433;
constexpr int32_t Seeds = 450;
constexpr int32_t Sap = 467;
constexpr int32_t Scavenge = 518;

// The scrap kinds that scavenging can show, and the draw that picks them.
constexpr int32_t ScrapKinds[4] = {520, 522, 523, 524};
// Lowest id a scrap draw can give; adding 0 to 7 covers 519 to 526, of which just the ScrapKinds
// are kept.
constexpr int32_t ScrapDrawBase = 519;
// Far more draws than an even generator needs to meet all four kinds.
constexpr int32_t MaxScrapDraws = 256;

// Indexed by id - 2, so the order is fixed by the ids. The icon name is the lower-cased word, so
// changing a word here changes the icon looked for as well.
const char* const BasicResources[] = {
    "Ash", "Bleach", "Chalk", "Charcoal", "Clay", "Dirt", "Gasoline", "Glass", "Grass", "Lime",
    "Lye", "Mud", "Oil", "Reeds", "Salt", "Sand", "Shells", "Tar", "Water",
};  // ids 2 to 20
const char* const Rocks[] = {
    "Granite", "Basalt", "Quartz", "Feldspar", "Obsidian", "Limestone", "Flint",
};  // ids 22 to 28
const char* const Scraps[] = {
    "Ceramic", "Cloth", "Glass", "Leather", "Metal", "Plastic", "Rubber", "Wood",
};  // ids 519 to 526

// Element species - 1, in step with SpeciesKeys, which holds the icon form of the same species.
const char* const SpeciesNames[TreeSpeciesCount] = {
    "Aspen", "Douglas Fir", "Jeffrey Pine", "Sugar Pine", "Weeping Willow", "Western Juniper",
    "Western Red Cedar", "White Fir",
};
const char* const SpeciesKeys[TreeSpeciesCount] = {
    "aspen", "douglasfir", "jeffreypine", "sugarpine", "weepingwillow", "westernjuniper",
    "westernredcedar", "whitefir",
};

bool HasLeaves(int32_t species)
{
    return species == 1 || species == 5;  // Aspen, Weeping Willow
}

// Lower-cases a copy, so the prefix already in text keeps its case. The cast to unsigned char is
// needed because tolower is undefined for negative char values.
void AppendLower(YTextShort& text, const char* word)
{
    YTextShort lower(word);
    char* c = lower.Buffer();
    for (; *c != '\0'; ++c) {
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    text.Append(lower);
}

// A tree family: base row (species 0), then one row per species.
bool TreeResource(int32_t species, const char* baseName, const char* word, const char* iconWord,
                  GatherYield& entry)
{
    // Species must be 0 to 8, which InFamily ensures for the callers; 0 has to be handled first,
    // since the tables below are indexed with species - 1.
    if (species == 0) {
        entry.name = baseName;
        entry.icon = YTextShort("icon_resource_") + iconWord + "_base";
        return true;
    }
    entry.name = YTextShort(SpeciesNames[species - 1]) + " " + word;
    entry.icon = YTextShort("icon_resource_") + iconWord + "_" + SpeciesKeys[species - 1];
    return true;
}

// Both bounds are included, giving nine ids for the base and eight species. species is written
// only on a match, so one variable can serve a chain of tests.
bool InFamily(int32_t id, int32_t first, int32_t& species)
{
    if (id < first || id > first + TreeSpeciesCount) {
        return false;
    }
    species = id - first;
    return true;
}

}  // namespace

// Reads entry.resource and fills in the texts. The id ranges do not overlap; an id between them,
// such as 21, falls through to the final false with name and icon untouched.
bool YorvuGameData::GetResourceInfo(GatherYield& entry)
{
    const int32_t id = entry.resource;
    int32_t s = 0;
    if (id >= 2 && id <= 20) {
        entry.name = BasicResources[id - 2];
        entry.icon = "icon_resource_";
        AppendLower(entry.icon, BasicResources[id - 2]);
        return true;
    }
    if (id >= Granite && id <= Flint) {
        entry.name = Rocks[id - Granite];
        entry.icon = "icon_resource_rock_";
        AppendLower(entry.icon, Rocks[id - Granite]);
        return true;
    }
    if (InFamily(id, Branches, s)) {
        return TreeResource(s, "Branches", "Branches", "branch", entry);
    }
    if (InFamily(id, Twigs, s)) {
        return TreeResource(s, "Twigs", "Twigs", "twigs", entry);
    }
    if (id == Leaves) {
        entry.name = "Leaves";
        entry.icon = "icon_resource_leaves_base";
        return true;
    }
    if (InFamily(id, Needles, s)) {
        // Leafy species share the needles ids but are shown as leaves: 417 is 416 + 1, "Aspen
        // Leaves" with icon_resource_leaves_aspen. Base id 416 stays "Needles".
        if (HasLeaves(s)) {
            return TreeResource(s, "Needles", "Leaves", "leaves", entry);
        }
        return TreeResource(s, "Needles", "Needles", "needles", entry);
    }
    if (InFamily(id, Cones, s)) {
        // Aspen and Weeping Willow bear no cones, so 434 and 438 are not resources;
        // BuildGatherYields gives these species seeds instead.
        if (HasLeaves(s)) {
            return false;
        }
        return TreeResource(s, "Cones", "Cones", "cones", entry);
    }
    if (InFamily(id, Seeds, s)) {
        return TreeResource(s, "Seeds", "Seeds", "seeds", entry);
    }
    if (InFamily(id, Sap, s)) {
        return TreeResource(s, "Sap", "Sap", "sap", entry);
    }
    if (id == Scavenge) {
        entry.name = "Scavenge";
        entry.icon = "icon_resource_scrap";
        return true;
    }
    // For 520 the index is 520 - 518 - 1 = 1, giving "Scrap Cloth" and icon_resource_scrap_cloth.
    if (id > Scavenge && id <= Scavenge + 8) {
        const char* kind = Scraps[id - Scavenge - 1];
        entry.name = YTextShort("Scrap ") + kind;
        entry.icon = "icon_resource_scrap_";
        AppendLower(entry.icon, kind);
        return true;
    }
    return false;
}

bool YorvuGameData::IsRerollTarget(int32_t kind)
{
    switch (kind) {
    case 4:
    case 18:
    case 24:
    case 25:
    case 26:
    case 28:
        return true;
    default:
        return false;
    }
}

// Draws ids and rejects those that are no scrap kind or already taken, until four different kinds
// are held. Clearing first matters: isDrawn would otherwise find the kinds of the previous draw
// and refuse them.
void YorvuGameData::DrawScrapSlots(YRandomGenerator& generator)
{
    for (int32_t& id : selectionIds) {
        id = 0;
    }
    const auto isScrap = [](int32_t id) {
        for (int32_t kind : ScrapKinds) {
            if (kind == id) {
                return true;
            }
        }
        return false;
    };
    const auto isDrawn = [this](int32_t id) {
        for (int32_t i = 0; i < 4; ++i) {
            if (selectionIds[i] == id) {
                return true;
            }
        }
        return false;
    };
    int32_t filled = 0;
    for (int32_t draw = 0; draw < MaxScrapDraws && filled < 4; ++draw) {
        // Masking the unsigned value gives 0 to 7 even for a negative random number. A draw of 11
        // gives 3, so id 522.
        const int32_t id =
            static_cast<int32_t>(static_cast<uint32_t>(RandomIntInRange(generator)) & 7u) +
            ScrapDrawBase;
        if (isScrap(id) && !isDrawn(id)) {
            selectionIds[filled++] = id;
        }
    }
    // A generator that never yields a kind: the missing ones in table order.
    for (int32_t kind : ScrapKinds) {
        // After this pass the first four slots hold four different kinds, however the draws went.
        if (filled < 4 && !isDrawn(kind)) {
            selectionIds[filled++] = kind;
        }
    }
}

bool YorvuGameData::BuildGatherYields(int32_t workKind, GatherYield* entries, bool reroll,
                                      int32_t spare, int32_t species, bool bonus, bool water)
{
    return BuildGatherYields(workKind, entries, reroll, spare, species, bonus, water,
                             ProcessRandomGenerator());
}

bool YorvuGameData::BuildGatherYields(int32_t workKind, GatherYield* entries, bool reroll,
                                      int32_t spare, int32_t species, bool bonus, bool water,
                                      YRandomGenerator& generator)
{
    // The cast to unsigned keeps the results of & and % below from being negative.
    const auto draw = [&generator]() { return static_cast<uint32_t>(RandomIntInRange(generator)); };
    // 0 means not drawn yet. The first call draws the count whatever the work kind, so it takes a
    // number from the generator even when no scrap is shown.
    if (scrapCount == 0) {
        scrapCount = static_cast<int32_t>(draw() & 3u) + 1;
    }
    // The count and slots are members, so later calls without reroll show the same scraps until
    // the next reroll.
    if (reroll) {
        scrapCount = static_cast<int32_t>(draw() & 3u) + 1;
        DrawScrapSlots(generator);
    }

    int32_t n = 0;
    // Entries fill from the front in the order of the calls, which makes that order the priority:
    // once five are in, or when entries is null, further resources are dropped. Entries after the
    // last one added are not written.
    const auto add = [&](int32_t resource) {
        if (entries == nullptr || n >= GatherYieldCount) {
            return;
        }
        entries[n].resource = resource;
        GetResourceInfo(entries[n]);
        ++n;
    };
    // A species outside the table counts as no tree.
    const int32_t s = species >= 0 && species <= TreeSpeciesCount ? species : NoTree;

    switch (workKind) {
    case 0: case 1: case 2: case 3:
    case 40: case 41: case 42: case 43:
        if (s != NoTree) {
            add(Twigs + s);
            add(Branches + s);
            // Needles and sap have separate draws of 25 in 100, so both can appear. With cones or
            // seeds that makes five entries, a full list. Species 0 gets neither cones nor seeds.
            if (bonus) {
                if (draw() % 100u < 25u) {
                    add(Needles + s);
                }
                if (draw() % 100u < 25u) {
                    add(Sap + s);
                }
                if (s == 2 || s == 3 || s == 4 || s == 6 || s == 7 || s == 8) {
                    add(Cones + s);
                } else if (HasLeaves(s)) {
                    add(Seeds + s);
                }
            }
        }
        break;
    case 20: case 21:
        add(Grass);
        if (s != NoTree) {
            add(Twigs + s);
            add(Branches + s);
            if (bonus) {
                // One draw decides between the two: 0 to 24 needles, 25 to 49 sap, 50 to 99
                // neither. With grass taking a place, the list still holds at most five.
                const uint32_t d = draw() % 100u;
                if (d < 25u) {
                    add(Needles + s);
                } else if (d < 50u) {
                    add(Sap + s);
                }
                // Cones + s is 435 to 437 or 439 to 441 for species 2 to 4 and 6 to 8, the same
                // species that the cases above list one by one.
                if (IsId435To441(Cones + s)) {
                    add(Cones + s);
                } else if (HasLeaves(s)) {
                    add(Seeds + s);
                }
            }
        }
        break;
    case 22:
        add(Grass);
        break;
    case 60: case 61:
        add(Granite);
        // Extras are drawn only on a reroll; otherwise the main stone stands alone. Of 100 values,
        // 0 to 9 give flint, 10 to 14 obsidian and 16 quartz.
        if (reroll) {
            const uint32_t d = draw() % 100u;
            if (d < 10u) {
                add(Flint);
            } else if (d < 15u) {
                add(Obsidian);
            } else if (d == 16u) {
                add(Quartz);
            }
        }
        break;
    case 62: case 63:
        add(Basalt);
        if (reroll) {
            // 0 to 4 give obsidian, 5 to 9 feldspar and 10 tar, so nine draws in ten or so add
            // nothing.
            const uint32_t d = draw() % 100u;
            if (d < 5u) {
                add(Obsidian);
            } else if (d < 10u) {
                add(Feldspar);
            } else if (d == 10u) {
                add(Tar);
            }
        }
        break;
    case 64: case 65:
        add(Limestone);
        if (reroll) {
            // Drawn out of 10, not 100: flint and chalk each have one chance in ten.
            const uint32_t e = draw() % 10u;
            if (e == 1u) {
                add(Flint);
            } else if (e == 2u) {
                add(Chalk);
            }
        }
        break;
    case 80: case 81:
        add(Sand);
        if (reroll) {
            // 0 to 4 give shells, and 5 alone gives salt.
            const uint32_t d = draw() % 100u;
            if (d < 5u) {
                add(Shells);
            } else if (d == 5u) {
                add(Salt);
            }
        }
        break;
    case 83:
        add(Salt);
        break;
    case 84:
        add(Tar);
        break;
    case 100: case 101:
        add(Limestone);
        break;
    case 102:
        add(Sand);
        break;
    case 121: case 122:
        // Shows the first scrapCount of the drawn slots; the bound of 4 keeps the fifth, which
        // stays 0, out of the list.
        for (int32_t i = 0; i < scrapCount && i < 4; ++i) {
            add(selectionIds[i]);
        }
        break;
    case 123:
        add(Ash);
        break;
    default:
        break;
    }

    if (water) {
        add(Water);  // not when the list is already full
    }
    return true;
}
