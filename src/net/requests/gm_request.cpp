/*
 * Makes a game-master request with only the header and command code filled in.
 */
#include "net/requests/gm_request.h"

#include "net/session_messages.h"

GMRequest MakeGmRequest(uint32_t code)
{
    GMRequest request = {};
    request.header = MakeMessageHeader(GmRequestId, sizeof(GMRequest));
    request.code = code;
    return request;
}
