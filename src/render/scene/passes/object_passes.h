// The world objects of the nine grid sectors on the device: the opaque pass
// (also for shadow casters), the occlusion pre-pass that issues the
// queries, the blended pass drawn back to front, one object with its
// children, and the local lights handed to the shared effects for each
// drawn object. The decisions live in object_pass_rules.h. Main thread,
// under the engine lock; lock order: the world's read lock, then the
// sectors' access locks in slot order.
#pragma once

#include "core/math/frustum.h"
#include "core/math/matrix4.h"
#include "render/lights/local_lights.h"

#include <cstdint>
#include <memory>
#include <vector>

struct IDirect3DDevice9;
class DXRenderer;
class MeshSet;
class YObject;
class YorvuWorld;

class ObjectPasses {
public:
    // renderer may be null: the passes then draw through a graphics object
    // of their own over the device. world may be null (nothing is drawn).
    ObjectPasses(IDirect3DDevice9* device, YorvuWorld* world, int32_t playerSector);

    // Engine state the passes read, set by their owner before a pass.
    DXRenderer* renderer = nullptr;
    // The render frame: matrices and light uploads are stamped with it.
    uint32_t frame = 0;
    bool objectsSwitch = true;
    // Set while a pass draws into a special target: no local lights.
    bool skipLocalLights = false;
    bool freeCameraPermitted = false;
    int32_t freeCameraMode = 0;
    // The world's lights changed before this frame: every object chooses
    // its lights again.
    bool lightsChanged = false;
    // The camera's frustum (picking).
    YFrustum frustum;
    // Objects drawn and objects skipped as hidden by their query.
    uint32_t drawnObjects = 0;
    uint32_t occludedObjects = 0;
    // The world's lights as the frame's culling left them.
    std::vector<LocalLightSource> lights;

    // Each active light's bounds in the player's sector frame and its
    // visible flag; the number of lights.
    int32_t CullLights(const YFrustum& planes);
    // Chooses the lights reaching box (in sector's frame), records them in
    // recordIn when given, and uploads them for worldMatrix; the count used.
    int32_t SetLocalLights(const YBoundingVolume& box, int32_t sector, const YMatrix4& worldMatrix, YObject* recordIn);
    // Uploads the object's recorded lights; the count used.
    int32_t ApplyRecordedLights(const YObject& object);

    bool DrawObjectNode(YObject& object, bool useQueries, bool skipLights, bool count);
    bool DrawObjectForPicking(YObject& object);
    bool DrawOccluderDepth(YObject& object);
    bool DrawObjectWithQuery(YObject& object);
    bool DrawSectorObjects(bool skipLights, bool useQueries, bool shadowCasters, bool count);
    bool DrawObjectsWithOcclusion();
    bool DrawTransparentObjects();

private:
    DXRenderer& Renderer();
    const MeshSet* SetOf(const YObject& object) const;
    SectorGrid Grid() const;
    void SetWorldMatrix(const YMatrix4& matrix);
    void UploadLights(const LocalLightArrays& arrays);
    // The pass's opening and closing states.
    void BeginObjectStates(bool blending);
    void EndObjectStates();
    // Both visible lists of each visible sector through draw, each list in
    // its own batch, one sector locked at a time.
    template <typename Draw>
    void ForEachVisibleListObject(Draw draw);

    IDirect3DDevice9* m_device;
    YorvuWorld* m_world;
    int32_t m_playerSector;
    // The stand-in graphics object when none is given (device not owned),
    // shared by copies.
    std::shared_ptr<DXRenderer> m_ownRenderer;
};
