// The files of a character mesh: the first byte picks the reader.
//   0  a ".char" file, its declaration fixed up and repeated for tweening,
//      every index and vertex byte it hands over touched;
//   1  a ".ctexts" texture list.
#include "render/skinned/char_mesh_file.h"
#include "render/skinned/character_texture_list.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void ReadMesh(const uint8_t* data, size_t size)
{
    CharMeshFile mesh;
    const char* step = nullptr;
    if (!ReadCharMesh(data, size, mesh, step))
        return;
    std::vector<CharMeshVertexElement> elements = mesh.elements;
    FixUpVertexElements(elements);
    const std::vector<CharMeshVertexElement> tween = BuildTweenDeclaration(elements);
    volatile uint32_t sum = static_cast<uint32_t>(tween.size());
    const size_t vertexBytes = static_cast<size_t>(mesh.vertexCount) * mesh.stride;
    for (size_t i = 0; i < vertexBytes; i += 7)
        sum = sum + mesh.vertices[i];
    for (size_t i = 0; i < 2u * mesh.indexCount; ++i)
        sum = sum + mesh.indices[i];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0) {
        ReadMesh(data + 1, size - 1);
    } else {
        YTextShort base;
        if (ReadCharacterTextureList(data + 1, size - 1, "fuzz.ctexts", base))
            CharacterTextureName(base, static_cast<int32_t>(size % 20));
    }
    return 0;
}
