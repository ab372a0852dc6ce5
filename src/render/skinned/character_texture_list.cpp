/*
 * Takes a texture base name from the first line of a list in memory and builds numbered names from
 * it. Sizes above INT32_MAX are refused because the memory file is given a signed 32-bit size.
 */
#include "render/skinned/character_texture_list.h"

#include "core/files/memory_file.h"

#include <climits>

bool ReadCharacterTextureList(const uint8_t* data, size_t size, const char* fileName,
                              YTextShort& baseName)
{
    if (data == nullptr || size > static_cast<size_t>(INT32_MAX))
        return false;
    YMemoryFile file(fileName, data, static_cast<int32_t>(size), false);
    YTextLong line;
    if (!file.ReadLine(line))
        return false;
    baseName = line.c_str();
    return true;
}

YTextShort CharacterTextureName(const char* baseName, int32_t textureNumber)
{
    YTextShort name(baseName);
    if (textureNumber < 10)
        name.Append("0");
    name.AppendInt(textureNumber);
    return name;
}
