// The graphics object's mesh-set, character and attachment draws.
#include "render/renderer.h"

#include "core/material.h"
#include "entities/animation/character.h"
#include "render/effects/effect_registry.h"
#include "render/meshes/mesh.h"
#include "render/meshes/mesh_set.h"
#include "render/skinned/attachment_placement.h"
#include "render/skinned/bone_palette.h"
#include "render/skinned/character_draw_plan.h"
#include "render/skinned/character_textures.h"
#include "render/skinned/skin_mesh.h"
#include "world/world_object.h"

namespace {

// DeviceMaterial reads the record in place as a D3DMATERIAL9, so the sizes must agree. The field
// order must match too, which this check cannot tell.
static_assert(sizeof(YMaterialRecord) == sizeof(D3DMATERIAL9), "material record");

const D3DMATERIAL9* DeviceMaterial(const YMaterial& material)
{
    return reinterpret_cast<const D3DMATERIAL9*>(&material.material);
}

DXMesh* MeshAt(const std::vector<DXMesh*>& list, int32_t index)
{
    // An index of -1 or past the end gives null, which the callers skip as nothing to draw.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
}

} // namespace

// Opens a batch, in which consecutive draws of one mesh share a single begin and end, and the
// texture is set again only when the texture or mesh index changes. A mesh that can be drawn never
// has index -1, so after this reset the first draw sets its texture even when its texture index is
// -1.
void DXRenderer::StartMeshBatch()
{
    lastTextureIndex = -1;
    lastMeshIndex = -1;
    batchMesh = nullptr;
    batching = true;
}

void DXRenderer::EndMeshBatch()
{
    // The last mesh drawn is still open here, because the draw loops end a mesh only when a
    // different one follows. The pointer is null when the batch drew nothing.
    if (batchMesh != nullptr)
        batchMesh->EndDraw();
    batchMesh = nullptr;
    batching = false;
}

void DXRenderer::DrawMeshSet(const MeshSet* set, const std::vector<DXMesh*>& meshList,
                             const std::vector<DXTexturePack*>& textureList, const YMaterial& material)
{
    if (set == nullptr)
        return;
    // Bounded by both the count and the list length, so a count larger than the list does not read
    // past it.
    for (uint32_t i = 0; i < set->meshCount && i < set->meshIndices.size(); ++i) {
        const int32_t meshIndex = set->meshIndices[i];
        DXMesh* mesh = MeshAt(meshList, meshIndex);
        if (mesh == nullptr)
            continue;
        // A set may list fewer textures than meshes. The missing ones become -1, which looks up as
        // a null texture.
        const int32_t textureIndex = i < set->textureIndices.size() ? set->textureIndices[i] : -1;
        // In a batch, two draws in a row of mesh 5 with texture 2 set the texture once. Outside a
        // batch it is set each time, since the last indices are not kept up there.
        if (!batching || textureIndex != lastTextureIndex || meshIndex != lastMeshIndex)
            mesh->SetNamedTexture(EffectName::Tex, CurrentTextureOf(textureList, textureIndex));
        if (device != nullptr)
            device->SetMaterial(DeviceMaterial(material));
        if (batching) {
            // The open mesh has to be ended before the next declaration is set and the next mesh
            // begun, because batchMesh is the only record of which mesh is open.
            if (mesh != batchMesh) {
                if (batchMesh != nullptr)
                    batchMesh->EndDraw();
                if (device != nullptr)
                    device->SetVertexDeclaration(mesh->vertexDeclaration);
                mesh->BeginDraw();
            }
            mesh->Draw();
            lastTextureIndex = textureIndex;
            lastMeshIndex = meshIndex;
            batchMesh = mesh;
        } else {
            mesh->Render();
        }
    }
}

// Inside a batch this follows the same change-of-mesh rule as DrawMeshSet, using the depth calls
// of the mesh. No texture or material is set, so lastTextureIndex is left alone.
void DXRenderer::DrawMeshSetDepth(const MeshSet* set, const std::vector<DXMesh*>& meshList)
{
    if (set == nullptr)
        return;
    for (uint32_t i = 0; i < set->meshCount && i < set->meshIndices.size(); ++i) {
        const int32_t meshIndex = set->meshIndices[i];
        DXMesh* mesh = MeshAt(meshList, meshIndex);
        if (mesh == nullptr)
            continue;
        if (batching) {
            if (mesh != batchMesh) {
                if (batchMesh != nullptr)
                    batchMesh->EndDrawDepth();
                if (device != nullptr)
                    device->SetVertexDeclaration(mesh->vertexDeclaration);
                mesh->BeginDrawDepth();
            }
            mesh->DrawDepth();
            lastMeshIndex = meshIndex;
            batchMesh = mesh;
        } else {
            mesh->Render();
        }
    }
}

// Draws a character in two passes: first the planned skinned meshes, then the attachments, which
// are ordinary mesh sets placed on bones. A given boneList replaces the character's own bones in
// both passes. The position, angles and scale are used only to place attachments; the skinned
// meshes get their pose from the bone palette alone.
void DXRenderer::DrawCharacter(bool drawParts, Character& character, const YVector3& position, const YVector3& angles,
                               float scale, const std::vector<DXSkinMesh*>& characterMeshes,
                               const std::vector<MeshSet*>& attachmentSets,
                               const std::vector<DXMesh*>& attachmentMeshes,
                               const std::vector<DXTexturePack*>& characterTextures,
                               const std::vector<DXTexturePack*>& objectTextures, const YMaterial& material,
                               const float* skinColour, bool hairStates, const std::vector<CharacterBone>* boneList,
                               uint32_t stamp, bool skipHead)
{
    static const float kWhite[3] = {1.0f, 1.0f, 1.0f};
    // skinColour must be null or hold four floats: the first three tint the skin, and the fourth
    // is the opacity in the material's diffuse colour.
    const float opacity = skinColour != nullptr ? skinColour[3] : 1.0f;
    YMaterial skin;
    skin.material.Diffuse = {1.0f, 1.0f, 1.0f, opacity};
    skin.material.Ambient = {0.75f, 0.75f, 0.75f, 1.0f};
    if (device != nullptr)
        device->SetMaterial(DeviceMaterial(skin));

    const std::vector<CharacterBone>& bones = boneList != nullptr ? *boneList : character.bones;

    // Kept from draw to draw (no allocation per frame); a draw never nests.
    static thread_local std::vector<DXShaderEffect*> partIndexEffects;
    // Gathered once for all steps. The effects in this list are released at the end of the
    // function, so a return added in between would have to release them too.
    GetPoolEffectsFor("geometry", EffectName::PartIndex, partIndexEffects);
    CharacterDrawPlan plan;
    PlanCharacterDraw(character, static_cast<int32_t>(characterMeshes.size()), drawParts, skipHead, hairStates, plan);
    for (int32_t n = 0; n < plan.count; ++n) {
        const CharacterDrawStep& step = plan.steps[n];
        CharacterPartRecord& record = *step.record;
        // The index needs no range test here: the plan was made with the size of this same list
        // and holds only records within it. The entry itself may still be null.
        DXSkinMesh* mesh = characterMeshes[static_cast<size_t>(record.mesh)];
        if (mesh == nullptr)
            continue;
        for (DXShaderEffect* effect : partIndexEffects) {
            // Slot 12 is sent as 12 / 255, about 0.047. Steps without a slot leave the value of
            // the last step that had one.
            if (step.partSlot >= 0 && effect->effect != nullptr)
                effect->effect->SetFloat(effect->handles[EffectName::PartIndex], step.partSlot / 255.0f);
        }
        // Cleared for each step, since ResolvePartTextures writes only the first two entries and
        // the others would carry over stale pointers.
        IDirect3DBaseTexture9* textures[5] = {};
        IDirect3DBaseTexture9* mask = nullptr;
        if (step.textures == CharacterTextureSource::Shapes)
            ResolveShapeTextures(record, textures, mask, characterTextures, stamp);
        else
            ResolvePartTextures(record, textures, mask, characterTextures, stamp);
        // Has to follow the resolve call, which sets entry 1 to null for a part.
        if (step.repeatFirstTexture)
            textures[1] = textures[2] = textures[3] = textures[0];
        // The skin tint falls back to white when no skin colour is given. The pointer refers to
        // existing storage, so nothing is copied or freed.
        const float* tint = step.tint == CharacterTint::White  ? kWhite
                            : step.tint == CharacterTint::Skin ? (skinColour != nullptr ? skinColour : kWhite)
                                                               : record.color;
        // The map must be built first, because the palette on the next line is gathered through
        // record.boneMap.
        mesh->BuildBoneMap(record.boneMap, character);
        mesh->Draw(GatherBonePalette(record.boneMap, bones), textures, mask, character.tweenFactorA,
                   character.tweenFactorB, tint, step.keepStates, step.alpha);
    }

    CharacterAttachmentPlan attachments;
    PlanCharacterAttachments(character, static_cast<int32_t>(bones.size()), attachments);
    // drawParts decides only whether the attachments are drawn; their positions are stored either
    // way. boneList is passed on as given, null included, because the placement depends on whether
    // the caller supplied one.
    for (int32_t n = 0; n < attachments.count; ++n)
        DrawAttachments(drawParts, true, character.attached[attachments.draws[n].entry], attachments.draws[n].bone,
                        position, angles, scale, character, material, attachmentSets, attachmentMeshes,
                        objectTextures, boneList);

    SetCurrentSkinMesh(nullptr);
    for (DXShaderEffect* effect : partIndexEffects)
        ReleaseEffectRef(effect);
}

// Places one object on a bone, draws it if asked, then does the same for the objects attached to
// it. Children receive the same bone, origin and angles as their parent, so their own offsets
// count from the bone and not from the parent.
void DXRenderer::DrawAttachments(bool draw, bool storePosition, YObject* node, int32_t boneIndex,
                                 const YVector3& origin, const YVector3& angles, float scale, Character& character,
                                 const YMaterial& material, const std::vector<MeshSet*>& attachmentSets,
                                 const std::vector<DXMesh*>& attachmentMeshes,
                                 const std::vector<DXTexturePack*>& objectTextures,
                                 const std::vector<CharacterBone>* boneList)
{
    // A hidden object, or one whose first mesh set is -1, ends its whole branch: its children are
    // not visited. An index past the end of the list only leaves set null, and the children are
    // still handled.
    if (node == nullptr || node->visible == 0 || node->lodMeshSets[0] == -1)
        return;
    const int32_t setIndex = node->lodMeshSets[0];
    const MeshSet* set = setIndex >= 0 && static_cast<size_t>(setIndex) < attachmentSets.size()
                             ? attachmentSets[static_cast<size_t>(setIndex)]
                             : nullptr;
    if (set != nullptr) {
        const std::vector<CharacterBone>& bones = boneList != nullptr ? *boneList : character.bones;
        const CharacterBone* bone = boneIndex >= 0 && static_cast<size_t>(boneIndex) < bones.size()
                                        ? &bones[static_cast<size_t>(boneIndex)]
                                        : nullptr;
        const AttachmentPlacement placed =
            PlaceAttachment(YVector3(node->x, node->y, node->z), YVector3(node->pitch, node->yaw, node->roll),
                            YVector3(), bone, boneList != nullptr, scale, angles.y, origin);
        // Stored even when draw is false, so the object's carried position keeps following the
        // bone while nothing is drawn.
        if (storePosition)
            node->carriedPosition = placed.position;
        if (draw) {
            if (device != nullptr)
                device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(&placed.world));
            DrawMeshSet(set, attachmentMeshes, objectTextures, material);
        }
    }
    for (YObject* child : node->attached)
        DrawAttachments(draw, storePosition, child, boneIndex, origin, angles, scale, character, material,
                        attachmentSets, attachmentMeshes, objectTextures, boneList);
}
