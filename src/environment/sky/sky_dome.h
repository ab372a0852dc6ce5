// The sky around the camera: a cube centred on the eye coloured by "Sky.fx"
// from a row of sky-gradient images (one per time of day, spread evenly over
// the day), blended between the two that bracket the current time of day,
// turned so that its bright side follows the sun, with stars on top at
// night. It also answers the horizon colour in any direction, which the
// scene takes as the sky colour of its fog.
//
// Owned by the world and made once (the world's environment setter or the
// end of a world entry); updated and drawn in the frame under the engine
// lock. Every resource is managed: nothing is rebuilt after a device reset.
#pragma once

#include "core/material.h"
#include "core/math/matrix4.h"
#include "core/math/vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
class DXShaderEffect;
class DXTexturePack;

// One dome vertex: position, normal (0, 1, 0) and two equal texture
// coordinate pairs; 40 bytes.
struct SkyDomeVertex {
    float x, y, z;
    float nx, ny, nz;
    float u1, v1, u2, v2;
};
static_assert(sizeof(SkyDomeVertex) == 40, "SkyDomeVertex is 40 bytes");

// The cube's 36 vertices for a radius (half the edge): the top and the four
// sides (10 triangles), then the bottom (2).
std::vector<SkyDomeVertex> SkyDomeVertices(float radius);

// One star of "stars.yvb": a point and the one texture coordinate the star
// technique reads; 16 bytes, no header.
struct StarVertex {
    float x, y, z, s;
};
static_assert(sizeof(StarVertex) == 16, "StarVertex is 16 bytes");

// The stars of a star file: size / 16 records (a trailing part is ignored).
std::vector<StarVertex> ReadStarFile(const uint8_t* data, size_t size);

// The time of day (0..1, 0.5 at noon) the sun's light direction gives:
// t = (1 - d.y) / 4 of the normalised direction, 1 - t while x > 0.
float SkyTimeOfDay(const YVector3& sunDirection);
// The turn (in turns) that brings the bright side to the sun.
float SkyRotation(const YVector3& sunDirection);
// The stars' turn for a game time and latitude: once per 24 hours.
YMatrix4 StarMatrix(int64_t time, float latitude);

// A texel's colour at u of a row of A8R8G8B8 texels (u in 0..1, blended
// between the two nearest texels; r, g, b 0..255, alpha 255); black for an
// empty row.
YColorValue RowColour(const std::vector<uint32_t>& row, float u);

class DXSkyDome {
public:
    DXSkyDome(float latitude_, float longitude_);
    ~DXSkyDome();
    DXSkyDome(const DXSkyDome&) = delete;
    DXSkyDome& operator=(const DXSkyDome&) = delete;

    // The effect, the dome, the gradients and their horizon rows, the stars
    // (the stars texture only with withStarsTexture). False only when the
    // dome's buffer cannot be made; a missing gradient ends the list and a
    // missing star file leaves the sky without star points.
    bool Create(IDirect3DDevice9* device_, float radius_, bool withStarsTexture);
    // time: the game time in seconds; sunDirection the sun's light direction.
    void Update(int64_t time, const YVector3& sunDirection);
    // r, g, b 0..255 and alpha 255 at the horizon in a viewing direction:
    // the two gradients' bottom rows of the time of day, blended; black
    // without gradients.
    YColorValue HorizonColour(const YVector3& viewDirection) const;
    // colour 0..255: "fog" = (r / 255, g / 255, b / 255, weight).
    void SetFog(const float colour[3], float weight);
    // mainView: with the depth test (else off) and, without a stars
    // texture, the star points; withBottom: the bottom face too.
    void Draw(bool mainView, bool withBottom);
    // Frees the gradients, the dome, the stars texture and buffer.
    void Release();

    // The gradient pair of the time of day and the fraction between them.
    void GradientPair(int32_t& first, int32_t& second, float& fraction) const;

    float radius = 0.0f;
    float timeOfDay = 0.5f;
    float rotation = 0.0f; // turns
    float latitude;        // degrees
    float longitude;       // degrees, kept
    YMatrix4 starMatrix;
    IDirect3DVertexBuffer9* dome = nullptr;
    IDirect3DDevice9* device = nullptr; // not owned
    DXShaderEffect* effect = nullptr;   // "Sky.fx", one reference
    std::vector<DXTexturePack*> gradients;
    std::vector<std::vector<uint32_t>> horizonRows;
    // Per gradient: its texture waited for the device lock, so its row is
    // read at the first draw that has it.
    std::vector<uint8_t> rowsWaiting;
    DXTexturePack* starsTexture = nullptr;
    IDirect3DVertexBuffer9* stars = nullptr;
    uint32_t starCount = 0;
};
