#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a text, without a terminator.
inline std::vector<uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }
