/*
 * Sends the unlearn request for one scheme and returns false regardless.
 */
#include "net/requests/confirm_requests.h"
#include "world/world.h"

bool YorvuWorld::SendUnlearnScheme(uint32_t schemeId)
{
    const IdRequest request = MakeUnlearnSchemeRequest(schemeId);
    SendRequest(&request);
    return false;
}
