// Object classes loaded into the game data and mesh files in the "Meshes"
// pack as loose files (loose-file mode for the fixture's life), for the
// object and object-mesh tests.
#pragma once

#include "support/writers/csv_writer.h"
#include "support/writers/mesh_writer.h"
#include "support/writers/pack_writer.h"

#include <cstdint>
#include <string>
#include <vector>

struct IDirect3DDevice9;

// Any non-null device for the native edge, which makes no buffers.
IDirect3DDevice9* MeshTestDevice();

class ObjectMeshFixture {
public:
    ObjectMeshFixture();
    ~ObjectMeshFixture();
    ObjectMeshFixture(const ObjectMeshFixture&) = delete;
    ObjectMeshFixture& operator=(const ObjectMeshFixture&) = delete;

    // A class with its client class name (other columns as given).
    void AddClass(const ObjectClassCsv& row) { m_classes.push_back(row); }
    void AddClass(int32_t classId, const std::string& className);
    // An attached-object row: child class and its offset.
    void AddAttachment(int32_t classId, int32_t childClassId, const YVector3& offset);
    // A sign row: where a building class shows its facility sign and its
    // turn in degrees.
    void AddSignPlacement(int32_t classId, float yawOffset, const YVector3& offset);
    // Loads every class (attachment and sign row) added so far into GameData(); false
    // on a failure.
    bool LoadClasses();
    // A mesh file (name with extension) or texture list in the "Meshes" pack.
    bool AddFile(const std::string& name, const std::vector<uint8_t>& bytes);
    // A mesh set of one box mesh from minimum to maximum.
    bool AddBoxSet(const std::string& fileName, const YVector3& minimum, const YVector3& maximum);

private:
    bool m_savedLoose;
    std::vector<ObjectClassCsv> m_classes;
    std::vector<CsvRow> m_attachments;
    std::vector<CsvRow> m_signs;
    StandardPackFiles m_files;
};
