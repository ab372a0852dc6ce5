// Reading a client request in the client's own record layout.
#pragma once

#include "protocol/message_builder.h"

#include <cstring>
#include <string>

// The record of a client request; false when the message is shorter.
template <class Record>
bool ReadRecord(const MessageBytes& message, Record& out)
{
    if (message.size() < sizeof(Record))
        return false;
    std::memcpy(&out, message.data(), sizeof(Record));
    return true;
}

// A fixed text field that may fill its whole width.
inline std::string Field(const char* text, size_t width) { return std::string(text, strnlen(text, width)); }
