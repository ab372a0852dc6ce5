// The protocol configuration shared with the game server and kept out of the
// program: the scrambling key, the password salt and the ticket user data.
//
// Read once at start-up from "protocol.cfg" in the working folder, a text
// file of lines key=value (the value runs to the end of the line; a carriage
// return before the line feed is dropped; a line starting with '#' is a
// comment; empty lines are skipped):
//   scramble_key=      19 printable ASCII characters
//   password_salt=     12 printable ASCII characters
//   ticket_user_data=  8 hex digits, the 4 bytes in the order written
// Error texts name the file and the key, never a value: the salt must not
// reach the log.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/text.h"

constexpr const char* ProtocolConfigFileName = "protocol.cfg";
constexpr size_t PasswordSaltLength = 12;
constexpr size_t TicketUserDataSize = 4;

struct YProtocolConfig {
    YTextShort scrambleKey;
    YTextShort passwordSalt;
    uint8_t ticketUserData[TicketUserDataSize] = {};
};

// True when a file of that name exists (readable or not): a missing file
// means no online play; one that is there must load.
bool ProtocolConfigPresent(const char* path);

// Reads and checks the whole file. False, with out untouched and error set,
// for a missing or unreadable file, a line that is not key=value, an unknown
// or repeated key, a missing key, or a value of the wrong length or with a
// bad character.
bool LoadProtocolConfig(const char* path, YProtocolConfig& out, YTextLong& error);
