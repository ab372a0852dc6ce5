/*
 * Zeroes the whole request first, since clearing it later would wipe the header.
 */
#include "net/action_request.h"

#include "net/session_messages.h"

#include <cstring>

void ActionRequest::Init()
{
    std::memset(this, 0, sizeof *this);
    header = MakeMessageHeader(ActionRequestId, sizeof *this);
}
