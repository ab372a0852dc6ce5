/*
 * Adds no cases: the table is left as it was passed.
 */
#include "net/engine_cases.h"

void AddObjectCases(YEngineCaseTable&) {}
