// Building a character model from its ".actor" description, and the world's
// operations on the shared mesh, texture-set and animation tables.
#include "core/files/file.h"
#include "core/files/memory_file.h"
#include "core/files/packer.h"
#include "core/error_reporter.h"
#include "entities/animation/character.h"
#include "entities/animation/skeleton_load.h"
#include "entities/character_appearance.h"
#include "entities/creature.h"
#include "entities/models/actor_file.h"
#include "render/skinned/skin_mesh.h"
#include "world/world.h"

#include <memory>

namespace {

// The description of the first of the three places that holds one: the
// loose file, the pack entry of that name, the pack's human description of
// the gender. A model name that is empty or not plain names no file: only
// the human description is tried. False when none opens.
bool ReadDescription(YPacker* pack, const char* modelName, int32_t gender, ActorDescription& out)
{
    // ActorFileName gives an empty name for one it rejects; the loose file is then skipped here
    // and the first pack entry is skipped in the loop below.
    const YTextShort name = ActorFileName(modelName, gender);
    if (!name.IsEmpty()) {
        YFile loose(name.c_str(), YFile::ReadText);
        // The first source that opens decides. Its reading result is returned even when false, so
        // a loose file that opens but cannot be read does not fall through to the pack.
        if (loose.IsOpen())
            return ReadActorDescription(loose, out);
    }
    const YTextShort human = ActorFileName("human", gender);
    // The order of the array is the order of preference: the model's own entry comes before the
    // human one. Without a pack neither can be tried.
    for (const YTextShort* entry : {&name, &human}) {
        if (pack == nullptr)
            break;
        if (entry->IsEmpty())
            continue;
        std::unique_ptr<YMemoryFile> file(pack->LoadMemoryFile(entry->c_str()));
        if (file != nullptr && file->IsOpen())
            return ReadActorDescription(*file, out);
    }
    return false;
}

// The mesh's texture indices and mask into a part record.
void TakeMeshTextures(const DXSkinMesh& mesh, CharacterPartRecord& record)
{
    // GetCharacter and SetCharacterHead share this step, so a replaced head gets the textures and
    // mask of its new mesh along with the new index.
    mesh.GetTextureIds(record.textures, 4);
    record.mask = mesh.maskTextureIndex;
}

} // namespace

// Works in a fixed order: description, plain fields, part meshes, skeleton, idle animation. The
// unique_ptr holds the model until the last line, so an early return frees the half-built one; on
// success the caller owns the result. Null when no description can be read or a listed mesh is
// missing.
Character* YorvuWorld::GetCharacter(const char* modelName, const CharacterAppearance& appearance)
{
    auto model = std::make_unique<Character>();
    const int32_t gender = appearance.values[AppearanceGender];
    model->modelVariant = gender;
    std::unique_ptr<YPacker> pack(OpenPack("Character"));
    ActorDescription description;
    if (!ReadDescription(pack.get(), modelName, gender, description))
        return nullptr;

    model->animationSet = description.animationSet;
    model->alternateAnimationSet = description.alternateAnimationSet;
    model->placementFlag = description.placementFlag;
    model->bounds.SetFromPoints(description.boundsMinimum, description.boundsMaximum);
    for (const ActorPartEntry& entry : description.parts) {
        // The body variant serves as the texture number of the mesh, and the description's single
        // tween flag applies to each of its parts.
        const int32_t index = FindCharacterMesh(entry.meshName, appearance.values[AppearanceBodyVariant],
                                                description.tween != 0, true);
        const DXSkinMesh* mesh = characterAssets.Mesh(index);
        // Mesh gives null for an index outside the table, so this test also covers the -1 of a
        // failed load. One missing part gives up the whole model.
        if (mesh == nullptr) {
            ReportWarning(YTextLong("GetCharacter: Missing model index for: ") + entry.meshName.c_str());
            return nullptr;
        }
        // When two entries name the same slot, the later one overwrites the mesh, textures and
        // mask of the earlier.
        CharacterPartRecord& record = model->parts[entry.slot];
        record.mesh = index;
        TakeMeshTextures(*mesh, record);
    }

    // The key is the set number times 10000 plus the animation's number within the set: set 12
    // gives 120001. The animation belongs to the library, not to the model, and a null result only
    // leaves the model without a started idle.
    CharacterAnimation* idle = animationLibrary.At(FindOrLoadAnimation(description.animationSet * 10000 + 1));
    if (idle != nullptr)
        idle->idleTime = 0;

    YSplitPath path;
    // The extension is appended before the split so that it comes out as its own piece;
    // LoadSkeleton takes the four pieces separately.
    SplitPath((description.skeletonName + ".skel").c_str(), path);
    LoadSkeleton(*model, path.drive, path.folder, path.fileName, path.extension);

    // Starts once the skeleton has been loaded into the model, at full weight and with no fade-in,
    // since there is no earlier animation to blend from.
    if (idle != nullptr) {
        AnimationPlayParams params;
        params.fadeIn = 0;
        params.fadingOut = 0;
        params.startWeight = 1.0f;
        model->StartAnimation(idle, params);
    }
    return model.release();
}

int32_t YorvuWorld::FindCharacterMesh(const YTextShort& name, int32_t textureNumber, bool tween, bool warnIfMissing)
{
    return characterAssets.FindMesh(name, textureNumber, tween, warnIfMissing);
}

bool YorvuWorld::LoadCharacterMesh(const YTextShort& name, int32_t textureNumber, bool tween, bool warnIfMissing)
{
    return characterAssets.LoadMesh(name, textureNumber, tween, warnIfMissing);
}

int32_t YorvuWorld::FindCharacterTextureSet(const char* name) { return characterAssets.FindTextureSet(name); }

bool YorvuWorld::LoadCharacterTextureSet(const char* name) { return characterAssets.LoadTextureSet(name); }

int32_t YorvuWorld::FindOrLoadAnimation(int32_t key) { return animationLibrary.FindOrLoad(key); }

int32_t YorvuWorld::LoadAnimationByKey(int32_t key) { return animationLibrary.LoadByKey(key); }

// Returns -1 on each path, so the result does not tell whether a head was found; the mesh index in
// the record does.
int32_t YorvuWorld::SetCharacterHead(YorvuCreature& creature)
{
    if (creature.model == nullptr)
        return -1;
    CharacterPartRecord& record = creature.model->parts[CharacterPartHead];
    record.mesh = FindCharacterMesh(HeadMeshName(creature.appearance, creature.classId),
                                    creature.appearance.values[AppearanceBodyVariant], true, true);
    // When the mesh cannot be loaded the record holds -1 as its mesh and keeps its previous
    // texture indices.
    if (const DXSkinMesh* mesh = characterAssets.Mesh(record.mesh))
        TakeMeshTextures(*mesh, record);
    return -1;
}

// Fills two records, the hair and its flat form, which have separate meshes but share one texture
// set. Returns 0 when the style is 0, else -1.
int32_t YorvuWorld::SetCharacterHair(YorvuCreature& creature)
{
    if (creature.model == nullptr)
        return -1;
    CharacterPartRecord& hair = creature.model->hair;
    CharacterPartRecord& flat = creature.model->flatHair;
    // Style 0 clears both records, so nothing of an earlier style stays. Only the first texture
    // slot is reset because the loading branch below writes only that one.
    if (creature.appearance.values[AppearanceHairStyle] == 0) {
        for (CharacterPartRecord* record : {&hair, &flat}) {
            record->mesh = -1;
            record->textures[0] = -1;
            record->mask = -1;
        }
        return 0;
    }
    // The texture number -1 asks for no texture list: the texture set is found by its own name on
    // the next line instead.
    hair.mesh = FindCharacterMesh(HairMeshName(creature.appearance), -1, false, true);
    hair.textures[0] = FindCharacterTextureSet(HairTextureName(creature.appearance).c_str());
    hair.mask = -1;
    flat.mesh = FindCharacterMesh(FlatHairMeshName(creature.appearance), -1, false, true);
    flat.textures[0] = hair.textures[0];
    flat.mask = -1;
    return -1;
}

int32_t YorvuWorld::SetCharacterBeard(YorvuCreature& creature)
{
    if (creature.model == nullptr)
        return -1;
    CharacterPartRecord& beard = creature.model->beard;
    if (creature.appearance.values[AppearanceBeardStyle] == 0) {
        beard.mesh = -1;
        beard.textures[0] = -1;
        beard.mask = -1;
        return 0;
    }
    // Style 0 was handled first, so for gender 1 the record is cleared only in that case; with any
    // other style it is left as it stands.
    if (creature.appearance.values[AppearanceGender] == 1)
        return 0;
    beard.mesh = FindCharacterMesh(BeardMeshName(creature.appearance), -1, false, true);
    beard.textures[0] = FindCharacterTextureSet(BeardTextureName(creature.appearance).c_str());
    beard.mask = -1;
    return -1;
}

// Changes only the textures, mask and colour. The eye mesh stays the one that GetCharacter took
// from the description.
int32_t YorvuWorld::SetCharacterEyes(YorvuCreature& creature)
{
    if (creature.model == nullptr)
        return -1;
    CharacterPartRecord& eyes = creature.model->parts[CharacterPartEyes];
    const int32_t set = FindCharacterTextureSet(EyeTextureName(creature.appearance).c_str());
    // One set fills each texture slot of the record, whichever of them the mesh's parts use.
    for (int32_t& texture : eyes.textures)
        texture = set;
    eyes.mask = FindCharacterTextureSet(EyeMaskTextureName(creature.appearance).c_str());
    eyes.color[0] = 1.0f;
    eyes.color[1] = 1.0f;
    eyes.color[2] = 1.0f;
    eyes.color[3] = 255.0f;
    return -1;
}

bool YorvuWorld::LoadCreatureModel(YorvuCreature& creature, CreatureLooks looks)
{
    creature.SetModel(GetCharacter(creature.modelName.c_str(), creature.appearance));
    if (creature.model == nullptr)
        return false;
    creature.ApplySkinColor();
    // EyesOnly is tested first and so wins over the class test. A creature that matches neither
    // branch keeps the parts as the description gave them.
    if (looks == CreatureLooks::EyesOnly) {
        SetCharacterEyes(creature);
    } else if (creature.creatureClass == 50000 || creature.classId == 0) {
        SetCharacterEyes(creature);
        SetCharacterHead(creature);
        SetCharacterHair(creature);
        SetCharacterBeard(creature);
    }
    return true;
}

void YorvuWorld::CopyCharacterTables(std::vector<DXSkinMesh*>& characterMeshes,
                                     std::vector<DXTexturePack*>& characterTextureSets) const
{
    characterAssets.CopyTables(characterMeshes, characterTextureSets);
}
