/*
 * Builds the names and the key by which mesh sets are found, using only the arguments and no
 * shared state.
 */
#include "entities/objects/object_mesh_names.h"

#include "core/math/crc32.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

const char* MeshSeasonSuffix(int32_t season)
{
    static const char* const suffixes[] = {"_wi", "_sp", "_su", "_fa"};
    return season >= 0 && season < 4 ? suffixes[season] : "";
}

YTextShort WithNumber(const YTextShort& name, int32_t n)
{
    YTextShort out(name);
    out.Append("_");
    out.AppendInt(n);
    return out;
}

YTextShort NumberedMeshName(const char* className, int32_t numberingMode, int32_t quantity)
{
    YTextShort name(className);
    if (numberingMode == 2)
        return WithNumber(name, quantity > 1 ? quantity : 1);
    if (numberingMode == 4) {
        const uint32_t n = static_cast<uint32_t>(quantity);
        uint64_t power = 0;
        // For 5, floor(log2) is 2 and 1 << 3 gives "_8"; an exact power moves up too, so 4 also
        // gives "_8". The value needs 64 bits because a quantity of -1, read as unsigned, gives
        // 2^32.
        if (n != 0)
            power = static_cast<uint64_t>(1) << (static_cast<int>(std::floor(std::log2(static_cast<double>(n)))) + 1);
        char digits[24];
        std::snprintf(digits, sizeof(digits), "_%" PRIu64, power);
        name.Append(digits);
    }
    return name;
}

uint32_t MeshNameCrc32(const char* text, int32_t length)
{
    // A negative length must not reach the cast, where it would become a huge size.
    if (text == nullptr || length <= 0)
        return Crc32("", 0);
    return Crc32(text, static_cast<size_t>(length));
}
