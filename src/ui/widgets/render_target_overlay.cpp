/*
 * Sets an overlay up around a texture set picked by index from a borrowed list, and makes its
 * surfaces by the same path a device reset takes.
 */
#include "ui/widgets/render_target_overlay.h"

bool DXRenderTargetOverlay::InitTarget(std::vector<DXTexturePack*>* textureSets, const char* overlayName,
                                       const DXRect& draw, const DXRect& hit, DXRectBuilder* builder,
                                       int32_t texture, int32_t targetWidth, int32_t targetHeight)
{
    const bool made = Init(overlayName, draw, hit, builder, texture, true, 0);
    textureList = textureSets;
    width = targetWidth;
    height = targetHeight;
    // Has to be set before OnResetDevice, which does nothing while it is 0.
    initialised = 1;
    ReleaseSurfaces();
    OnResetDevice();
    return made;
}

DXTexturePack* DXRenderTargetOverlay::TargetSet() const
{
    if (textureList == nullptr || textureIndex < 0 || static_cast<size_t>(textureIndex) >= textureList->size())
        return nullptr;
    return (*textureList)[static_cast<size_t>(textureIndex)];
}
