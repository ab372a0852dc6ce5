/*
 * Turns a site's yaw, category and probe results into a placement state by plain arithmetic and
 * tables, with no shared state. The yaw becomes a quadrant, the quadrant and category switch
 * corner probes off, and after the caller has probed, the codes are counted against the category's
 * threshold. The thresholds rely on the switches: a corner switched off must arrive as
 * SupportNone, so a change to one table usually needs a change to the other. A separate test picks
 * the neighbouring sectors worth searching for supports.
 */
#include "entities/construction/reseat_rules.h"

#include "core/math/angles.h"

#include <cmath>

namespace {
constexpr float EdgeMargin = 64.0f;

} // namespace

int32_t YawQuadrant(float yaw)
{
    const float turn = 2.0f * Pi;
    // fmod keeps the sign of the yaw, so a negative rest gets one full turn added: -pi/2 becomes
    // 3pi/2, which is quadrant 3.
    yaw = std::fmod(yaw, turn);
    if (yaw < 0.0f)
        yaw += turn;
    if (yaw > Pi / 4.0f && yaw < 3.0f * Pi / 4.0f)
        return 1;
    if (yaw > 3.0f * Pi / 4.0f && yaw < 5.0f * Pi / 4.0f)
        return 2;
    if (yaw > 5.0f * Pi / 4.0f && yaw < 7.0f * Pi / 4.0f)
        return 3;
    return 0;
}

void CornerSwitches(int32_t category, int32_t quadrant, bool (&on)[CornerCount])
{
    for (bool& corner : on)
        corner = true;
    // Keeps the table index within 0 to 3, whatever quadrant is passed.
    const int32_t q = quadrant & 3;
    switch (category) {
    case 9:
    case 13:
    case 15:
    case 21: {
        // One corner goes, turning with the site: A, B, D, then C for quadrants 0 to 3.
        static const ReseatCorner off[4] = {CornerA, CornerB, CornerD, CornerC};
        on[off[q]] = false;
        break;
    }
    case 11:
        // A diagonal pair goes: B and C stay in quadrants 0 and 2, A and D in 1 and 3.
        if (q == 0 || q == 2)
            on[CornerA] = on[CornerD] = false;
        else
            on[CornerB] = on[CornerC] = false;
        break;
    case 16: {
        // Both corners of one side go; quadrant 0 drops the min x side and leaves B and D.
        static const ReseatCorner off[4][2] = {
            {CornerA, CornerC}, {CornerA, CornerB}, {CornerB, CornerD}, {CornerC, CornerD}};
        on[off[q][0]] = on[off[q][1]] = false;
        break;
    }
    case 17: {
        // The one corner left on: D, C, A, B.
        static const ReseatCorner kept[4] = {CornerD, CornerC, CornerA, CornerB};
        for (int32_t c = 0; c < CornerCount; ++c)
            on[c] = c == kept[q];
        break;
    }
    default:
        break;
    }
}

int32_t DecidePlacement(int32_t category, int32_t quadrant, int32_t centre, const int32_t (&corners)[CornerCount])
{
    // A full corner counts in both sums: codes 2, 2, 1, 0 give full 2 and any 3.
    int32_t full = 0;
    int32_t any = 0;
    for (int32_t code : corners) {
        full += code == SupportFull ? 1 : 0;
        any += code != SupportNone ? 1 : 0;
    }
    switch (category) {
    case 18:
        // Support codes and placement states share their numbers (1 site and pending, 2 full and
        // valid), so the centre's code is returned as the state.
        return centre == SupportNone ? PlacementInvalid : centre;
    case 8:
        if (full >= 3 || centre == SupportFull)
            return PlacementValid;
        if (any < 3 && centre == SupportNone)
            return PlacementInvalid;
        return PlacementPending;
    case 9:
    case 15:
        if (full >= 3)
            return PlacementValid;
        return any < 3 ? PlacementInvalid : PlacementPending;
    case 10: {
        // The pairs are opposite sides of the box: A-B and C-D, or A-C and B-D when turned. One
        // side with both corners carried is enough, but A and D alone fill neither pair and give
        // PlacementInvalid.
        const bool turned = quadrant == 1 || quadrant == 3;
        const int32_t first[2][2] = {{CornerA, CornerB}, {CornerA, CornerC}};
        const int32_t second[2][2] = {{CornerC, CornerD}, {CornerB, CornerD}};
        const int32_t* pairs[2] = {first[turned ? 1 : 0], second[turned ? 1 : 0]};
        for (const int32_t* pair : pairs) {
            if (corners[pair[0]] == SupportFull && corners[pair[1]] == SupportFull)
                return PlacementValid;
        }
        for (const int32_t* pair : pairs) {
            if (corners[pair[0]] != SupportNone && corners[pair[1]] != SupportNone)
                return PlacementPending;
        }
        return PlacementInvalid;
    }
    case 11:
    case 16:
        // Two is every corner CornerSwitches leaves on for these categories.
        if (full >= 2)
            return PlacementValid;
        return any < 2 ? PlacementInvalid : PlacementPending;
    case 17:
        if (full >= 1)
            return PlacementValid;
        return any == 0 ? PlacementInvalid : PlacementPending;
    case 19:
    case 20:
    case 21:
        // Here the centre can stand in for corners: two full corners and a full centre are valid,
        // while three full corners with nothing under the centre are invalid.
        if (full == 4 || (full >= 2 && centre == SupportFull))
            return PlacementValid;
        if (any == 4)
            return PlacementPending;
        if (any < 2)
            return PlacementInvalid;
        return centre == SupportNone ? PlacementInvalid : PlacementPending;
    default:
        if (full == CornerCount)
            return PlacementValid;
        return any < CornerCount ? PlacementInvalid : PlacementPending;
    }
}

bool SectorMayHoldSupport(int32_t objectSector, float x, float z, int32_t slotSector, float side, int32_t width)
{
    if (slotSector == objectSector)
        return true;
    // Sectors are numbered row by row, so +1 is the next in x and +width the next in z. With side
    // 1000 and width 10, an object of sector 55 at (980, 990) may find supports in 55, 56, 65 and
    // 66.
    const int32_t step = slotSector - objectSector;
    const bool nearHighX = x > side - EdgeMargin;
    const bool nearLowX = x < EdgeMargin;
    if (z > side - EdgeMargin) {
        if (step == width)
            return true;
        if (nearHighX && (step == width + 1 || step == 1))
            return true;
        if (nearLowX && (step == width - 1 || step == -1))
            return true;
        return false;
    }
    if (z < EdgeMargin) {
        if (step == -width)
            return true;
        if (nearHighX && (step == -width + 1 || step == 1))
            return true;
        if (nearLowX && (step == -width - 1 || step == -1))
            return true;
        return false;
    }
    return (nearHighX && step == 1) || (nearLowX && step == -1);
}
