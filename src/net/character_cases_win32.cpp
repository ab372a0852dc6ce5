/*
 * Registers nothing, so the case table passed in stays unchanged.
 */
#include "net/engine_cases.h"

void AddCharacterCases(YEngineCaseTable&) {}
