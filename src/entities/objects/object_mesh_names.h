// How the mesh file of an object is named: class name, optional number,
// optional season suffix, optional variant, optional level of detail, then
// ".mesh"; and the CRC-32 that keys the named sets of carried objects.
#pragma once

#include "core/text.h"

#include <cstdint>

// "_wi", "_sp", "_su", "_fa" for seasons 0 to 3; "" for any other.
const char* MeshSeasonSuffix(int32_t season);
// The class name with its number: mode 2 appends "_" + max(quantity, 1),
// mode 4 "_" + 2^(floor(log2 n) + 1) for n = quantity as unsigned (0 gives
// "_0"); other modes nothing. Cut at 63 characters.
YTextShort NumberedMeshName(const char* className, int32_t numberingMode, int32_t quantity);
// name + "_" + n, cut at 63 characters.
YTextShort WithNumber(const YTextShort& name, int32_t n);
// The standard CRC-32 over the first length bytes of the name as given
// (case-sensitive, no extension).
uint32_t MeshNameCrc32(const char* text, int32_t length);
