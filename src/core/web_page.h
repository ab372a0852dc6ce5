// Addresses of the game's web pages: "https://", the web host, "/" and the
// page's path. The host comes from a setting, so it is checked before it
// becomes part of an address that the shell opens: only a plain host name
// (labels of letters, digits and inner hyphens joined by dots) passes; a
// scheme, a port, a path, a program name with a drive or spaces do not.
#pragma once

#include "core/text.h"

#include <cstdint>

bool IsPlainHostName(const char* host);

// The path of a help page by its code: 2 help desk, 3 issue tracker, 4 player
// report, 5 account, 6 account sign-up; null for any other code.
const char* HelpPagePath(int32_t code);

// The page's address; false, with out emptied, when the host is not a plain
// host name or there is no path.
bool WebPageAddress(const char* host, const char* path, YTextLong& out);
