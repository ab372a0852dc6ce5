// The player's collision probes: collide-and-slide, ground, slope, support
// and touch probes, and the ray ahead for attacks. Each takes the world's
// read hold and then one sector lock at a time.
#include "entities/player.h"

#include "core/math/angles.h"
#include "entities/player/player_geometry.h"
#include "world/collision/object_collision.h"
#include "world/collision/swept_sphere.h"
#include "world/collision/transform_math.h"
#include "world/world.h"
#include "world/world_constants.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Calls visit(object) for every object of the table.
template <typename Visit>
void ForEachTableObject(const YObjectTable& table, Visit visit)
{
    // First has to place the cursor before Next can advance it. Null payloads are skipped, so
    // visit may take its object by reference.
    YIdTablePosition at;
    table.First(at);
    YObject* const* payload = nullptr;
    while (table.Next(at, payload)) {
        if (*payload != nullptr)
            visit(**payload);
    }
}

float HorizontalLength(const YVector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The nearest hit of a vertical segment with the objects of one slot (both
// tables), in the slot sector's frame; false when none.
bool VerticalObjectHits(const YorvuWorld& world, int32_t slot, const YSegment& segment, float target,
                        float& highestAtOrAbove, bool& above, float& highestBelow, bool& below, YVector3* normal)
{
    // The four height results are in-out: a contact replaces a stored height only if its flag is
    // still false or it lies higher. A caller can therefore carry one pair through several slots
    // to get the highest over all of them. Each table gives at most one contact.
    const YSectorObjects& objects = world.slotObjects[slot];
    bool any = false;
    for (const YObjectTable* table : {&objects.sectorObjects, &objects.itemObjects}) {
        YVector3 contact, n;
        if (!FindNearestObjectContact(segment, *table, world.collisionGeometry, contact, n))
            continue;
        any = true;
        // A contact exactly at target counts as above. With target 5, contacts at 5.0 and 5.4
        // leave 5.4 as the support height, while one at 4.9 goes to the below pair and leaves
        // normal untouched.
        if (contact.y >= target) {
            if (!above || contact.y > highestAtOrAbove) {
                highestAtOrAbove = contact.y;
                above = true;
                if (normal != nullptr)
                    *normal = n;
            }
        } else if (!below || contact.y > highestBelow) {
            highestBelow = contact.y;
            below = true;
        }
    }
    return any;
}

} // namespace

// Sweeps the body from from to to and, on contact, turns the rest of the step along the obstacle.
// Only the sector, x and z of to are rewritten; its y stays as the caller gave it. Returns true if
// either pass met something, even when the step ended up stopped.
bool YorvuPlayer::CollideAndSlide(const YPosition& from, YPosition& to)
{
    YorvuWorld* world = links.world;
    if (world == nullptr)
        return false;
    const YPlayerBody body = PlayerBody(*this);
    // Work in from's sector frame.
    YVector3 start(from.x, from.y, from.z);
    // Difference gives the offset between two positions that may lie in different sectors, so
    // adding start expresses the goal in from's frame.
    YVector3 end = playergeo::Add(to.Difference(from), start);
    // Radius of a circle around the step's midpoint that holds the whole step plus the body's
    // width; sectors beyond it are left out.
    const float reach = playergeo::Length(playergeo::Sub(end, start)) / 2.0f + body.radius;
    bool contactFound = false;

    // The second pass sweeps the slide made by the first, so that sliding off one wall does not
    // carry the body into the next one.
    for (int32_t pass = 0; pass < 2; ++pass) {
        float nearest = FLT_MAX;
        bool hit = false;
        YVector3 bestCentre, bestContact;
        // Every kind of obstacle reports here, in from's frame, so that one nearest contact wins
        // across characters, objects and trees. bestCentre and bestContact mean something only
        // once hit is true.
        auto consider = [&](const YVector3& centre, const YVector3& contact) {
            const float d = playergeo::DistanceSquared(contact, start);
            if (d < nearest) {
                nearest = d;
                hit = true;
                bestCentre = centre;
                bestContact = contact;
            }
        };
        // Raises the path from the position's height to the body's middle, since the shapes are
        // swept by their centre.
        const YVector3 lift(0.0f, body.baseLift + body.halfHeight, 0.0f);
        const YSegment sweep(playergeo::Add(start, lift), playergeo::Add(end, lift));

        // Characters standing in the player's sector.
        YUprightBody moving;
        moving.radiusX = body.radius;
        moving.radiusZ = body.radius;
        moving.halfHeight = body.halfHeight;
        moving.yaw = position.yaw;
        // Only characters of from's own sector pass the filter, which is why their coordinates can
        // be used below without shifting by a sector origin.
        for (const YorvuCreature* c : world->characters) {
            if (c == nullptr || !c->modelLoaded || c->active == 0 || c->hidden != 0 || c->unconscious != 0 ||
                c->statusFlag != 0 || c->mountId != 0 || c->position.sector != from.sector)
                continue;
            YUprightBody obstacle;
            obstacle.radiusX = c->radiusX;
            obstacle.radiusZ = c->radiusZ;
            obstacle.halfHeight = CreatureHalfHeight(*c);
            obstacle.position = YVector3(c->position.x, c->position.y, c->position.z);
            obstacle.yaw = c->position.yaw;
            YVector3 centre, contact, normal;
            if (CollideMovingCylinder(sweep, moving, obstacle, centre, contact, normal))
                consider(centre, contact);
        }

        // Objects of the nine sectors, and then the trees.
        {
            // The hold spans the object visit, the tree test and the clearing of skipTrees,
            // because the marks set in the first are meant for that one tree test.
            YReadHold hold(world->sectorsCS);
            YMatrix4 space;
            // Squeezes the body's ellipsoid to a sphere of radius 1, which is the radius passed to
            // the sweep. With radius 0.5 and half height 1 the scale is 2, 1, 2, so a point 0.5 to
            // the side lands at distance 1. Both sizes must be non-zero.
            ScalingMatrix(space, 1.0f / body.radius, 1.0f / body.halfHeight, 1.0f / body.radius);
            world->VisitGridSectors([&](YorvuSector& sector, int32_t k) {
                // Subtracting origin takes the sweep into this sector's frame; contacts get it
                // added back before consider compares them with those of other sectors.
                const YVector3 origin = SectorOrigin(sector.sectorIndex, from.sector);
                const YSegment local(playergeo::Sub(sweep.start, origin), playergeo::Sub(sweep.end, origin));
                const bool near = PointNearSector(sector, local.midpoint, reach);
                sector.skipTrees = near ? 0 : 1;
                if (!near)
                    return true;
                // The ellipsoid's unit space, centred on the local segment.
                const YSectorObjects& objects = world->slotObjects[k];
                for (const YObjectTable* table : {&objects.sectorObjects, &objects.itemObjects}) {
                    ForEachTableObject(*table, [&](const YObject& o) {
                        // The sweep's own reach test, before its transform
                        // is built.
                        const float within = local.halfLength + 1.0f + o.volumes[0].radius * o.scale;
                        if (playergeo::DistanceSquared(local.midpoint, YVector3(o.x, o.y, o.z)) > within * within)
                            return;
                        YVector3 centre, contact, normal;
                        if (SweptSphereHitsObject(local, &space, 1.0f, o, world->collisionGeometry, centre, contact,
                                                  normal))
                            consider(playergeo::Add(centre, origin), playergeo::Add(contact, origin));
                    });
                }
                return true;
            });
            YVector3 contact, normal;
            int32_t instance = -1;
            if (world->CollideTrees(from.sector, sweep, sweep, contact, normal, instance)) {
                // The tree test returns a contact but no body centre, so one is rebuilt a body
                // radius out from the contact along the flattened normal.
                YVector3 out = normal;
                out.y = 0.0f;
                playergeo::Normalised(out, out);
                consider(playergeo::Add(contact, playergeo::Mul(out, body.radius)), contact);
            }
            for (int32_t k = 0; k < GridSlotCount; ++k) {
                if (world->sectors[k] != nullptr)
                    world->sectors[k]->skipTrees = 0;
            }
        }

        // A free path keeps end as it is: the full step in the first pass, the slide in the
        // second.
        if (!hit)
            break;
        contactFound = true;
        // Slide along the contact's tangent.
        YVector3 base(bestCentre.x, start.y, bestCentre.z);
        YVector3 away(base.x - bestContact.x, 0.0f, base.z - bestContact.z);
        const float distance = HorizontalLength(away);
        // If the centre came closer to the contact than the radius, it is pushed back out to
        // exactly that distance. With radius 0.5 and a gap of 0.4 along x, base.x becomes the
        // contact's x plus 0.5. The test for zero guards the division.
        if (distance < body.radius && distance > 0.0f)
            base = YVector3(bestContact.x + away.x / distance * body.radius, start.y,
                            bestContact.z + away.z / distance * body.radius);
        YVector3 n(base.x - bestContact.x, 0.0f, base.z - bestContact.z);
        YVector3 m(end.x - start.x, 0.0f, end.z - start.z);
        const float stepLength = playergeo::Length(playergeo::Sub(end, start));
        // Without a direction away from the contact, or without horizontal movement, there is no
        // tangent to follow, so the body stops at base.
        if (!playergeo::Normalised(n, n) || !playergeo::Normalised(m, m)) {
            end = YVector3(base.x, end.y, base.z);
            break;
        }
        // For unit vectors n and m, (n x m) x n is the part of m that runs along the wall, and the
        // length of n x m is the sine of the angle between them. A step of 2 that meets the wall
        // at 30 degrees slides 2 * 0.866 * 0.9, about 1.56. Head on, the sine is 0 and the body
        // stops.
        const YVector3 nm = Vec3Cross(n, m);
        YVector3 s = Vec3Cross(nm, n);
        s.y = 0.0f;
        const float slide = playergeo::Length(nm) * stepLength * 0.9f;
        if (!playergeo::Normalised(s, s)) {
            end = YVector3(base.x, end.y, base.z);
            break;
        }
        end = YVector3(base.x + s.x * slide, end.y, base.z + s.z * slide);
        start = base;
    }
    to.sector = from.sector;
    to.x = end.x;
    to.z = end.z;
    // The slide may have crossed a sector border, so the sector and coordinates are brought back
    // into agreement.
    NormalizePosition(to.sector, to.x, to.z);
    return contactFound;
}

// Settles the player's height on water, terrain or an object and returns whether anything carries
// it. drop is written only when nothing does, and onObject is only ever set to true, so the caller
// must initialise both. swimming and wading are set here but not cleared.
bool YorvuPlayer::ProbeGround(float& drop, bool& onObject)
{
    YorvuWorld* world = links.world;
    standingOnObject = false;
    if (world == nullptr)
        return false;
    YPosition at = position;
    uint8_t surface = 0;
    const float ground = world->GetTerrainHeight(at, &surface, nullptr);
    groundSurface = surface;
    // Taking the larger of the two makes water - ground a depth that is never negative; on dry
    // land it is 0.
    const float water = std::max(ground, world->GetWaterLevel(at.sector, at.x, at.z));
    bool supported = false;
    float target = position.y;
    // At scale 1 with ground 10 and water 11, the depth of 1 exceeds 0.8, so a player at 10.5
    // floats up to 11. With water at 10.6 the same player wades instead.
    if (water - ground > 0.8f * scale && position.y < water) {
        // One splash on entering: the update's second probe after a slide
        // finds the player swimming already.
        const bool enters = wasSwimming == 0 && swimming == 0;
        swimming = 1;
        supported = true;
        target = water;
        if (enters && links.services != nullptr)
            links.services->PlaySound("water_descending splash", YVector3(position.x, position.y, position.z),
                                      velocity);
    } else {
        if (ground < water && position.y < water) {
            wading = 1;
            // A swimmer reaching the shallows is put straight onto the bed, so it does not count
            // as unsupported and start to fall.
            if (wasSwimming != 0) {
                target = ground;
                supported = true;
            }
        }
        if (position.y <= ground) {
            target = ground;
            supported = true;
        }
    }

    // Objects under the player.
    float highestBelow = 0.0f;
    bool below = false;
    // The segment also covers the height before this move, so a floor passed during a fast fall is
    // still found. From 20 down to 15 it runs from 21 to 4.5.
    const float top = std::max(previousPosition.y, target) + 1.0f;
    const float bottom = std::min(previousPosition.y, target) - 10.5f;
    world->ForEachGridSector([&](YorvuSector& sector, int32_t k) {
        const YVector3 origin = SectorOrigin(sector.sectorIndex, position.sector);
        const float x = position.x - origin.x;
        const float z = position.z - origin.z;
        const YSegment segment(YVector3(x, top, z), YVector3(x, bottom, z));
        // hitAbove starts afresh in each sector, while target and highestBelow carry over: a later
        // sector must reach the height already found to raise the player further.
        float hitAbove = 0.0f;
        bool above = false;
        if (!VerticalObjectHits(*world, k, segment, target, hitAbove, above, highestBelow, below, nullptr))
            return true;
        onObject = true;
        if (above) {
            target = hitAbove;
            supported = true;
            standingOnObject = true;
        }
        return true;
    });
    position.y = target;
    // Here target is still the player's own height. At 12, with ground at 5 and an object top at
    // 9, drop is 3.
    if (!supported)
        drop = target - (below ? std::max(ground, highestBelow) : ground);
    return supported;
}

// Looks for support without moving the player or touching its state. Terrain alone never counts:
// it only fills normal, so that ProbeSlope can go on to judge the slope. Deep water or an object
// on the segment gives true.
bool YorvuPlayer::ProbeSupport(YVector3& normal)
{
    YorvuWorld* world = links.world;
    if (world == nullptr)
        return false;
    YPosition at = position;
    const float ground = world->GetTerrainHeight(at, nullptr, &normal);
    const float water = std::max(world->GetWaterLevel(at.sector, at.x, at.z), ground);
    bool supported = false;
    float target = position.y;
    if (water - ground > 0.8f * scale && position.y < water) {
        supported = true;
        target = water;
    }
    world->ForEachGridSector([&](YorvuSector& sector, int32_t k) {
        const YVector3 origin = SectorOrigin(sector.sectorIndex, position.sector);
        const float x = position.x - origin.x;
        const float z = position.z - origin.z;
        const YSegment segment(YVector3(x, target + 0.5f, z), YVector3(x, target - 10.5f, z));
        float hitAbove = 0.0f, highestBelow = 0.0f;
        bool above = false, below = false;
        // Any object hit counts as support, also one below target, but only a hit at or above
        // target replaces the terrain's normal and raises target for the sectors that follow.
        if (VerticalObjectHits(*world, k, segment, target, hitAbove, above, highestBelow, below, &normal)) {
            supported = true;
            if (above)
                target = hitAbove;
        }
        return true;
    });
    return supported;
}

// Adjusts the horizontal velocity to the slope ahead. Returns true only when ProbeSupport finds
// water or an object, in which case the velocity is left alone. canLand is only ever set to false.
bool YorvuPlayer::ProbeSlope(bool& canLand)
{
    YorvuWorld* world = links.world;
    if (world == nullptr)
        return false;
    YVector3 horizontal(velocity.x, 0.0f, velocity.z);
    if (swimming != 0) {
        if (velocity.x == 0.0f && velocity.z == 0.0f)
            return false;
        auto level = [&](float dx, float dz) {
            YPosition p = position;
            p.x += dx;
            p.z += dz;
            // A sample 0.1 away may fall across a sector border, so it is normalised before the
            // water level is read there.
            NormalizePosition(p.sector, p.x, p.z);
            return world->GetWaterLevel(p.sector, p.x, p.z);
        };
        // Height differences across 0.2 units, with 0.2 as y, form the water surface's normal. If
        // the level rises by 0.2 towards +x, g is (-0.2, 0.2, 0), whose y normalises to 0.707:
        // below 0.9, so swimming towards +x is stopped.
        YVector3 g(level(-0.1f, 0.0f) - level(0.1f, 0.0f), 0.2f, level(0.0f, -0.1f) - level(0.0f, 0.1f));
        playergeo::Normalised(g, g);
        if (playergeo::Dot(horizontal, g) < 0.0f && g.y < 0.9f) {
            velocity.x = 0.0f;
            velocity.z = 0.0f;
        }
        return false;
    }
    YVector3 normal(0.0f, 1.0f, 0.0f);
    if (ProbeSupport(normal))
        return true;
    const bool still = velocity.x == 0.0f && velocity.z == 0.0f;
    if (still && normal.x == 0.0f && normal.z == 0.0f)
        return false;
    // A normal leans downhill, so its negated horizontal part points uphill. A player at rest is
    // tested in that direction.
    YVector3 m = still ? YVector3(-normal.x, 0.0f, -normal.z) : horizontal;
    if (!playergeo::Normalised(m, m))
        return false;
    if (!world->IsGroundRisingAhead(position, m.x, m.z))
        return false;
    YVector3 n;
    if (!playergeo::Normalised(n, normal) || n.y == 0.0f)
        return false;
    // The slope's sine along the movement: 1 at 90 degrees uphill.
    const float t = std::clamp(-playergeo::Dot(m, n), -0.99f, 0.99f);
    // Scales the climb angle so that 62 degrees gives 1; walking straight up a 31 degree slope
    // gives 0.5. The clamp above keeps asin within its domain.
    const float f = std::asin(t) / (Pi / 2.0f) / 0.68888885f;
    // The second test compares the slope itself with the same 62 degrees, which catches a steep
    // face crossed sideways, where f stays small.
    if (f > 1.0f || n.y < std::cos(1.0821041f)) {
        // In state 7 the velocity takes the normal's horizontal part, which pushes the player
        // downhill. In other states movement stops, unless it leads down the slope.
        if (movementState == 7) {
            velocity.x = normal.x;
            velocity.z = normal.z;
            canLand = false;
        } else if (f >= 0.0f) {
            velocity.x = 0.0f;
            velocity.z = 0.0f;
        }
    } else if (movementState == 0 || movementState == 7) {
        // Uphill slows and downhill speeds up: f of 0.5 gives 0.65, f of -0.5 gives 1.15. As f is
        // at most 1 here, k stays between 0.3 and 1.3.
        const float k = f < 0.0f ? 1.0f - 0.3f * std::max(f, -1.0f) : std::max(0.0f, 1.0f - 0.7f * f);
        velocity.x *= k;
        velocity.z *= k;
    }
    return false;
}

// Rebuilds the touch results from nothing on every call, so without a world they end up empty. In
// touchedIds a 0 marks a free slot.
void YorvuPlayer::ProbeTouchedObjects()
{
    touchedName = "";
    for (uint32_t& id : touchedIds)
        id = 0;
    touchedFlag = 0;
    YorvuWorld* world = links.world;
    if (world == nullptr)
        return;
    world->ForEachGridSector([&](YorvuSector& sector, int32_t k) {
        const YVector3 origin = SectorOrigin(sector.sectorIndex, position.sector);
        // point and probe are the same spot, 1 above the player's position: point is in this
        // sector's frame, probe keeps the player's sector.
        const YVector3 point(position.x - origin.x, position.y + 1.0f, position.z - origin.z);
        if (!PointNearSector(sector, point, 0.0f))
            return true;
        YPosition probe = position;
        probe.y += 1.0f;
        const YSectorObjects& objects = world->slotObjects[k];
        for (const YObjectTable* table : {&objects.sectorObjects, &objects.itemObjects}) {
            // Each table can report up to four ids, and -1 marks an unused entry.
            int32_t ids[4] = {-1, -1, -1, -1};
            CollectObjectsContainingPosition(probe, *table, world->collisionGeometry, ids);
            for (int32_t id : ids) {
                if (id == -1)
                    continue;
                YObject* const* found = table->Find(id);
                if (found == nullptr || *found == nullptr)
                    continue;
                const YObject& object = **found;
                // A fuel-burning object counts while it burns.
                if (object.kind == 15 && object.states[1] != 3)
                    continue;
                // The last accepted object gives the name, while ids fill the first free slot and
                // are dropped once all slots are taken.
                touchedName = object.displayName;
                for (uint32_t& slot : touchedIds) {
                    if (slot == 0) {
                        slot = static_cast<uint32_t>(id);
                        break;
                    }
                }
            }
            // This test is separate from the ids, so an object skipped above can still set the
            // flag.
            if (AnyObjectContainsPoint(point, *table, world->collisionGeometry))
                touchedFlag = 1;
        }
        return true;
    });
}

// Casts a segment from 0.8 * scale above the player's position. A target with a sector below 1
// means no target: the segment then follows the player's angles for length. Otherwise it ends at
// the target and length is unused. hit is written only when the result is true.
bool YorvuPlayer::PickObjectAhead(float length, const YPosition& target, YPosition& hit)
{
    YorvuWorld* world = links.world;
    if (world == nullptr)
        return false;
    const YVector3 start(position.x, position.y + 0.8f * scale, position.z);
    YVector3 end;
    if (target.sector < 1) {
        YVector3 direction = DirectionFromAngles(YVector3(position.pitch, position.yaw, position.roll));
        direction.SetLength(length);
        end = playergeo::Add(start, direction);
    } else {
        // Only x and z come from the sector-aware difference; the height is the target's own y.
        end = playergeo::Add(target.Difference(position), YVector3(position.x, target.y, position.z));
        end.y = target.y;
    }
    const float reach = std::sqrt((end.x - start.x) * (end.x - start.x) + (end.z - start.z) * (end.z - start.z));
    bool found = false;
    world->ForEachGridSector([&](YorvuSector& sector, int32_t k) {
        const YVector3 origin = SectorOrigin(sector.sectorIndex, position.sector);
        const YSegment local(playergeo::Sub(start, origin), playergeo::Sub(end, origin));
        const YSectorObjects& objects = world->slotObjects[k];
        for (const YObjectTable* table : {&objects.sectorObjects, &objects.itemObjects}) {
            YVector3 contact, normal;
            if (!FindNearestObjectContact(local, *table, world->collisionGeometry, contact, normal))
                continue;
            if (playergeo::Length(playergeo::Sub(contact, local.start)) < reach) {
                hit = position;
                hit.x = contact.x;
                hit.y = contact.y;
                hit.z = contact.z;
                found = true;
            }
        }
        return true;
    });
    return found;
}
