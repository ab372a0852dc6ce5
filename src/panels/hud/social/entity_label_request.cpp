/*
 * Fills request 214 from a zeroed struct, so any label bytes the text does not reach go out as
 * zero.
 */
#include "panels/hud/social/entity_label_request.h"

#include "actions/console/console_requests.h"
#include "net/session_messages.h"

EntityLabelRequest MakeEntityLabelRequest(uint32_t entityId, const char* label)
{
    EntityLabelRequest request = {};
    request.header = MakeMessageHeader(EntityLabelRequestId, sizeof request);
    request.entityId = entityId;
    CopyRequestText(request.label, label);
    return request;
}
