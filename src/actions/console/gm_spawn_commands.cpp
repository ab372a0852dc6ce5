// A game master's words that put things into the world or change the ground
// around the game master: the spawn request (25), the surface and level
// brushes, and the water levels.
#include "actions/console/command_arguments.h"
#include "actions/console/console_output.h"
#include "actions/console/console_requests.h"
#include "actions/console/gm_words.h"
#include "core/game_options.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "world/world.h"

#include <cmath>
#include <cstdlib>

namespace {

// Class ids split at this value: SpawnItemWord refuses ids from 50000 up and SpawnCreatureWord
// refuses those below, so 49999 can only go out as an item and 50000 only as a creature.
constexpr uint32_t SpawnCreatureClassStart = 50000;
constexpr float DefaultQuality = 75.0f;
// Replaces whatever quality was typed or defaulted when the word is "*spawnstarter".
constexpr float StarterQuality = 45.0f;
constexpr float DefaultCreatureValue1 = 100.0f;
// The code decides which request fields carry meaning: surface and radius in values A and B for
// 15, a radius alone in value A for 16 and 17, and a float stored through SetGMFloat for 18.
constexpr uint32_t GroundSurfaceCode = 15;
constexpr uint32_t GroundHealCode = 16;
constexpr uint32_t WaterHealCode = 17;
constexpr uint32_t WaterLevelCode = 18;
constexpr uint8_t GroomedDirtSurface = 2;
constexpr float LevelBrushLimit = 100.0f;

// Alpha is fixed at full, so Argb(255, 127, 0) gives 0xFFFF7F00. Each part must stay within 0 to
// 255, or its high bits spill into the neighbouring channel.
constexpr uint32_t Argb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// The colour words in the order they are tried; "white" is the default.
void AddColourWords(YCommandArgumentEnum& colour)
{
    colour.AddValue("white", Argb(248, 248, 255))
        .AddValue("pink", Argb(231, 84, 128))
        .AddValue("red", Argb(220, 20, 60))
        .AddValue("orange", Argb(255, 127, 0))
        .AddValue("brown", Argb(150, 75, 0))
        .AddValue("yellow", Argb(250, 218, 94))
        .AddValue("grey", Argb(144, 144, 144))
        .AddValue("green", Argb(34, 139, 34))
        .AddValue("cyan", Argb(0, 123, 167))
        .AddValue("blue", Argb(0, 71, 171))
        .AddValue("violet", Argb(238, 130, 238))
        .AddValue("black", Argb(80, 80, 80));
    colour.SetDefaultWhite();
}

uint32_t MaterialId(const YTextShort& material)
{
    YTextShort word = material;
    // The id starts at 0 and the lookup's result is not looked at, so a word for which nothing is
    // written yields material 0.
    int32_t id = 0;
    GameData().GetMaterialId(word, id);
    return static_cast<uint32_t>(id);
}

// The spawn distance ahead of the player, on the ground, turned like it.
bool SpawnPosition(YorvuWorld& world, SpawnRequest& request)
{
    if (world.player == nullptr)
        return false;
    const YPosition& player = world.player->position;
    // Without options the distance falls back to 1. The offset uses sine for x and cosine for z,
    // so yaw 0 moves the point along +z and a quarter turn moves it along +x.
    const float distance = world.options != nullptr ? world.options->spawnDistance : 1.0f;
    // A copy, because the steps below shift it and the player must stay where it is.
    YPosition at = player;
    at.x += distance * std::sin(player.yaw);
    at.z += distance * std::cos(player.yaw);
    // A step ahead can cross a sector border, so the sector and coordinates are brought back into
    // agreement before they are stored and before the terrain height is read from them.
    NormalizePosition(at.sector, at.x, at.z);
    request.sector = static_cast<uint32_t>(at.sector);
    request.x = at.x;
    request.y = world.GetTerrainHeight(at);
    request.z = at.z;
    request.yaw = player.yaw;
    return true;
}

// The first corner of a square brush of 2 x radius cells centred on the
// player, in the player's sector.
bool BrushCorner(const YorvuWorld& world, int32_t radius, int32_t& sector, int32_t& x0, int32_t& z0)
{
    if (world.player == nullptr)
        return false;
    const YPosition& at = world.player->position;
    sector = at.sector;
    // The cast drops the fraction: at x 10.7 with radius 2 the corner is 8, and a side of 4 then
    // covers cells 8 to 11.
    x0 = static_cast<int32_t>(at.x) - radius;
    z0 = static_cast<int32_t>(at.z) - radius;
    return true;
}

} // namespace

// Parses the typed values into the locals that the argument objects point to, then copies them
// into one spawn request. The three words differ in two ways: "*spawnstarter" forces the quality,
// and "*spawnworld" also fills in a place ahead of the player. For the other words the position
// fields stay as MakeSpawnRequest left them.
bool SpawnItemWord(YorvuWorld& world, const char* word, const YTextLong& rest)
{
    uint32_t classId = 0, count = 0, colour = 0;
    float quality = 0.0f;
    YTextShort material;
    YCommandArgument<uint32_t> classArgument(&classId);
    YCommandArgument<uint32_t> countArgument(&count);
    countArgument.optional = true;
    countArgument.defaultValue = 1;
    YCommandArgument<float> qualityArgument(&quality);
    qualityArgument.optional = true;
    qualityArgument.defaultValue = DefaultQuality;
    YCommandArgumentEnum colourArgument(&colour);
    AddColourWords(colourArgument);
    YCommandArgument<YTextShort> materialArgument(&material);
    materialArgument.optional = true;
    // The order here is the order in which the values are typed. The class id is tested only after
    // parsing succeeded, and a creature id ends the word before anything is sent.
    if (!ParseCommandArguments(rest.c_str(), classArgument, countArgument, qualityArgument, colourArgument,
                               materialArgument) ||
        classId >= SpawnCreatureClassStart)
        return false;
    SpawnRequest request = MakeSpawnRequest();
    if (TextEqualsNoCase(word, "*spawnstarter"))
        quality = StarterQuality;
    // Only "*spawnworld" needs a player; without one it stops here and no request goes out.
    if (TextEqualsNoCase(word, "*spawnworld") && !SpawnPosition(world, request))
        return false;
    request.classId = classId;
    request.one = 1.0f;
    request.count = count;
    request.colour = colour;
    request.materialId = MaterialId(material);
    request.quality = quality;
    SendConsoleRequest(world, &request);
    return true;
}

// Spawns by class name instead of id: the name travels as text in the request, so the item and
// creature id ranges are not checked here. No position is filled in either.
bool SpawnNamedWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    YTextShort name, material;
    uint32_t count = 0, colour = 0;
    float quality = 0.0f, value1 = 0.0f;
    YCommandArgument<YTextShort> nameArgument(&name);
    YCommandArgument<uint32_t> countArgument(&count);
    countArgument.optional = true;
    countArgument.defaultValue = 1;
    YCommandArgument<float> qualityArgument(&quality);
    qualityArgument.optional = true;
    qualityArgument.defaultValue = DefaultQuality;
    YCommandArgumentEnum colourArgument(&colour);
    AddColourWords(colourArgument);
    YCommandArgument<YTextShort> materialArgument(&material);
    materialArgument.optional = true;
    YCommandArgument<float> value1Argument(&value1);
    value1Argument.optional = true;
    if (!ParseCommandArguments(rest.c_str(), nameArgument, countArgument, qualityArgument, colourArgument,
                               materialArgument, value1Argument))
        return false;
    SpawnRequest request = MakeSpawnRequest();
    CopyRequestText(request.className, name.c_str());
    request.one = 1.0f;
    request.value1 = value1;
    request.count = count;
    request.colour = colour;
    request.materialId = MaterialId(material);
    request.quality = quality;
    SendConsoleRequest(world, &request);
    return true;
}

// Value 2 is typed before value 1: "50010 3 80" sends value2 3 and value1 80, while "50010" alone
// sends value1 100. The creature always gets a place ahead of the player, so the word fails when
// there is no player.
bool SpawnCreatureWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    uint32_t classId = 0;
    float value2 = 0.0f, value1 = 0.0f;
    YCommandArgument<uint32_t> classArgument(&classId);
    YCommandArgument<float> value2Argument(&value2);
    value2Argument.optional = true;
    YCommandArgument<float> value1Argument(&value1);
    value1Argument.optional = true;
    value1Argument.defaultValue = DefaultCreatureValue1;
    if (!ParseCommandArguments(rest.c_str(), classArgument, value2Argument, value1Argument) ||
        classId < SpawnCreatureClassStart)
        return false;
    SpawnRequest request = MakeSpawnRequest();
    if (!SpawnPosition(world, request))
        return false;
    request.classId = classId;
    request.one = 1.0f;
    request.value1 = value1;
    request.value2 = value2;
    SendConsoleRequest(world, &request);
    return true;
}

bool SpawnDistanceWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    if (world.options == nullptr)
        return false;
    // SpawnPosition reads this for "*spawnworld" and for creatures. Text that is not a number
    // reads as 0, which puts the spawn on the player's own spot, and a negative number puts it
    // behind.
    world.options->spawnDistance = static_cast<float>(std::atof(rest.c_str()));
    return true;
}

bool GroundSurfaceWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    int32_t surface = 0;
    uint32_t radius = 0;
    YCommandArgument<int32_t> surfaceArgument(&surface);
    surfaceArgument.optional = true;
    YCommandArgument<uint32_t> radiusArgument(&radius);
    radiusArgument.optional = true;
    radiusArgument.defaultValue = 2;
    const char* cursor = rest.c_str();
    // The two arguments are parsed one by one and their results are not tested; the surface check
    // below decides whether the word goes on.
    surfaceArgument.Parse(cursor);
    radiusArgument.Parse(cursor);
    // Holds the radius within 1 to 5, so a typed 9 becomes 5 and paints a square of side 10.
    radius = radius == 0 ? 1 : radius > 5 ? 5 : radius;
    // Must come before the brush and the request, so that an unknown surface changes nothing
    // locally and is not sent.
    if (!GameData().IsKnownSurface(surface))
        return false;
    const int32_t r = static_cast<int32_t>(radius);
    int32_t sector = 0, x0 = 0, z0 = 0;
    // Paints the client's own ground at once. Without a player only this local step is skipped;
    // the request is still sent, and it carries the radius, not the side length.
    if (BrushCorner(world, r, sector, x0, z0))
        world.SurfaceBrush(sector, x0, z0, 2 * r, static_cast<uint8_t>(surface), false);
    GMRequest request = MakeGmRequest(GroundSurfaceCode);
    request.valueA = static_cast<uint32_t>(surface);
    request.valueB = radius;
    return SendGMRequest(world, request);
}

bool GroundClearWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    // Text without a number gives 0 and so radius 1. A negative number turns into a huge unsigned
    // value and is capped at 5.
    uint32_t radius = static_cast<uint32_t>(std::atoi(rest.c_str()));
    radius = radius == 0 ? 1 : radius > 5 ? 5 : radius;
    const int32_t r = static_cast<int32_t>(radius);
    int32_t sector = 0, x0 = 0, z0 = 0;
    if (!BrushCorner(world, r, sector, x0, z0))
        return false;
    // Changes the client's ground only; unlike GroundSurfaceWord, no request follows.
    world.SurfaceBrush(sector, x0, z0, 2 * r, GroomedDirtSurface, false);
    return true;
}

bool GroundLevelWord(YorvuWorld& world, const char*, const YTextLong& rest)
{
    uint32_t size = 0;
    float valueA = 0.0f, valueB = 0.0f;
    YCommandArgument<uint32_t> sizeArgument(&size);
    sizeArgument.optional = true;
    sizeArgument.defaultValue = 2;
    YCommandArgument<float> aArgument(&valueA);
    aArgument.optional = true;
    YCommandArgument<float> bArgument(&valueB);
    bArgument.optional = true;
    bArgument.defaultValue = 1.0f;
    if (!ParseCommandArguments(rest.c_str(), sizeArgument, aArgument, bArgument) || world.player == nullptr)
        return false;
    // The limits are applied while the size is still unsigned, so a huge typed number becomes 10
    // before the cast to a signed type.
    const int32_t n = size < 1 ? 1 : size > 10 ? 10 : static_cast<int32_t>(size);
    const int32_t half = n / 2;
    const YPosition& at = world.player->position;
    const bool even = n % 2 == 0;
    // An even brush has no middle cell, so it starts from the floored position: at x 10.3 with
    // size 2 it begins at 10 and spans 10 and 11. An odd one is centred on the nearest whole
    // coordinate: at x 10.6 with size 3 the centre is 11 and the start 10. Floor, unlike a cast,
    // also rounds downwards below zero.
    const int32_t x0 = even ? static_cast<int32_t>(std::floor(at.x)) - half + 1
                            : static_cast<int32_t>(std::floor(at.x + 0.5f)) - half;
    const int32_t z0 = even ? static_cast<int32_t>(std::floor(at.z)) - half + 1
                            : static_cast<int32_t>(std::floor(at.z + 0.5f)) - half;
    float changed = 0.0f;
    world.TerraformBrush(at.sector, x0, z0, n, false, valueA, valueB, LevelBrushLimit, 0, changed);
    return true;
}

bool HealGroundWord(YorvuWorld& world, const char* word, const YTextLong& rest)
{
    const int32_t typed = std::atoi(rest.c_str());
    const int32_t radius = typed < 1 ? 1 : typed > 10 ? 10 : typed;
    // Any word other than "*groundheal" is sent as the water heal, so the word table must route
    // only these two here.
    GMRequest request = MakeGmRequest(TextEqualsNoCase(word, "*groundheal") ? GroundHealCode : WaterHealCode);
    request.valueA = static_cast<uint32_t>(radius);
    return SendGMRequest(world, request);
}

// Takes over the water level of a neighbouring spot: the eight points one unit around the player
// are read, and a level that is above 0 and differs from the player's own is sent. With 0 here and
// 12.5 beside it, 12.5 goes out.
bool WaterAddWord(YorvuWorld& world, const char*, const YTextLong&)
{
    if (world.player == nullptr)
        return false;
    const YPosition& at = world.player->position;
    const float here = world.GetWaterLevel(at.sector, at.x, at.z);
    // Marks that nothing was found; accepted levels are above 0, so it cannot be mistaken for one.
    float level = -1.0f;
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dz = -1; dz <= 1; ++dz) {
            if (dx == 0 && dz == 0)
                continue;
            const float h = world.GetWaterLevel(at.sector, at.x + static_cast<float>(dx), at.z + static_cast<float>(dz));
            if (h > 0.0f && h != here) {
                level = h;
                // Leaves the dz loop only, so a match at a later dx replaces this one.
                break;
            }
        }
    }
    if (level < 0.0f)
        return false;
    GMRequest request = MakeGmRequest(WaterLevelCode);
    SetGMFloat(request, level);
    return SendGMRequest(world, request);
}

bool WaterRemoveWord(YorvuWorld& world, const char*, const YTextLong&)
{
    // Same code as WaterAddWord, with level 0 in place of a neighbour's level.
    GMRequest request = MakeGmRequest(WaterLevelCode);
    SetGMFloat(request, 0.0f);
    return SendGMRequest(world, request);
}
