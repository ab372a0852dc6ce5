// The drop-down list and its text lists on the device.
#include "ui/widgets/controls.h"

#include "render/font/font.h"
#include "render/renderer.h"
#include "render/textures/texture_pack.h"

// The platform headers name a function of their own DrawText.
#undef DrawText

namespace {

// A null result covers an index outside the list as well as an empty slot.
IDirect3DBaseTexture9* CurrentTexture(const std::vector<DXTexturePack*>& sets, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= sets.size() || sets[index] == nullptr)
        return nullptr;
    return sets[index]->GetCurrentTexture();
}

} // namespace

void DXDropDown::DrawClosed(DXFont& font, const std::vector<DXTexturePack*>& textureSets)
{
    if (visible == 0 || mainButton == nullptr)
        return;
    const int32_t index = mainButton->TextureForState();
    // No picture for this state ends the whole draw, so the header is skipped too.
    if (index == -1)
        return;
    if (renderer != nullptr)
        renderer->DrawTexturedRect(mainButton->vertexBuffer, CurrentTexture(textureSets, index));
    DrawHeader(font);
}

void DXDropDown::DrawHeader(DXFont&)
{
    if (visible == 0)
        return;
    header.Draw(0);
    if (frame[0] != nullptr) {
        frame[0]->state = 0;
        // Rewritten from open at each header draw, so a value set elsewhere lasts only until then.
        // DrawOpen goes by open and does not read this flag.
        frame[0]->visible = open;
    }
}

void DXDropDown::DrawOpen(const std::vector<DXTexturePack*>& textureSets)
{
    if (visible == 0 || open == 0 || renderer == nullptr)
        return;
    for (DXOverlay* overlay : frame) {
        // Pieces without a picture are passed over one by one; the rest are still drawn, in array
        // order.
        if (overlay == nullptr || overlay->textureIndex == -1)
            continue;
        renderer->DrawTexturedRect(overlay->vertexBuffer, CurrentTexture(textureSets, overlay->textureIndex));
    }
}
