/*
 * Resets the cursor's name and drawing rectangle, leaving its texture untouched.
 */
#include "render/cursor.h"

void DXCursor::Init(const char* recordName)
{
    name = recordName;
    rectangle[0] = 0.0f;
    rectangle[1] = 0.0f;
    rectangle[2] = 32.0f;
    rectangle[3] = 32.0f;
}
