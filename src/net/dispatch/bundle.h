// Bundle messages (id 220): several complete messages in one.
//
// Field table, little-endian:
//   +0  header       id 220, total length
//   +12 u32          not read
//   +16 u32          part count
//   +20 the parts back to back, each a whole message in wire form: its header,
//       then its payload, packed by its own packed length or not, never
//       scrambled on its own (the bundle as a whole was).
#pragma once

#include <cstdint>
#include <vector>

constexpr uint16_t BundleMessageId = 220;
constexpr uint32_t BundlePartsOffset = 20;

// Appends the parts of the bundle of size bytes (its total length) to parts,
// in order, each as the part's wire bytes. False, with parts unchanged, when the bundle is
// malformed: shorter than 20 bytes, a part header that ValidateHeader refuses
// (a wire length below 12 among them), or a part that runs past the bundle's
// end. Bytes after the last part are ignored.
bool SplitBundle(const uint8_t* bundle, uint32_t size, std::vector<std::vector<uint8_t>>& parts);
