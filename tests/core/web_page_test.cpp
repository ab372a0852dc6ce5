/*
 * Checks that a web address is built only from a plain DNS host name and a page path.
 * WebPageAddress gives the same verdict on a host as IsPlainHostName, then joins the https scheme,
 * the host, a slash and the path; on refusal it returns false and leaves the text empty.
 * HelpPagePath turns help codes into paths, and a code without a page ends in the same refusal.
 */
#include "core/web_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WebPage, OnlyAPlainHostNameMakesAnAddress)
{
    const std::string label63(63, 'a');
    // Three labels of 63, three dots and 61 letters make 253, the longest accepted host. One more
    // letter gives a last label of 62, still within the label limit, so that row fails on total
    // length alone.
    const std::string longest = label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');  // 253
    const struct {
        std::string host;
        bool plain;
    } cases[] = {
        {"www.example.com", true},
        {"example-game.co.uk", true},
        {"localhost", true},
        {"a1.b2", true},
        {label63 + ".com", true},
        {longest, true},
        {"", false},
        {label63 + "a.com", false},
        {longest + "b", false},
        // Schemes, ports, paths and queries.
        {"https://www.example.com", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"www.example.com:8080", false},
        {"www.example.com/../myaccount", false},
        {"www.example.com?next=x", false},
        {"www.example.com#x", false},
        {"user@www.example.com", false},
        // Programs, drives, shares and arguments.
        {"C:\\Windows\\System32\\calc.exe", false},
        {"\\\\server\\share\\setup.exe", false},
        {"calc.exe /c del", false},
        {"cmd.exe\t/c", false},
        {"www.example.com\r\nX", false},
        {"\"www.example.com\"", false},
        {"%2e%2e", false},
        // Empty labels and hyphens at a label's ends.
        {".example.com", false},
        {"example.com.", false},
        {"example..com", false},
        {"-example.com", false},
        {"example-.com", false},
        {"www.-example.com", false},
        // Letters beyond ASCII.
        {"ex\xc3\xa4mple.com", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.plain, IsPlainHostName(c.host.c_str())) << c.host;
        // Starts with old text, so a refused host must clear it, not just leave it alone. The
        // longest host gives 8 + 253 + 10 = 271 characters, which must all fit.
        YTextLong address("stale");
        EXPECT_EQ(c.plain, WebPageAddress(c.host.c_str(), "myaccount", address)) << c.host;
        EXPECT_EQ(c.plain ? "https://" + c.host + "/myaccount" : std::string(), address.c_str()) << c.host;
    }
    EXPECT_FALSE(IsPlainHostName(nullptr));
    YTextLong address;
    EXPECT_FALSE(WebPageAddress(nullptr, "myaccount", address));
    EXPECT_FALSE(WebPageAddress("www.example.com", nullptr, address));
    EXPECT_STREQ("", address.c_str());
}

TEST(WebPage, HelpCodesNameTheirPages)
{
    const struct {
        int32_t code;
        const char* address;  // on www.example.com; null: no page
    } cases[] = {
        {2, "https://www.example.com/helpdesk"},
        {3, "https://www.example.com/project.php?projectid=1"},
        {4, "https://www.example.com/helpdesk/index.php?a=add&catid=5"},
        {5, "https://www.example.com/myaccount"},
        {6, "https://www.example.com/myaccount/signup.php"},
        {0, nullptr},
        {1, nullptr},
        {7, nullptr},
        {-1, nullptr},
    };
    for (const auto& c : cases) {
        YTextLong address;
        // The path is passed on without a null check, so WebPageAddress has to do the refusing.
        // Unlike a host, a path may carry a query.
        EXPECT_EQ(c.address != nullptr, WebPageAddress("www.example.com", HelpPagePath(c.code), address)) << c.code;
        EXPECT_STREQ(c.address != nullptr ? c.address : "", address.c_str()) << c.code;
    }
}

} // namespace
