// The records that queued messages are kept in until they are dispatched.
//
// Most ids are kept as a plain copy of their record's length. The others
// are filled field by field: texts cut to 63 characters, embedded item,
// object and vendor-history records through their own Assign, a few header
// fields rebuilt. Each id's fill is one row of a table (message_records.cpp).
//
// Any thread; no state.
#pragma once

#include <cstdint>
#include <vector>

// The record of a queued id, built from the message of size bytes (its total
// length). False, with record emptied, when the message is shorter than the
// record reads, its count announces more than it holds, or an embedded record
// refuses its bytes. An id without a record gives a plain copy of size bytes.
bool BuildMessageRecord(const uint8_t* message, uint32_t size, std::vector<uint8_t>& record);
