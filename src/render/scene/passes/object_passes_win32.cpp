/*
 * Draws the world's objects from the draw lists of the grid slots. A sector pass sets its render
 * states, takes the world's read lock and a sector's access, looks the listed ids up in the slot's
 * tables and hands each object to a draw method. The occlusion pass stores a query index in each
 * object it queries, which the later sector and picking draws read to skip hidden objects.
 * CullLights has to run before lit draws, because the lights for an object are chosen from the
 * list it fills.
 */
#include "render/scene/passes/object_passes.h"

#include "environment/sky/celestial_body.h"
#include "render/effects/effect_registry.h"
#include "render/effects/effect_values_win32.h"
#include "render/meshes/mesh_set.h"
#include "render/renderer.h"
#include "render/scene/passes/object_pass_rules.h"
#include "render/scene/scene_depth.h"
#include "world/world.h"
#include "world/world_object.h"

#include <d3d9.h>
#include <d3dx9.h>

namespace {

// The shared effects the local lights go to, in upload order.
const char* const LightPools[] = {"geometry", "effects"};

} // namespace

// The flag is copied once, here. An owner that keeps this object over several frames has to set
// lightsChanged itself.
ObjectPasses::ObjectPasses(IDirect3DDevice9* device, YorvuWorld* world, int32_t playerSector)
    : m_device(device), m_world(world), m_playerSector(playerSector)
{
    if (world != nullptr)
        lightsChanged = world->lightsChanged;
}

DXRenderer& ObjectPasses::Renderer()
{
    if (renderer != nullptr)
        return *renderer;
    if (!m_ownRenderer) {
        m_ownRenderer.reset(new DXRenderer(), [](DXRenderer* r) {
            r->device = nullptr;
            delete r;
        });
        m_ownRenderer->device = m_device;
    }
    return *m_ownRenderer;
}

SectorGrid ObjectPasses::Grid() const
{
    // Without a world the grid keeps its default values. The edge is the sector's side length,
    // cells times cell size.
    SectorGrid grid;
    if (m_world != nullptr) {
        grid.sectorsPerRow = m_world->worldWidth;
        grid.edge = static_cast<float>(m_world->cellsPerSector) * static_cast<float>(m_world->cellSize);
    }
    return grid;
}

const MeshSet* ObjectPasses::SetOf(const YObject& object) const
{
    // The world is not checked here, so callers must have done it.
    return m_world->ObjectMeshSetAt(ResolveObjectMeshSet(object, m_world->seasonalGroups));
}

void ObjectPasses::SetWorldMatrix(const YMatrix4& matrix)
{
    m_device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(matrix.m));
}

void ObjectPasses::UploadLights(const LocalLightArrays& arrays)
{
    const auto* positions = reinterpret_cast<const D3DXVECTOR4*>(arrays.positions);
    const auto* colours = reinterpret_cast<const D3DXVECTOR4*>(arrays.colours);
    // Every slot is sent whatever the count is, so no slot keeps the value of an object drawn
    // earlier.
    for (const char* pool : LightPools) {
        SetShared(pool, EffectName::LightPositions,
                  [&](ID3DXEffect* fx, DXEffectHandle h) { fx->SetVectorArray(h, positions, LocalLightSlots); });
        SetShared(pool, EffectName::LightColors,
                  [&](ID3DXEffect* fx, DXEffectHandle h) { fx->SetVectorArray(h, colours, LocalLightSlots); });
    }
}

// The world's lights as they are now, culled for the frame.
int32_t ObjectPasses::CullLights(const YFrustum& planes)
{
    // This copy is a snapshot: a world light that changes later in the frame is not seen by the
    // light choice until the next culling.
    if (m_world != nullptr)
        lights = LightSourcesOf(m_world->lights);
    return CullLocalLights(lights, planes, m_playerSector, Grid());
}

int32_t ObjectPasses::SetLocalLights(const YBoundingVolume& box, int32_t sector, const YMatrix4& worldMatrix,
                                     YObject* recordIn)
{
    // Nothing is chosen, recorded or uploaded in this case, so the shared effects keep the values
    // they had.
    if (m_world == nullptr || skipLocalLights)
        return 0;
    // A world without a sun counts as having no daylight.
    const float brightness = m_world->sun != nullptr ? DaylightBrightness(m_world->sun->colour) : 0.0f;
    const std::vector<RecordedLight> chosen =
        ChooseLocalLights(lights, box, sector, m_playerSector, brightness, recordIn != nullptr, Grid());
    if (recordIn != nullptr)
        StoreRecordedLights(*recordIn, chosen);
    const LocalLightArrays arrays = BuildLocalLightArrays(chosen, worldMatrix, m_playerSector, Grid());
    // The -1 marks that the effects now hold lights although the last recorded count was 0. Say an
    // empty upload was made in this frame and this object then uploads 2 lights: the next replay
    // with 0 sees -1, uploads and clears them. With the 0 left in place it would be skipped, and
    // that object would be lit by this one's lights.
    if (arrays.count > 0 && m_world->lastLightCount == 0)
        m_world->lastLightCount = -1;
    UploadLights(arrays);
    return arrays.count;
}

int32_t ObjectPasses::ApplyRecordedLights(const YObject& object)
{
    if (m_world == nullptr || skipLocalLights)
        return 0;
    const LocalLightArrays arrays =
        BuildLocalLightArrays(RecordedLightsOf(object), object.worldMatrix, m_playerSector, Grid());
    // The check also updates the world's last count and frame, so it must be called once per
    // replay and its result followed.
    if (RecordedLightsNeedUpload(arrays.count, m_world->lastLightCount, m_world->lastLightFrame, frame))
        UploadLights(arrays);
    return arrays.count;
}

bool ObjectPasses::DrawObjectNode(YObject& object, bool useQueries, bool skipLights, bool count)
{
    if (m_world == nullptr || object.lodMeshSets[0] == -1)
        return false;
    DXRenderer& r = Renderer();
    // An index of -1 means that no query was issued, and the object counts as visible. A hidden
    // object returns before the loop over its children, so they are left out with it.
    if (useQueries && object.render.queryIndex != -1 && r.occlusionQueries != nullptr &&
        !r.occlusionQueries->IsVisible(object.render.queryIndex)) {
        // The pool's own count goes up for each hidden node, while occludedObjects follows the
        // caller's count flag.
        ++r.occlusionQueries->pool.hiddenCount;
        if (count)
            ++occludedObjects;
        return false;
    }
    if (count)
        ++drawnObjects;
    const MeshSet* set = SetOf(object);
    const YMaterial material = ObjectMaterial(object.material, object.kind, object.placementState);
    // The brightness is a value shared by the effects, so it is set for this object and put back
    // to 0 after its draw; otherwise a highlight would carry over to whatever is drawn next.
    SetSharedFloat("geometry", EffectName::Brightness, HighlightBrightness(ObjectHighlighted(object.render.highlight, freeCameraPermitted, freeCameraMode)));
    // The matrix has to be current before the lights are handled, as their arrays are built for
    // it.
    RefreshObjectTransform(object, frame, m_playerSector, Grid());
    SetWorldMatrix(object.worldMatrix);
    if (!skipLights) {
        if (PicksLocalLights(object.render.lightsPicked, lightsChanged)) {
            // Passing the object records the choice in it, so later draws can replay it through
            // ApplyRecordedLights.
            SetLocalLights(object.volumes[1], object.sector, object.worldMatrix, &object);
            // Lights not chosen (drawn into a special target) stay unpicked.
            if (!skipLocalLights)
                object.render.lightsPicked = true;
        } else {
            ApplyRecordedLights(object);
        }
        // Only a lit draw uses up the highlight: a pass that skips lights leaves the flag for the
        // lit one. Both flags are needed for a highlight, so clearing one ends it until it is set
        // again.
        object.render.highlight[0] = 0;
    }
    r.DrawMeshSet(set, m_world->meshLists.meshes, m_world->textures, material);
    SetSharedFloat("geometry", EffectName::Brightness, 0.0f);
    // Children are drawn after the brightness is reset and set their own matrix, lights and
    // highlight. They pass false for count, so an object with three children adds 1 to
    // drawnObjects.
    for (YObject* child : object.attached) {
        if (child != nullptr && child->visible != 0)
            DrawObjectNode(*child, useQueries, skipLights, false);
    }
    return true;
}

// Picking uses the owner's frustum and the matrix and query index left by earlier passes. It draws
// the plain material without tint, lights or children, and leaves the counters alone.
bool ObjectPasses::DrawObjectForPicking(YObject& object)
{
    if (m_world == nullptr || object.visible == 0 || object.lodMeshSets[0] == -1 ||
        !frustum.IntersectsBox(object.render.bounds))
        return false;
    DXRenderer& r = Renderer();
    if (object.render.queryIndex != -1 && r.occlusionQueries != nullptr &&
        !r.occlusionQueries->IsVisible(object.render.queryIndex))
        return false;
    SetWorldMatrix(object.worldMatrix);
    r.DrawMeshSet(SetOf(object), m_world->meshLists.meshes, m_world->textures, object.material);
    return true;
}

bool ObjectPasses::DrawOccluderDepth(YObject& object)
{
    if (m_world == nullptr || !DrawsOccluderDepth(object))
        return false;
    SetWorldMatrix(object.worldMatrix);
    Renderer().DrawMeshSetDepth(SetOf(object), m_world->meshLists.meshes);
    return true;
}

bool ObjectPasses::DrawObjectWithQuery(YObject& object)
{
    if (m_world == nullptr || !DrawsWithQuery(object))
        return false;
    DXRenderer& r = Renderer();
    SetWorldMatrix(object.worldMatrix);
    // Begin and End must enclose the draw, since the query measures what is drawn between them.
    // Without a query pool the index becomes -1, which DrawObjectNode takes as visible.
    object.render.queryIndex = r.occlusionQueries != nullptr ? r.occlusionQueries->Begin() : -1;
    r.DrawMeshSetDepth(SetOf(object), m_world->meshLists.meshes);
    if (r.occlusionQueries != nullptr)
        r.occlusionQueries->End(object.render.queryIndex);
    return true;
}

void ObjectPasses::BeginObjectStates(bool blending)
{
    m_device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, blending ? TRUE : FALSE);
    // The blend factors matter only while blending is on, so the opaque passes leave them alone.
    if (blending) {
        m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
    if (Renderer().vertexDeclaration != nullptr)
        m_device->SetVertexDeclaration(Renderer().vertexDeclaration);
}

void ObjectPasses::EndObjectStates()
{
    // These are fixed values, not the states found at the start: alpha test on and blending off.
    m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

bool ObjectPasses::DrawSectorObjects(bool skipLights, bool useQueries, bool shadowCasters, bool count)
{
    if (!objectsSwitch || m_world == nullptr || m_device == nullptr)
        return false;
    YorvuWorld& world = *m_world;
    DXRenderer& r = Renderer();
    BeginObjectStates(false);
    {
        YReadHold hold(world.sectorsCS);
        for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
            YorvuSector* sector = world.sectors[slot];
            YSectorObjects& objects = world.slotObjects[slot];
            // Shadow casters have their own visibility flag, so a sector outside the view can
            // still cast shadows into it.
            if (sector == nullptr || (shadowCasters ? objects.draw.shadowView : objects.draw.inView) == 0)
                continue;
            // The access is released at the end of each turn of the loop, so one sector is held at
            // a time, within the world's read lock.
            YSectorAccess access(*sector, slot);
            const std::vector<DrawListEntry>* lists[2] = {
                shadowCasters ? &objects.draw.staticShadow : &objects.draw.staticOpaque,
                shadowCasters ? &objects.draw.dynamicShadow : &objects.draw.dynamicOpaque};
            const YObjectTable* tables[2] = {&objects.sectorObjects, &objects.itemObjects};
            // List and table go together by index: static ids are looked up in the sector objects,
            // dynamic ids in the item objects. Each list gets a batch of its own.
            for (int32_t t = 0; t < 2; ++t) {
                r.StartMeshBatch();
                for (const DrawListEntry& entry : *lists[t]) {
                    YObject* const* found = tables[t]->Find(static_cast<int32_t>(entry.id));
                    YObject* object = found != nullptr ? *found : nullptr;
                    // An id whose object is gone gives null and is skipped here. Only the static
                    // list, t == 0, adds to the drawn and occluded counts.
                    if (!SkipsSectorObject(object, shadowCasters))
                        DrawObjectNode(*object, useQueries, skipLights, count && t == 0);
                }
                r.EndMeshBatch();
            }
        }
    }
    EndObjectStates();
    return true;
}

// Only missing objects are filtered here; visibility, kind and class are left to draw. The world
// must not be null, which the caller checks.
template <typename Draw>
void ObjectPasses::ForEachVisibleListObject(Draw draw)
{
    YorvuWorld& world = *m_world;
    DXRenderer& r = Renderer();
    YReadHold hold(world.sectorsCS);
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        YorvuSector* sector = world.sectors[slot];
        YSectorObjects& objects = world.slotObjects[slot];
        if (sector == nullptr || objects.draw.inView == 0)
            continue;
        YSectorAccess access(*sector, slot);
        const std::vector<DrawListEntry>* lists[2] = {&objects.draw.staticOpaque, &objects.draw.dynamicOpaque};
        const YObjectTable* tables[2] = {&objects.sectorObjects, &objects.itemObjects};
        for (int32_t t = 0; t < 2; ++t) {
            r.StartMeshBatch();
            for (const DrawListEntry& entry : *lists[t]) {
                YObject* const* found = tables[t]->Find(static_cast<int32_t>(entry.id));
                if (found != nullptr && *found != nullptr)
                    draw(**found);
            }
            r.EndMeshBatch();
        }
    }
}

bool ObjectPasses::DrawObjectsWithOcclusion()
{
    if (!objectsSwitch || m_world == nullptr || m_device == nullptr)
        return false;
    BeginObjectStates(false);
    // All occluders of all visible sectors go in before the first query. In a single walk, queries
    // of slot 0 would run before the occluders of slot 1 had written their depth.
    ForEachVisibleListObject([this](YObject& object) { DrawOccluderDepth(object); });
    ForEachVisibleListObject([this](YObject& object) { DrawObjectWithQuery(object); });
    EndObjectStates();
    return true;
}

bool ObjectPasses::DrawTransparentObjects()
{
    if (m_world == nullptr || m_device == nullptr)
        return false;
    YorvuWorld& world = *m_world;
    DXRenderer& r = Renderer();
    BeginObjectStates(true);
    // With depth writes off, a blended object does not block another one drawn after it.
    // EndObjectStates does not restore this, so it is turned back on below.
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    {
        YReadHold hold(world.sectorsCS);
        // The sectors stay locked, taken in slot order, until the pass ends.
        std::vector<int32_t> locked;
        std::vector<YObject*> collected;
        for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
            YorvuSector* sector = world.sectors[slot];
            YSectorObjects& objects = world.slotObjects[slot];
            if (sector == nullptr || objects.draw.inView == 0)
                continue;
            // The access is taken by hand because the collected pointers are used after this loop;
            // a scoped one would release the sector before its objects are drawn.
            sector->AccessBegin(slot);
            locked.push_back(slot);
            // The transparent list is filled from the item objects' tree.
            for (const DrawListEntry& entry : objects.draw.transparent) {
                YObject* const* found = objects.itemObjects.Find(static_cast<int32_t>(entry.id));
                if (found != nullptr && *found != nullptr)
                    collected.push_back(*found);
            }
        }
        // Objects of all sectors are sorted together, so the back-to-front order also holds across
        // sector borders.
        SortFarthestFirst(collected);
        r.StartMeshBatch();
        for (YObject* object : collected) {
            // Queries are not consulted, since the occlusion pass walks only the opaque lists.
            // Lights are applied, and the counters stay unchanged.
            if (object->visible != 0)
                DrawObjectNode(*object, false, false, false);
        }
        r.EndMeshBatch();
        // Only the slots that were entered are released, after the batch has ended and while the
        // world's read lock still holds the sector array steady.
        for (const int32_t slot : locked)
            world.sectors[slot]->AccessEnd(slot);
    }
    m_device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    EndObjectStates();
    return true;
}
