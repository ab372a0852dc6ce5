// The local lights of one drawn object: which of the world's point lights
// reach it (at most four, brightest first), and the two four-entry arrays
// the shared effects take ("lightPositions" in the object's own space with
// the squared radius over the space's scale, "lightColors" faded with the
// daylight and 254 / radius^2 in the fourth component). Platform-free; the
// object passes upload the arrays.
#pragma once

#include "core/material.h"
#include "core/math/bounding_volume.h"
#include "core/math/frustum.h"
#include "core/math/matrix4.h"
#include "core/math/vector3.h"
#include "world/recorded_light.h"

#include <cstdint>
#include <vector>

// A point light as the object passes read it.
struct LocalLightSource {
    YVector3 position;       // in its sector's frame
    int32_t sector = 0;
    float radius = 0.0f;
    float colour[4] = {};
    float dayFactor = 0.0f;  // 1: as bright by day as by night
    bool active = false;
    // Refreshed once a frame by CullLocalLights: the light's sphere and box
    // around its position seen from the player's sector, and whether it
    // meets the camera's frustum.
    bool visible = false;
    YBoundingVolume bounds;
};

// The sector grid the offsets are measured on.
struct SectorGrid {
    int32_t sectorsPerRow = 80;
    float edge = 512.0f;
};

// False when the two are the same sector. Otherwise out.x = column
// difference x edge when the columns differ and out.z = row difference x
// edge when the rows differ; coordinates not set keep their values.
bool SectorOffsetFrom(int32_t sector, int32_t fromSector, const SectorGrid& grid, YVector3& out);

// -1 when the sphere lies wholly behind one plane (outside), 2 as soon as a
// plane cuts it (crossing), else 1 (inside); planes in order.
int32_t SphereAgainstPlanes(const YFrustum& planes, const YBoundingVolume& sphere);

// Each active light's bounds around its position moved into the player's
// sector, and its visible flag from the frustum. The number of lights.
int32_t CullLocalLights(std::vector<LocalLightSource>& lights, const YFrustum& planes, int32_t playerSector,
                        const SectorGrid& grid);

// Daylight brightness: the length of the sun colour / 255, at most 1; 0
// without a sun.
float DaylightBrightness(const float* sunColour);

// The lights that reach box (in the frame of sector): active and, unless
// forRecord, visible and with a fade of at least 0.01, where fade = 1 -
// brightness x (1 - day factor). More than four: the brightest four by the
// squared length of colour x fade, brightest first.
std::vector<RecordedLight> ChooseLocalLights(const std::vector<LocalLightSource>& lights, const YBoundingVolume& box,
                                             int32_t sector, int32_t playerSector, float brightness, bool forRecord,
                                             const SectorGrid& grid);

struct LocalLightArrays {
    int32_t count = 0;
    float positions[LocalLightSlots][4] = {};
    float colours[LocalLightSlots][4] = {};
};

// The effect arrays of up to four lights for an object drawn with
// worldMatrix: positions taken from the player's sector frame into the
// object's space; the unused slots get position (0, 0, 0, -1) and colour 0.
LocalLightArrays BuildLocalLightArrays(const std::vector<RecordedLight>& lights, const YMatrix4& worldMatrix,
                                       int32_t playerSector, const SectorGrid& grid);
