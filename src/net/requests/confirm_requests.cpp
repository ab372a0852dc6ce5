/*
 * Builds the messages that answer a confirm dialog and returns them by value. Each one gets a
 * header with its id and full struct size before the caller's values go in: messages 92, 96 and 98
 * through their constructors, 145 through Init, the others in their builder. Fields that a builder
 * does not take as a parameter keep their starting values.
 */
#include "net/requests/confirm_requests.h"

#include "net/session_messages.h"

#include <cstring>

namespace {

// The first 16 characters, zero-padded; no terminator at 16.
void CopyName(char (&field)[16], const char* name)
{
    // Cleared first so that a short name leaves no stray bytes: "Bob" becomes three letters and 13
    // zeros.
    std::memset(field, 0, sizeof field);
    // strnlen stops at 16, so a longer name is cut; a null name leaves the field all zero.
    if (name != nullptr)
        std::memcpy(field, name, strnlen(name, sizeof field));
}

IdRequest MakeIdRequest(uint16_t id, uint32_t value)
{
    IdRequest request{};
    request.header = MakeMessageHeader(id, sizeof(IdRequest));
    request.id = value;
    return request;
}

} // namespace

// The item is missing from this list, so its own default constructor sets it up.
YMessage92::YMessage92()
    : header(MakeMessageHeader(TradeMessageId, sizeof(YMessage92))), subCode(0), playerId(0), partnerId(0),
      playerName(), partnerName(), reserved1(), itemId(0), quantity(0), reserved2()
{
}

YMessage96::YMessage96()
    : header(MakeMessageHeader(AllianceMessageId, sizeof(YMessage96))), subCode(0), first(0), value(0), reserved()
{
}

YMessage98::YMessage98()
    : header(MakeMessageHeader(TribeMessageId, sizeof(YMessage98))), subCode(0), value(0), reserved()
{
}

void ItemActionRequest::Init()
{
    *this = ItemActionRequest{};
    header = MakeMessageHeader(ItemActionRequestId, sizeof(ItemActionRequest));
    // MakeItemActionRequest leaves this flag alone, so its requests go out with 1.
    flag = 1;
}

ItemDiscardRequest MakeItemDiscardRequest(uint32_t itemId, uint32_t amount)
{
    ItemDiscardRequest request{};
    request.header = MakeMessageHeader(ItemDiscardRequestId, sizeof(ItemDiscardRequest));
    request.itemId = itemId;
    request.amount = amount;
    return request;
}

YMessage92 MakeTradeAnswer(uint32_t subCode, uint32_t playerId, const char* playerName, uint32_t partnerId,
                           const char* partnerName)
{
    YMessage92 message;
    message.subCode = subCode;
    message.playerId = playerId;
    message.partnerId = partnerId;
    CopyName(message.playerName, playerName);
    CopyName(message.partnerName, partnerName);
    return message;
}

YMessage96 MakeAllianceAnswer(uint32_t subCode, uint32_t value)
{
    YMessage96 message;
    message.subCode = subCode;
    message.value = value;
    return message;
}

YMessage98 MakeTribeAnswer(uint32_t subCode, uint32_t value)
{
    YMessage98 message;
    message.subCode = subCode;
    message.value = value;
    return message;
}

ItemActionRequest MakeItemActionRequest(uint32_t objectId, uint32_t action)
{
    ItemActionRequest request;
    // Init replaces the whole object, so it has to run before the two fields are set.
    request.Init();
    request.objectId = objectId;
    request.action = action;
    return request;
}

IdRequest MakeUnlearnSchemeRequest(uint32_t schemeId) { return MakeIdRequest(UnlearnSchemeRequestId, schemeId); }

IdRequest MakeContainerStackRequest(uint32_t containerId)
{
    return MakeIdRequest(ContainerStackRequestId, containerId);
}
