/*
 * Parses mesh files and their texture lists from memory and builds the names that link them. A
 * mesh file is read front to back with one reader, and the first failure ends the parse with its
 * error code. The texture list has no error result: names that could not be read stay empty.
 */
#include "render/meshes/mesh_set_file.h"

#include "core/byte_reader.h"
#include "core/files/memory_file.h"

#include <cstring>

const char* MeshSetFileErrorText(MeshSetFileError error)
{
    switch (error) {
    case MeshSetFileError::Version: return "Error Reading Version Number: ";
    case MeshSetFileError::MeshCount: return "Error Reading Number Meshes: ";
    case MeshSetFileError::None:
    case MeshSetFileError::Record: break;
    }
    return "";
}

MeshSetFileError ParseMeshSetFile(const uint8_t* data, size_t size, MeshSetFile& file,
                                  MeshRecordError& recordError)
{
    file.meshes.clear();
    file.meshCount = 0;
    recordError = MeshRecordError::None;
    // Null data counts as zero bytes, so it fails at the version read.
    ByteReader reader(data, data != nullptr ? size : 0);
    file.version = reader.I32();
    if (!reader.Ok())
        return MeshSetFileError::Version;
    file.meshCount = reader.U32();
    // Checked before the resize, so a corrupt count cannot cause a huge allocation. The smallest
    // record is 2048 + 12 + 44 = 2104 bytes, so a count of 3 needs at least 6312 bytes left.
    if (!reader.Ok() || !reader.Fits(file.meshCount, MeshRecordMinimumSize))
        return MeshSetFileError::MeshCount;
    file.meshes.resize(file.meshCount);
    for (ObjectMeshRecord& record : file.meshes) {
        recordError = ReadObjectMeshRecord(reader, record);
        if (recordError != MeshRecordError::None) {
            file.meshes.clear();
            return MeshSetFileError::Record;
        }
    }
    return MeshSetFileError::None;
}

void ParseMeshTextureList(const uint8_t* data, size_t size, uint32_t meshCount,
                          std::vector<YTextShort>& names)
{
    names.assign(meshCount, YTextShort());
    // A size above the int32_t maximum is passed as 0, since the cast could turn it negative.
    YMemoryFile file("mtexts", data, static_cast<int32_t>(size > 0x7fffffff ? 0 : size), false);
    if (!file.IsOpen())
        return;
    YTextLong line;
    for (uint32_t i = 0; i < meshCount; ++i) {
        file.ReadLine(line);
        // Cleared so the pair's first line cannot pass for the name if the second read leaves the
        // text alone.
        line = "";
        file.ReadLine(line);
        names[i] = line.c_str();
    }
}

YTextShort MeshSetNameOf(const char* fileName)
{
    YTextShort name(fileName);
    char* text = name.Buffer();
    char* dot = std::strrchr(text, '.');
    if (dot != nullptr && dot != text)
        *dot = '\0';
    return name;
}

YTextLong MeshTextureListName(const char* setName, int32_t variant)
{
    YTextLong name(setName);
    name.Append("_");
    name.AppendInt(variant);
    name.Append(".mtexts");
    return name;
}
