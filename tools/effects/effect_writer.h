// Writes an effect as a binary effect file (fx_2_0), the form the device
// library creates effects from without compiling: what our compiled-effect
// caches and the "Scripts" pack hold.
//
// File layout (all fields u32, little-endian):
//   +0  tag 0xFEFF0901
//   +4  size S of the data area
//   +8  data area: names (length with the terminator, then the bytes, padded
//       to 4), type descriptions and values; every offset below counts
//       from +8
//   +8+S  counts: parameters, techniques, 0, objects
//         parameters: type offset, value offset, flags, annotation count,
//                     then (type offset, value offset) per annotation
//         techniques: name offset, annotation count, pass count,
//                     annotations, then per pass: name offset, annotation
//                     count, state count, annotations, then per state:
//                     operation, index, type offset, value offset
//         string count, resource count
//         strings: object id, size, bytes padded to 4
//         resources: technique (0xFFFFFFFF: a sampler parameter), pass or
//                    parameter index, element (0xFFFFFFFF: none), state
//                    index, usage (0 shader bytes, 1 a parameter's name),
//                    size, bytes padded to 4
// Type description: type, class, name offset, semantic offset, element count,
// then columns and rows for vectors, rows and columns for scalars and
// matrices, nothing for objects.
// Each shader gets a constant table comment naming the parameter behind
// every register it binds, which is how the effect sets its constants.
#pragma once

#include "effects/effect_definition.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t FxFileTag = 0xFEFF0901u;

// False with error set when a shader does not assemble or a reference names
// no parameter of the effect.
bool WriteEffectFile(const FxEffect& effect, std::vector<uint8_t>& out, std::string& error);

// The shader's tokens with its constant table inserted after the version
// token; used by the writer, open for tests.
bool BuildShaderWithConstants(const FxEffect& effect, const FxState& shader,
                              std::vector<uint32_t>& tokens, std::string& error);
