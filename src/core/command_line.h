// The client's command-line switches.
#pragma once

// "-offline": once start-up has shown the login window, play offline in the
// local world (what window 1 offers no button for).
constexpr const char* OfflineSwitch = "-offline";

// True when one of the blank-separated words of the command line is the
// switch (case ignored); a null line holds none.
bool HasCommandSwitch(const char* commandLine, const char* name);
