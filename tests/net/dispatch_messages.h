// Messages of every id with a length the router and the dispatcher accept:
// the record's length, the fixed fields of the case, or for the counted
// records the length of a count of zero.
#pragma once

#include "core/byte_writer.h"
#include "net/dispatch/dispatch_table.h"
#include "net/dispatch/queued_message.h"
#include "support/writers/message_builder.h"

#include <algorithm>

inline MessageBytes ValidMessage(uint16_t id)
{
    MessageBytes probe = BuildMessage(id, ByteWriter().Zeros(30000));
    uint32_t length = RequiredMessageLength(probe.data(), static_cast<uint32_t>(probe.size()));
    if (length == 0) {
        length = std::max<uint32_t>(DispatchRowOf(id).fieldsLength, 12);
    }
    return BuildMessage(id, ByteWriter().Zeros(length - 12));
}
