// The object message writers live with the sample server's, in
// tools/protocol/.
#pragma once

#include "protocol/sector_object_messages.h"
