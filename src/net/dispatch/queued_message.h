// A server message kept past its receive buffer, and the length check that
// every message the router copies or handles itself passes first.
//
// The receive buffer is freed as soon as the router returns; a message that
// waits in a queue is copied into a YQueuedMessage on the heap, which the
// consumer dispatches and then frees. The copy is plain data.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class YQueuedMessage {
public:
    // Copies the first size bytes of message (header first).
    YQueuedMessage(const uint8_t* message, uint32_t size);
    // Takes the bytes of a record built for the queue.
    explicit YQueuedMessage(std::vector<uint8_t>&& record) : m_bytes(std::move(record)) {}

    uint16_t Id() const;
    const uint8_t* Data() const { return m_bytes.data(); }
    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
};

// Server message 38 (tree removed) carries 24 bytes; its queued record is
// the 76 bytes of the client's own message 38 (the felled-tree request), the
// rest zero.
constexpr uint16_t TreeRemovedId = 38;
constexpr uint32_t TreeRemovedLength = 24;
constexpr uint32_t TreeRemovedRecordLength = 76;

// The bytes a message of this id must hold before the router copies it or
// handles it itself: the record's fixed length, or for the variable records
// the length that their count announces. message holds size bytes (its total
// length, header included). Returns 0 for ids without a known length (the
// dispatcher checks its own fields); a message shorter than a non-zero result
// is dropped.
uint32_t RequiredMessageLength(const uint8_t* message, uint32_t size);
