// A session host for socket tests: records what the router asks of the
// client, and a socket that records what it sends instead of sending it.
#pragma once

#include "core/byte_reader.h"
#include "core/client_state.h"
#include "net/socket.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// The recording mutex covers the four vectors and ping is atomic, so a test thread can read while
// another thread records. The getters return copies made under that lock; the public vectors
// themselves need the lock if a recorder may still be running.
class RecordingSessionHost : public YSessionHost {
public:
    YClientState& ClientState() override { return state; }
    YCriticalSection& EngineLock() override { return engineLock; }
    void StorePing(int32_t milliseconds) override { ping = milliseconds; }
    void ShowAlert(const char* text, int32_t durationMs) override
    {
        std::lock_guard<std::mutex> hold(mutex);
        alerts.push_back(text);
        alertDurations.push_back(durationMs);
    }
    void HandleRouterMessage(const uint8_t* message, uint32_t size) override
    {
        // The id is the leading 16-bit value of the message; the rest is dropped. It is read
        // before the lock is taken, which keeps the locked part to the append.
        ByteReader reader(message, size);
        std::lock_guard<std::mutex> hold(mutex);
        handled.push_back(reader.U16());
    }

    void HandleDispatched(const uint8_t* message, uint32_t size) override
    {
        ByteReader reader(message, size);
        std::lock_guard<std::mutex> hold(mutex);
        dispatched.push_back(reader.U16());
    }

    std::vector<uint16_t> Dispatched() const
    {
        std::lock_guard<std::mutex> hold(mutex);
        return dispatched;
    }
    std::vector<std::string> Alerts() const
    {
        std::lock_guard<std::mutex> hold(mutex);
        return alerts;
    }
    std::vector<uint16_t> Handled() const
    {
        std::lock_guard<std::mutex> hold(mutex);
        return handled;
    }

    YClientState state;
    YCriticalSection engineLock;
    // -1 stands for no ping stored yet, since 0 ms would be a possible value.
    std::atomic<int32_t> ping{-1};
    // Mutable, so that the const getters can lock it.
    mutable std::mutex mutex;
    std::vector<std::string> alerts;
    std::vector<int32_t> alertDurations;
    std::vector<uint16_t> handled;  // ids handed to HandleRouterMessage, in order
    std::vector<uint16_t> dispatched;  // ids whose dispatcher case ran, in order
};

// Keeps every record it is asked to send.
class RecordingSessionSocket : public YorvuSocket {
public:
    using YorvuSocket::YorvuSocket;

    void Send(const void* message) override
    {
        // Send gets no size, so the length comes from the record itself: 4 bytes are skipped and
        // the 32-bit total length follows at offset 4. The caller must pass at least 8 readable
        // bytes, and as many as that total says.
        ByteReader reader(message, 8);
        reader.Skip(4);
        const uint32_t total = reader.U32();
        const uint8_t* bytes = static_cast<const uint8_t*>(message);
        std::lock_guard<std::mutex> hold(m_mutex);
        // The bytes are copied, so the caller's buffer may go away after the call.
        m_sent.emplace_back(bytes, bytes + total);
    }

    std::vector<std::vector<uint8_t>> Sent() const
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_sent;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::vector<uint8_t>> m_sent;
};
