// The grass runtime: the renderer base that owns the grass effect, the blade
// texture and the vertex declaration, keeps the view and fade distances and
// draws a grid of grass sectors that a derived class supplies; and the base
// of one sector of blades with its geometry holder.
//
// Main thread only (made inside the world's terrain creation under the
// device lock).
#pragma once

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DTexture9;
struct IDirect3DVertexDeclaration9;
struct IDirect3DVertexBuffer9;
struct IDirect3DIndexBuffer9;
class DXShaderEffect;
class DXArborGrassSector;
class OcclusionQueryPool;

// One blade corner, 28 bytes, half floats but for the colour:
//   +0  x, z of the blade's foot in the sector's frame
//   +4  colour (0x00RRGGBB)
//   +8  u, v of the corner in the blade texture
//   +12 corner (0 to 3), sway weight, width, height
//   +20 ground normal x, y, z and the ground height at the foot
struct GrassVertex {
    uint16_t position[2];
    uint32_t colour;
    uint16_t texture[2];
    uint16_t shape[4];
    uint16_t normal[4];
};
static_assert(sizeof(GrassVertex) == 28, "a grass vertex is 28 bytes");

// The four corners (x, y, z, 1) of a blade one unit wide and one high,
// turned toward the camera, in the grass frame (z up).
struct GrassBillboard {
    float corners[4][4];
};

// The unit billboard for a view transform (row-major, translation in the
// last row): the second and third rows exchanged, the camera's forward axis
// f is then the third column, and the corners (0, w, h) of the unturned quad
// are turned by -atan2(-f.y, -f.x) about the up axis.
GrassBillboard UnitGrassBillboard(const float view[16]);

// Fade length for a view distance: min(distance / 2.7, 37.5).
float GrassFadeDistanceFor(float viewDistance);

class DXArborGrass {
public:
    DXArborGrass() = default;
    DXArborGrass(const DXArborGrass&) = delete;
    DXArborGrass& operator=(const DXArborGrass&) = delete;

    // The grid of sectors a derived class supplies; a sector's offset is its
    // x and z translation in world units.
    virtual int32_t GetSectorCount() { return 0; }
    virtual DXArborGrassSector* GetSector(int32_t) { return nullptr; }
    virtual void GetSectorOffset(int32_t, float& x, float& z) { x = z = 0.0f; }
    // Opens "ArborGrass.fx" (pool "geometry"), loads the blade texture from
    // "Environment", makes the declaration, then SetViewDistance. unused is
    // not read.
    virtual bool Create(IDirect3DDevice9* device, const char* textureName, int32_t unused, float viewDistance);
    // Draws every sector at time (seconds). With queries: issue begins one
    // around each sector's draw, test skips the sectors they found hidden.
    virtual void Render(float time, OcclusionQueryPool* queries, bool issueQueries, bool testQueries);
    virtual void SetViewDistance(float distance);
    virtual ~DXArborGrass();

    // Once per frame before any grass pass: the unit billboard from the
    // device's view transform.
    void UpdateVisibility();
    bool EffectOpen() const;

    uint32_t bladeImageCount = 2;
    float heightMargin = 1.5f;
    float widthFactor = 2.0f;
    float swayMinimum = 0.02f;
    float swayMaximum = 0.2f;
    float viewDistance = 100.0f;
    float fadeDistance = 37.5f;
    IDirect3DDevice9* device = nullptr; // not owned
    DXShaderEffect* effect = nullptr;
    IDirect3DTexture9* texture = nullptr;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    GrassBillboard billboard = {{{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}}};
};

// The runtime's own subdivision of a sector, not used by the world's grass.
class CArborGrassRT {
public:
    struct Region {
        int32_t firstBlade = 0;
        int32_t bladeCount = 0;
    };
    // Owns a vertex and an index buffer (either may be none).
    struct SGeomBuffer {
        virtual ~SGeomBuffer() = default;
    };

    CArborGrassRT() = default;
    virtual ~CArborGrassRT() = default;
    // Placement hooks of the runtime; the world's grass places without them.
    virtual float GetBladeColor(float, float) { return 0.0f; }
    virtual float GetBladeHeight(float, float) { return 0.0f; }

    int32_t regionColumns = 0;
    int32_t regionRows = 0;
    std::vector<Region> regions;
    float boundsMinimum[3] = {0.0f, 0.0f, 0.0f};
    float boundsMaximum[3] = {1.0f, 1.0f, 1.0f};
    bool allCulled = false;
};

class DXArborGrassSector : public CArborGrassRT {
public:
    struct DXGeomBuffer : SGeomBuffer {
        ~DXGeomBuffer() override;
        IDirect3DVertexBuffer9* vertices = nullptr;
        IDirect3DIndexBuffer9* indices = nullptr;
    };

    explicit DXArborGrassSector(DXArborGrass* owner_) : owner(owner_) {}
    virtual bool IsBladeAllowed(float, float) { return true; }
    // Draws the sector's blades (the base: its regions, none here).
    virtual void Render() {}

    DXArborGrass* owner; // not owned
    int32_t queryIndex = -1;
};
