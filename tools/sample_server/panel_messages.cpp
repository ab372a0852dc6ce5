/*
 * Builds the bodies of the window replies by appending fields in wire order and hands each to
 * BuildMessage with its id. The offsets follow from that order alone, from +12 on, so moving or
 * resizing one write shifts everything after it.
 */
#include "sample_server/panel_messages.h"

#include "core/byte_writer.h"

#include <algorithm>

namespace {

// The message's order of the stats' current values and maxima.
constexpr int StatMessageOrder[8] = {0, 1, 2, 3, 4, 6, 7, 5};

}  // namespace

MessageBytes SkillChangeMessage(const SkillFields& s, bool refreshWindow)
{
    ByteWriter w;
    // Three zeros fill out the lock byte at +24, so that recent uses start at +28.
    w.I32(s.id).I32(s.level).F32(s.value).U8(s.lockState).Zeros(3);
    w.I32(s.recentUses).I32(s.totalUses).U8(refreshWindow ? 1 : 0).Zeros(3);
    return BuildMessage(68, w);
}

MessageBytes CharacterProgressMessage(int32_t level, int32_t experience, int32_t levelUpFlag)
{
    return BuildMessage(72, ByteWriter().I32(level).I32(experience).I32(levelUpFlag));
}

MessageBytes LevelUpPointsMessage(int32_t points) { return BuildMessage(151, ByteWriter().I32(points)); }

MessageBytes StatUpPointsMessage(int32_t adjustments) { return BuildMessage(154, ByteWriter().I32(adjustments)); }

// Both arrays come in by stat index and leave in StatMessageOrder. Stat 5 goes last, so its
// current value lands at 12 + 7 * 4 = +40 and its maximum at +72.
MessageBytes StatValuesMessage(const float (&current)[8], const float (&maximum)[8])
{
    ByteWriter w;
    for (int k : StatMessageOrder)
        w.F32(current[k]);
    for (int k : StatMessageOrder)
        w.F32(maximum[k]);
    for (int k = 0; k < 8; ++k)
        w.F32(0.0f);
    return BuildMessage(206, w);
}

MessageBytes OpenContainerMessage(const OpenContainerFields& c)
{
    ByteWriter w;
    w.I32(c.containerId).I32(0).I32(c.kind).I32(c.capacity).I32(0).I32(0);
    WritePosition(w, c.position);
    // The count is taken from the list itself, so it matches the number of records written below.
    w.U8(0).U8(c.refreshOnly).Zeros(2).I32(static_cast<int32_t>(c.items.size()));
    w.Text(c.title.c_str(), 64);
    for (const ItemFixture& item : c.items) {
        const RecordBytes bytes = WriteItemMessage(item);
        w.Bytes(bytes.data(), bytes.size());
    }
    return BuildMessage(163, w);
}

MessageBytes ItemDetailsReply(float anchorX, float anchorY, const ItemFixture& item)
{
    const RecordBytes bytes = WriteItemMessage(item);
    return BuildMessage(182, ByteWriter().F32(anchorX).F32(anchorY).Bytes(bytes.data(), bytes.size()));
}
