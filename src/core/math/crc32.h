// The standard reflected CRC-32 (initial value all ones, final inversion), as
// zlib and PNG compute it.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const void* data, size_t size);
// CRC-32 of a zero-terminated text; 0 for null.
uint32_t Crc32Text(const char* text);
