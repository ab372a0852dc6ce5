// Holds the x87's precision control at 64 bits for a scope and puts the
// previous control word back after it. Only the 32-bit Windows build has an
// x87 control to set; elsewhere the scope does nothing and the callers
// compute in long double, which is at least as precise.
#pragma once

#include <cstdint>

class ExtendedPrecisionScope {
public:
    ExtendedPrecisionScope();
    ~ExtendedPrecisionScope();
    ExtendedPrecisionScope(const ExtendedPrecisionScope&) = delete;
    ExtendedPrecisionScope& operator=(const ExtendedPrecisionScope&) = delete;

private:
    uint32_t m_previous = 0;
};
