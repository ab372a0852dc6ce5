/*
 * Builds the records from zeroed structs, so padding and fields not set here stay 0, and takes
 * each header's length from the struct's size.
 */
#include "actions/console/console_requests.h"

#include "net/session_messages.h"

IgnoreRequest MakeIgnoreRequest(const char* name, bool ignore)
{
    IgnoreRequest request = {};
    request.header = MakeMessageHeader(IgnoreRequestId, sizeof(IgnoreRequest));
    CopyRequestText(request.name, name);
    request.ignore = ignore ? 1 : 0;
    return request;
}

SocialRequest MakeSocialInvite(uint32_t subCode, const char* name)
{
    SocialRequest request = {};
    request.header = MakeMessageHeader(SocialRequestId, sizeof(SocialRequest));
    request.subCode = subCode;
    // The short text holds at most 63 characters, so the 64-byte field keeps a terminator.
    CopyRequestText(request.text2, YTextShort(name).c_str());
    return request;
}

SpawnRequest MakeSpawnRequest()
{
    SpawnRequest request = {};
    request.header = MakeMessageHeader(SpawnRequestId, sizeof(SpawnRequest));
    return request;
}
