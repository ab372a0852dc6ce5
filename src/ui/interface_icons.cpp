// The interface's icon and picture operations and its render-target adder.
#include "ui/interface.h"

#include "data/game_data.h"
#include "render/textures/texture_pack.h"
#include "ui/interface_graphics.h"
#include "ui/widgets/button.h"
#include "ui/widgets/render_target_overlay.h"
#include "ui/windows/panel.h"

namespace {

constexpr const char* BlankIcon = "icon_blank";
constexpr const char* IconFrame = "icon_frame_overlay";

} // namespace

// Returns the new picture's index in the panel's frameImages, not the index of its texture set,
// and -1 when w is out of range or its panel slot is null.
int32_t DXInterface::AddRenderTarget(int32_t w, const char* name, int32_t width, int32_t height, const DXRect& rect)
{
    DXPanel* panel = w >= 0 && w < static_cast<int32_t>(panels.size()) ? panels[static_cast<size_t>(w)] : nullptr;
    if (panel == nullptr)
        return -1;
    // The set is filled in completely before Load, which takes no arguments and so has only these
    // fields to work from.
    auto* set = new DXTexturePack();
    set->name = name;
    set->renderTarget = true;
    set->width = width;
    set->height = height;
    set->device = graphics != nullptr ? graphics->Device() : nullptr;
    set->Load();
    textureSets.push_back(set);
    // The index is taken after the push, so it names the new set: with 12 sets already in the list
    // it is 12.
    const int32_t index = static_cast<int32_t>(textureSets.size()) - 1;
    auto* picture = new DXRegistered<DXRenderTargetOverlay>();
    // The picture gets the address of the whole list plus an index, so it depends on the set
    // keeping its position there.
    picture->InitTarget(&textureSets, name, rect, rect, graphics != nullptr ? graphics->RectBuilder() : nullptr,
                        index, width, height);
    panel->frameImages.push_back(picture);
    return static_cast<int32_t>(panel->frameImages.size()) - 1;
}

// Always returns true, so the result does not tell whether the slot got its own icon or the blank
// one.
bool DXInterface::SetIconTextures(DXButton& slot, const char* name, const char* textureName, int32_t ownerId,
                                  bool clearTexts)
{
    int32_t textures[DXButton::StateTextureCount];
    const char* suffixes[DXButton::StateTextureCount] = {"", "_f", "_s"};
    bool complete = true;
    for (int32_t i = 0; i < DXButton::StateTextureCount; ++i) {
        textures[i] = TextureIndex((YTextShort(textureName) + suffixes[i]).c_str(), true);
        complete = complete && textures[i] != -1;
    }
    // One missing state texture replaces all three. If only the "_s" texture is absent, the slot
    // still shows the blank icon in every state and never switches between two different pictures.
    if (!complete) {
        for (int32_t i = 0; i < DXButton::StateTextureCount; ++i)
            textures[i] = TextureIndex((YTextShort(BlankIcon) + suffixes[i]).c_str(), true);
    }
    const int32_t frame = TextureIndex(IconFrame, true);
    slot.SetEmpty(name, textureName, textures, ownerId, clearTexts);
    slot.frameTexture = frame;
    slot.state = 0;
    slot.visible = 1;
    return true;
}

// Returns false without touching the slot when the item's class has no client class name; a
// missing texture is no failure and falls back to the blank icon.
bool DXInterface::SetItemIcon(DXButton& slot, const ItemRecord& item)
{
    YTextShort className;
    if (!GameData().GetObjectClientClassName(item.classId, className))
        return false;
    // A class name "Axe" gives "icon_Axe", "icon_Axe_f" and "icon_Axe_s".
    const YTextShort textureName = YTextShort("icon_") + className.c_str();
    int32_t textures[DXButton::StateTextureCount];
    const char* suffixes[DXButton::StateTextureCount] = {"", "_f", "_s"};
    bool complete = true;
    for (int32_t i = 0; i < DXButton::StateTextureCount; ++i) {
        textures[i] = TextureIndex((textureName + suffixes[i]).c_str(), true);
        complete = complete && textures[i] != -1;
    }
    if (!complete) {
        for (int32_t i = 0; i < DXButton::StateTextureCount; ++i)
            textures[i] = TextureIndex((YTextShort(BlankIcon) + suffixes[i]).c_str(), true);
    }
    slot.frameTexture = TextureIndex(IconFrame, true);
    slot.SetItem(item, textures, textureName.c_str());
    slot.panelValue = 0.0f;
    slot.state = 0;
    slot.visible = 1;
    return true;
}

// The fallback is looked up only when the first name gives -1. With neither found, the overlay
// keeps its old texture and visibility.
bool DXInterface::SetOverlayTexture(DXOverlay& overlay, const char* name, const char* fallbackName)
{
    int32_t index = TextureIndex(name, false);
    if (index == -1)
        index = TextureIndex(fallbackName, true);
    if (index == -1)
        return false;
    overlay.textureIndex = index;
    overlay.state = 0;
    overlay.visible = 1;
    return true;
}

bool DXInterface::SetAtlasImage(DXOverlay& image, const char* name, const char* fallbackName, int32_t atlasX,
                                int32_t atlasY, int32_t atlasSize, const char* from)
{
    // The extra argument `from` applies to this first lookup only; the fallback is searched
    // without it.
    int32_t index = TextureIndex(name, false, from);
    if (index == -1)
        index = TextureIndex(fallbackName, true);
    if (index == -1)
        return false;
    image.atlasX = atlasX;
    image.atlasY = atlasY;
    image.atlasSize = atlasSize;
    // The picture is set up again with its own name, rectangle and renderer, so only the texture
    // and the atlas cell change.
    image.Init(image.name.c_str(), image.drawRect, image.drawRect, image.renderer, index, false, 256);
    image.state = 0;
    image.visible = 1;
    return true;
}

// Uses one texture and no blank fallback: when it is missing, the slot stays as it was.
bool DXInterface::SetTextIcon(DXButton& slot, const char* name, int32_t code, const char* textureName)
{
    const int32_t texture = TextureIndex(textureName, true);
    if (texture == -1)
        return false;
    slot.SetSlot(name, code, texture);
    return true;
}
