/*
 * Draws the current state of the interface through the abstract device, in an order where later
 * calls land over earlier ones. DrawInterfacePass sets the blending, fills and stamps the two
 * template windows once per entry, then walks the open windows by layer; each window goes through
 * DrawPanelPass, which hands images, gauges and icon slots to the helpers above it. The pass also
 * writes to the pieces: gauge values, text lines, override colours and text switches are set just
 * before they are drawn, so a template window keeps the values of its last entry. Render states
 * and the shift are shared by all calls, so code that changes them for one piece must put them
 * back.
 */
#include "ui/interface_draw.h"

#include "core/material.h"
#include "render/font/font.h"
#include "ui/interface.h"
#include "ui/interface_graphics.h"
#include "ui/widgets/button.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/widgets/switch.h"
#include "ui/text/text_input.h"
#include "ui/text/text_sink.h"
#include "ui/windows/panel.h"

#include <cmath>

namespace {

constexpr uint32_t TextWhite = 0xFFFFFFFFu;
constexpr uint32_t TextOnColour = 0xFFFADA5Eu;

// Splits a packed colour into the red, green, blue, alpha order that the device takes for tints
// and materials. The reference to an array of four makes the compiler reject a buffer of another
// size.
void Decode(uint32_t argb, float (&out)[4])
{
    YColorRecord record;
    ColorFromArgb(record, argb);
    out[0] = record.color.r;
    out[1] = record.color.g;
    out[2] = record.color.b;
    out[3] = record.color.a;
}

// The state's entry of a button's textures (the placed ones while filled).
int32_t ButtonTexture(const DXButton& button) { return button.TextureForState(); }

// The main quad of an icon slot, or of the drag icon: plain with the tint,
// or tinted by the colour through the material with the frame over it.
void DrawSlotQuad(const DXButton& slot, uint32_t colour, InterfaceDrawDevice& device)
{
    // Colour 0 means no colour rather than transparent black; the slot is then one quad, without
    // the frame.
    if (colour == 0) {
        device.DrawQuad(slot.vertexBuffer, ButtonTexture(slot), slot.tint);
        return;
    }
    float diffuse[4];
    Decode(colour, diffuse);
    device.PushMaterial(diffuse);
    device.DrawQuad(slot.vertexBuffer, ButtonTexture(slot), diffuse);
    device.PopMaterial();
    // The frame uses the same vertex buffer, so it covers exactly the quad beneath it. It is drawn
    // after the pop so that it takes the slot's own tint and not the coloured material.
    device.DrawQuad(slot.vertexBuffer, slot.frameTexture, slot.tint);
}

void DrawImages(DXPanel& panel, InterfaceDrawDevice& device)
{
    for (DXOverlay* image : panel.images) {
        // A hidden image can be skipped before any state is touched because every visible image
        // sets its own alpha test, write mask and stencil switch.
        if (image->visible == 0)
            continue;
        if (image->alphaTest != 0) {
            device.SetRenderState(UiRsAlphaTestEnable, 1);
            device.SetRenderState(UiRsAlphaRef, image->alphaReference);
        } else {
            device.SetRenderState(UiRsAlphaTestEnable, 0);
        }
        // The mask and the stencil work together: an image with mask 0 leaves no colour but can
        // still mark the stencil for images later in the list.
        device.SetRenderState(UiRsColorWriteEnable, image->colourWriteMask);
        // Writing wins when both stencil flags are set. The always/replace pair stores the
        // reference wherever a pixel survives the alpha test, so transparent texels can be kept
        // out of the marked shape.
        if (image->stencilWrite != 0) {
            device.SetRenderState(UiRsStencilEnable, 1);
            device.SetRenderState(UiRsStencilRef, image->stencilReference);
            device.SetRenderState(UiRsStencilPass, UiStencilReplace);
            device.SetRenderState(UiRsStencilFunc, UiCompareAlways);
        } else if (image->stencilTest != 0) {
            // Draws only where the stencil already holds this image's reference, so the image that
            // writes the mark must stand earlier in the panel's list.
            device.SetRenderState(UiRsStencilEnable, 1);
            device.SetRenderState(UiRsStencilRef, image->stencilReference);
            device.SetRenderState(UiRsStencilPass, UiStencilKeep);
            device.SetRenderState(UiRsStencilFunc, UiCompareEqual);
        } else {
            device.SetRenderState(UiRsStencilEnable, 0);
        }
        if (image->stamps.empty()) {
            device.DrawRotatedQuad(image->vertexBuffer, image->textureIndex, image->rotation, image->centreOffset,
                                   image->tint);
            continue;
        }
        // The loop runs over a copy, so it does not depend on what SetRect does to the image while
        // the stamps are being walked.
        const std::vector<std::pair<float, float>> stamps = image->stamps;
        for (const std::pair<float, float>& stamp : stamps) {
            // Each stamp is a 32 by 32 square with the pair's second number passed first: the
            // stamp (10, 50) gives SetRect(50, 10, 82, 42). The one buffer is reused, so each
            // stamp must be drawn before the next is set, and the image's rectangle stays at the
            // last stamp.
            image->SetRect(stamp.second, stamp.first, stamp.second + 32.0f, stamp.first + 32.0f);
            device.DrawQuad(image->vertexBuffer, image->textureIndex, nullptr);
        }
    }
    // Puts back full colour writing and turns both tests off. Without this the pieces drawn next
    // would inherit the mask and stencil test of the last visible image.
    device.SetRenderState(UiRsColorWriteEnable, 0x0F);
    device.SetRenderState(UiRsAlphaTestEnable, 0);
    device.SetRenderState(UiRsStencilEnable, 0);
}

// Layers a gauge from bottom to top: base, fill, cap, overlay, number. The overlay shares the
// base's buffer and so lies exactly over it.
void DrawSlider(DXSliderFixed& slider, DXFont* font, InterfaceDrawDevice& device)
{
    device.DrawQuad(slider.vertexBuffer, slider.textureIndex, slider.tint);
    float colour[4];
    slider.ModeColour(colour);
    // The mode colour tints the fill and the cap in every mode; only modes above 0 also set it as
    // the material, and the same flag guards the pop so that push and pop stay paired.
    const bool material = slider.colourMode > 0;
    if (material)
        device.PushMaterial(colour);
    device.DrawQuad(slider.fillBuffer, slider.fillTexture, colour);
    device.DrawQuad(slider.capBuffer, slider.capTexture, colour);
    if (material)
        device.PopMaterial();
    device.DrawQuad(slider.vertexBuffer, slider.overlayTexture, slider.tint);
    if ((slider.state == 1 || slider.alwaysShowText != 0) && font != nullptr) {
        // The text must be refreshed from the value before it is placed, or the number of an
        // earlier draw would show.
        slider.UpdateValueText();
        slider.PlaceText(font, false, device.Texts(*font));
    }
}

// How far a template window is drawn from where it stands so that its full
// rectangle is centred on (x, y); a background kept on screen brings the
// whole window back inside the screen.
void TemplateShift(const DXPanel& window, float x, float y, int32_t width, int32_t height, float& dx, float& dy)
{
    // Half the width is taken off the target, then the window's own left edge. With left 100,
    // right 300 and x 500, dx is 500 - 100 - 100 = 300, which moves the centre from 200 to 500.
    dx = x - (window.drawRect.right - window.drawRect.left) / 2.0f - window.drawRect.left;
    dy = y - (window.drawRect.bottom - window.drawRect.top) / 2.0f - window.drawRect.top;
    if (window.background == nullptr || window.background->keepOnScreen == 0)
        return;
    // Works on a moved copy, so the window's own rectangle stays put. The centring used the
    // window's draw rectangle, but what is held on the screen is the background's hit rectangle;
    // the correction goes into dx and dy.
    DXRect moved = window.background->hitRect;
    moved.Offset(dx, dy);
    ClampRectToScreen(moved, 0.0f, static_cast<float>(height), 0.0f, static_cast<float>(width), &dx, &dy);
}

} // namespace

// Neither the open flag nor the layer is tested here; the caller chooses. Blending and the shift
// must already be set. Without a normal font the quads are still drawn, and labels, inputs and
// lists still use their own fonts.
void DrawPanelPass(DXInterface& ui, DXPanel& panel, InterfaceDrawDevice& device, uint32_t timeMs)
{
    DXFont* font = ui.normalFont;
    // 1. Background.
    if (panel.background != nullptr)
        device.DrawQuad(panel.background->vertexBuffer, panel.background->textureIndex, panel.background->tint);
    // 2, 3. Images with their render states, then the states back.
    DrawImages(panel, device);
    // 4. Image texts.
    if (font != nullptr) {
        // A second loop over the images, so that no image covers the text of one before it.
        for (DXOverlay* image : panel.images) {
            if (image->visible != 0)
                image->PlaceText(font, false, device.Texts(*font));
        }
    }
    // 5. Buttons.
    for (DXButton* button : panel.buttons) {
        if (button->visible != 0)
            device.DrawQuad(button->vertexBuffer, ButtonTexture(*button), button->tint);
    }
    // 6. Icon slots.
    for (DXButton* slot : panel.iconSlots) {
        // The background depends on inUse and the main quad on visible, so a slot in use shows its
        // background even while its main quad is hidden.
        if (slot->inUse != 0 && slot->backgroundTexture >= 0)
            device.DrawQuad(slot->vertexBuffer, slot->backgroundTexture, slot->tint);
        if (slot->visible != 0) {
            // A filled slot prefers its placed colour, but 0 there counts as unset and falls back
            // to the item's colour, which an unfilled slot uses directly.
            const uint32_t colour = slot->filled != 0 ? (slot->placedColour != 0 ? slot->placedColour
                                                                                 : slot->item.colour)
                                                      : slot->item.colour;
            DrawSlotQuad(*slot, colour, device);
        }
        if (font != nullptr) {
            slot->PlaceText(font, false, device.Texts(*font));
            slot->CenterText(font, device.Texts(*font));
        }
    }
    // 7. Scroll bars.
    for (DXScrollBar* bar : panel.scrollBars) {
        if (bar->visible == 0 || bar->everythingFits != 0)
            continue;
        // States 2 and 3 share the third texture; a state outside 0 to 3 gives -1 and the bar is
        // not drawn.
        const int32_t texture = bar->state == 0 ? bar->textures[0]
                                : bar->state == 1 ? bar->textures[1]
                                : bar->state == 2 || bar->state == 3 ? bar->textures[2]
                                                                     : -1;
        if (texture != -1)
            device.DrawQuad(bar->vertexBuffer, texture, bar->tint);
    }
    // 8. Title.
    if (panel.hasTitle != 0 && font != nullptr) {
        device.Texts(*font).DrawLine(panel.title.rect.left, panel.title.rect.top, TextWhite, panel.title.text.c_str(),
                                     0, panel.title.centred != 0 ? FontAlignCentre : 0, -1, -1);
    }
    // 9. Frame images, pulsing ones in green.
    for (DXOverlay* image : panel.frameImages) {
        if (image->visible == 0)
            continue;
        // The pulse changes a local copy, so the image's stored tint survives the frame.
        float tint[4] = {image->tint[0], image->tint[1], image->tint[2], image->tint[3]};
        if (image->highlightColour != 0) {
            Decode(image->highlightColour, tint);
            // Only green is replaced; red, blue and alpha stay those of the highlight colour. The
            // sine's absolute value swings the green from 155 / 255 x 0.9, about 0.55 at time 0,
            // up to 0.9 near 785 ms and back, repeating about every 1.57 seconds.
            tint[1] = (std::fabs(std::sin(static_cast<float>(timeMs) * 0.002f)) * 100.0f + 155.0f) / 255.0f * 0.9f;
        }
        device.DrawRotatedQuad(image->vertexBuffer, image->textureIndex, image->rotation, image->centreOffset, tint);
    }
    // 10. Switches.
    for (DXSwitch* piece : panel.switches) {
        if (piece->visible == 0)
            continue;
        piece->mainText.overrideColour = piece->IsOn() ? TextOnColour : 0;
        // The range test keeps the state from indexing past the texture array; -1 reaches
        // DrawQuad, which draws nothing for it.
        const int32_t texture = piece->state >= 0 && piece->state < DXSwitch::TextureCount
                                    ? piece->textures[piece->state]
                                    : -1;
        device.DrawQuad(piece->vertexBuffer, texture, piece->tint);
        if (font != nullptr)
            piece->CenterText(font, device.Texts(*font));
    }
    // 11. Switch hover texts.
    for (DXSwitch* piece : panel.switches) {
        // Runs after all switch quads, so a neighbouring switch cannot cover a hover text. Only
        // states 1 and 3 enable it, and the flag is rewritten on every draw.
        if (piece->visible == 0)
            continue;
        piece->subText.enabled = piece->state == 1 || piece->state == 3 ? 1 : 0;
        if (font != nullptr)
            piece->DrawTexts(font, device.Texts(*font));
    }
    // 12. Button texts.
    for (DXButton* button : panel.buttons) {
        if (button->visible == 0)
            continue;
        // Button texts wait until here, after the frame images and switches, so those do not cover
        // them. The colour is rewritten from the state each time, so it needs no reset elsewhere.
        button->mainText.overrideColour = button->state >= 1 && button->state <= 3 ? TextOnColour : 0;
        // Only buttons with countOnHover have their sub text tied to state 1; the others keep the
        // flag they were given.
        if (button->countOnHover != 0)
            button->subText.enabled = button->state == 1 ? 1 : 0;
        if (font != nullptr) {
            button->PlaceText(font, false, device.Texts(*font));
            button->CenterText(font, device.Texts(*font));
        }
    }
    // 13. Selectors.
    for (DXSelector* piece : panel.selectors) {
        if (piece->visible == 0)
            continue;
        const int32_t texture = piece->state >= 0 && piece->state < DXSelector::TextureCount
                                    ? piece->textures[piece->state]
                                    : -1;
        device.DrawQuad(piece->vertexBuffer, texture, piece->tint);
    }
    // 14. Gauges.
    for (DXSliderFixed* slider : panel.sliders) {
        // Must come before the drawing: the template loops only store value and maximum and rely
        // on this call to carry them into the bar.
        slider->UpdateFromValue();
        if (slider->visible != 0)
            DrawSlider(*slider, font, device);
    }
    // 15 to 17. Labels, text inputs, text lists.
    for (DXLabel* label : panel.labels) {
        if (label->enabled != 0 && label->font != nullptr)
            label->Draw(device.Texts(*label->font));
    }
    for (DXTextInput* input : panel.textInputs) {
        if (input->font != nullptr)
            input->Draw(timeMs, device.Texts(*input->font));
    }
    for (DXTextList* list : panel.textLists) {
        if (list->font != nullptr)
            list->Draw(timeMs, device.Texts(*list->font));
    }
}

void DrawInterfacePass(DXInterface& ui, InterfaceDrawDevice& device, uint32_t timeMs)
{
    // 1. Blend states, always.
    device.SetRenderState(UiRsAlphaBlendEnable, 1);
    // Standard alpha blending: a source alpha of 0.25 gives a quarter of the new colour and three
    // quarters of what is already there. It is set before the ready test, so the states hold even
    // when nothing is drawn.
    device.SetRenderState(UiRsSrcBlend, UiBlendSrcAlpha);
    device.SetRenderState(UiRsDestBlend, UiBlendInvSrcAlpha);
    if (ui.ready == 0)
        return;
    const int32_t width = ui.graphics != nullptr ? ui.graphics->ScreenWidth() : 0;
    const int32_t height = ui.graphics != nullptr ? ui.graphics->ScreenHeight() : 0;
    // 2. One nearby-character window per entry.
    if (DXPanel* window = ui.FindPanel(CharInteractWindowId)) {
        // Entries are drawn in the order they stand in the vector; nothing here sorts them, so
        // whoever fills it decides which one ends on top. The template's open flag is not
        // consulted.
        for (const NearbyCharacterEntry& entry : ui.nearbyCharacters) {
            float dx = 0.0f, dy = 0.0f;
            TemplateShift(*window, entry.x, entry.y, width, height, dx, dy);
            if (!window->sliders.empty()) {
                DXSliderFixed& bar = *window->sliders[0];
                bar.showValueText = 1;
                // The bar's length comes from the percentage against 100, while the two numbers
                // carry the actual points for the text.
                bar.value = entry.firstBar;
                bar.maximum = 100.0f;
                bar.firstNumber = static_cast<float>(entry.currentPoints);
                bar.secondNumber = static_cast<float>(entry.maximumPoints);
            }
            if (window->sliders.size() > 1) {
                DXSliderFixed& bar = *window->sliders[1];
                // State 0 keeps a state left on the shared gauge from showing its number; the text
                // then appears only with alwaysShowText.
                bar.state = 0;
                bar.visible = entry.showSecondBar;
                bar.value = entry.secondBar;
                bar.maximum = 100.0f;
                bar.showValueText = 1;
            }
            if (!window->textLists.empty()) {
                DXTextList& list = *window->textLists[0];
                // One list serves every entry, so without the clear the lines of earlier
                // characters would pile up. An empty name adds no line, which lets the second line
                // move up.
                list.Clear();
                if (!entry.name.IsEmpty())
                    list.AddLine(entry.name.c_str(), entry.colourIndex, 0, 0, 0);
                if (!entry.secondLine.IsEmpty())
                    list.AddLine(entry.secondLine.c_str(), entry.colourIndex, 0, 0, 0);
            }
            device.SetShift(dx, dy);
            DrawPanelPass(ui, *window, device, timeMs);
            // The shift goes back to zero at once, or the open windows and overlays drawn later
            // would be displaced too.
            device.SetShift(0.0f, 0.0f);
        }
    }
    // 3. One plant window per entry.
    if (DXPanel* window = ui.FindPanel(PlantInteractWindowId)) {
        for (const PlantEntry& entry : ui.plants) {
            float dx = 0.0f, dy = 0.0f;
            TemplateShift(*window, entry.x, entry.y, width, height, dx, dy);
            for (int32_t i = 0; i < 6; ++i) {
                // Maps the entry's bar order to the window's: bars[1] goes to slider 3 and bars[2]
                // to slider 1. A window with fewer sliders simply skips the bars it has no place
                // for.
                const size_t slider = static_cast<size_t>(PlantBarSlider[i]);
                if (slider >= window->sliders.size())
                    continue;
                DXSliderFixed& bar = *window->sliders[slider];
                bar.value = entry.bars[i];
                bar.maximum = 100.0f;
                bar.showValueText = 0;
            }
            if (!window->textLists.empty()) {
                DXTextList& list = *window->textLists[0];
                list.Clear();
                list.AddLine(entry.firstLine.c_str(), entry.colourIndex, 0, 0, 0);
                list.AddLine(entry.secondLine.c_str(), entry.colourIndex, 0, 0, 0);
            }
            device.SetShift(dx, dy);
            DrawPanelPass(ui, *window, device, timeMs);
            device.SetShift(0.0f, 0.0f);
        }
    }
    // 4. Open windows back to front.
    const int32_t count = static_cast<int32_t>(ui.panels.size());
    // Layer 0 is the front, so counting down draws it last. With layers 2, 0, 1 in creation order,
    // the first window is drawn, then the third, then the second. A layer outside 0 to count - 1
    // is never matched, so that window would not appear.
    for (int32_t layer = count - 1; layer >= 0; --layer) {
        for (DXPanel* panel : ui.panels) {
            if (panel->layer == layer && panel->open != 0)
                DrawPanelPass(ui, *panel, device, timeMs);
        }
    }
    // 5. The drag icon.
    if (ui.dragIcon != nullptr && ui.dragIcon->visible != 0)
        DrawSlotQuad(*ui.dragIcon, ui.dragIcon->item.colour, device);
    // 6. Screen overlays.
    for (DXOverlay* overlay : ui.screenOverlays) {
        if (overlay->visible != 0)
            device.DrawQuad(overlay->vertexBuffer, overlay->textureIndex, overlay->tint);
    }
    // 7. Hover labels and texts on top.
    DXFont* font = ui.normalFont;
    if (font == nullptr)
        return;
    // A second walk over the same layers, made after all windows are drawn, so a hover text of a
    // back window is not hidden by a window in front.
    for (int32_t layer = count - 1; layer >= 0; --layer) {
        for (DXPanel* panel : ui.panels) {
            if (panel->layer != layer || panel->open == 0)
                continue;
            for (DXButton* slot : panel->iconSlots) {
                // A label needs state 1 and a slot that is visible or in use; slots with
                // countOnHover get none.
                if ((slot->visible == 0 && slot->inUse == 0) || slot->countOnHover != 0 || slot->state != 1)
                    continue;
                const char* label = slot->placedName.IsEmpty() ? slot->name.c_str() : slot->placedName.c_str();
                const float centreX = (slot->hitRect.left + slot->hitRect.right) / 2.0f;
                // Slots in the right half use right alignment, so a label near the right edge does
                // not run off the screen. At width 1280 a centre of 640 still aligns left and 641
                // aligns right.
                const uint32_t align = centreX <= static_cast<float>(width) / 2.0f ? 0 : FontAlignRight;
                device.Texts(*font).DrawLine(slot->drawRect.left + 16.0f, slot->drawRect.top + 8.0f, TextWhite,
                                             label, 0, align, -1, -1);
            }
            for (DXSelector* piece : panel->selectors) {
                if (piece->state > 3) {
                    piece->subText.enabled = 1;
                    piece->PlaceText(font, false, device.Texts(*font));
                }
            }
            for (DXOverlay* image : panel->images) {
                if (image->state == 1 || image->subText.enabled != 0)
                    image->PlaceText(font, true, device.Texts(*font));
            }
        }
    }
}
