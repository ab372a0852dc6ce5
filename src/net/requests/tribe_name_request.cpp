/*
 * Builds the tribe-name check; the zero-filled struct supplies the padding, so "Wolf" is followed
 * by 28 zero bytes.
 */
#include "net/requests/tribe_name_request.h"

#include "net/session_messages.h"

#include <cstring>

TribeNameRequest MakeTribeNameRequest(const char* name)
{
    TribeNameRequest request{};
    request.header = MakeMessageHeader(TribeNameRequestId, sizeof(TribeNameRequest));
    if (name != nullptr)
        std::memcpy(request.name, name, strnlen(name, sizeof request.name));
    return request;
}
