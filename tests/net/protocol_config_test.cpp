/*
 * Checks how LoadProtocolConfig reads a file of key=value lines into a YProtocolConfig, and how it
 * refuses a file. The tests write their content to a file in a temporary directory, load it, and
 * compare the settings or the error text. The scramble key, the password salt and the ticket data
 * are required, while the server addresses and the web host stay empty when they are absent. A
 * refusal returns false with a text that names the file and the problem, but must not repeat a
 * secret value. IsDottedIPv4, the rule for a written address, is also tested on its own.
 */
#include "net/protocol_config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The space in the middle belongs to the value and counts as a printable character.
constexpr const char* Key = "Abc!defGhi jkl~mn0p";  // 19
constexpr const char* Salt = "s@lt-Value12";         // 12

// Gives a test its own directory. SetUp only chooses the file's path; the file does not exist
// before the first Write, which the test of a missing file relies on.
class ProtocolConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock's count makes the directory name differ from one test to the next.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        m_dir = fs::temp_directory_path() / ("yorvu_protocol_cfg_" + std::to_string(stamp));
        fs::create_directories(m_dir);
        m_path = (m_dir / "protocol.cfg").string();
    }
    void TearDown() override
    {
        // With an error code, remove_all reports a failure there and does not throw, so a file
        // that cannot be deleted does not fail the test.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // Replaces the whole file, so nothing of an earlier case remains. Binary mode keeps the line
    // ends as given; in text mode Windows would turn "\n" into "\r\n" and the cases could not tell
    // the two apart. The stream closes on return, before the file is loaded.
    void Write(const std::string& content)
    {
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    fs::path m_dir;
    std::string m_path;
};

// Joins the parts without checking them, so it can also make bad lines. An empty end gives a last
// line without a line break.
std::string Line(const std::string& key, const std::string& value, const char* end = "\n")
{
    return key + "=" + value + end;
}

TEST_F(ProtocolConfigTest, ReadsGoodFiles)
{
    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"plain", Line("scramble_key", Key) + Line("password_salt", Salt) + Line("ticket_user_data", "0a1B2c3D")},
        {"CRLF, comments, blank lines, any order, no final line break",
         "# protocol settings\r\n\r\n" + Line("ticket_user_data", "0a1B2c3D", "\r\n") + "#scramble_key=nope\r\n" +
             Line("password_salt", Salt, "\r\n") + "\r\n" + Line("scramble_key", Key, "")},
    };
    for (const Case& c : cases) {
        Write(c.content);
        // A new config for each case, so that an absent setting is seen as empty and not as the
        // value of the case before.
        YProtocolConfig config;
        YTextLong error;
        ASSERT_TRUE(LoadProtocolConfig(m_path.c_str(), config, error)) << c.what << ": " << error.c_str();
        EXPECT_STREQ(Key, config.scrambleKey.c_str()) << c.what;
        EXPECT_STREQ(Salt, config.passwordSalt.c_str()) << c.what;
        // Two hex digits make one byte, in the order written and in either case: "0a1B2c3D"
        // becomes 0a, 1b, 2c, 3d.
        const uint8_t ticket[4] = {0x0a, 0x1b, 0x2c, 0x3d};
        EXPECT_EQ(0, std::memcmp(ticket, config.ticketUserData, 4)) << c.what;
        for (const YTextShort& address : config.serverAddresses) {
            EXPECT_STREQ("", address.c_str()) << c.what << ": absent";
        }
        EXPECT_STREQ("", config.webHost.c_str()) << c.what;
    }
}

TEST_F(ProtocolConfigTest, ReadsTheServerAddressesAndTheWebHostEachOnlyWhenGiven)
{
    const std::string required =
        Line("scramble_key", Key) + Line("password_salt", Salt) + Line("ticket_user_data", "0a1B2c3D");
    struct Case {
        std::string lines;
        // Index 0 belongs to server_address_1. The number in the key decides the place, so
        // server_address_2 alone fills index 1 and leaves the others empty.
        const char* addresses[3];
        const char* webHost;
    };
    const Case cases[] = {
        {Line("server_address_1", "10.0.0.7") + Line("server_address_2", "192.168.200.1") +
             Line("server_address_3", "127.0.0.3") + Line("web_host", "www.example-game.com"),
         {"10.0.0.7", "192.168.200.1", "127.0.0.3"}, "www.example-game.com"},
        {Line("server_address_2", "255.255.255.255", "\r\n") + Line("web_host", "localhost"),
         {"", "255.255.255.255", ""}, "localhost"},
        {Line("server_address_3", "0.0.0.0"), {"", "", "0.0.0.0"}, ""},
    };
    for (const Case& c : cases) {
        Write(c.lines + required);
        YProtocolConfig config;
        YTextLong error;
        ASSERT_TRUE(LoadProtocolConfig(m_path.c_str(), config, error)) << c.lines << error.c_str();
        for (int i = 0; i < ServerAddressCount; ++i) {
            EXPECT_STREQ(c.addresses[i], config.serverAddresses[i].c_str()) << c.lines << i;
        }
        EXPECT_STREQ(c.webHost, config.webHost.c_str()) << c.lines;
    }
}

// The required lines are valid and come first, so the refusal can only be due to the line added
// after them.
TEST_F(ProtocolConfigTest, RefusesBadServerAddressesAndWebHosts)
{
    const std::string required =
        Line("scramble_key", Key) + Line("password_salt", Salt) + Line("ticket_user_data", "01020304");
    struct Case {
        std::string line;
        const char* expected;  // part of the error text
    };
    // An empty value is refused, although leaving the key out is allowed. Spaces are not trimmed,
    // and a port, a prefix length or a leading zero makes the address invalid.
    const char* badAddresses[] = {"",           "127.0.0",       "127.0.0.1.5",  "127.0.0.256", "127.0.0.01",
                                  "1270.0.0.1", " 127.0.0.1",    "127.0.0.1 ",   "localhost",   "::1",
                                  "127.0.0.1:2013", "127.0.0.-1", "127..0.1",    "0x7f.0.0.1",  "127.0.0.1/8"};
    std::vector<Case> cases;
    for (const char* bad : badAddresses) {
        cases.push_back({Line("server_address_2", bad), "server_address_2 must be a dotted IPv4 address"});
    }
    // Only the host itself is accepted: a scheme, a port, a path, a user name, a space or a
    // leading hyphen is refused.
    const char* badHosts[] = {"",
                              "https://www.example.com",
                              "www.example.com/myaccount",
                              "www.example.com:8080",
                              "C:\\Windows\\System32\\calc.exe",
                              "calc.exe /c del",
                              "file:///etc/passwd",
                              "user@www.example.com",
                              "-www.example.com"};
    for (const char* bad : badHosts) {
        cases.push_back({Line("web_host", bad), "web_host must be a plain host name"});
    }
    // Both values are valid; it is the repeated key that is refused, so neither the first nor the
    // last one wins silently.
    cases.push_back({Line("server_address_1", "127.0.0.2") + Line("server_address_1", "127.0.0.3"),
                     "server_address_1 is given twice"});
    cases.push_back({Line("web_host", "a.example") + Line("web_host", "b.example"), "web_host is given twice"});
    // There are three addresses, so number 4 is a key like any other that is not known.
    cases.push_back({Line("server_address_4", "127.0.0.4"), "unknown key \"server_address_4\""});
    for (const Case& c : cases) {
        Write(required + c.line);
        YProtocolConfig config;
        YTextLong error;
        EXPECT_FALSE(LoadProtocolConfig(m_path.c_str(), config, error)) << c.line;
        EXPECT_NE(std::string::npos, std::string(error.c_str()).find(c.expected)) << c.line << error.c_str();
    }
}

// Covers the limits of the rule: 255 passes and 256 does not, 0 passes and 04 does not. A null
// pointer is simply not an address.
TEST(DottedIPv4, TakesFourNumbersUpTo255WithoutLeadingZeros)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"127.0.0.1", true}, {"0.0.0.0", true},      {"255.255.255.255", true}, {"10.20.30.40", true},
        {nullptr, false},    {"", false},            {"1.2.3", false},          {"1.2.3.4.", false},
        {".1.2.3.4", false}, {"1.2.3.256", false},   {"1.2.3.04", false},       {"1.2.3.4a", false},
        {"1.2.3.1000", false}, {"+1.2.3.4", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.valid, IsDottedIPv4(c.text)) << (c.text != nullptr ? c.text : "null");
    }
}

TEST_F(ProtocolConfigTest, RefusesBadFilesWithoutShowingValues)
{
    const std::string key = Line("scramble_key", Key);
    const std::string salt = Line("password_salt", Salt);
    const std::string ticket = Line("ticket_user_data", "01020304");
    struct Case {
        std::string content;
        const char* expected;  // part of the error text
    };
    // With several settings missing, the scramble key is reported first, as the empty file shows.
    // The key with the two bytes c3 a9 is 19 bytes long, so it fails for its characters and not
    // its length. In the salt ending in "\r\r" one "\r" belongs to the line end; the other stays
    // and makes a twelfth character that is not printable.
    const Case cases[] = {
        {salt + ticket, "scramble_key is missing"},
        {key + ticket, "password_salt is missing"},
        {key + salt, "ticket_user_data is missing"},
        {"", "scramble_key is missing"},
        {Line("scramble_key", "Abc!defGhi jkl~mn0") + salt + ticket, "scramble_key must be 19 printable characters"},
        {Line("scramble_key", "Abc!defGhi jkl~mn0pq") + salt + ticket, "scramble_key must be 19 printable characters"},
        {Line("scramble_key", "Abc!defGhi\tjkl~mn0p") + salt + ticket, "scramble_key must be 19 printable characters"},
        {Line("scramble_key", "Abc!defGhi\xc3\xa9kl~mn0p") + salt + ticket,
         "scramble_key must be 19 printable characters"},
        {key + Line("password_salt", "s@lt-Value1") + ticket, "password_salt must be 12 printable characters"},
        {key + Line("password_salt", "s@lt-Value123") + ticket, "password_salt must be 12 printable characters"},
        {key + Line("password_salt", "s@lt-Va\x01ue12") + ticket, "password_salt must be 12 printable characters"},
        {key + Line("password_salt", "s@lt-Value1\r\r") + ticket, "password_salt must be 12 printable characters"},
        {key + salt + Line("ticket_user_data", "0102030"), "ticket_user_data must be 8 hex digits"},
        {key + salt + Line("ticket_user_data", "010203040"), "ticket_user_data must be 8 hex digits"},
        {key + salt + Line("ticket_user_data", "0102030g"), "ticket_user_data must be 8 hex digits"},
        {key + salt + Line("ticket_user_data", "0x010203"), "ticket_user_data must be 8 hex digits"},
        {key + salt + ticket + Line("server_port", "4000"), "unknown key \"server_port\" on line 4"},
        {key + salt + ticket + Line(" scramble_key", Key), "unknown key \" scramble_key\" on line 4"},
        {key + salt + Line("password_salt", Salt) + ticket, "password_salt is given twice"},
        {key + "s@lt-Value12\n" + salt + ticket, "line 2 is not key=value"},
    };
    for (const Case& c : cases) {
        Write(c.content);
        YProtocolConfig config;
        // Set beforehand to show that a refused file changes nothing: several cases contain a
        // valid salt, and it must not reach the config.
        config.passwordSalt = "untouched";
        YTextLong error;
        EXPECT_FALSE(LoadProtocolConfig(m_path.c_str(), config, error)) << c.expected;
        const std::string text = error.c_str();
        EXPECT_EQ(0u, text.find(m_path + ": ")) << text;
        EXPECT_NE(std::string::npos, text.find(c.expected)) << text;
        EXPECT_EQ(std::string::npos, text.find("s@lt")) << text;
        EXPECT_EQ(std::string::npos, text.find("defGhi")) << text;
        EXPECT_STREQ("untouched", config.passwordSalt.c_str());
    }
}

TEST_F(ProtocolConfigTest, RefusesMissingAndOversizedFiles)
{
    YProtocolConfig config;
    YTextLong error;
    // Nothing has been written yet, so the path names no file.
    EXPECT_FALSE(LoadProtocolConfig(m_path.c_str(), config, error));
    EXPECT_EQ(m_path + ": cannot be opened", error.c_str());

    // A single comment line of 70000 characters. The size is reported, not the missing scramble
    // key, so the limit is checked before the settings are.
    Write(std::string(70000, '#'));
    EXPECT_FALSE(LoadProtocolConfig(m_path.c_str(), config, error));
    EXPECT_EQ(m_path + ": is too large", error.c_str());

    // A null or empty path is refused like a file that cannot be read; only the result is checked
    // here, not the text.
    EXPECT_FALSE(LoadProtocolConfig(nullptr, config, error));
    EXPECT_FALSE(LoadProtocolConfig("", config, error));
}

}  // namespace
