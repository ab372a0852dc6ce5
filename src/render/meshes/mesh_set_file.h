// The mesh-set files (".mesh", ".ymesh", ".vmesh": one layout) and their
// ".mtexts" texture lists, parsed into plain records apart from the device.
//
// Mesh file, little-endian:
//   +0  i32  version (read, not used)
//   +4  u32  mesh count N
//   +8  ...  N object mesh records back to back (object_mesh_record.h)
//
// Texture list: text, two lines per mesh in mesh order, read with the token
// rules of YFileReader::ReadLine; the second line of each pair names the
// mesh's texture set (first 63 characters, no extension).
#pragma once

#include "core/text.h"
#include "render/meshes/object_mesh_record.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The smallest record: skipped area, counts, skipped word, stored bounds.
constexpr uint32_t MeshRecordMinimumSize = MeshRecordSkippedBytes + 12 + MeshStoredBoundsSize;

enum class MeshSetFileError : int32_t {
    None,
    Version,   // "Error Reading Version Number: "
    MeshCount, // "Error Reading Number Meshes: "; also a count the file cannot hold
    Record,    // the record's own error (recordError)
};

const char* MeshSetFileErrorText(MeshSetFileError error);

struct MeshSetFile {
    int32_t version = 0;
    uint32_t meshCount = 0;
    std::vector<ObjectMeshRecord> meshes;
};

// Parses the whole file; on any error the record list is left empty, so a
// bad file appends no mesh anywhere. recordError tells which record step
// failed for MeshSetFileError::Record.
MeshSetFileError ParseMeshSetFile(const uint8_t* data, size_t size, MeshSetFile& file,
                                  MeshRecordError& recordError);

// The texture-set name of each of meshCount meshes; a list with fewer lines
// leaves the remaining names empty.
void ParseMeshTextureList(const uint8_t* data, size_t size, uint32_t meshCount,
                          std::vector<YTextShort>& names);

// "rock_2.vmesh" -> "rock_2": everything from the last "." on removed, a "."
// in the first position not counting; cut at 63 characters.
YTextShort MeshSetNameOf(const char* fileName);
// name + "_" + variant + ".mtexts".
YTextLong MeshTextureListName(const char* setName, int32_t variant);
