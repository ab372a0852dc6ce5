// The selected creature or object, marked by a spinning circle on the
// ground under it (YorvuCircleSelection, drawn as a decal and a second time
// into the glow target), and the plain target holders of the same shape
// the click and pointer handling keep (YorvuGlowSelection).
//
// A marker keeps its target's pointer with the target's id and the world
// looks the id up again before every update (DropMissingTargets), so a
// creature or an object that left the world is never reached through it.
// Main thread: the frame's update and drawing, the input handling that sets
// the targets, the world's removals that clear them.
#pragma once

#include "environment/decals/terrain_decal.h"
#include "environment/selection/selection_target_drawer.h"

#include <cstdint>

class DXCamera;
class DXShaderEffect;
class DXTexturePack;
class YorvuCreature;
class YObject;
class YorvuWorld;

class YorvuSelection {
public:
    YorvuSelection() = default;
    YorvuSelection(const YorvuSelection&) = default;
    YorvuSelection& operator=(const YorvuSelection&) = default;
    virtual ~YorvuSelection() = 0;

    // Nothing in the base.
    virtual void Draw(const DXCamera& camera, YorvuWorld& world);
    virtual void DrawGlowPass(const DXCamera& camera, YorvuWorld& world);
    virtual void Update(float seconds);

    void SelectCreature(YorvuCreature* target);
    void SelectObject(YObject* target, int32_t sector);
    // No targets, objectSector 0, key -1.
    void Clear();
    // An object or a creature is selected.
    bool HasTarget() const { return creature != nullptr || object != nullptr; }
    // The selected object's id; without one the creature's; else 0.
    uint32_t GetTargetId() const;
    // Whether the marker shows the target: its object, or its creature when
    // it holds no object.
    bool Shows(const void* target) const { return object != nullptr ? object == target : creature == target; }
    // Drops a target the world no longer holds under its id (a removed
    // creature, an object deleted with its sector or by the server).
    void DropMissingTargets(YorvuWorld& world);

    YorvuCreature* creature = nullptr;
    YObject* object = nullptr;
    int32_t objectSector = 0;
    int32_t key = -1;
    uint32_t creatureId = 0;
    uint32_t objectId = 0;
};

class YorvuGlowSelection : public YorvuSelection {
public:
    // drawer: the scene's drawing the engine binds
    // (EngineSelectionDrawer).
    explicit YorvuGlowSelection(SelectionTargetDrawer& drawer) : m_drawer(&drawer) {}
    ~YorvuGlowSelection() override = default;
    YorvuGlowSelection(const YorvuGlowSelection&) = default;
    YorvuGlowSelection& operator=(const YorvuGlowSelection& other)
    {
        YorvuSelection::operator=(other);
        return *this;
    }

    // Every effect switched to the colour fill with "fillColor" (0.3, 0.3,
    // 0.3, 1) on the "geometry" pool, the creature drawn when it is visible
    // in this frame, else the object when it is; then every technique back.
    void DrawGlowPass(const DXCamera& camera, YorvuWorld& world) override;

private:
    SelectionTargetDrawer* m_drawer;
};

class YorvuCircleSelection : public YorvuSelection, public YorvuTerrainDecal {
public:
    // Radians a second the circle turns.
    static constexpr float SpinRate = 1.0f;

    // Decal of box height 2, opaque to 800 units, gone at 1000; the
    // texture set "selection" of the "Interface" pack and selection.fx.
    explicit YorvuCircleSelection(IDirect3DDevice9* device);
    ~YorvuCircleSelection() override;

    // The circles under the targets built and drawn; the depth-bias states
    // reset at the end.
    void Draw(const DXCamera& camera, YorvuWorld& world) override;
    // The circles of the last Draw again, into the glow target.
    void DrawGlowPass(const DXCamera& camera, YorvuWorld& world) override;
    // Turns the circle; lets go of a creature dead past its countdown or
    // removed.
    void Update(float seconds) override;

    // Empties the vertex list and builds the circles of the targets into
    // it: the creature's at half its size, the object's at 1.4 times.
    void BuildCircles(const DXCamera& camera, YorvuWorld& world);

    DXTexturePack* texture = nullptr;
    DXShaderEffect* effect = nullptr;
    float spin = 0.0f;
    bool glow = true;

private:
    // The list drawn in runs of at most 900 vertices with the effect's
    // pass 0 and the texture turned by the spin.
    void DrawVertexList();
};

// The texture matrix that turns the picture about its centre (0.5, 0.5):
// T(-0.5, -0.5) x RotationZ(spin) x T(0.5, 0.5), where T(a, b) has (a, b, 1,
// 0) as its third row.
YMatrix4 SelectionRotation(float spin);
