/*
 * Leaves floating-point precision untouched on entering and leaving the scope.
 */
#include "environment/sky/extended_precision.h"

ExtendedPrecisionScope::ExtendedPrecisionScope() = default;
ExtendedPrecisionScope::~ExtendedPrecisionScope() = default;
