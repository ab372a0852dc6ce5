/*
 * Projects a body's direction to a place on the screen and handles the part of its lifetime that
 * makes no device calls itself. PlaceBodyOnScreen works on plain matrices and numbers, and
 * Transform turns its result into the matrix for a quad with corners at plus and minus one. Device
 * loss, reset and destruction are passed on to the shared halo.
 */
#include "environment/sky/celestial_body.h"

#include "environment/sky/celestial_halo.h"

#include <cmath>

YMatrix4 BodyPlacement::Transform() const
{
    YMatrix4 m;
    m.m[0] = sx;
    m.m[5] = s;
    m.m[10] = 1.0f;
    m.m[12] = x;
    m.m[13] = y;
    m.m[15] = 1.0f;
    return m;
}

namespace {

// Add one half and cut toward zero.
int32_t Round(float v) { return static_cast<int32_t>(v + 0.5f); }

int32_t ClampIndex(int32_t v, int32_t size) { return v < 0 ? 0 : v > size - 1 ? size - 1 : v; }

} // namespace

bool PlaceBodyOnScreen(const YVector3& direction, const YMatrix4& view, const YMatrix4& projection,
                       float viewportWidth, float viewportHeight, float radius, BodyPlacement& out)
{
    // Without the translation, and with the direction taken as w = 0 below, the body stays
    // infinitely far away however the camera moves.
    YMatrix4 rotation = view;
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
    YMatrix4 m;
    projection.Multiply(m, rotation);
    const float v[3] = {-direction.x, -direction.y, -direction.z};
    float p[4];
    for (int c = 0; c < 4; ++c)
        p[c] = v[0] * m.m[c] + v[1] * m.m[4 + c] + v[2] * m.m[8 + c];
    if (p[2] < 0.0f)
        return false;
    out.x = p[0] / p[3];
    out.y = p[1] / p[3];
    // For a perspective matrix atan(1 / m[5]) is half the vertical field of view: radius 0.3 and a
    // half field of 0.5 give s = 1.2.
    out.s = 2.0f * radius / std::atan(1.0f / projection.m[5]);
    out.sx = out.s * viewportHeight / viewportWidth;
    const float w = viewportWidth;
    const float h = viewportHeight;
    const int32_t iw = static_cast<int32_t>(w);
    const int32_t ih = static_cast<int32_t>(h);
    // At width 800, x = 0 and sx = 0.1 give left 360 and right 441, the extra one making right
    // exclusive. Rows are subtracted from the height because clip y points up.
    out.left = ClampIndex(Round((out.x + 1.0f - out.sx) / 2.0f * w), iw);
    out.right = ClampIndex(Round((out.x + 1.0f + out.sx) / 2.0f * w) + 1, iw);
    out.top = ClampIndex(ih - Round((out.y + 1.0f + out.s) / 2.0f * h), ih);
    out.bottom = ClampIndex(ih - Round((out.y + 1.0f - out.s) / 2.0f * h) + 1, ih);
    return !(out.x - out.sx > 1.0f || out.x + out.sx < -1.0f || out.y - out.s > 1.0f || out.y + out.s < -1.0f);
}

YorvuCelestialBody::YorvuCelestialBody(float latitude_, float longitude_)
    : longitude(longitude_), latitude(latitude_)
{
}

YorvuCelestialBody::~YorvuCelestialBody()
{
    // The halo is counted, not owned: a null device gives back one share, and deleting the pointer
    // here would take it from other users.
    if (halo != nullptr)
        GetSharedHalo(nullptr, 0);
    ReleaseParts();
}

void YorvuCelestialBody::OnLostDevice()
{
    if (halo != nullptr)
        halo->OnLostDevice();
}

void YorvuCelestialBody::OnResetDevice()
{
    if (halo != nullptr)
        halo->OnResetDevice();
}

void YorvuCelestialBody::GetColor(float out[4]) const
{
    out[0] = colour[0];
    out[1] = colour[1];
    out[2] = colour[2];
    out[3] = alpha;
}
