/*
 * On 32-bit x86 the constructor raises the x87 precision and the destructor restores it; elsewhere
 * both do nothing.
 */
#include "environment/sky/extended_precision.h"

#include <float.h>

#if defined(__i386__)
// A zero mask only reads the control word; _MCW_PC then confines the change to the precision bits.
ExtendedPrecisionScope::ExtendedPrecisionScope() : m_previous(_controlfp(0, 0)) { _controlfp(_PC_64, _MCW_PC); }
ExtendedPrecisionScope::~ExtendedPrecisionScope() { _controlfp(m_previous, _MCW_PC); }
#else
ExtendedPrecisionScope::ExtendedPrecisionScope() = default;
ExtendedPrecisionScope::~ExtendedPrecisionScope() = default;
#endif
