/*
 * Matches a file extension against a fixed table and builds the message for one that fails;
 * neither opens a file.
 */
#include "render/textures/texture_extension.h"

namespace {

// The dot is part of each entry, so "png" without it finds no match.
const char* const kSupportedExtensions[] = {".bmp", ".dds", ".jpg", ".atex", ".png", ".tga"};

} // namespace

bool IsSupportedTextureExtension(const char* extension)
{
    if (extension == nullptr)
        return false;
    for (const char* supported : kSupportedExtensions)
        if (TextEqualsNoCase(extension, supported))
            return true;
    return false;
}

YTextLong IncompatibleFormatText(const char* name, const char* extension)
{
    YTextLong text("Incompatible Format: ");
    if (HasText(name))
        text.Append(name);
    if (HasText(extension))
        text.Append(extension);
    return text;
}
