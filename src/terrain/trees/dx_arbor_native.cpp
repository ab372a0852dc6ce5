// Natively there is no device: a tree model keeps its draw tables and makes
// no buffers.
#include "terrain/trees/dx_arbor.h"

void DXArbor::CreateKindBuffers(TreeGeometryKind, const TreeKindData&) {}

void DXArbor::ReleaseBuffers()
{
    for (int32_t k = 0; k < 4; ++k) {
        tables[k] = TreeDrawTable();
        vertexCounts[k] = 0;
    }
}
