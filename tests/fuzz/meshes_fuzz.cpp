// The mesh-file readers. The first byte picks the reader:
//   0  a whole mesh-set file (".mesh", ".ymesh", ".vmesh")
//   1  one object mesh record
//   2  a ".mtexts" texture list: u8 mesh count, then the text
#include "render/meshes/mesh_set_file.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    ++data;
    --size;
    if (selector % 3 == 0) {
        MeshSetFile file;
        MeshRecordError recordError = MeshRecordError::None;
        if (ParseMeshSetFile(data, size, file, recordError) == MeshSetFileError::None) {
            for (const ObjectMeshRecord& record : file.meshes)
                for (uint16_t index : record.indices)
                    if (index >= record.vertices.size())
                        __builtin_trap();
        }
    } else if (selector % 3 == 1) {
        ByteReader reader(data, size);
        ObjectMeshRecord record;
        if (ReadObjectMeshRecord(reader, record) == MeshRecordError::None &&
            record.indices.size() != record.faces.size() * 3)
            __builtin_trap();
    } else if (size >= 1) {
        std::vector<YTextShort> names;
        ParseMeshTextureList(data + 1, size - 1, data[0], names);
        if (names.size() != data[0])
            __builtin_trap();
    }
    return 0;
}
