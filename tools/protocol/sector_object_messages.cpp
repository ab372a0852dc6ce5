/*
 * Builds the message that places a batch of objects in a sector and the one that removes an object
 * by id, with each batch record appended behind a count and the sector.
 */
#include "protocol/sector_object_messages.h"

#include "core/byte_writer.h"
#include "protocol/message_builder.h"

MeshBytes WriteSectorObjectRecord(const SectorObjectFixture& r)
{
    ByteWriter w;
    w.U32(r.id).U32(r.classId).I32(r.kind);
    w.F32(r.position.x).F32(r.position.y).F32(r.position.z);
    w.F32(r.angles.x).F32(r.angles.y).F32(r.angles.z);
    w.F32(r.scale).U8(r.state).Zeros(3);
    return w.Release();
}

MeshBytes WriteObjectBatchMessage(int32_t sector, const std::vector<SectorObjectFixture>& records,
                                  int32_t countOverride)
{
    ByteWriter w;
    // An override of 5 with two records announces five but still writes two; an override of 0
    // counts as given.
    w.U16(static_cast<uint16_t>(countOverride >= 0 ? countOverride : static_cast<int32_t>(records.size())));
    w.U16(0).I32(sector);
    for (const SectorObjectFixture& r : records) {
        const MeshBytes one = WriteSectorObjectRecord(r);
        w.Bytes(one.data(), one.size());
    }
    return BuildMessage(45, w);
}

MeshBytes WriteObjectRemoveMessage(uint32_t id)
{
    ByteWriter w;
    w.U32(id);
    return BuildMessage(46, w);
}
