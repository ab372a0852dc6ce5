/*
 * Builds the https address of a game web page from a host and a path. WebPageAddress lets
 * IsPlainHostName judge the host before any text is joined. HelpPagePath supplies paths, and its
 * null for an unknown code can be passed straight on as a path.
 */
#include "core/web_page.h"

#include <cstring>

namespace {

constexpr size_t MaxHostLength = 253;
constexpr size_t MaxLabelLength = 63;

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool IsPlainHostName(const char* host)
{
    if (host == nullptr)
        return false;
    const size_t length = std::strlen(host);
    if (length == 0 || length > MaxHostLength)
        return false;
    size_t labelStart = 0;
    // The loop includes i == length, so the terminating zero closes the last label as a dot would;
    // "a." fails on its empty last label.
    for (size_t i = 0; i <= length; ++i) {
        const char c = host[i];
        if (c == '.' || c == '\0') {
            const size_t labelLength = i - labelStart;
            // The empty-label test comes first, so host[i - 1] is not read at i = 0.
            if (labelLength == 0 || labelLength > MaxLabelLength || host[labelStart] == '-' || host[i - 1] == '-')
                return false;
            labelStart = i + 1;
        } else if (!IsLetterOrDigit(c) && c != '-') {
            return false;
        }
    }
    return true;
}

const char* HelpPagePath(int32_t code)
{
    switch (code) {
    case 2: return "helpdesk";
    case 3: return "project.php?projectid=1";
    case 4: return "helpdesk/index.php?a=add&catid=5";
    case 5: return "myaccount";
    case 6: return "myaccount/signup.php";
    default: return nullptr;
    }
}

bool WebPageAddress(const char* host, const char* path, YTextLong& out)
{
    out = "";
    if (path == nullptr || !IsPlainHostName(host))
        return false;
    out = "https://";
    out.Append(host);
    out.Append("/");
    out.Append(path);
    return true;
}
