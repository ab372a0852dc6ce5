/*
 * Loads the protocol configuration from a key=value text file and checks the values before the
 * caller sees them. LoadProtocolConfig takes the whole file into memory through ReadWholeFile,
 * walks it line by line and gives each value to the check for its key. Results gather in a local
 * YProtocolConfig, which is copied out only once the required keys have all been found. The first
 * refusal ends the load with a text that says what is wrong without quoting the value.
 */
#include "net/protocol_config.h"

#include "core/files/file.h"
#include "core/web_page.h"
#include "net/message_frame.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A configuration file is a few lines; anything larger is not one.
constexpr size_t MaxFileSize = 65536;

constexpr const char* KeyScramble = "scramble_key";
constexpr const char* KeySalt = "password_salt";
constexpr const char* KeyTicket = "ticket_user_data";
constexpr const char* KeyServerAddresses[ServerAddressCount] = {"server_address_1", "server_address_2",
                                                                 "server_address_3"};
constexpr const char* KeyWebHost = "web_host";

// Accepts space (0x20) to tilde (0x7e); tabs, control characters and bytes above ASCII are
// refused.
bool IsPrintable(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x20 && u <= 0x7e;
}

// The length must match exactly, and spaces count towards it. A caller that only wants the
// characters tested passes the text's own size.
bool IsPrintableText(const std::string& value, size_t length)
{
    if (value.size() != length) {
        return false;
    }
    for (char c : value) {
        if (!IsPrintable(c)) {
            return false;
        }
    }
    return true;
}

// Gives 0 to 15, or -1 for a character that is not a hex digit; both letter cases are accepted.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The high digit comes first: "1a" gives 1 * 16 + 10 = 26. A bad later pair leaves out partly
// written, so the caller passes its local configuration, which is dropped on failure.
bool ParseTicketData(const std::string& value, uint8_t (&out)[TicketUserDataSize])
{
    if (value.size() != 2 * TicketUserDataSize) {
        return false;
    }
    for (size_t i = 0; i < TicketUserDataSize; ++i) {
        const int high = HexDigit(value[2 * i]);
        const int low = HexDigit(value[2 * i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        out[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

int32_t ServerAddressIndex(const std::string& key)
{
    for (int32_t i = 0; i < ServerAddressCount; ++i) {
        if (key == KeyServerAddresses[i]) {
            return i;
        }
    }
    return -1;
}

// Replaces the old error text and always returns false, so a caller can report and leave in one
// statement. Since the text may reach the log, what must never contain a value from the file.
bool Fail(YTextLong& error, const char* path, const char* what)
{
    error = path;
    error.Append(": ");
    error.Append(what);
    return false;
}

bool ReadWholeFile(const char* path, std::string& out, YTextLong& error)
{
    YFile file(path, YFile::ReadBinary);
    if (!file.IsOpen()) {
        return Fail(error, path, "cannot be opened");
    }
    out.clear();
    char c = 0;
    while (file.Read(&c, 1)) {
        // Tested before the byte is added: a file of exactly 65536 bytes passes and the next byte
        // is refused.
        if (out.size() == MaxFileSize) {
            return Fail(error, path, "is too large");
        }
        out.push_back(c);
    }
    return true;
}

}  // namespace

bool IsDottedIPv4(const char* text)
{
    if (text == nullptr) {
        return false;
    }
    const char* at = text;
    for (int part = 0; part < 4; ++part) {
        // A text that ends early has its terminator here, which is not a dot, so the parse returns
        // without reading beyond it.
        if (part > 0 && *at++ != '.') {
            return false;
        }
        int digits = 0;
        int value = 0;
        while (*at >= '0' && *at <= '9') {
            // Refuses a fourth digit and any digit after a leading zero: "0" passes, "01" does
            // not. The limit of three also keeps value at 999 or less until the range test below.
            if (digits == 3 || (digits == 1 && value == 0)) {
                return false;
            }
            value = value * 10 + (*at - '0');
            ++digits;
            ++at;
        }
        if (digits == 0 || value > 255) {
            return false;
        }
    }
    // Anything after the fourth number, such as a fifth part or a trailing space, makes the
    // address invalid.
    return *at == '\0';
}

bool ProtocolConfigPresent(const char* path)
{
    if (!HasText(path)) {
        return false;
    }
    // Any other failure to look counts as present, so that loading it reports.
    std::error_code ignored;
    // Looks at a link itself and not its target, so a link that leads nowhere still counts as
    // present.
    return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
}

bool LoadProtocolConfig(const char* path, YProtocolConfig& out, YTextLong& error)
{
    if (!HasText(path)) {
        error = "protocol configuration: no file name";
        return false;
    }
    std::string content;
    if (!ReadWholeFile(path, content, error)) {
        return false;
    }

    YProtocolConfig config;
    // These flags tell a repeated key from a first one, and for the required keys also a missing
    // one.
    bool haveKey = false;
    bool haveSalt = false;
    bool haveTicket = false;
    bool haveAddress[ServerAddressCount] = {};
    bool haveWebHost = false;

    size_t start = 0;
    int32_t lineNumber = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        // A last line without a line feed runs to the end of the content; start then becomes one
        // past the size and the loop ends.
        if (end == std::string::npos) {
            end = content.size();
        }
        std::string line = content.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Must come before the empty test, so that a blank line ending in CR LF is skipped as
        // well.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Only a '#' in the first column starts a comment; after a value it belongs to the value.
        if (line.empty() || line[0] == '#') {
            continue;
        }

        // The first equals sign splits the line, so a value may contain others. Nothing is
        // trimmed: a space before the sign becomes part of the key, which then matches no known
        // name.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            YTextLong what("line ");
            what.AppendInt(lineNumber);
            what.Append(" is not key=value");
            return Fail(error, path, what);
        }
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);

        if (key == KeyScramble) {
            if (haveKey) {
                return Fail(error, path, "scramble_key is given twice");
            }
            if (!IsPrintableText(value, ScrambleKeyLength)) {
                return Fail(error, path, "scramble_key must be 19 printable characters");
            }
            config.scrambleKey = value.c_str();
            haveKey = true;
        } else if (key == KeySalt) {
            if (haveSalt) {
                return Fail(error, path, "password_salt is given twice");
            }
            if (!IsPrintableText(value, PasswordSaltLength)) {
                return Fail(error, path, "password_salt must be 12 printable characters");
            }
            config.passwordSalt = value.c_str();
            haveSalt = true;
        } else if (key == KeyTicket) {
            if (haveTicket) {
                return Fail(error, path, "ticket_user_data is given twice");
            }
            if (!ParseTicketData(value, config.ticketUserData)) {
                return Fail(error, path, "ticket_user_data must be 8 hex digits");
            }
            haveTicket = true;
        } else if (const int32_t index = ServerAddressIndex(key); index >= 0) {
            // Each address has its own slot and flag, so the three may come in any order and any
            // of them may be left out.
            YTextLong what(KeyServerAddresses[index]);
            if (haveAddress[index]) {
                return Fail(error, path, what.Append(" is given twice"));
            }
            if (!IsDottedIPv4(value.c_str())) {
                return Fail(error, path, what.Append(" must be a dotted IPv4 address"));
            }
            config.serverAddresses[index] = value.c_str();
            haveAddress[index] = true;
        } else if (key == KeyWebHost) {
            if (haveWebHost) {
                return Fail(error, path, "web_host is given twice");
            }
            if (!IsPlainHostName(value.c_str())) {
                return Fail(error, path, "web_host must be a plain host name");
            }
            config.webHost = value.c_str();
            haveWebHost = true;
        } else {
            // The key is named only when it is short and printable, so a
            // stray value cannot reach the log through this text.
            YTextLong what("unknown key");
            // A key that is longer, empty or not printable is reported by its line number alone.
            if (!key.empty() && key.size() <= 32 && IsPrintableText(key, key.size())) {
                what.Append(" \"");
                what.Append(key.c_str());
                what.Append("\"");
            }
            what.Append(" on line ");
            what.AppendInt(lineNumber);
            return Fail(error, path, what);
        }
    }

    // Only these three are required. The addresses and the web host have no such test and keep
    // their initial state when the file does not give them.
    if (!haveKey) {
        return Fail(error, path, "scramble_key is missing");
    }
    if (!haveSalt) {
        return Fail(error, path, "password_salt is missing");
    }
    if (!haveTicket) {
        return Fail(error, path, "ticket_user_data is missing");
    }
    out = config;
    return true;
}
