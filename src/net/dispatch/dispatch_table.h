// What the dispatcher does with each server id: under which lock the case
// runs, how many bytes its fixed fields need, and the handler that owns it.
// One row per id, so the whole dispatch reads in one place.
//
// Threads: the table is built once and then only read; any thread.
#pragma once

#include "net/dispatch/receive_routes.h"

#include <cstdint>

struct YDispatchRow {
    bool handled = false;            // false: the id has no case and is ignored
    YRouteLock lock = YRouteLock::None;
    uint32_t fieldsLength = 0;       // bytes the case reads at least, header included
    const char* handler = "";        // the handler the case reaches
};

// The row of an id; ids without a case (0 and above MaxMessageId among them)
// give an unhandled row.
const YDispatchRow& DispatchRowOf(uint16_t id);

// The most entries the object batch (50) and the vendor item list (193)
// records hold.
constexpr uint32_t ObjectBatchCapacity = 10;
constexpr uint32_t VendorItemCapacity = 50;

// Whether a message of size bytes holds everything its case reads: its fixed
// fields, the entries its count announces (within the record's capacity) and
// the record length the router checks. Logs nothing.
bool DispatchLengthOk(const uint8_t* message, uint32_t size);
