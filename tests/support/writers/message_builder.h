// The message builders live with the sample server's, in tools/protocol/.
#pragma once

#include "protocol/message_builder.h"
