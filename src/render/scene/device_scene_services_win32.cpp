/*
 * Turns camera, world and player state into device transforms, shared effect values and draw calls
 * on the renderer. The frustum goes to the sector collection through the shared view state and,
 * with the view-projection, to the size test for characters. The character pass calls back into
 * this object for one character at a time, and the player has a path of its own. Both paths gather
 * facts first, let a planning or culling function decide, and then place and draw the model.
 * Positions are counted from the player's sector, and the character tables must be copied before a
 * character is drawn.
 */
#include "render/scene/device_scene_services.h"

#include "core/alert_list.h"
#include "core/math/projection.h"
#include "data/game_data.h"
#include "platform/steam_api.h"
#include "render/camera.h"
#include "render/effects/effect_names.h"
#include "render/effects/effect_registry.h"
#include "render/effects/effect_values_win32.h"
#include "render/meshes/mesh.h"
#include "render/renderer.h"
#include "core/material.h"
#include "core/time/frame_timer.h"
#include "entities/animation/character.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "render/scene/passes/character_pass.h"
#include "render/scene/character_placement.h"
#include "render/scene/debug_shape_renderer.h"
#include "render/scene/passes/object_pass_rules.h"
#include "render/skinned/skin_mesh.h"
#include "render/scene/scene_depth.h"
#include "render/scene/screen_projection.h"
#include "render/scene/towed_characters.h"
#include "render/textures/texture_pack.h"
#include "world/world.h"
#include "world/world_object.h"

#include <d3d9.h>

#include "render/font/font.h"
#include <d3dx9.h>

#include <utility>

namespace {

// Splits the flat index into row and column without transposing: element 6 goes to row 1, column
// 2.
D3DMATRIX DeviceMatrix(const YMatrix4& m)
{
    D3DMATRIX out;
    for (int i = 0; i < 16; ++i)
        out.m[i / 4][i % 4] = m.m[i];
    return out;
}

// A plain function, so that its address can be stored in the view state and called during the
// sector collection.
uint8_t ConstructionMode(int32_t classId) { return GameData().GetObjectClientConMode(classId); }

} // namespace

namespace {

// Holds raw pointers, so clearing or destroying the lists frees no mesh or texture.
struct CharacterTableLists {
    std::vector<DXSkinMesh*> meshes;
    std::vector<DXTexturePack*> textures;
};

// One pair of lists per thread, made at the first call and kept until the thread ends, so the
// reference returned stays valid longer than a single services object.
CharacterTableLists& KeptCharacterTables()
{
    static thread_local CharacterTableLists lists;
    return lists;
}

} // namespace

// The player's sector goes to the object passes and to the view state alike, so that both work
// from the same origin.
DeviceSceneServices::DeviceSceneServices(DXRenderer& graphics, YorvuWorld* world, DXCamera* camera,
                                         SectorCullState& cull, int32_t playerSector)
    : renderer(graphics), objectPasses(graphics.device, world, playerSector), m_device(graphics.device),
      m_world(world), m_camera(camera), m_cull(cull), m_characterMeshes(KeptCharacterTables().meshes),
      m_characterTextures(KeptCharacterTables().textures)
{
    m_view.playerSector = playerSector;
}

// The loop ends because each RestoreTechniques call has to take an entry off m_savedTechniques; a
// change that leaves the entry there would hang here. The techniques are put back before the
// shared effect is released.
DeviceSceneServices::~DeviceSceneServices()
{
    // A frame that ended early leaves nothing held.
    while (!m_savedTechniques.empty())
        RestoreTechniques();
    if (m_savedTarget != nullptr)
        m_savedTarget->Release();
    if (m_savedDepth != nullptr)
        m_savedDepth->Release();
    ReleaseSharedEffect();
}

// Reads back what the device holds at this moment, so both transforms must be set beforehand. A
// Direct3D 9 device created as a pure device does not answer GetTransform. The view is the first
// factor because Direct3D multiplies row vectors from the left: a point passes through the view,
// then the projection.
YMatrix4 DeviceViewProjection(IDirect3DDevice9* device)
{
    D3DMATRIX view, projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    YMatrix4 v, p;
    for (int i = 0; i < 16; ++i) {
        v.m[i] = view.m[i / 4][i % 4];
        p.m[i] = projection.m[i / 4][i % 4];
    }
    return MatrixProduct(v, p);
}

// The matrix and the frustum are replaced together, because the size test reads both and would mix
// two cameras if one lagged behind.
void DeviceSceneServices::TakeDeviceView()
{
    m_viewProjection = DeviceViewProjection(m_device);
    m_view.frustum.Build(m_viewProjection);
}

// Hands back the size as well as the verdict, since DrawWorldCharacter fades by it later. Without
// a player the answer is false and the size 0. m_world is used untested, so the caller must have
// checked it.
bool DeviceSceneServices::CharacterSizeAboveMinimum(const YorvuCreature& c, const YVector3& offset,
                                                    float& size) const
{
    size = 0.0f;
    if (player == nullptr)
        return false;
    float halfWidth = 0.0f, halfHeight = 0.0f;
    // Both halves come from the same source: the renderer's window when its half width is set,
    // else the device viewport. A viewport of 1920 by 1080 gives 960 and 540.
    if (renderer.window.halfWidth > 0.0f) {
        halfWidth = renderer.window.halfWidth;
        halfHeight = renderer.window.halfHeight;
    } else {
        D3DVIEWPORT9 viewport = {};
        m_device->GetViewport(&viewport);
        halfWidth = static_cast<float>(viewport.Width) * 0.5f;
        halfHeight = static_cast<float>(viewport.Height) * 0.5f;
    }
    return ProjectedSizeAbove(c.worldBox, offset, m_view.frustum, m_viewProjection, halfWidth, halfHeight,
                              m_world->characterMinimumSize, &size);
}

void DeviceSceneServices::CountSectorObjects()
{
    // Cleared even without a world, so that no counts of an earlier frame remain.
    for (uint32_t& statistic : m_cull.statistics)
        statistic = 0;
    // The leading :: picks the free function; without it the name would find this method, which
    // takes no arguments. The other forwarding methods here do the same.
    if (m_world != nullptr)
        ::CountSectorObjects(*m_world, m_cull);
}

void DeviceSceneServices::UpdateTowedCharacters()
{
    if (m_world != nullptr)
        ::UpdateTowedCharacters(*m_world);
}

// Needs a camera set through this object, as the frustum in m_view would otherwise be unset or
// old. Returning early leaves the frame counter as it was.
void DeviceSceneServices::CollectSectorObjects()
{
    if (m_world == nullptr || !m_cameraSet)
        return;
    // Raised before the collection runs, so that the collection works under a new frame number.
    ++m_cull.frameCounter;
    // The switches are copied at each collection, so a change made between two frames takes
    // effect. Shadows count as on just when a shadow map exists.
    m_view.shadows = shadowMap != nullptr;
    m_view.shadowDistance = shadowDistance;
    m_view.showConstructionObjects = showConstructionObjects;
    m_view.constructionMode = ConstructionMode;
    ::CollectSectorObjects(*m_world, m_cull, m_view);
}

// The flags arrive as integers and any value but 0 means true. The free function sorts the
// characters into lists and calls DrawWorldCharacter on this object for those it wants drawn.
void DeviceSceneServices::DrawCharacters(int32_t allOpaque, int32_t depthPass, int32_t mainView, int32_t shadowPass,
                                         int32_t useShadowLists)
{
    if (m_world == nullptr)
        return;
    CharacterPassFlags flags;
    flags.allOpaque = allOpaque != 0;
    flags.depthPass = depthPass != 0;
    flags.mainView = mainView != 0;
    flags.shadowPass = shadowPass != 0;
    flags.useShadowLists = useShadowLists != 0;
    // With no camera set, the matrix and frustum are taken from the device, because the size test
    // in DrawWorldCharacter depends on them.
    if (!m_cameraSet)
        TakeDeviceView();
    // Copied once for the whole pass. DrawWorldCharacter uses these tables without filling them,
    // so a direct call to it needs this step first.
    m_world->CopyCharacterTables(m_characterMeshes, m_characterTextures);
    ::DrawCharacters(*m_world, *this, flags);
}

// Can draw two figures in one call: the player's model where the player is, and the body at the
// death place. PlanPlayerDraw decides on each separately from the facts gathered in the input, and
// both use the same model, pose and shape weights.
void DeviceSceneServices::DrawPlayer(bool depthPass, bool opaqueOnly, bool translucent)
{
    if (m_world == nullptr || m_device == nullptr || player == nullptr)
        return;
    YorvuPlayer& p = *player;
    const std::unique_ptr<Character>& playerModel = p.model;
    PlayerDrawInput in;
    in.playerSwitch = playerSwitch;
    in.freeCamera = freeCamera;
    in.depthPass = depthPass;
    in.opaqueOnly = opaqueOnly;
    in.translucentPass = translucent;
    in.dead = p.unconscious != 0;
    in.hasDeathPlace = p.deathMarker != nullptr;
    // The body lies at the death place for the body's time.
    in.deathTimer = p.bodyTime;
    in.skinOpacity = p.skinMaterial.material.Diffuse.a;
    in.hasModel = playerModel != nullptr;
    in.cameraMode = cameraMode;
    in.bodySwitch = bodySwitch;
    in.nameSwitch = nameSwitch;
    in.hasSun = m_world->sun != nullptr;
    const PlayerDrawPlan plan = PlanPlayerDraw(in);
    if (plan.nothing)
        return;
    // Dereferenced without a test: the plan has to answer "nothing" whenever hasModel is false.
    Character& model = *playerModel;
    const uint32_t stamp =
        m_world->characterAssets.frameTimer != nullptr ? m_world->characterAssets.frameTimer->totalMilliseconds : 0;
    m_world->CopyCharacterTables(m_characterMeshes, m_characterTextures);
    // Left at its defaults; the player's opacity travels in the skin colour instead.
    const YMaterial material;
    const YColorValue& skin = p.skinMaterial.material.Diffuse;
    // Pose and shape weights are prepared once, before either figure is drawn.
    model.ComputePose();
    p.CopyShapeWeights();

    if (plan.drawModel) {
        YVector3 position(p.position.x, p.position.y, p.position.z);
        // A rider needs both a mount id and a mount kind. The seat is worked out from the mount's
        // bones and added to the player's position; if the mount or its model cannot be found, the
        // player is drawn at the unshifted position.
        if (p.mountId != 0 && p.mountKind != 0) {
            const YorvuCreature* mount = m_world->GetCharacterById(p.mountId);
            if (mount != nullptr && mount->model != nullptr) {
                const YVector3 seat = SeatOffset(&mount->model->bones, SeatBone(mount->classId, true),
                                                 mount->classId, mount->scale, p.position.yaw, p.scale);
                position = YVector3(position.x + seat.x, position.y + seat.y, position.z + seat.z);
            }
        }
        // The plan's size factor changes the model alone. The height of the name and the body at
        // the death place use the plain scale.
        const float scale = p.scale * plan.sizeFactor;
        const YMatrix4 worldMatrix = CharacterWorldMatrix(scale, p.position.yaw, p.position.pitch, position);
        const D3DMATRIX world = DeviceMatrix(worldMatrix);
        m_device->SetTransform(D3DTS_WORLD, &world);
        if (plan.localLights)
            Objects().SetLocalLights(p.worldBox, p.position.sector, worldMatrix, nullptr);
        // Selected before the draw and undone right after it, under the same condition, so that
        // selections and restores stay paired. The effect gets a copy of the frame drawn so far,
        // the planned opacity, and 1 or 0 for refraction depending on whether the player is dead.
        if (plan.hiddenTechnique) {
            SelectTechniqueForAll(SceneTechnique::Hidden);
            if (renderer.sceneDepth != nullptr)
                SetSharedTexture("geometry", EffectName::HiddenBackBuffer, renderer.sceneDepth->CopyFrameToTexture());
            SetSharedFloat("geometry", EffectName::HiddenParameter, plan.opacity);
            SetSharedFloat("geometry", EffectName::HiddenUseRefraction, in.dead ? 1.0f : 0.0f);
        }
        // The planned opacity takes the place of the skin's own alpha.
        const float skinColour[4] = {skin.r, skin.g, skin.b, plan.opacity};
        renderer.DrawCharacter(plan.drawParts, model, position,
                                YVector3(p.position.pitch, p.position.yaw, p.position.roll), scale, m_characterMeshes,
                                m_world->meshLists.namedSets, m_world->meshLists.namedMeshes, m_characterTextures,
                                m_world->textures, material, skinColour, plan.hairStates, nullptr, stamp,
                                plan.skipHead);
        if (plan.hiddenTechnique)
            RestoreTechniques();
        // The name above the head, turned with the player and tilted to the
        // camera.
        if (plan.drawName && renderer.fontLarge != nullptr && m_camera != nullptr) {
            // The name floats 0.4 above the player's scale: at height 10 with a scale of 1.8 it
            // stands at 12.2.
            const YVector3 above(position.x, position.y + p.scale + 0.4f, position.z);
            const D3DMATRIX label =
                DeviceMatrix(CharacterWorldMatrix(0.075f, p.position.yaw, m_camera->angles.x, above));
            // Replaces the model's world transform, so it has to come after the model is drawn.
            // Alpha testing without blending cuts the letters out, which makes drawing order
            // matter less than with blended text.
            m_device->SetTransform(D3DTS_WORLD, &label);
            m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
            m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            renderer.fontLarge->DrawText3D(p.name.c_str());
        }
    }

    // The body at the death place, in the pose the marker froze.
    if (plan.drawDeathPlace) {
        // Dereferenced without a test, so the plan may ask for the death place only when
        // hasDeathPlace was true.
        const DeathMarker& death = *p.deathMarker;
        YPosition playerFrame;
        // The marker keeps its own sector, which may differ from the player's. The offset between
        // the two is added to the marker's position: x 10 with an offset of 100 is drawn at 110.
        playerFrame.sector = m_view.playerSector;
        const YVector3 offset = playerFrame.SectorOffset(death.position);
        const YVector3 position(death.position.x + offset.x, death.position.y + offset.y,
                                death.position.z + offset.z);
        // The angles are stored as pitch, yaw, roll, but this function takes yaw before pitch,
        // hence index 1 before index 0.
        const YMatrix4 worldMatrix = CharacterWorldMatrix(p.scale, death.angles[1], death.angles[0], position);
        const D3DMATRIX world = DeviceMatrix(worldMatrix);
        m_device->SetTransform(D3DTS_WORLD, &world);
        Objects().SetLocalLights(death.box, death.position.sector, worldMatrix, nullptr);
        // The skin's own alpha is used here, not the opacity planned for the living model.
        const float skinColour[4] = {skin.r, skin.g, skin.b, skin.a};
        // An empty bone list is passed as null. The head is never skipped for this figure.
        renderer.DrawCharacter(true, model, position, YVector3(death.angles[0], death.angles[1], death.angles[2]),
                               p.scale, m_characterMeshes, m_world->meshLists.namedSets,
                               m_world->meshLists.namedMeshes, m_characterTextures, m_world->textures, material,
                               skinColour, !opaqueOnly, death.bones.empty() ? nullptr : &death.bones, stamp, false);
    }
}

// Returns true just when the character was drawn. Occlusion works over two passes of one frame: a
// pass with issueQuery stores a query index in the creature, and a later pass with useQueries
// reads the result through it. The character tables must already be filled.
bool DeviceSceneServices::DrawWorldCharacter(YorvuCreature* character, bool translucentPass, bool issueQuery,
                                             bool useQueries, bool opaqueOnly)
{
    if (m_world == nullptr || m_device == nullptr || character == nullptr)
        return false;
    YorvuCreature& c = *character;
    // A query of an earlier frame names another object's query now.
    if (issueQuery)
        c.queryIndex = -1;
    YPosition playerFrame;
    playerFrame.sector = m_view.playerSector;
    const YVector3 offset = playerFrame.SectorOffset(c.position);

    WorldCharacterCull cull;
    cull.modelReady = c.modelLoaded;
    cull.visible = c.hidden == 0;
    cull.dead = c.unconscious != 0;
    // A dead character is drawn until its body time has run out.
    cull.deathTimer = c.bodyTime;
    cull.hasModel = c.model != nullptr;
    cull.opacity = c.skinMaterial.material.Diffuse.a;
    cull.issueQuery = issueQuery;
    cull.opaqueOnly = opaqueOnly;
    cull.useQueries = useQueries;
    // Id 0 stands for no mount, so it is ruled out before comparing; otherwise a creature with id
    // 0 would match a player on foot.
    cull.playersMount = playerMountId != 0 && c.id == playerMountId;
    cull.playerInWorld = playerInWorld;
    bool clearVisible = false;
    // The shown tests first: the size, the query and the distance only for
    // a character that would be drawn.
    CharacterSkip skip = CullWorldCharacter(cull, clearVisible);
    float size = 0.0f;
    // The player's own mount skips the size, query and distance tests. Its size therefore stays 0,
    // which is why the fade below is set to 1 for it and not computed.
    if (skip == CharacterSkip::None && !cull.playersMount) {
        cull.sizeAboveMinimum = CharacterSizeAboveMinimum(c, offset, size);
        DXOcclusionQueries* queries = renderer.occlusionQueries;
        // Asked last and only for a character large enough, because reading a query can wait for
        // the device.
        if (cull.sizeAboveMinimum && useQueries && queries != nullptr)
            cull.queryVisible = queries->IsVisible(c.queryIndex);
        if (m_camera != nullptr) {
            // The camera's eye is relative to the player's sector, so it is paired with that
            // sector before being measured against a position that may lie in another.
            YPosition eye;
            eye.Set(m_view.playerSector, m_camera->eye);
            cull.horizontalDistance = eye.HorizontalDistance(c.position);
        }
        skip = CullWorldCharacter(cull, clearVisible);
        // Adds to the frame's total of hidden objects, which the pool sets back to 0 in
        // StartFrame.
        if (skip == CharacterSkip::Occluded)
            ++queries->pool.hiddenCount;
    }
    if (skip != CharacterSkip::None)
        return false;
    Character& model = *c.model;
    const YVector3 position = SeatedPosition(c, offset);
    model.ComputePose();
    c.CopyShapeWeights();
    ++drawnCharacters;
    const YMatrix4 worldMatrix = CharacterWorldMatrix(c.scale, c.position.yaw, c.position.pitch, position);
    const D3DMATRIX world = DeviceMatrix(worldMatrix);
    m_device->SetTransform(D3DTS_WORLD, &world);
    // A shared effect value that outlasts this draw; it is set back to 0 at the end so that the
    // highlight does not spread to what is drawn next.
    SetSharedFloat("geometry", EffectName::Brightness, HighlightBrightness(c.hover != 0));
    Objects().SetLocalLights(c.worldBox, c.position.sector, worldMatrix, nullptr);
    // The pass has already selected the "Hidden" technique for the whole list; only the values
    // that differ by character are set here.
    if (translucentPass) {
        if (renderer.sceneDepth != nullptr)
            SetSharedTexture("geometry", EffectName::HiddenBackBuffer, renderer.sceneDepth->CopyFrameToTexture());
        SetSharedFloat("geometry", EffectName::HiddenParameter, c.skinMaterial.material.Diffuse.a);
        SetSharedFloat("geometry", EffectName::HiddenUseRefraction, c.unconscious != 0 ? 1.0f : 0.0f);
    }

    // Faded by the size on screen; the opacity itself goes to the "Hidden"
    // technique.
    const float fade = cull.playersMount ? 1.0f
                                         : CharacterFadeOpacity(c.riderId != 0, size, m_world->characterMinimumSize,
                                                                m_world->characterFadeSizes[0],
                                                                m_world->characterFadeSizes[1]);
    // The fade goes into diffuse, ambient and skin alpha alike, so that skin and other parts fade
    // together. For example, a fade of 0.5 gives 0.5 in all three, whatever the creature's own
    // opacity is.
    YMaterial material;
    material.material.Diffuse.a = fade;
    material.material.Ambient.a = fade;
    const YColorValue& skin = c.skinMaterial.material.Diffuse;
    const float skinColour[4] = {skin.r, skin.g, skin.b, fade};
    const uint32_t stamp =
        m_world->characterAssets.frameTimer != nullptr ? m_world->characterAssets.frameTimer->totalMilliseconds : 0;
    DXOcclusionQueries* queries = issueQuery ? renderer.occlusionQueries : nullptr;
    // The query encloses just this draw call, so it counts this character's pixels alone. The pool
    // may answer -1; ending that index does nothing, and a later visibility test treats it as
    // visible.
    if (queries != nullptr)
        c.queryIndex = queries->Begin();
    renderer.DrawCharacter(true, model, position, YVector3(c.position.pitch, c.position.yaw, c.position.roll),
                           c.scale, m_characterMeshes, m_world->meshLists.namedSets, m_world->meshLists.namedMeshes,
                           m_characterTextures, m_world->textures, material, skinColour, !opaqueOnly, nullptr, stamp,
                           false);
    if (queries != nullptr)
        queries->End(c.queryIndex);
    SetSharedFloat("geometry", EffectName::Brightness, 0.0f);
    return true;
}

// Draws with fewer tests than DrawWorldCharacter: no size test, no occlusion query, no fade and no
// local lights. It copies the character tables itself, so it can be called outside a character
// pass, but it does not call ComputePose.
bool DeviceSceneServices::DrawCharacterForPicking(YorvuCreature* character)
{
    if (m_world == nullptr || m_device == nullptr || character == nullptr)
        return false;
    YorvuCreature& c = *character;
    WorldCharacterCull cull;
    cull.modelReady = c.modelLoaded;
    cull.visible = c.hidden == 0;
    cull.dead = c.unconscious != 0;
    // A dead character is drawn until its body time has run out.
    cull.deathTimer = c.bodyTime;
    cull.hasModel = c.model != nullptr;
    cull.playersMount = playerMountId != 0 && c.id == playerMountId;
    if (m_camera != nullptr) {
        YPosition eye;
        eye.Set(m_view.playerSector, m_camera->eye);
        cull.horizontalDistance = eye.HorizontalDistance(c.position);
    }
    if (CullCharacterForPicking(cull) != CharacterSkip::None)
        return false;
    YPosition playerFrame;
    playerFrame.sector = m_view.playerSector;
    const YVector3 position = SeatedPosition(c, playerFrame.SectorOffset(c.position));
    const D3DMATRIX world = DeviceMatrix(CharacterWorldMatrix(c.scale, c.position.yaw, c.position.pitch, position));
    m_device->SetTransform(D3DTS_WORLD, &world);
    SetSharedFloat("geometry", EffectName::Brightness, HighlightBrightness(c.hover != 0));
    // Default material and a skin alpha of 1, so a faded or translucent creature is still drawn
    // solid here.
    const YMaterial material;
    const YColorValue& skin = c.skinMaterial.material.Diffuse;
    const float skinColour[4] = {skin.r, skin.g, skin.b, 1.0f};
    const uint32_t stamp =
        m_world->characterAssets.frameTimer != nullptr ? m_world->characterAssets.frameTimer->totalMilliseconds : 0;
    m_world->CopyCharacterTables(m_characterMeshes, m_characterTextures);
    c.CopyShapeWeights();
    renderer.DrawCharacter(true, *c.model, position, YVector3(c.position.pitch, c.position.yaw, c.position.roll),
                           c.scale, m_characterMeshes, m_world->meshLists.namedSets, m_world->meshLists.namedMeshes,
                           m_characterTextures, m_world->textures, material, skinColour, false, nullptr, stamp, false);
    SetSharedFloat("geometry", EffectName::Brightness, 0.0f);
    return true;
}

// Takes the picking path, with its full opacity, and drops the result, so the caller cannot tell
// whether anything was drawn.
void DeviceSceneServices::DrawCharacter(YorvuCreature& creature) { DrawCharacterForPicking(&creature); }

void DeviceSceneServices::DrawObject(YObject& object) { Objects().DrawObjectNode(object, false, true, false); }

// Gives the drawing position relative to the player's sector, moved to the seat for a rider. If
// the mount is gone or has no model yet, the rider stays at the creature's own position.
YVector3 DeviceSceneServices::SeatedPosition(const YorvuCreature& c, const YVector3& offset) const
{
    YVector3 position(c.position.x + offset.x, c.position.y + offset.y, c.position.z + offset.z);
    if (c.mountId == 0 || c.mountKind == 0)
        return position;
    const YorvuCreature* mount = m_world->GetCharacterById(c.mountId);
    if (mount == nullptr || mount->model == nullptr)
        return position;
    // Uses the mount's bones and scale but the rider's yaw and scale. The second SeatBone argument
    // is false here and true for the player in DrawPlayer.
    const YVector3 seat = SeatOffset(&mount->model->bones, SeatBone(mount->classId, false), mount->classId,
                                     mount->scale, c.position.yaw, c.scale);
    return YVector3(position.x + seat.x, position.y + seat.y, position.z + seat.z);
}

void DeviceSceneServices::QueueCharacterDebugShapes(const DebugBody& body, bool collision, bool box)
{
    if (renderer.debugDraw == nullptr)
        return;
    // The lock belongs to debugDraw, so the null test has to come first. It is held until the
    // method returns, covering the change to the shape list.
    YScopedLock hold(renderer.debugDraw->lock);
    QueueBodyDebugShapes(body, collision, box, renderer.debugDraw->shapes);
}

// Reads the view, projection and light 0 from the device, so the main camera and the sun must be
// set there before this call. All three are read before the shadow pass starts, as it works
// through this same object.
void DeviceSceneServices::SetupSunShadowCamera()
{
    if (shadowMap == nullptr || m_camera == nullptr)
        return;
    D3DMATRIX view, projection;
    m_device->GetTransform(D3DTS_VIEW, &view);
    m_device->GetTransform(D3DTS_PROJECTION, &projection);
    YMatrix4 v, p;
    for (int i = 0; i < 16; ++i) {
        v.m[i] = view.m[i / 4][i % 4];
        p.m[i] = projection.m[i / 4][i % 4];
    }
    // Zeroed first, so that a failed GetLight leaves a zero direction and not random values.
    D3DLIGHT9 light = {};
    m_device->GetLight(0, &light);
    SunShadowPass pass(*this, *m_camera);
    pass.settings = casterSettings;
    pass.renderOrigin = renderOrigin;
    // The pass sees the casters' terrain list under the name terrainList, so the main view's list
    // is kept apart. The second swap must follow on every way out, or the main view would go on
    // with the casters' list.
    std::swap(terrainList, casterTerrainList);
    pass.Setup(shadowMap, shadowCasters, v, p, YVector3(light.Direction.x, light.Direction.y, light.Direction.z),
               terrainDistance);
    std::swap(terrainList, casterTerrainList);
}

// Queued for one frame; drawn by RenderDebugShapes of the same frame.
void DeviceSceneServices::QueuePlayerDebugShapes(bool collision, bool box)
{
    if (renderer.debugDraw == nullptr || playerBody == nullptr)
        return;
    YScopedLock hold(renderer.debugDraw->lock);
    QueueBodyDebugShapes(*playerBody, collision, box, renderer.debugDraw->shapes);
}

void DeviceSceneServices::RenderDebugShapes()
{
    if (renderer.debugDraw != nullptr)
        renderer.debugDraw->Render();
}

