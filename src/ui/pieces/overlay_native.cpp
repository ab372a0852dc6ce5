#include "ui/pieces/overlay.h"

// Without a device there is no buffer to make or release.
DXOverlay::~DXOverlay() = default;

void DXOverlay::BuildVertexBuffer() {}
