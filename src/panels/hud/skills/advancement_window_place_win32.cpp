/*
 * Places and fills the windows used for spending advancement points. AddAdvancementWindow works
 * out the scale and corner once and hands them back in an AdvancementWindow; the builder then
 * passes each piece's reference position through At, so all pieces share that scale and corner.
 * The label setters work later, on the finished window, and find a label by its index, which is
 * the order in which it was added.
 */
#include "panels/hud/skills/advancement_window_place.h"

#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "core/engine.h"
#include "core/text.h"
#include "panels/hud/hud_window_place.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

#include <cstdio>

namespace {

constexpr float AdvancementWidth = 330.0f;
constexpr float AdvancementHeight = 420.0f;
constexpr float AdvancementBackgroundSize = 512.0f;
constexpr float AdvancementFromTop = 100.0f;
constexpr int32_t AdvancementFrontOfAll = 2;

// Null for an index outside the window's labels, which SetLabelText then ignores.
DXLabel* AdvancementLabelAt(DXPanel& window, int32_t label)
{
    return label >= 0 && static_cast<size_t>(label) < window.labels.size() ? window.labels[static_cast<size_t>(label)]
                                                                             : nullptr;
}

} // namespace

DXRect AdvancementWindow::At(float x, float y, float w, float h) const
{
    // MakeRect takes top, left, bottom, right, so y comes before x.
    return MakeRect(top + y * scale, left + x * scale, top + (y + h) * scale, left + (x + w) * scale);
}

AdvancementWindow AddAdvancementWindow(YorvuEngine& engine, DXInterface& ui, const char* caption,
                                       const char* background, int32_t id)
{
    AdvancementWindow window;
    window.scale = InterfaceScale(engine);
    // Without a renderer a width of 1024 is assumed.
    const float screenWidth = engine.renderer != nullptr ? static_cast<float>(engine.renderer->window.width) : 1024.0f;
    // At scale 1 on a screen 1024 wide, left is (1024 - 330) / 2 = 347.
    window.left = (screenWidth - AdvancementWidth * window.scale) / 2.0f;
    window.top = AdvancementFromTop * window.scale;
    const DXRect draw = window.At(0.0f, 0.0f, AdvancementBackgroundSize, AdvancementBackgroundSize);
    const DXRect area = window.At(0.0f, 0.0f, AdvancementWidth, AdvancementHeight);
    const DXRect strip = window.At(0.0f, 0.0f, AdvancementWidth, 16.0f);
    const int32_t w = ui.AddPanel(caption, background, draw, area, strip, id, false, 0, nullptr, false, true);
    // The index is still -1 here, which tells the caller that there is no window.
    if (w < 0)
        return window;
    DXPanel& panel = *ui.panels[static_cast<size_t>(w)];
    panel.onTopClass = AdvancementFrontOfAll;
    panel.open = 0;
    window.index = w;
    return window;
}

bool AddAdvancementTextButton(YorvuEngine& engine, DXInterface& ui, const AdvancementWindow& window, YAction* click,
                              const char* sound, const char* caption, const DXRect& rect)
{
    // With no sound manager the button is added without a press sound.
    YAction* play = nullptr;
    if (engine.soundManager != nullptr)
        play = new YorvuAction_PlaySound(*engine.soundManager,
                                         engine.soundManager->FindSound(SoundKindInterface, sound));
    if (ui.AddTextButton(window.index, click, play, "button_100", caption, rect, rect) >= 0)
        return true;
    // This function takes over click: on failure both actions are deleted here, so the caller must
    // not delete click again.
    delete click;
    delete play;
    return false;
}

void SetLabelFloat(DXPanel& window, int32_t label, float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    SetLabelText(window, label, text);
}

void SetLabelText(DXPanel& window, int32_t label, const char* text)
{
    if (DXLabel* piece = AdvancementLabelAt(window, label))
        piece->text = text;
}

void SetLabelInt(DXPanel& window, int32_t label, int32_t value)
{
    YTextLong text;
    text.AppendInt(value);
    SetLabelText(window, label, text.c_str());
}
