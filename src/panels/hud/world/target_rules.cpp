/*
 * Turns a raw server message into target actions, and a target's names and button count into its
 * text and layout. The functions share no state; the slot and row limits from the header bind the
 * parsing and the layout together.
 */
#include "panels/hud/world/target_rules.h"

#include "core/byte_reader.h"

#include <algorithm>

namespace {

constexpr size_t FirstIdAt = 12;
constexpr size_t CountAt = 60;
constexpr size_t RecordEnd = 64 + 4 * TargetActionSlots;

} // namespace

bool ReadTargetActions(const uint8_t* message, uint32_t size, TargetActions& out)
{
    // RecordEnd is 64 + 4 * 10 = 104 bytes; checking it first covers all the reads below.
    if (message == nullptr || size < RecordEnd)
        return false;
    ByteReader reader(message, size);
    reader.Seek(FirstIdAt);
    TargetActions read;
    read.firstId = reader.I32();
    read.secondId = reader.I32();
    reader.Seek(CountAt);
    read.count = std::clamp(reader.I32(), 0, TargetActionSlots);
    for (int32_t& code : read.codes)
        code = reader.I32();
    if (!reader.Ok())
        return false;
    // Copied only after every read succeeded, so a failed call leaves out as it was.
    out = read;
    return true;
}

YTextShort TargetNameLine(const YTextShort& name, const YTextShort& ownerName)
{
    if (ownerName.IsEmpty())
        return name;
    YTextShort line(name);
    line.Append(" - ").Append(ownerName.c_str()).Append("'s Pet");
    return line;
}

TargetLayout LayOutTarget(bool upperHalf, int32_t shownButtons)
{
    const int32_t n = std::clamp(shownButtons, 0, TargetActionSlots);
    TargetLayout layout{};
    layout.firstRowCount = std::min(n, TargetButtonsPerRow);
    layout.secondRowCount = n - layout.firstRowCount;
    // Three buttons need 384 and get the minimum of 400; seven put five in the first row, giving
    // 640, and two in the second.
    layout.backgroundWidth = std::max(400.0f, 128.0f * static_cast<float>(layout.firstRowCount));
    if (upperHalf) {
        layout.healthBar = 28.0f;
        layout.attitudeBar = 42.0f + (n > 0 ? 34.0f : 0.0f);
        layout.firstRow = 42.0f;
        layout.secondRow = 76.0f;
    } else {
        layout.healthBar = -12.0f;
        layout.attitudeBar = -28.0f - (n > 0 ? 34.0f : 0.0f);
        layout.firstRow = -48.0f;
        layout.secondRow = -82.0f;
    }
    return layout;
}
