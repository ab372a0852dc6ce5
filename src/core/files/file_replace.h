// Saving a file without losing the old one: the new bytes go into a
// temporary file beside it ("<path>.tmp"), which then takes the old file's
// place in one rename. A failed write leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>

bool WriteFileReplacing(const char* path, const uint8_t* data, size_t size);

// Renames temporary over target, replacing it (file_replace_win32.cpp,
// file_replace_native.cpp).
bool ReplaceFileWith(const char* temporary, const char* target);
