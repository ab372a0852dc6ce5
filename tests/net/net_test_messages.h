// Small builders and waits shared by the socket and session tests.
#pragma once

#include "core/byte_writer.h"
#include "protocol/server_messages.h"
#include "support/writers/message_builder.h"

#include <chrono>
#include <functional>
#include <thread>

// A test key; the real one comes from the protocol configuration.
constexpr const char* TestScrambleKey = "k3Y.f0r+t3sts_0nly!";

inline MessageBytes Joined(MessageBytes first, const MessageBytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A header exactly as given, hostile values included.
inline MessageBytes RawHeader(uint16_t id, uint32_t total, uint16_t packed)
{
    return ByteWriter().U16(id).U16(0).U32(total).U16(packed).U16(0).Release();
}

// A character of the account (id 15): +12 entity id, +16 name, 140 bytes.
inline MessageBytes SelectEntry(uint32_t entityId, const char* name)
{
    return BuildMessage(15, ByteWriter().U32(entityId).Text(name, 32).Zeros(92));
}

// Polls until the condition holds; false when timeoutMs pass first.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
