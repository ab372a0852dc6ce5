// The thrown objects in flight: each world update moves them along their
// launch under gravity, traces the flight, and the local player's own
// report their hit (request 74) and their end (request 52).
#include "actions/timed/combat/combat_requests.h"
#include "entities/player.h"
#include "world/world.h"
#include "world/world_object.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float HalfGravity = 4.905f;
constexpr uint32_t FlightLimitMs = 60000;
constexpr float TraceStepSeconds = 0.05f;

// Where a thrown object is t seconds after its launch.
YPosition FlightPoint(const YObject& object, float t)
{
    // The offset is measured from the launch and not from the last update, so rounding doesn't add
    // up over a long flight.
    const YVector3 d(object.velocity.x * t, object.velocity.y * t - HalfGravity * t * t, object.velocity.z * t);
    YPosition at = object.thrownStart;
    at.x += d.x;
    at.y += d.y;
    at.z += d.z;
    // The pitch follows the straight line from the launch to this point.
    at.pitch = AnglesFromDirection(d).x;
    // Adding the offset can carry x or z out of the start's sector, so the sector is brought in
    // line before the place is used.
    NormalizePosition(at.sector, at.x, at.z);
    return at;
}

} // namespace

// A true answer also notes nowMs as the sending time, so a caller that gets true has to send;
// asking without sending would hold the next report back.
bool YThrownReports::ShouldSend(uint32_t objectId, uint32_t nowMs)
{
    for (Entry& entry : sent) {
        if (entry.objectId != objectId)
            continue;
        // The unsigned difference stays right when the clock wraps: sent at 0xFFFFFFF0 and asked
        // at 0x10 gives 32 ms.
        if (nowMs - entry.sentMs < ResendMs)
            return false;
        entry.sentMs = nowMs;
        return true;
    }
    sent.push_back({objectId, nowMs});
    return true;
}

void YorvuWorld::UpdateProjectiles()
{
    thrownReports.Prune([this](uint32_t id) {
        return std::any_of(thrownObjects.begin(), thrownObjects.end(),
                           [id](const std::pair<uint32_t, int32_t>& entry) { return entry.first == id; });
    });
    const uint32_t now = SnapshotTime();
    for (const std::pair<uint32_t, int32_t>& entry : thrownObjects) {
        const uint32_t id = entry.first;
        const int32_t slot = entry.second;
        if (slot < 0 || slot >= GridSlotCount)
            continue;
        YPosition next;
        YVector3 angles;
        uint32_t elapsed = 0;
        uint32_t hitCharacter = 0;
        int32_t owner = 0;
        {
            // The hold ends with this block, before MoveObject and the requests. What they need is
            // copied into the locals above, and the object must not be used after it.
            YReadHold read(sectorsCS);
            YorvuSector* sector = sectors[slot];
            if (sector == nullptr)
                continue;
            YSectorAccess access(*sector, slot);
            YObject* const* found = slotObjects[slot].itemObjects.Find(static_cast<int32_t>(id));
            if (found == nullptr || *found == nullptr || (*found)->id != id)
                continue;
            YObject& object = **found;
            owner = object.ownerId;
            elapsed = now - static_cast<uint32_t>(object.timeValue);
            const YPosition previous = object;
            next = object;
            YPosition hit;
            bool stopped = false;
            // Without horizontal speed the time flown can't be worked out below (it would divide
            // by zero), so the object is only traced where it stands. Objects stopped earlier come
            // this way too, as their x and z speed were set to 0.
            if (elapsed > 0 && (object.velocity.x != 0.0f || object.velocity.z != 0.0f)) {
                // Traced from the last place in steps of at most
                // TraceStepSeconds: one chord over a long frame would cut
                // through the ground close to the launch.
                const float t = static_cast<float>(elapsed) * 0.001f;
                const YVector3 gone = previous.Difference(object.thrownStart);
                const float speed = std::hypot(object.velocity.x, object.velocity.z);
                // Gravity leaves the horizontal speed alone, so distance over speed gives the time
                // already flown. With velocity x 6 and z 8 the speed is 10; 5 units gone mean 0.5
                // s, and at 620 ms elapsed the loop traces to 0.55, 0.60 and 0.62.
                float at = std::clamp(std::hypot(gone.x, gone.z) / speed, 0.0f, t);
                YPosition from = previous;
                while (!stopped && at < t) {
                    at = std::min(t, at + TraceStepSeconds);
                    next = FlightPoint(object, at);
                    stopped = TraceProjectile(slot, from, next, hit, hitCharacter);
                    from = next;
                }
            } else {
                stopped = TraceProjectile(slot, previous, next, hit, hitCharacter);
            }
            if (stopped) {
                object.velocity.x = 0.0f;
                object.velocity.z = 0.0f;
                // The hit supplies the place, the flight point the angles, so the object keeps the
                // direction it arrived with.
                const YPosition angled = next;
                next = hit;
                next.pitch = angled.pitch;
                next.yaw = angled.yaw;
                next.roll = angled.roll;
            }
            angles = YVector3(next.pitch, next.yaw, next.roll);
        }
        MoveObject(id, next.sector, YVector3(next.x, next.y, next.z), angles);
        // Objects of other owners are moved above like the rest, but only the local player's are
        // reported.
        if (player == nullptr || owner == 0 || static_cast<uint32_t>(owner) != player->id)
            continue;
        // An object that stopped without striking a character reports nothing until this limit has
        // passed.
        bool expired = elapsed >= FlightLimitMs;
        if (hitCharacter != 0) {
            const AttackRequest attack = MakeAttackRequest(hitCharacter, 0, player->headPitch,
                                                           player->combat.lastShotProgress,
                                                           static_cast<uint32_t>(player->combat.direction));
            if (thrownReports.ShouldSend(id, now)) {
                SendRequest(&attack);
                const ThrownDoneRequest done = MakeThrownDoneRequest(id);
                SendRequest(&done);
            }
            continue;
        }
        // The order of the two tests matters: ShouldSend notes the id as sent, so it may only be
        // asked once the flight has expired.
        if (expired && thrownReports.ShouldSend(id, now)) {
            const ThrownDoneRequest done = MakeThrownDoneRequest(id);
            SendRequest(&done);
        }
    }
}
