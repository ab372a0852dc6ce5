/*
 * Keeps beds, river, one-shots, waterfalls and rain in step with the listener's surroundings, and
 * answers fog queries. SetAmbientMap and SetFogMap copy texels into row-major arrays;
 * SampleByteMap and SampleMap read them through MapPoint, which turns a sector position into a map
 * cell and fractions. UpdateAmbientSounds first runs UpdateAmbientBeds, which finds the biome,
 * switches beds, offers a one-shot and sets the river's level, and then places the waterfall
 * emitters. Sound indices have to be loaded before the updates use them, and the sound manager has
 * to outlive this object because the destructor calls it.
 */
#include "environment/ambient/world_environment.h"

#include "audio/sound_manager.h"
#include "core/error_reporter.h"
#include "world/world_constants.h"

#include <cmath>
#include <cstdlib>

namespace {

// The fog kinds' colours in 0..255 units: kind 0 none, kind 1 green.
const float FogColours[2][3] = {{0.0f, 0.0f, 0.0f}, {20.0f, 250.0f, 20.0f}};

// The four weights add up to 1. With p00 at 0, the others at 100 and both fractions at 0.5, the
// result is 75.
float Bilinear(float p00, float p10, float p01, float p11, float fx, float fz)
{
    return p00 * (1.0f - fx) * (1.0f - fz) + p10 * fx * (1.0f - fz) + p01 * (1.0f - fx) * fz + p11 * fx * fz;
}

// Clamped to 0..high, NaN to 0.
float ClampCoordinate(float value, float high)
{
    // The comparison is negated because any comparison with NaN is false. Testing value <= 0
    // instead would let NaN reach the last line and come out as high.
    if (!(value > 0.0f))
        return 0.0f;
    return value < high ? value : high;
}

// These unpack an A8R8G8B8 value: 0x00140A03 has red 20, green 10 and blue 3.
uint8_t Red(uint32_t texel) { return static_cast<uint8_t>(texel >> 16); }
uint8_t Green(uint32_t texel) { return static_cast<uint8_t>(texel >> 8); }
uint8_t Blue(uint32_t texel) { return static_cast<uint8_t>(texel); }

// A corner of kind 0 takes the first non-zero kind of three neighbours.
uint8_t Borrow(uint8_t own, uint8_t first, uint8_t second, uint8_t third)
{
    if (own != 0)
        return own;
    // The caller's argument order is the order of preference. The result is 0 only when all four
    // kinds are 0.
    return first != 0 ? first : second != 0 ? second : third;
}

uint32_t TexelAt(const uint8_t* texels, int32_t pitch, int32_t x, int32_t y)
{
    // Rows are stepped by pitch, not by width times 4, because a locked texture may pad its rows.
    const uint8_t* p = texels + static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x) * 4;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

WorldEnvironment::WorldEnvironment(YSoundManager* soundManager, int32_t frequency, int32_t factor,
                                   int32_t minimumDistance, int32_t maximumDistance)
    : sounds(soundManager)
{
    // The values follow the field order of AmbientSoundParams, factor before frequency, which
    // differs from the parameter list. They remain in force for a biome whose definition file is
    // missing or leaves a key out.
    const AmbientSoundParams defaults = {factor, static_cast<float>(frequency), minimumDistance, maximumDistance};
    for (int32_t i = 0; i < BiomeCount; ++i)
        dayParams[i] = nightParams[i] = defaults;
}

WorldEnvironment::~WorldEnvironment()
{
    if (sounds == nullptr)
        return;
    const auto silence = [this](int32_t kind, int32_t index) {
        YSound* sound = sounds->SoundAt(kind, index);
        if (sound == nullptr || sound->buffer == nullptr)
            return;
        // Both fade fields are cleared with the volume, so the sound is not left marked as fading.
        sound->fadingIn = sound->fadingOut = 0;
        sound->volume = 0.0f;
        sound->buffer->SetVolume(SoundVolumeSilent);
    };
    for (int32_t i = 0; i < BiomeCount; ++i) {
        silence(SoundKindAmbient, dayBeds[i]);
        silence(SoundKindAmbient, nightBeds[i]);
    }
    silence(SoundKindAmbient, riverSound);
    // The waterfalls follow this object's emitters: they go with it.
    for (int32_t index : waterfallSounds)
        sounds->ReleaseSound(SoundKindEmitter, index);
}

// The texels are copied, so the caller may unlock its texture afterwards. Both maps share
// ambientWidth and ambientHeight, which is why they are filled together; green and alpha are
// dropped.
void WorldEnvironment::SetAmbientMap(const uint8_t* texels, int32_t width, int32_t height, int32_t pitch)
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    biomeMap.assign(count, 0);
    riverMap.assign(count, 0);
    ambientWidth = width;
    ambientHeight = height;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t texel = TexelAt(texels, pitch, x, y);
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            riverMap[at] = Red(texel);
            biomeMap[at] = Blue(texel);
        }
}

void WorldEnvironment::SetFogMap(const uint8_t* texels, int32_t width, int32_t height, int32_t pitch)
{
    // Whole texels are kept because SampleMap needs three channels: red for the kind, green for
    // the distance and blue for the weight.
    fogMap.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    fogWidth = width;
    fogHeight = height;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            fogMap[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                TexelAt(texels, pitch, x, y);
}

void WorldEnvironment::MapPoint(int32_t sector, float x, float z, int32_t width, int32_t height, int32_t& iu,
                                int32_t& iv, float& fx, float& fz) const
{
    // The fallback of 1 keeps the division and remainder below from dividing by zero.
    const int32_t perRow = WorldWidth > 0 ? WorldWidth : 1;
    // The same extent serves both axes, so the world is treated as square.
    const float extent = SectorSize * static_cast<float>(perRow);
    // Sectors are numbered row by row: with 10 per row, sector 23 is column 3, row 2.
    const float worldX = static_cast<float>(sector % perRow) * SectorSize + x;
    const float worldZ = static_cast<float>(sector / perRow) * SectorSize + z;
    const float lastColumn = static_cast<float>(width - 1);
    const float lastRow = static_cast<float>(height - 1);
    // Positions outside the world take the map's edge.
    const float u = ClampCoordinate(worldX / extent * lastColumn, lastColumn);
    // Z runs against the row order: worldZ 0 falls on the last row and worldZ equal to the extent
    // on row 0.
    const float v = ClampCoordinate(lastRow - worldZ / extent * lastRow, lastRow);
    // The cast rounds down because u and v are not negative here. At the far edge the cell is the
    // last one and its fraction is 0.
    iu = static_cast<int32_t>(u);
    iv = static_cast<int32_t>(v);
    fx = u - static_cast<float>(iu);
    fz = v - static_cast<float>(iv);
}

// Without bilinear it returns the nearest texel unblended. Biome indices need that, since blending
// 1 and 5 could give 3, an unrelated biome; the river level can be blended. The height in position
// plays no part.
float WorldEnvironment::SampleByteMap(const YPosition& position, const std::vector<uint8_t>& map,
                                      bool bilinear) const
{
    // The size check keeps the lookups inside the array, whichever map the caller passes. The
    // fallback value 1 reads as biome 1 for the beds and as a level of 1/255 for the river.
    if (map.empty() || ambientWidth <= 0 || ambientHeight <= 0 ||
        map.size() < static_cast<size_t>(ambientWidth) * static_cast<size_t>(ambientHeight))
        return 1.0f;
    int32_t iu, iv;
    float fx, fz;
    MapPoint(position.sector, position.x, position.z, ambientWidth, ambientHeight, iu, iv, fx, fz);
    // The last row and column have no neighbour below or to the right.
    const int32_t nu = iu + 1 < ambientWidth ? iu + 1 : iu;
    const int32_t nv = iv + 1 < ambientHeight ? iv + 1 : iv;
    const auto at = [&](int32_t column, int32_t row) {
        return static_cast<float>(map[static_cast<size_t>(row) * static_cast<size_t>(ambientWidth) +
                                      static_cast<size_t>(column)]);
    };
    const float p00 = at(iu, iv), p10 = at(nu, iv), p01 = at(iu, nv), p11 = at(nu, nv);
    if (bilinear)
        return Bilinear(p00, p10, p01, p11, fx, fz);
    // A fraction of exactly 0.5 stays with the lower column or row.
    if (fz <= 0.5f)
        return fx <= 0.5f ? p00 : p10;
    return fx <= 0.5f ? p01 : p11;
}

bool WorldEnvironment::SampleMap(int32_t sector, const YVector3& position, float colour[3], float& distance,
                                 float& weight) const
{
    if (fogMap.empty() || fogWidth <= 0 || fogHeight <= 0)
        return false;
    int32_t iu, iv;
    float fx, fz;
    MapPoint(sector, position.x, position.z, fogWidth, fogHeight, iu, iv, fx, fz);
    // At the last column or row the neighbour is the cell itself, which keeps the lookups in
    // range.
    const int32_t nu = iu + 1 < fogWidth ? iu + 1 : iu;
    const int32_t nv = iv + 1 < fogHeight ? iv + 1 : iv;
    const auto at = [&](int32_t column, int32_t row) {
        return fogMap[static_cast<size_t>(row) * static_cast<size_t>(fogWidth) + static_cast<size_t>(column)];
    };
    const uint32_t t00 = at(iu, iv), t10 = at(nu, iv), t01 = at(iu, nv), t11 = at(nu, nv);
    // Red selects the fog colour. The kinds are kept apart from the texels because borrowing
    // changes only the colour, not the distance or weight blended below.
    const uint8_t k00 = Red(t00), k10 = Red(t10), k01 = Red(t01), k11 = Red(t11);
    // Each kind-0 corner borrows from its neighbours, nearest side first,
    // so the colour does not darken toward the border of a fog area.
    uint8_t kind[4] = {
        fz > fx ? Borrow(k00, k01, k10, k11) : Borrow(k00, k10, k01, k11),
        fz <= 1.0f - fx ? Borrow(k10, k11, k00, k01) : Borrow(k10, k00, k11, k01),
        fx + fz >= 1.0f ? Borrow(k01, k11, k00, k10) : Borrow(k01, k00, k11, k10),
        fz >= fx ? Borrow(k11, k10, k01, k00) : Borrow(k11, k01, k10, k00),
    };
    // FogColours has two rows, so any kind above 1 is reduced to 1 before it is used as an index.
    // As each corner considers the other three, a single non-zero corner has by now made all four
    // non-zero, and the colour comes out as a uniform 20, 250, 20.
    for (uint8_t& k : kind)
        k = k > 1 ? 1 : k;
    for (int32_t c = 0; c < 3; ++c)
        colour[c] = Bilinear(FogColours[kind[0]][c], FogColours[kind[1]][c], FogColours[kind[2]][c],
                             FogColours[kind[3]][c], fx, fz);
    // One step of green is 20 world units: a blended value of 51 gives 1020, and 255 gives the
    // full 5100.
    distance = Bilinear(Green(t00), Green(t10), Green(t01), Green(t11), fx, fz) / 255.0f * FogDistanceScale;
    weight = Bilinear(Blue(t00), Blue(t10), Blue(t01), Blue(t11), fx, fz) / 255.0f;
    return true;
}

// Matching points to emitters takes two passes. Emitters close to a point claim it first, and only
// then are the leftovers handed out, so that a waterfall already sounding does not jump when the
// candidates merely change order.
void WorldEnvironment::UpdateAmbientSounds(const YPosition& listener, float elapsed, const YVector3 candidates[3],
                                           uint8_t townFlag, bool night)
{
    UpdateAmbientBeds(listener, elapsed, townFlag, night);

    // An emitter already near a waterfall stays put; the others take the
    // remaining points in order.
    bool slotFree[3] = {true, true, true};
    bool candidateFree[3] = {true, true, true};
    for (int32_t slot = 0; slot < 3; ++slot)
        for (int32_t c = 0; c < 3; ++c) {
            if (!candidateFree[c])
                continue;
            YVector3 d;
            candidates[c].Subtract(d, waterfallEmitters[slot]);
            // The limit is 100 units, compared squared to avoid a square root. The emitter keeps
            // its old position and does not snap to the candidate.
            if (d.x * d.x + d.y * d.y + d.z * d.z < WaterfallKeepDistanceSq) {
                slotFree[slot] = candidateFree[c] = false;
                break;
            }
        }
    // Each match used up one slot and one point, so equal numbers remain. If slot 0 kept candidate
    // 1, slots 1 and 2 take candidates 0 and 2.
    int32_t next = 0;
    for (int32_t slot = 0; slot < 3; ++slot) {
        if (!slotFree[slot])
            continue;
        while (next < 3 && !candidateFree[next])
            ++next;
        if (next == 3)
            break;
        waterfallEmitters[slot] = candidates[next++];
    }

    // The emitters above are moved even without a sound manager; only playback is skipped.
    if (sounds == nullptr)
        return;
    for (int32_t i = 0; i < 3; ++i) {
        // The sound is given the addresses of members, not of locals, because it goes on following
        // them after this call.
        sounds->StartSound(SoundKindEmitter, waterfallSounds[i], true, 0, &waterfallEmitters[i], &zeroVelocity);
        if (YSound* sound = sounds->SoundAt(SoundKindEmitter, waterfallSounds[i]))
            sound->SetVolume(sounds->masterVolume);
    }
}

// Expects sounds to be set, which UpdateAmbientBeds checks before calling.
void WorldEnvironment::StartBed(int32_t index)
{
    const YSound* bed = sounds->SoundAt(SoundKindAmbient, index);
    // This runs on every update, so a bed that is playing steadily is left alone, or it would
    // restart and log each time. A bed caught fading out is started again, as when the listener
    // turns back at a biome border.
    if (bed == nullptr || (bed->IsPlaying() && bed->fadingOut == 0))
        return;
    sounds->StartSound(SoundKindAmbient, index, true, BedFadeMs, nullptr, nullptr);
    LogText((YTextLong("Ambient bed started: ") + bed->name.c_str()).c_str());
}

void WorldEnvironment::UpdateAmbientBeds(const YPosition& listener, float elapsed, uint8_t townFlag, bool night)
{
    uint8_t biome = BiomeTown;
    // A non-zero townFlag overrides the map.
    if (townFlag == 0) {
        const int32_t value = static_cast<int32_t>(SampleByteMap(listener, biomeMap, false));
        // Map values of 7 and above become BiomeNone, so the town biome comes only from townFlag.
        // BiomeNone matches no loop index below, which fades out every bed and blocks one-shots.
        biome = value >= BiomeTown ? BiomeNone : static_cast<uint8_t>(value);
    }

    if (sounds != nullptr)
        for (int32_t i = 0; i < BiomeCount; ++i) {
            const int32_t beds[2] = {dayBeds[i], nightBeds[i]};
            for (int32_t time = 0; time < 2; ++time) {
                // Only the entry matching both biome and time of day is started; biome 2 at night
                // picks nightBeds[2]. The others are told to stop over the same BedFadeMs, which
                // makes a change of biome or time a crossfade.
                if (i == biome && night == (time == 1))
                    StartBed(beds[time]);
                else
                    sounds->StopSound(SoundKindAmbient, beds[time], BedFadeMs);
            }
        }

    // Called ahead of the null check because it tests sounds itself.
    TriggerAmbientOneShot(elapsed, biome, night);

    if (sounds == nullptr)
        return;
    YSound* river = sounds->SoundAt(SoundKindAmbient, riverSound);
    if (river == nullptr || river->buffer == nullptr)
        return;
    const float level = SampleByteMap(listener, riverMap, true) / 255.0f;
    // The river has no timed fade: it starts once the level rises above 0 and stops when the level
    // reaches 0. In between, its loudness follows the blended map value.
    if (level > 0.0f && (!river->IsPlaying() || river->fadingOut != 0))
        PlaySoundBuffer(*river, true, 1.0f);
    else if (level <= 0.0f && river->IsPlaying())
        river->buffer->Stop();
    river->SetVolume(level * sounds->masterVolume);
}

// Passes through three gates in turn: the timer, the 1 in factor roll and a non-empty pick list.
// Only then is a sound chosen and placed around the listener.
bool WorldEnvironment::TriggerAmbientOneShot(float elapsed, uint8_t biome, bool night)
{
    // The first test also catches BiomeNone. Returning here leaves the timer where it was, so time
    // spent outside a biome or with ambient volume 0 does not count.
    if (biome >= BiomeCount || sounds == nullptr || sounds->ambientVolume == 0.0f)
        return false;
    const AmbientSoundParams& params = night ? nightParams[biome] : dayParams[biome];
    // One timer serves all biomes and both times of day, so time gathered in one biome counts in
    // the next.
    oneShotTimer += elapsed;
    if (params.frequency > oneShotTimer)
        return false;
    // The timer restarts before the roll, so a failed roll costs a full wait. With frequency 10
    // and factor 4 there is one roll about every 10 seconds and a success about every 40 on
    // average. The factor is tested for 0 first because the remainder would otherwise divide by
    // zero.
    oneShotTimer = 0.0f;
    // A factor of 0 gives no chance at all.
    if (params.factor == 0 || std::rand() % params.factor != 0)
        return false;
    const AmbientOneShots& oneShots = night ? nightOneShots[biome] : dayOneShots[biome];
    if (oneShots.picks.empty())
        return false;
    // A uniform draw over picks is a weighted draw over names, because a name's index is repeated
    // as often as its weight.
    const int32_t pick = oneShots.picks[static_cast<size_t>(std::rand()) % oneShots.picks.size()];
    const int32_t index = sounds->FindSound(SoundKindEmitter, oneShots.names[static_cast<size_t>(pick)].c_str());

    // One of 36 directions, 10 degrees apart, converted to radians.
    const float angle = static_cast<float>(std::rand() % 36) * 10.0f * 3.14159265f / 180.0f;
    // The maximum itself is not reached: distances 100 and 300 give a range of 200 and results
    // from 100 to 299. The test for 0 avoids a remainder by zero.
    const int32_t range = params.maximumDistance - params.minimumDistance;
    // Equal distances place the sound at that distance.
    const float distance = static_cast<float>((range != 0 ? std::rand() % range : 0) + params.minimumDistance);
    const float height = static_cast<float>(std::rand() % 2);
    YVector3 position(std::cos(angle) * distance, height, std::sin(angle) * distance);
    // Until here the position is an offset; without a listener source it is used as it stands,
    // around the origin.
    if (const YPosition* listener = sounds->ListenerSource())
        position = YVector3(position.x + listener->x, position.y + listener->y, position.z + listener->z);
    const YVector3 velocity(0.0f, 0.0f, 0.0f);
    sounds->StartSound(SoundKindEmitter, index, false, 0, &position, &velocity);
    if (YSound* sound = sounds->SoundAt(SoundKindEmitter, index))
        sound->SetVolume(1.0f);
    // Both limits derive from the maximum distance: 300 gives 150 and 600.
    sounds->SetMinDistance(index, static_cast<float>(params.maximumDistance) / 2.0f);
    sounds->SetMaxDistance(index, static_cast<float>(params.maximumDistance) * 2.0f);
    return true;
}

void WorldEnvironment::SetWeatherSound(int32_t precipitationType)
{
    if (sounds == nullptr)
        return;
    if (precipitationType == 1) {
        // The index is remembered so that the later stop addresses the sound that was started.
        precipitationSound = rainSounds[0];
        sounds->StartSound(SoundKindAmbient, precipitationSound, true, 0, nullptr, nullptr);
        precipitationPlaying = 1;
    } else if (precipitationType == 0 && precipitationPlaying != 0) {
        // The rain is stopped with a fade time of 0, unlike the beds. The flag keeps repeated
        // calls with 0 from stopping it again.
        sounds->StopSound(SoundKindAmbient, precipitationSound, 0);
        precipitationPlaying = 0;
    }
}
