/*
 * Feeds object classes and meshes to the game's own loaders through loose files. Class, attachment
 * and sign rows only gather in memory until LoadClasses writes them as CSV tables and loads them,
 * while mesh files are written at once. The constructor turns loose-file mode on and the
 * destructor puts the earlier setting back.
 */
#include "support/object_mesh_fixture.h"

#include "core/files/packer.h"
#include "data/game_data.h"

#include <cstdint>

#ifdef _WIN32
#include "world/test_device_win32.h"
#endif

IDirect3DDevice9* MeshTestDevice()
{
#ifdef _WIN32
    // Made on the first call, shared by later ones and never deleted, so the pointer stays good
    // until the process ends.
    static WorldTestDevice* device = new WorldTestDevice();
    return device->Device();
#else
    // This address holds no device: it passes a null check but must never be dereferenced.
    return reinterpret_cast<IDirect3DDevice9*>(static_cast<uintptr_t>(16));
#endif
}

ObjectMeshFixture::ObjectMeshFixture() : m_savedLoose(PackLooseFiles()) { SetPackLooseFiles(true); }

ObjectMeshFixture::~ObjectMeshFixture() { SetPackLooseFiles(m_savedLoose); }

void ObjectMeshFixture::AddClass(int32_t classId, const std::string& className)
{
    ObjectClassCsv row;
    row.classID = std::to_string(classId);
    row.className = className;
    row.displayName = className + " display";
    m_classes.push_back(row);
}

void ObjectMeshFixture::AddAttachment(int32_t classId, int32_t childClassId, const YVector3& offset)
{
    // std::to_string writes six decimals, so 1.5 becomes "1.500000" and an offset below half a
    // millionth becomes zero.
    m_attachments.push_back({std::to_string(classId), std::to_string(childClassId), std::to_string(offset.x),
                             std::to_string(offset.y), std::to_string(offset.z)});
}

void ObjectMeshFixture::AddSignPlacement(int32_t classId, float yawOffset, const YVector3& offset)
{
    m_signs.push_back({std::to_string(classId), "0", "0", std::to_string(yawOffset), std::to_string(offset.x),
                       std::to_string(offset.y), std::to_string(offset.z)});
}

bool ObjectMeshFixture::LoadClasses()
{
    // Each table opens with a header row as wide as its data rows, 5 for attachments and 7 for
    // signs, even when no row follows.
    std::vector<CsvRow> rows = {CsvHeader(16)};
    for (const ObjectClassCsv& c : m_classes)
        rows.push_back(c.Row());
    std::vector<CsvRow> attachments = {CsvHeader(5)};
    attachments.insert(attachments.end(), m_attachments.begin(), m_attachments.end());
    std::vector<CsvRow> signs = {CsvHeader(7)};
    signs.insert(signs.end(), m_signs.begin(), m_signs.end());
    // A fresh name for each call keeps a second load from meeting a pack cached under the same
    // path. The gathered rows are not cleared, so that load contains the earlier ones too.
    const std::string pack = UniquePackName("ObjectSource");
    if (!m_files.WriteLoose(pack, {{"data_object_client.csv", CsvBytes(rows)},
                                   {"data_object_attached.csv", CsvBytes(attachments)},
                                   {"data_object_signs.csv", CsvBytes(signs)}}))
        return false;
    // Classes load first and the first failure stops the chain; a table without rows is skipped
    // and counts as success.
    return GameData().LoadObjectClasses(pack.c_str()) &&
           (m_attachments.empty() || GameData().LoadAttachedObjects(pack.c_str())) &&
           (m_signs.empty() || GameData().LoadSignPlacements(pack.c_str()));
}

bool ObjectMeshFixture::AddFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    return m_files.WriteLoose("Meshes", {{name, bytes}});
}

bool ObjectMeshFixture::AddBoxSet(const std::string& fileName, const YVector3& minimum, const YVector3& maximum)
{
    return AddFile(fileName, WriteMeshSetFile({BoxMeshRecord(minimum, maximum)}));
}
