#include "environment/particles/dx_effect.h"

// The native build draws nothing.
void DXEffect::Draw(const YFrustum*, const YVector3*) {}
