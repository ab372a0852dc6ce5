// Writer of the ambient sound definition files (".sns"): one key, a TAB and
// its value a line, the four timing keys first, then the weighted sounds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SnsFile {
    std::string frequency = "3"; // decimal text, as the file holds it
    int32_t factor = 4;
    int32_t minimumDistance = 15;
    int32_t maximumDistance = 40;
    // Sound names with their weights.
    std::vector<std::pair<std::string, int32_t>> sounds;
    // Each line ended by this.
    std::string lineEnd = "\r\n";
};

std::vector<uint8_t> SnsBytes(const SnsFile& file);
