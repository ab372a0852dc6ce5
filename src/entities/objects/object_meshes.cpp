// The world's object mesh sets: naming, shared lists, reference counts and
// the named sets of carried objects.
#include "world/world.h"

#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "data/game_data.h"
#include "entities/objects/object_mesh_names.h"
#include "render/meshes/mesh.h"
#include "world/world_object.h"

#include <memory>
#include <utility>

YObjectMeshLists::~YObjectMeshLists() { Clear(); }

// Ignores the reference counts, so every index handed out before is void afterwards. The
// remembered failures go too, which lets those names be tried again.
void YObjectMeshLists::Clear()
{
    for (std::vector<MeshSet*>* list : {&objectSets, &helperSets, &volSets, &rooSets, &namedSets}) {
        for (MeshSet* set : *list)
            delete set;
        list->clear();
    }
    for (std::vector<DXMesh*>* list : {&meshes, &namedMeshes}) {
        for (DXMesh* mesh : *list)
            delete mesh;
        list->clear();
    }
    seasonalFiles.clear();
    failedNamedSets.clear();
    missingFiles.clear();
}

namespace {

int32_t TextureDivisor(int32_t quality) { return quality == 0 ? 4 : quality == 1 ? 2 : 1; }

// Ignores case, steps over freed slots and returns the first match. A set that was freed is
// therefore not found and gets loaded again under a new index.
int32_t FindSet(const std::vector<MeshSet*>& list, const char* name)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != nullptr && TextEqualsNoCase(list[i]->name, name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Loads name + extension into list with the mesh list; the new index or -1.
int32_t LoadSetInto(YObjectMeshLists& lists, std::vector<DXTexturePack*>& textures, std::vector<MeshSet*>& list,
                    std::vector<DXMesh*>& meshes, const char* name, const char* extension)
{
    YTextShort file(name);
    file.Append(extension);
    // Without a device nothing is recorded as missing, so the same name can still load once there
    // is one.
    if (lists.device.device == nullptr)
        return -1;
    const std::string key(file.c_str());
    if (lists.missingFiles.count(key) != 0)
        return -1;
    std::unique_ptr<MeshSet> set(new MeshSet());
    if (!set->Load(file, meshes, textures, lists.device, TextureDivisor(lists.textureQuality), lists.textureFlag)) {
        // Only a file that is missing is remembered. A load that failed for another reason is
        // tried again at the next request.
        if (set->missingFile)
            lists.missingFiles.emplace(key, true);
        return -1;
    }
    // The key covers the name without its extension and in the case it was asked for;
    // GetNamedMeshSet compares it.
    set->nameKey = MeshNameCrc32(name, YTextShort(name).Length());
    // Appending, never filling a freed slot, keeps the older indices valid. It also makes the new
    // set the last one, which GetNamedMeshSet relies on.
    list.push_back(set.release());
    return static_cast<int32_t>(list.size()) - 1;
}

// Whether the "Meshes" pack holds a non-empty file of that name: a loaded
// set of the object list answers at once, else the pack's directory once.
bool SeasonalFileExists(YorvuWorld& world, const YTextShort& seasonalName)
{
    YObjectMeshLists& lists = world.meshLists;
    if (world.FindObjectMeshSet(seasonalName) >= 0)
        return true;
    YTextShort file(seasonalName);
    file.Append(".mesh");
    const std::string key(file.c_str());
    const auto known = lists.seasonalFiles.find(key);
    // Both answers are kept, so a season without its own file does not open the pack again.
    if (known != lists.seasonalFiles.end())
        return known->second;
    std::unique_ptr<YPacker> pack(OpenPack("Meshes"));
    ++lists.seasonalPackOpens;
    const bool exists = pack->HasEntry(file);
    lists.seasonalFiles.emplace(key, exists);
    return exists;
}

// Undoes one AddSetReference: one reference less on the set and on each of its meshes. Indices out
// of range and freed slots are ignored, so an object's -1 may be passed.
void DropSetReference(YorvuWorld& world, std::vector<MeshSet*>& list, int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(list.size()) || list[index] == nullptr)
        return;
    MeshSet* set = list[index];
    --set->referenceCount;
    // The meshes go before the set, because this walks the set's own index list, which is gone
    // once the set is deleted.
    world.ReleaseMeshSetMeshes(*set);
    if (set->referenceCount <= 0) {
        world.DeleteMeshSet(set);
        // The slot is emptied rather than erased, as erasing would shift the indices that other
        // objects hold.
        list[index] = nullptr;
    }
    // ReleaseMeshSetMeshes has refreshed the view already, but before the slot was emptied; this
    // second refresh removes the deleted set's indices from it.
    world.RefreshCollisionView();
}

void AddSetReference(YorvuWorld& world, std::vector<MeshSet*>& list, int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(list.size()) || list[index] == nullptr)
        return;
    // Only counts change here and no pointer or index does, so the collision view needs no
    // refresh.
    ++list[index]->referenceCount;
    world.AddMeshSetReferences(*list[index]);
}

} // namespace

// The parts go on in the order number, season, variant. Class "X" in mode 2 with quantity 3,
// season 0 and variant 2 gives "X_3_wi_2" if "X_3_wi.mesh" exists, else "X_3_2". The name is
// written even when the result is false.
bool YorvuWorld::ObjectMeshName(int32_t classId, int32_t numberingMode, int32_t variant, int32_t quantity,
                                YTextShort& name)
{
    YTextShort className;
    const bool named = GameData().GetObjectClientClassName(classId, className);
    YTextShort base = NumberedMeshName(className, numberingMode, quantity);
    YTextShort seasonal(base);
    seasonal.Append(MeshSeasonSuffix(season));
    // The season is tested on the name without the variant, so one answer serves all variants of a
    // class and number.
    if (SeasonalFileExists(*this, seasonal))
        base = seasonal;
    if (variant != 0)
        base = WithNumber(base, variant);
    name = base;
    return named;
}

// False when the class has no name or the base level cannot be loaded; lods is then untouched.
bool YorvuWorld::LoadObjectMeshLods(int32_t classId, int32_t numberingMode, int32_t variant, int32_t quantity,
                                    int32_t lods[4])
{
    YTextShort name;
    if (!ObjectMeshName(classId, numberingMode, variant, quantity, name))
        return false;
    int32_t lod0 = FindObjectMeshSet(name);
    if (lod0 < 0)
        lod0 = LoadObjectMeshSet(name);
    if (lod0 < 0) {
        ReportWarning(YTextLong("Missing LOD 0 For Mesh: ") + name);
        return false;
    }
    lods[0] = lod0;
    // Only lods[0] has been written at this point; the other three keep the caller's values.
    if (meshLists.singleDetail)
        return true;
    static const char* const suffixes[] = {"_lod1", "_lod2", "_lod3"};
    for (int32_t level = 1; level < 4; ++level) {
        YTextShort lodName(name);
        lodName.Append(suffixes[level - 1]);
        int32_t index = FindObjectMeshSet(lodName);
        if (index < 0)
            index = LoadObjectMeshSet(lodName);
        // A missing level takes the index of the next finer one. If the base is set 5 and only
        // "_lod1" exists, as set 6, the result is 5, 6, 6, 6.
        lods[level] = index >= 0 ? index : lods[level - 1];
    }
    return true;
}

int32_t YorvuWorld::LoadObjectMesh(int32_t classId, int32_t numberingMode, int32_t variant, int32_t quantity)
{
    YTextShort name;
    ObjectMeshName(classId, numberingMode, variant, quantity, name);
    int32_t index = FindObjectMeshSet(name);
    if (index < 0)
        index = LoadObjectMeshSet(name);
    if (index < 0)
        ReportWarning(YTextLong("Missing LOD 0 For Mesh: ") + name);
    return index;
}

int32_t YorvuWorld::FindObjectMeshSet(const char* name) const { return FindSet(meshLists.objectSets, name); }

// Does not look for a loaded set of that name, so call FindObjectMeshSet first or the set is
// loaded twice.
int32_t YorvuWorld::LoadObjectMeshSet(const char* name)
{
    const int32_t index = LoadSetInto(meshLists, textures, meshLists.objectSets, meshLists.meshes, name, ".mesh");
    // Object sets are not in the collision view, but their meshes join the shared mesh list, which
    // the view copies.
    if (index >= 0)
        RefreshCollisionView();
    return index;
}

int32_t YorvuWorld::LoadHelperMeshSet(const char* name)
{
    const int32_t index = LoadSetInto(meshLists, textures, meshLists.helperSets, meshLists.meshes, name, ".ymesh");
    if (index >= 0)
        RefreshCollisionView();
    return index;
}

int32_t YorvuWorld::LoadVolMeshSet(const char* name)
{
    const int32_t index = LoadSetInto(meshLists, textures, meshLists.volSets, meshLists.meshes, name, ".vmesh");
    if (index >= 0)
        RefreshCollisionView();
    return index;
}

// Uses the same extension as the vol sets but a list of its own, so an index means something only
// together with its list.
int32_t YorvuWorld::LoadRooMeshSet(const char* name)
{
    const int32_t index = LoadSetInto(meshLists, textures, meshLists.rooSets, meshLists.meshes, name, ".vmesh");
    if (index >= 0)
        RefreshCollisionView();
    return index;
}

namespace {

using ColumnAccessor = bool (YorvuGameData::*)(int32_t, YTextShort&) const;

// Shared find-or-load step of the class lookups below. The column accessor reads the set's name
// from the game data; -1 when the class has none or an empty one.
int32_t ColumnSet(YorvuWorld& world, std::vector<MeshSet*>& list, const char* extension, ColumnAccessor column,
                  int32_t classId, int32_t variant)
{
    YTextShort name;
    if (!(GameData().*column)(classId, name) || name.IsEmpty())
        return -1;
    if (variant != 0)
        name = WithNumber(name, variant);
    const int32_t found = FindSet(list, name);
    if (found >= 0)
        return found;
    const int32_t loaded = LoadSetInto(world.meshLists, world.textures, list, world.meshLists.meshes, name, extension);
    if (loaded >= 0)
        world.RefreshCollisionView();
    return loaded;
}

} // namespace

// The only one of these lookups that takes a variant; the others pass 0, which leaves the name
// plain.
int32_t YorvuWorld::GetColMeshSet(int32_t classId, int32_t variant)
{
    return ColumnSet(*this, meshLists.helperSets, ".ymesh", &YorvuGameData::GetObjectClientColName, classId, variant);
}

int32_t YorvuWorld::GetVolMeshSet(int32_t classId)
{
    return ColumnSet(*this, meshLists.volSets, ".vmesh", &YorvuGameData::GetObjectClientVolName, classId, 0);
}

int32_t YorvuWorld::GetRooMeshSet(int32_t classId)
{
    return ColumnSet(*this, meshLists.rooSets, ".vmesh", &YorvuGameData::GetObjectClientRooName, classId, 0);
}

// Collision, place, match, support and truss sets share the helper list, so a name used in two
// columns gives one set and one index.
int32_t YorvuWorld::GetPlaceMeshSet(int32_t classId)
{
    return ColumnSet(*this, meshLists.helperSets, ".ymesh", &YorvuGameData::GetObjectClientPlaceName, classId, 0);
}

int32_t YorvuWorld::GetMatchMeshSet(int32_t classId)
{
    return ColumnSet(*this, meshLists.helperSets, ".ymesh", &YorvuGameData::GetObjectClientMatchName, classId, 0);
}

int32_t YorvuWorld::GetSupportMeshSet(int32_t classId)
{
    return ColumnSet(*this, meshLists.helperSets, ".ymesh", &YorvuGameData::GetObjectClientSupportName, classId, 0);
}

int32_t YorvuWorld::GetTrussMeshSet(int32_t classId)
{
    return ColumnSet(*this, meshLists.helperSets, ".ymesh", &YorvuGameData::GetObjectClientTrussName, classId, 0);
}

int32_t YorvuWorld::GetNamedMeshSet(const char* name)
{
    const YTextShort requested(name);
    const uint32_t crc = MeshNameCrc32(requested, requested.Length());
    const std::vector<MeshSet*>& list = meshLists.namedSets;
    for (size_t i = 0; i < list.size(); ++i) {
        const MeshSet* set = list[i];
        // The name test ignores case but the CRC does not, so names that differ only in case get
        // separate sets.
        if (set != nullptr && TextEqualsNoCase(set->name, requested) && set->nameKey == crc &&
            set->textureVariant == 0)
            return static_cast<int32_t>(i);
    }
    // list refers to the live vector, so its size already counts the set just appended.
    if (LoadNamedMeshSet(requested))
        return static_cast<int32_t>(list.size()) - 1;
    const int32_t fallback = FindSet(list, "no_art_0");
    if (fallback >= 0)
        return fallback;
    if (LoadNamedMeshSet("no_art_0"))
        return static_cast<int32_t>(list.size()) - 1;
    return -1;
}

bool YorvuWorld::LoadNamedMeshSet(const char* name)
{
    const YTextShort requested(name);
    const std::string key(requested.c_str());
    // Exact comparison, in keeping with the case-sensitive key of the lookup.
    for (const std::string& failed : meshLists.failedNamedSets) {
        if (failed == key)
            return false;
    }
    if (LoadSetInto(meshLists, textures, meshLists.namedSets, meshLists.namedMeshes, requested, ".mesh") >= 0)
        return true;
    // A missing device says nothing about the name, so it is not put on the failed list and may be
    // tried later.
    if (meshLists.device.device == nullptr)
        return false;
    // Once listed, the name returns early above, so its warning is given once until Clear empties
    // the list.
    meshLists.failedNamedSets.push_back(key);
    YTextShort file(requested);
    file.Append(".mesh");
    ReportWarning(YTextLong("Missing LOD 0 For Mesh: ") + file);
    return false;
}

// The indices are taken as places in meshLists.meshes, so this must not be given a named set,
// whose indices refer to namedMeshes. The result is the set's mesh count, whether or not each of
// them was there to be counted.
int32_t YorvuWorld::AddMeshSetReferences(MeshSet& set)
{
    for (int32_t index : set.meshIndices) {
        if (index >= 0 && index < static_cast<int32_t>(meshLists.meshes.size()) && meshLists.meshes[index] != nullptr)
            ++meshLists.meshes[index]->referenceCount;
    }
    return static_cast<int32_t>(set.meshCount);
}

void YorvuWorld::ReleaseMeshSetMeshes(MeshSet& set)
{
    for (int32_t index : set.meshIndices) {
        if (index < 0 || index >= static_cast<int32_t>(meshLists.meshes.size()) || meshLists.meshes[index] == nullptr)
            continue;
        // A reference to the slot itself, so that the null written below lands in the list and not
        // in a copy.
        DXMesh*& mesh = meshLists.meshes[index];
        if (--mesh->referenceCount <= 0) {
            delete mesh;
            mesh = nullptr;
        }
    }
    // The view holds copies of the mesh pointers; without this refresh it would keep pointers to
    // meshes just deleted.
    RefreshCollisionView();
}

// Rebuilds the whole view from the lists. Call it after any change to the mesh list or to the
// helper, vol or roo sets, since the view does not follow them by itself.
void YorvuWorld::RefreshCollisionView()
{
    ObjectCollisionView& view = objectCollision;
    view.meshes.assign(meshLists.meshes.begin(), meshLists.meshes.end());
    const std::pair<const std::vector<MeshSet*>*, std::vector<YCollisionMeshSet>*> lists[] = {
        {&meshLists.helperSets, &view.helperSets}, {&meshLists.volSets, &view.volSets},
        {&meshLists.rooSets, &view.rooSets}};
    for (const auto& list : lists) {
        // The view's entries keep the positions of the list, so one index serves both; a freed
        // slot becomes an entry without meshes.
        list.second->resize(list.first->size());
        for (size_t i = 0; i < list.first->size(); ++i) {
            const MeshSet* set = (*list.first)[i];
            (*list.second)[i].meshIndexes = set != nullptr ? set->meshIndices : std::vector<int32_t>();
        }
    }
}

// Leaves the list slot alone: the caller has to set it to null, as DropSetReference does.
void YorvuWorld::DeleteMeshSet(MeshSet* set)
{
    if (set == nullptr)
        return;
    set->Release();
    delete set;
}

// Counts one reference per level, even where levels share a set: levels 5, 6, 6, 6 add one to set
// 5 and three to set 6. Of the other sets only the collision set is counted.
void YorvuWorld::AddObjectMeshReferences(const YObject& object)
{
    if (object.lodMeshSets[0] >= 0) {
        const int32_t levels = meshLists.singleDetail ? 1 : YObject::LodCount;
        for (int32_t level = 0; level < levels; ++level)
            AddSetReference(*this, meshLists.objectSets, object.lodMeshSets[level]);
    }
    AddSetReference(*this, meshLists.helperSets, object.meshSets[YObject::ColSet]);
}

// Mirrors AddObjectMeshReferences and must find the same indices and the same singleDetail
// setting, or the counts drift apart. The object keeps its indices, so a second call would drop
// the references again.
void YorvuWorld::ReleaseObjectMesh(const YObject& object)
{
    if (object.lodMeshSets[0] >= 0) {
        const int32_t levels = meshLists.singleDetail ? 1 : YObject::LodCount;
        for (int32_t level = 0; level < levels; ++level)
            DropSetReference(*this, meshLists.objectSets, object.lodMeshSets[level]);
    }
    DropSetReference(*this, meshLists.helperSets, object.meshSets[YObject::ColSet]);
}

// Loads the set if needed and appends to the caller's vector without clearing it. The pointers
// still belong to the world's lists and last only as long as the meshes do. True means the set
// exists, even if no mesh was added.
bool YorvuWorld::FindClassMeshes(int32_t classId, YClassMeshKind kind, std::vector<const YMesh*>& meshes)
{
    int32_t index = -1;
    const std::vector<MeshSet*>* list = &meshLists.helperSets;
    switch (kind) {
    case YClassMeshKind::Collision: index = GetColMeshSet(classId, 0); break;
    case YClassMeshKind::Placement: index = GetPlaceMeshSet(classId); break;
    case YClassMeshKind::Render:
        // With mode, variant and quantity 0 the name is the plain class name, or its seasonal form
        // where that exists.
        index = LoadObjectMesh(classId, 0, 0, 0);
        list = &meshLists.objectSets;
        break;
    }
    if (index < 0 || index >= static_cast<int32_t>(list->size()) || (*list)[index] == nullptr)
        return false;
    for (int32_t mesh : (*list)[index]->meshIndices) {
        if (mesh >= 0 && mesh < static_cast<int32_t>(meshLists.meshes.size()) && meshLists.meshes[mesh] != nullptr)
            meshes.push_back(meshLists.meshes[mesh]);
    }
    return true;
}

// Null also for a freed slot, so a caller holding an old index has to test the result.
MeshSet* YorvuWorld::ObjectMeshSetAt(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(meshLists.objectSets.size()))
        return nullptr;
    return meshLists.objectSets[index];
}
