/*
 * Zeroes the whole record before setting its id and length, so unset fields go out as zero.
 */
#include "entities/construction/construct_request.h"

#include <cstring>

ConstructRequest::ConstructRequest()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    header.id = ConstructRequestId;
    header.totalLength = sizeof(ConstructRequest);
}
