// A socket that keeps every record handed to Send, whole (header first,
// copied by its total length), for byte-exact checks of requests.
#pragma once

#include "net/message_header.h"
#include "net/socket.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class RecordingSocket : public YNetSocket {
public:
    void Send(const void* message) override
    {
        YMessageHeader header;
        std::memcpy(&header, message, sizeof header);
        const uint8_t* bytes = static_cast<const uint8_t*>(message);
        sent.emplace_back(bytes, bytes + header.totalLength);
    }
    size_t Count(uint16_t id) const
    {
        size_t n = 0;
        for (const auto& m : sent)
            n += Id(m) == id ? 1 : 0;
        return n;
    }
    static uint16_t Id(const std::vector<uint8_t>& m) { return static_cast<uint16_t>(m[0] | m[1] << 8); }

    std::vector<std::vector<uint8_t>> sent;
};
