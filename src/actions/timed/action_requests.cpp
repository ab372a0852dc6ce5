/*
 * Builds the timed actions' requests as plain values and leaves sending to the caller. Request 111
 * starts from ActionRequest::Init and then has its four fields filled in. The others start zeroed
 * and take a header from MakeMessageHeader with their own id and sizeof, so the length in the
 * header follows the struct.
 */
#include "actions/timed/action_requests.h"

#include "net/session_messages.h"

#include <cstring>


ActionRequest MakeActionRequest()
{
    ActionRequest request;
    request.Init();
    return request;
}

ActionRequest MakeActionRequest(uint8_t flag, int32_t action, int32_t value, uint32_t extraBits)
{
    ActionRequest request = MakeActionRequest();
    request.flag = flag;
    request.action = static_cast<uint32_t>(action);
    request.value = static_cast<uint32_t>(value);
    request.extra = extraBits;
    return request;
}

ActionRequest MakeActionRequestF(uint8_t flag, int32_t action, int32_t value, float extra)
{
    // Copies the float's bit pattern instead of converting its value: 1.0f goes out as 0x3F800000,
    // where a cast would send 1.
    uint32_t bits = 0;
    std::memcpy(&bits, &extra, sizeof bits);
    return MakeActionRequest(flag, action, value, bits);
}

UseRequest MakeUseRequest(uint32_t a, uint32_t b, uint32_t c)
{
    UseRequest request{};
    request.header = MakeMessageHeader(UseRequestId, sizeof request);
    request.a = a;
    request.b = b;
    request.c = c;
    return request;
}

GatherWaterRequest MakeGatherWaterRequest()
{
    // The zero field is not assigned below and relies on this initialisation.
    GatherWaterRequest request{};
    request.header = MakeMessageHeader(GatherWaterRequestId, sizeof request);
    request.useCode = 200;
    return request;
}

ActionHeaderRequest MakeActionCancelRequest()
{
    ActionHeaderRequest request{};
    request.header = MakeMessageHeader(ActionCancelRequestId, sizeof request);
    return request;
}

ActionHeaderRequest MakeActionDoneRequest()
{
    ActionHeaderRequest request{};
    request.header = MakeMessageHeader(ActionDoneRequestId, sizeof request);
    return request;
}
