// The world's per-frame update and the environment it applies.
#include "core/error_reporter.h"
#include "core/time/game_clock.h"
#include "core/game_options.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "environment/ambient/world_environment.h"
#include "environment/sky/celestial_body.h"
#include "environment/sky/clouds.h"
#include "environment/sky/sky_dome.h"
#include "environment/sky_updates.h"
#include "terrain/grass/sector_grass.h"
#include "terrain/trees/forest_manager.h"
#include "world/trees/falling_tree.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }

// The sun this far below the horizon (degrees) makes it night: the moon
// lights the scene.
constexpr float NightElevation = -5.0f;

// The first environment applied in the process sets the game clock.
std::atomic<bool> g_clockSetByEnvironment{false};

} // namespace

// Runs one frame in a fixed order: queued environments first, then the sky and the weather ramps,
// then the things that move, and last what reads their results. The ambient sounds need the water
// points and the night flag worked out earlier in the same call.
void YorvuWorld::Update(float frameSeconds, YGameClock& clock)
{
    // The first thread to call Update is taken as the update thread. The id is written before the
    // release store, so a thread whose acquire load in SetEnvironment sees true also sees the id.
    if (!m_updateThreadKnown.load(std::memory_order_acquire)) {
        m_updateThread = std::this_thread::get_id();
        m_updateThreadKnown.store(true, std::memory_order_release);
    }
    // Other characters move on by at most one server snapshot each.
    snapshotQueue.Playback();

    ApplyPendingEnvironments(clock);
    if (grass != nullptr)
        grass->UpdatePlayerSector();

    const float t = frameSeconds;
    UpdateSky(clock);
    // The rates are changes per second. A cover of 0.9 with a rate of 0.5 over 0.4 seconds would
    // reach 1.1 and is held at 1.0; a negative rate stops at 0.
    cloudCover = Clamp(cloudCover + cloudRate * t, 0.0f, 1.0f);
    windStrength = Clamp(windStrength + windRate * t, 0.0f, 1.0f);
    snowAmount = Clamp(snowAmount + snowRate * t, 0.0f, 1.0f);
    if (clouds != nullptr) {
        clouds->SetCover(cloudCover);
        clouds->SetSpeed(windStrength);
    }
    // The trees sway with the server's wind (not with none); a change starts
    // a transition that the next frames carry on.
    if (forest != nullptr && forestWind != windStrength) {
        forestWind = windStrength;
        forest->SetWindStrength(forestWind);
    }
    if (water != nullptr)
        UpdateWater(*water, *this, t, windStrength);
    if (snow != nullptr)
        snow->SetCoverage(snowAmount);

    // The timer runs only while the player is unconscious and has no death marker, so a marker
    // once set ends the countdown.
    if (player != nullptr && player->unconscious != 0 && player->deathMarker == nullptr) {
        player->deathTimer -= frameSeconds;
        if (player->deathTimer <= 0.0f)
            PlaceDeathMarker();
    }
    // Seconds become whole milliseconds, rounded to the nearest: 0.0166 gives 17.
    UnloadIdleAnimations(static_cast<uint32_t>(frameSeconds * 1000.0f + 0.5f));
    UpdateProjectiles();
    UpdateCharacters(frameSeconds);

    if (clouds != nullptr)
        clouds->Scroll(t);
    if (forest != nullptr)
        forest->UpdateWind(t);

    // The three water points nearest the player.
    for (YVector3& point : nearWaterPoints)
        point = YVector3(0.0f, 0.0f, 0.0f);
    if (player != nullptr) {
        const YPosition& at = player->position;
        const float side = static_cast<float>(cellsPerSector * cellSize);
        // At least 1, since the column and row sums below divide by it.
        const int32_t width = worldWidth > 0 ? worldWidth : 1;
        // A negative distance marks a free place; a squared distance is never negative.
        float distances[3] = {-1.0f, -1.0f, -1.0f};
        YReadHold hold(sectorsCS);
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            YorvuSector* sector = sectors[k];
            if (sector == nullptr)
                continue;
            YSectorAccess access(*sector, k);
            // Sector indices run row by row, so the remainder is the column and the quotient the
            // row. With a width of 10, water in sector 23 seen from sector 12 lies one side
            // further along both x and z.
            const float ox = static_cast<float>(sector->sectorIndex % width - at.sector % width) * side;
            const float oz = static_cast<float>(sector->sectorIndex / width - at.sector / width) * side;
            for (const WaterChunk& chunk : sector->waterChunks) {
                const YVector3 low = YVector3(chunk.bounds.minimum.x + ox, chunk.bounds.minimum.y, chunk.bounds.minimum.z + oz);
                const YVector3 high = YVector3(chunk.bounds.maximum.x + ox, chunk.bounds.maximum.y, chunk.bounds.maximum.z + oz);
                // Clamping the player's position into the chunk's box gives the nearest point of
                // that box. Inside the box it is the player's own position, at distance 0.
                const YVector3 point(Clamp(at.x, low.x, high.x), Clamp(at.y, low.y, high.y),
                                     Clamp(at.z, low.z, high.z));
                const float dx = point.x - at.x, dy = point.y - at.y, dz = point.z - at.z;
                const float d = dx * dx + dy * dy + dz * dz;
                int32_t target = -1;
                for (int32_t i = 0; i < 3 && target < 0; ++i)
                    if (distances[i] < 0.0f)
                        target = i;
                // With all three places taken, the farthest one gives way, and only to a nearer
                // point. With 4, 25 and 9 kept, 16 replaces the 25, while 30 is skipped.
                if (target < 0) {
                    target = static_cast<int32_t>(std::max_element(distances, distances + 3) - distances);
                    if (!(d < distances[target]))
                        continue;
                }
                distances[target] = d;
                nearWaterPoints[target] = point;
            }
        }
    }

    // Walks backwards so that erasing an entry does not shift those still to be visited. A
    // controller whose Update returns false is finished, and is deleted here because the list owns
    // it.
    for (size_t i = motionControllers.size(); i-- > 0;) {
        if (motionControllers[i]->Update(t))
            continue;
        delete motionControllers[i];
        motionControllers.erase(motionControllers.begin() + static_cast<std::ptrdiff_t>(i));
    }

    night = sun != nullptr && sun->elevation < NightElevation;
    if (environment != nullptr && player != nullptr)
        environment->UpdateAmbientSounds(player->position, t, nearWaterPoints, player->inTown, night);
    UpdateEntityLights();
    UpdateObjectEffects(frameSeconds);
    AdvanceAnimatedGroups(frameSeconds);
}

// Swaps the queue out under the lock and applies it after release, so a thread queueing values
// waits only for the swap. Values apply in order of arrival, so the last one wins.
void YorvuWorld::ApplyPendingEnvironments(YGameClock& clock)
{
    // At most a few a frame come from the server.
    std::vector<PendingEnvironment> pending;
    {
        YScopedLock hold(m_environmentCS);
        pending.swap(m_pendingEnvironment);
    }
    for (const PendingEnvironment& values : pending)
        ApplyEnvironment(values, clock);
}

// The sun is updated first because the moon copies its brightness and elevation. Without a moon
// the sun stays the current body even at night.
void YorvuWorld::UpdateSky(const YGameClock& clock)
{
    if (sun != nullptr)
        sun->Update(clock.gameTime);
    if (moon != nullptr) {
        moon->Update(clock.gameTime);
        if (sun != nullptr) {
            moon->sunBrightness = sun->brightness;
            moon->sunElevation = sun->elevation;
        }
    }
    if (sun != nullptr && sun->elevation < NightElevation && moon != nullptr)
        currentBody = moon;
    else
        currentBody = sun;
    if (skyDome != nullptr && sun != nullptr)
        skyDome->Update(clock.gameTime, sun->direction);
    if (clouds != nullptr && sun != nullptr) {
        // Grows with the square of the brightness: 1.0 gives 76.5 and 0.5 gives about 19.1.
        const float grey = 0.3f * 255.0f * sun->brightness * sun->brightness;
        const float ambient[3] = {grey, grey, grey};
        clouds->SetLighting(sun->direction, sun->colour, ambient);
    }
}

// Applies the values at once on the update thread; any other thread, or a call before the first
// Update, queues them for the next Update.
bool YorvuWorld::SetEnvironment(uint32_t realTimeLow, uint32_t realTimeHigh, YGameClock& clock,
                                float windStrength_, float windRate_, int32_t weatherValue_,
                                float cloudCover_, float cloudRate_, int32_t precipitationType,
                                float snowAmount_, float snowRate_, uint8_t weatherFlag_)
{
    if (serverWeather == 0)
        return false;
    const PendingEnvironment values = {realTimeLow, realTimeHigh, windStrength_, windRate_,
                                       weatherValue_, cloudCover_, cloudRate_, precipitationType,
                                       snowAmount_, snowRate_, weatherFlag_};
    const bool onUpdateThread = m_updateThreadKnown.load(std::memory_order_acquire) &&
                                m_updateThread == std::this_thread::get_id();
    if (onUpdateThread)
        return ApplyEnvironment(values, clock);
    YScopedLock hold(m_environmentCS);
    m_pendingEnvironment.push_back(values);
    // For queued values the result only tells whether an environment and a sun exist now, as
    // nothing has been applied yet.
    return environment != nullptr && sun != nullptr;
}

bool YorvuWorld::ApplyEnvironment(const PendingEnvironment& values, YGameClock& clock)
{
    // Tested again because serverWeather may have become 0 while the values were queued.
    if (serverWeather == 0)
        return false;
    // The exchange returns the former flag, so only the first call in the process sets the clock.
    if (!g_clockSetByEnvironment.exchange(true)) {
        const uint64_t seconds = (static_cast<uint64_t>(values.realTimeHigh) << 32) | values.realTimeLow;
        clock.SetTime(static_cast<int64_t>(seconds));
    }
    // These are stored even when the call fails below for want of an environment or sun; Update
    // then ramps on from them.
    cloudCover = values.cloudCover;
    cloudRate = values.cloudRate;
    windStrength = values.windStrength;
    windRate = values.windRate;
    snowAmount = values.snowAmount;
    snowRate = values.snowRate;
    weatherFlag = values.weatherFlag;
    if (environment == nullptr || sun == nullptr)
        return false;
    if (skyDome == nullptr && options != nullptr) {
        skyDome = new DXSkyDome(options->latitude, options->longitude);
        skyDome->Create(device, 500.0f, options->skyOption);
    }
    // Remembered because the pointer is no longer null when Create is due, after cover and speed
    // are set.
    const bool madeClouds = clouds == nullptr;
    if (madeClouds)
        clouds = new DXRegistered<DXClouds>();
    clouds->SetCover(cloudCover);
    clouds->SetSpeed(windStrength);
    if (madeClouds)
        clouds->Create(device);
    if (snow != nullptr)
        snow->SetCoverage(snowAmount);
    // Runs after the dome and clouds are made, so new ones get the sun's direction and light at
    // once.
    UpdateSky(clock);
    weatherValue = values.weatherValue;
    if (forest != nullptr) {
        forestWind = windStrength;
        forest->SetWindStrength(forestWind);
    }
    switch (values.precipitationType) {
    case 0:
    case 1:
    case 2:
        if (precipitation != nullptr)
            precipitation->SetWeather(values.precipitationType);
        if (water != nullptr)
            SetWaterRain(*water, values.precipitationType == 1);
        environment->SetWeatherSound(values.precipitationType);
        return true;
    // Other types leave precipitation, water rain and weather sound as they were, yet the rest has
    // been applied, so this is still a success.
    default:
        return true;
    }
}
