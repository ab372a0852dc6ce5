// The connection settings kept out of the program: the protocol
// configuration shared with the game server (the scrambling key, the password
// salt and the ticket user data), the game servers' addresses and the host of
// the game's web site.
//
// Read once at start-up from "protocol.cfg" in the working folder, a text
// file of lines key=value (the value runs to the end of the line; a carriage
// return before the line feed is dropped; a line starting with '#' is a
// comment; empty lines are skipped):
//   scramble_key=      19 printable ASCII characters
//   password_salt=     12 printable ASCII characters
//   ticket_user_data=  8 hex digits, the 4 bytes in the order written
// and, each optional:
//   server_address_1=  dotted IPv4 address of the first game server (the
//   server_address_2=  login window's peace server), the second (its war
//   server_address_3=  server) and the third; the built-in address when absent
//   web_host=          host name of the game's web site (letters, digits,
//                      hyphens, dots); no web pages when absent
// Error texts name the file and the key, never a value: the salt must not
// reach the log.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/text.h"

constexpr const char* ProtocolConfigFileName = "protocol.cfg";
constexpr size_t PasswordSaltLength = 12;
constexpr size_t TicketUserDataSize = 4;
constexpr int32_t ServerAddressCount = 3;

struct YProtocolConfig {
    YTextShort scrambleKey;
    YTextShort passwordSalt;
    uint8_t ticketUserData[TicketUserDataSize] = {};
    // Empty when the file does not give it.
    YTextShort serverAddresses[ServerAddressCount];
    YTextLong webHost;
};

// Four decimal numbers of 0 to 255 joined by dots, without leading zeros.
bool IsDottedIPv4(const char* text);

// True when a file of that name exists (readable or not): a missing file
// means no online play; one that is there must load.
bool ProtocolConfigPresent(const char* path);

// Reads and checks the whole file. False, with out untouched and error set,
// for a missing or unreadable file, a line that is not key=value, an unknown
// or repeated key, a missing required key, or a bad value.
bool LoadProtocolConfig(const char* path, YProtocolConfig& out, YTextLong& error);
