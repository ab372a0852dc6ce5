// Without a device the builders' buffers are only tokens: nothing to free.
#include "ui/widgets/overlay.h"

void ReleaseVertexBuffer(IDirect3DVertexBuffer9*& buffer) { buffer = nullptr; }
