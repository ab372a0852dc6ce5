// What the sample server shares with the client it serves: the protocol
// settings (scrambling key, password salt, ticket user data), the local
// platform layer's ticket and user id, and the sample account of the
// account link. The server writes the client's two settings files itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The client's fixed port and its built-in server address.
constexpr uint16_t SampleServerPort = 2013;
constexpr const char* SampleServerAddress = "127.0.0.1";

struct ServerSettings {
    std::string scrambleKey;       // 19 printable characters
    std::string passwordSalt;      // 12 printable characters
    std::string ticketUserData;    // 8 hex digits
    std::vector<uint8_t> ticket;   // the ticket the platform layer hands out
    uint64_t steamUserId = 0;
    std::string accountName;       // the account of the account link
    std::string accountPassword;
    // Seconds after the client's world-ready answer before the grove and the
    // objects arrive, and before the walkers do (a test looks at the world
    // without them first).
    double groveDelay = 0.0;
    double walkerDelay = 0.0;
    // The loopback address the server listens on. Any other than the
    // client's built-in one is written as the three servers' addresses, so
    // a second server on the machine can serve on the client's fixed port.
    std::string address = SampleServerAddress;
};

ServerSettings SampleServerSettings();

// The first line of both files; a file without it is not the server's own
// and is never overwritten.
constexpr const char* SampleServerMarker = "# written by the sample server";

// protocol.cfg: the three protocol keys, and the servers' addresses when the
// server listens elsewhere than on the built-in loopback address.
std::string ProtocolConfigText(const ServerSettings& settings);
// steam.cfg: the user id and the ticket, every request answered.
std::string SteamConfigText(const ServerSettings& settings);

// Writes both files into folder (the client's working folder, where the
// program lies too). False, with error set and nothing written, when either
// file is there and was not written by the server.
bool WriteClientSettings(const std::string& folder, const ServerSettings& settings, std::string& error);
