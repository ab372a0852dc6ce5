/*
 * Computes swing intervals, play speeds, animation ids, parry choices and the two target tests
 * from the arguments alone, with no state kept between calls. SwingIntervalMs and SwingSpeed apply
 * the same agility cut, one to the wait and the other to the animation. ReachEllipse and
 * FacesTarget take the same offset, player minus character, so a caller must not swap its sign.
 */
#include "actions/timed/combat/combat_rules.h"

#include "core/math/angles.h"

#include <cmath>

uint32_t SwingIntervalMs(uint32_t baseMs, float agility)
{
    // agility% of 15% of the base, with whole factors first so that a whole
    // result stays whole in any float precision (0.01 and 0.15 are not).
    const double cut = static_cast<double>(agility) * 15.0 * static_cast<double>(baseMs) / 10000.0;
    // The negated test also catches a NaN, so zero, negative or undefined agility leaves the base
    // unchanged.
    if (!(cut > 0.0))
        return baseMs;
    const double whole = std::trunc(cut);
    // A cut as large as the base gives 0 instead of wrapping below zero. That takes an agility of
    // about 667.
    return whole >= static_cast<double>(baseMs) ? 0u : baseMs - static_cast<uint32_t>(whole);
}

int32_t SwingBaseAnimation(int32_t weaponType)
{
    switch (weaponType) {
    case WeaponType::Axe: return 5041;
    case WeaponType::Blade: return 5081;
    case WeaponType::Bow: return BowAttackAnimation;
    case WeaponType::Club:
    case WeaponType::Club2:
    case WeaponType::HeavyClub: return 5121;
    case WeaponType::Pole:
    case WeaponType::Pole2: return 5161;
    default: return 5001;
    }
}

int32_t SwingAnimation(int32_t weaponType, int32_t hand, int32_t direction)
{
    if (weaponType == WeaponType::Bow)
        return BowAttackAnimation;
    // A blade in hand 1 swung left gives 5081 + 10 + 2 = 5093.
    return SwingBaseAnimation(weaponType) + 10 * hand + direction;
}

int32_t MouseDirection(int32_t dx, int32_t dy)
{
    // Sideways movement wins whatever its size: dx 1 with dy -40 is Right.
    if (dx > 0)
        return SwingDirection::Right;
    if (dx < 0)
        return SwingDirection::Left;
    if (dy > 0)
        return SwingDirection::Down;
    if (dy < 0)
        return SwingDirection::Up;
    return SwingDirection::Mid;
}

uint32_t ParryDirectionCode(int32_t direction)
{
    switch (direction) {
    case SwingDirection::Up: return 6;
    case SwingDirection::Down: return 8;
    case SwingDirection::Left: return 4;
    case SwingDirection::Right: return 10;
    default: return 7;
    }
}

// The bow, the heavy club and type 0 land in the default case and leave choice untouched.
bool ChooseParry(int32_t weaponType, int32_t hand, int32_t direction, ParryChoice& choice)
{
    switch (weaponType) {
    case WeaponType::Axe:
    case WeaponType::Blade:
    case WeaponType::Club:
    case WeaponType::Club2:
        choice.animation = OneHandParryAnimation + 10 * hand + direction;
        choice.mode = 2;
        return true;
    case WeaponType::Pole:
    case WeaponType::Pole2:
        choice.animation = PoleParryAnimation;
        choice.mode = 2;
        return true;
    case WeaponType::Unarmed:
        choice.animation = PoleParryAnimation;
        choice.mode = 1;
        return true;
    default: return false;
    }
}

float SwingSpeed(float swingSeconds, float agility, float animationSeconds)
{
    // With 1 s, agility 50 and a 0.5 s animation this is 0.925, and the speed becomes 1.85.
    const float f = swingSeconds - swingSeconds * (agility * 0.01f * 0.15f);
    if (!(animationSeconds > 0.0f) || !std::isfinite(animationSeconds))
        return 1.0f;
    const float speed = f / animationSeconds;
    return speed > 0.0f && std::isfinite(speed) ? speed : 1.0f;
}

bool ReachEllipse(const YVector3& v, float reach, float characterYaw, float halfWidth, float halfDepth, float& w)
{
    if (!(halfWidth > 0.0f) || !(halfDepth > 0.0f))
        return false;
    const float d = std::sqrt(v.x * v.x + v.z * v.z);
    float ux = 0.0f, uz = 0.0f;
    // At distance zero the direction stays (0, 0), which avoids dividing by zero.
    if (d > 0.0f) {
        ux = v.x / d;
        uz = v.z / d;
    }
    // The reach is capped at the distance, so a character nearer than the reach leaves no offset
    // and gets w = 0. At distance 2 with reach 0.5, an offset of 1.5 remains to be measured
    // against the ellipse.
    const float along = std::fmin(reach, d);
    const float gx = v.x - ux * along;
    const float gz = v.z - uz * along;
    // Turned by minus the character's yaw about the vertical axis.
    const float s = std::sin(characterYaw), c = std::cos(characterYaw);
    const float x = (gx * c - gz * s) / halfWidth;
    const float z = (gx * s + gz * c) / halfDepth;
    w = x * x + z * z;
    return true;
}

bool FacesTarget(const YVector3& v, float playerYaw)
{
    const YVector3 bearing = AnglesFromDirection(YVector3(-v.x, -v.y, -v.z));
    const float difference = std::fabs(bearing.y - playerYaw);
    // The second test covers the wrap at a full turn: a bearing of 0.1 and a yaw of 6.2 differ by
    // 6.1, above 5.498, and count as facing.
    return difference <= Pi / 4.0f || difference >= 7.0f * Pi / 4.0f;
}
