// The wire record writers live with the sample server's, in tools/protocol/.
#pragma once

#include "protocol/record_writer.h"
