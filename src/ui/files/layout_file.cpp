/*
 * Turns the interface layout into file bytes and back, and refits stored positions to another
 * interface scale. ReadLayoutRecord and WriteLayoutRecord check or write the version, then share
 * VisitLayoutFields, which accepts a reader or a writer, so the field order is set in one place.
 * RescaleLayout works in place on a layout in memory and does not touch the file format.
 */
#include "ui/files/layout_file.h"

#include "core/byte_reader.h"
#include "core/byte_writer.h"

#include <algorithm>
#include <cstring>

// The index is the slot number and fixes the place in the file: slot n starts at byte 4 + 8n, so
// window 21 in slot 7 is at byte 60. Reordering entries would hand saved positions to other
// windows.
const int32_t LayoutSlotWindow[HudLayout::SlotCount] = {
    6,  4,  120, 13, 15, 17, 19, 21, 14, 16, 18, 20, 22, 122, 29, 23, 24, 26,  -1,  59,  60,  40, 41,  42,  43, 44,
    46, 34, 51,  53, 54, 55, 118, 56, 61, 63, 28, 64, 77, 89,  94, 96, 99, 95, 100, 107, -1, -1, 101, 103, 104, 105};

const int32_t LayoutRememberedWindow[HudLayout::RememberedCount] = {122, 23, 24, 26, 59, 60, 21, 22,
                                                                    40,  41, 42, 43, 44};

// The ids other than -1 are distinct, so the first match is the sole one. Gauge windows such as
// 123 are not in the table and give -1.
int32_t LayoutSlotOfWindow(int32_t windowId)
{
    for (int32_t slot = 0; slot < HudLayout::SlotCount; ++slot) {
        if (LayoutSlotWindow[slot] == windowId)
            return slot;
    }
    return -1;
}

namespace {

// Takes a field only when the whole of it is there. The first field cut by
// the end fails the reader, so it and every later field keep their values.
struct FieldReader {
    ByteReader in;

    // The read is evaluated as an argument, before this body runs, so Ok() already covers the
    // field being taken.
    template <typename T>
    void Take(T& v, T read)
    {
        if (in.Ok())
            v = read;
    }
    void F32(float& v) { Take(v, in.F32()); }
    void I32(int32_t& v) { Take(v, in.I32()); }
    void U8(uint8_t& v) { Take(v, in.U8()); }
};

// Takes const references so that the shared walk also compiles for the const layout of
// WriteLayoutRecord.
struct FieldWriter {
    ByteWriter out;

    void F32(const float& v) { out.F32(v); }
    void I32(const int32_t& v) { out.I32(v); }
    void U8(const uint8_t& v) { out.U8(v); }
};

// One walk over the fields after the version, in file order.
template <typename Io, typename Layout>
void VisitLayoutFields(Io& io, Layout& layout)
{
    for (int32_t i = 0; i < HudLayout::SlotCount; ++i) {
        // x and y live in separate arrays but alternate in the file, so they must stay in one
        // loop.
        io.F32(layout.slotX[i]);
        io.F32(layout.slotY[i]);
    }
    for (int32_t i = 0; i < HudLayout::GaugeCount; ++i) {
        io.F32(layout.gaugeX[i]);
        io.F32(layout.gaugeY[i]);
        io.I32(layout.gaugeLayout[i]);
    }
    for (auto& tab : layout.chatFilters) {
        for (auto& channel : tab)
            io.U8(channel);
    }
    io.F32(layout.chatOpacity);
    for (auto& flag : layout.openFlags)
        io.U8(flag);
}

// A coordinate scaled from the nearer edge of a screen side of length size.
float ScaleFromNearerEdge(float value, float ratio, float size)
{
    // At ratio 1.5 on a side of 1000, 100 becomes 150, while 900 is 100 from the far edge and
    // becomes 850. Exactly half counts as near the origin.
    return value > size / 2.0f ? size - ratio * (size - value) : ratio * value;
}

// A window of unknown extent keeps at least its corner on the screen.
float KeepInside(float value, float extent, float size)
{
    // The outer max wins when the window is larger than the screen, which puts it at 0. With
    // extent 0 and size 800, a value of 900 becomes 799.
    return std::max(0.0f, std::min(value, size - std::max(extent, 1.0f)));
}

} // namespace

LayoutReadResult ReadLayoutRecord(const uint8_t* data, size_t size, HudLayout& layout)
{
    FieldReader reader{ByteReader(data, size)};
    // Ok() is asked after U32() because it reports on that read; data shorter than four bytes also
    // ends here.
    if (reader.in.U32() != LayoutFileVersion || !reader.in.Ok())
        return LayoutReadResult::WrongVersion;
    VisitLayoutFields(reader, layout);
    return LayoutReadResult::Read;
}

std::vector<uint8_t> WriteLayoutRecord(const HudLayout& layout)
{
    FieldWriter writer;
    writer.out.U32(LayoutFileVersion);
    VisitLayoutFields(writer, layout);
    return writer.out.Release();
}

void RescaleLayout(HudLayout& layout, float ratio, int32_t screenWidth, int32_t screenHeight,
                   const LayoutExtent* slotExtents, const LayoutExtent* gaugeExtents)
{
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    for (int32_t i = 0; i < HudLayout::SlotCount; ++i) {
        float& x = layout.slotX[i];
        float& y = layout.slotY[i];
        // Slot 0 skips the edge rule: at ratio 1.5 on a width of 1000, x 600 becomes 900, not 400.
        if (i == 0) {
            x *= ratio;
            y *= ratio;
        } else {
            x = ScaleFromNearerEdge(x, ratio, w);
            y = ScaleFromNearerEdge(y, ratio, h);
        }
        // Clamping follows scaling, because a large ratio can itself carry a position off the
        // screen.
        const LayoutExtent extent = slotExtents != nullptr ? slotExtents[i] : LayoutExtent();
        x = KeepInside(x, extent.width, w);
        y = KeepInside(y, extent.height, h);
    }
    for (int32_t i = 0; i < HudLayout::GaugeCount; ++i) {
        const LayoutExtent extent = gaugeExtents != nullptr ? gaugeExtents[i] : LayoutExtent();
        layout.gaugeX[i] = KeepInside(ScaleFromNearerEdge(layout.gaugeX[i], ratio, w), extent.width, w);
        layout.gaugeY[i] = KeepInside(ScaleFromNearerEdge(layout.gaugeY[i], ratio, h), extent.height, h);
    }
}

std::string LayoutFileName(int32_t screenWidth, int32_t screenHeight)
{
    return "Save\\Iface_2020_" + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + ".sav";
}
