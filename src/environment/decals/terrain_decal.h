// A picture laid flat over the ground under a creature or an object: a
// square in the horizontal plane, cut along the terrain's cell grid into
// triangles that follow the ground, kept in a vertex list for one frame.
// The decal owns the dynamic vertex buffer its subclasses draw through.
// Decals are built again from nothing every time they are drawn.
//
// Render thread only; the vertex buffer is made under the device lock.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/matrix4.h"
#include "environment/decals/decal_vertex.h"
#include "render/device_object.h"

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
class DXCamera;
class YorvuCreature;
class YObject;
class YorvuWorld;

// What BuildDecal fills for ConstructDecal: a reference point and the
// player's sector; the decal reads the point's x and z and the sector.
struct DecalQuery {
    YVector3 reference{10.0f, 10.0f, 10.0f};
    int32_t playerSector = 0;
};

class YorvuTerrainDecal : public DXDeviceObject {
public:
    // 900 vertices of 28 bytes.
    static constexpr uint32_t VertexBufferBytes = DecalBatchVertices * sizeof(DecalVertex);

    // Registers, stores the parameters and creates the vertex buffer under
    // the device lock.
    YorvuTerrainDecal(IDirect3DDevice9* device, float boxHeight, float fadeStart, float fadeEnd);
    ~YorvuTerrainDecal() override;

    void OnLostDevice() override;
    void OnResetDevice() override;
    // Appends count vertices to the vertex list (keepUV is for subclasses).
    virtual void AddVertices(const DecalVertex* vertices, int32_t count, bool keepUV);

    // The square under the creature (its model's bounds, half of it times
    // factor) or the object (its local bounds times its scale and factor,
    // at most 10 wide), built when within one sector and fadeEnd of the
    // player and in the camera's view.
    void BuildCharacterDecal(const YorvuCreature& creature, const DXCamera& camera, YorvuWorld& world, float factor);
    void BuildObjectDecal(int32_t objectSector, const YObject& object, const DXCamera& camera, YorvuWorld& world,
                          float factor);
    void BuildDecal(const YBoundingVolume& box, YorvuWorld& world, const YMatrix4& matrix, float heightOverride,
                    int32_t heightMode);
    // Cuts the box along the cell grid into ground-following triangles,
    // clipped to the square, and appends them one vertex at a time.
    // heightMode 1 samples the terrain, 0 the ground (terrain or the top of
    // an object standing there); a positive heightOverride lays the decal
    // flat at that height.
    void ConstructDecal(const YBoundingVolume& box, const DecalQuery& query, YorvuWorld& world,
                        const YMatrix4& matrix, float heightOverride, int32_t heightMode);

    IDirect3DDevice9* device = nullptr; // not owned
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    float boxHeight = 0.0f;
    float fadeStart = 0.0f;
    float fadeEnd = 0.0f;
    std::vector<DecalVertex> vertices;

protected:
    void CreateVertexBuffer();
    void ReleaseVertexBuffer();

private:
    // The offset of a sector from the player's in the player's frame;
    // false when the rows or the columns differ by more than one.
    bool SectorOffset(const YorvuWorld& world, int32_t sector, YVector3& offset) const;
    // The box's y range from its bottom and boxHeight.
    void SquareOf(YBoundingVolume& box, float halfX, float halfZ) const;
};
