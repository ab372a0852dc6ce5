// The support rule of construction sites: which corner probes a site's
// category and turn leave out, the state the probes' codes give, and which
// neighbouring sectors may hold a site's supports. Platform-free tables.
#pragma once

#include <cstdint>

// Placement states of a site.
constexpr int32_t PlacementInvalid = 0;
constexpr int32_t PlacementPending = 1;  // resting only on other sites
constexpr int32_t PlacementValid = 2;    // on the ground or on finished objects

// Support codes of a probe: nothing, a site (kind 13), the ground or a
// finished object.
constexpr int32_t SupportNone = 0;
constexpr int32_t SupportSite = 1;
constexpr int32_t SupportFull = 2;

// The corner probes: A (min x, max z), B (max x, max z), C (min x, min z),
// D (max x, min z).
enum ReseatCorner : int32_t { CornerA = 0, CornerB = 1, CornerC = 2, CornerD = 3, CornerCount = 4 };

// 1 strictly between pi/4 and 3pi/4, 2 up to 5pi/4, 3 up to 7pi/4, 0
// otherwise; the yaw is taken into [0, 2pi) first.
int32_t YawQuadrant(float yaw);

// Which corner probes the category leaves on in the quadrant.
void CornerSwitches(int32_t category, int32_t quadrant, bool (&on)[CornerCount]);

// The placement state from the centre's and the corners' support codes
// (switched-off corners hold SupportNone).
int32_t DecidePlacement(int32_t category, int32_t quadrant, int32_t centre, const int32_t (&corners)[CornerCount]);

// Whether the sector at `slotSector` can hold objects touching an object at
// local (x, z) of `objectSector`: its own sector, or a neighbour across an
// edge within 64 units (side s, `width` sectors to a row).
bool SectorMayHoldSupport(int32_t objectSector, float x, float z, int32_t slotSector, float side, int32_t width);
