#include "sample_server/server_settings.h"

#include "net/protocol_config.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char digits[3];
    for (uint8_t b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        text += digits;
    }
    return text;
}

// True when the file is missing or starts with the server's marker.
bool Ours(const fs::path& path)
{
    std::error_code error;
    if (!fs::exists(path, error))
        return true;
    std::ifstream in(path, std::ios::binary);
    std::string first;
    std::getline(in, first);
    if (!first.empty() && first.back() == '\r')
        first.pop_back();
    return first == SampleServerMarker;
}

bool WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

}  // namespace

ServerSettings SampleServerSettings()
{
    ServerSettings s;
    s.scrambleKey = "sample-world+key:19";
    s.passwordSalt = "sample+salt!";
    s.ticketUserData = "59727675";
    const char ticket[] = "sample-world-ticket";
    s.ticket.assign(ticket, ticket + sizeof ticket - 1);
    s.steamUserId = 76561197960287930ull;
    s.accountName = "sample";
    s.accountPassword = "sample";
    return s;
}

std::string ProtocolConfigText(const ServerSettings& s)
{
    std::ostringstream text;
    text << SampleServerMarker << "\n"
         << "scramble_key=" << s.scrambleKey << "\n"
         << "password_salt=" << s.passwordSalt << "\n"
         << "ticket_user_data=" << s.ticketUserData << "\n";
    if (s.address != SampleServerAddress) {
        for (int32_t server = 1; server <= ServerAddressCount; ++server)
            text << "server_address_" << server << "=" << s.address << "\n";
    }
    return text.str();
}

std::string SteamConfigText(const ServerSettings& s)
{
    std::ostringstream text;
    text << SampleServerMarker << "\n"
         << "user_id=" << s.steamUserId << "\n"
         << "ticket=" << Hex(s.ticket) << "\n"
         << "ticket_result=ok\n";
    return text.str();
}

bool WriteClientSettings(const std::string& folder, const ServerSettings& settings, std::string& error)
{
    const fs::path protocol = fs::path(folder) / "protocol.cfg";
    const fs::path steam = fs::path(folder) / "steam.cfg";
    for (const fs::path& path : {protocol, steam}) {
        if (!Ours(path)) {
            error = path.string() + " was not written by the sample server; move it away to play online here";
            return false;
        }
    }
    std::error_code made;
    fs::create_directories(folder, made);
    if (!WriteText(protocol, ProtocolConfigText(settings)) || !WriteText(steam, SteamConfigText(settings))) {
        error = "cannot write the client's settings into " + folder;
        return false;
    }
    return true;
}
