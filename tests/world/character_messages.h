// The character message builders live with the sample server's, in
// tools/protocol/.
#pragma once

#include "protocol/character_messages.h"
