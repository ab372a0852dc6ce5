// The names the sample server's log gives the messages it reads and sends.
#pragma once

#include <cstdint>
#include <string>

// A request of the client ("ticket login", "chat line" ...), or
// "request <id>" for one without a name here.
std::string RequestName(uint16_t id);
// A message of the server ("login reply", "character" ...), or "message <id>".
std::string ServerMessageName(uint16_t id);
