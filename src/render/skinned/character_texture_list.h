// The texture list of a character mesh (".ctexts"): its first line is the
// base name of the mesh's colour texture; the rest is not read.
#pragma once

#include "core/text.h"

#include <cstddef>
#include <cstdint>

// The first line (leading tabs skipped, "/" comments dropped) cut at 63
// characters; false when the list has none.
bool ReadCharacterTextureList(const uint8_t* data, size_t size, const char* fileName,
                              YTextShort& baseName);

// The texture set of a texture number: the base name, "0" when the number
// is below 10, then the number ("shirt_" and 3 give "shirt_03").
YTextShort CharacterTextureName(const char* baseName, int32_t textureNumber);
