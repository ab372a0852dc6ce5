/*
 * Resets an action request to a blank message 111, ready for its fields.
 */
#include "net/requests/action_request.h"

#include "net/session_messages.h"

void ActionRequest::Init()
{
    *this = ActionRequest();
    // Set after the assignment, which replaces the header as well.
    header = MakeMessageHeader(ActionRequestId, sizeof *this);
}
