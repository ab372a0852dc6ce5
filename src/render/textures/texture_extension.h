// Which file extensions a texture set may load, and the text reported for
// one it may not.
#pragma once

#include "core/text.h"

// True when extension equals, ignoring case, one of ".bmp", ".dds", ".jpg",
// ".atex", ".png", ".tga". A null extension is not supported.
bool IsSupportedTextureExtension(const char* extension);

// "Incompatible Format: " followed by the name and the extension, nothing
// between them; a null or empty part is left out.
YTextLong IncompatibleFormatText(const char* name, const char* extension);
