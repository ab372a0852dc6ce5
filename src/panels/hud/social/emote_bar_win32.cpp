// The emote bar (window 120): its builder, the page and orientation steps,
// and the playing of an emote on the local player, which its buttons and
// the chat line's emote words reach.
#include "actions/timed/animation_classes.h"
#include "core/engine.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "panels/hud/hud_window_place.h"
#include "panels/hud/social/emote_actions.h"
#include "panels/hud/social/emote_bar_rules.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/widgets/switch.h"
#include "ui/windows/panel.h"
#include "world/world.h"

#include <algorithm>

namespace {

// The window's builder word that keeps its orientation.
constexpr int32_t OrientationWord = 0;
constexpr int32_t ImageHorizontal = 0;
constexpr int32_t ImageVertical = 1;

DXInterface* EmoteUi(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

// A hidden piece also loses its state, so it does not come back looking hovered or pressed.
void ShowEmotePiece(DXOverlay& piece, bool shown)
{
    piece.visible = shown ? 1 : 0;
    if (!shown)
        piece.state = 0;
}

// A button without a sound that acts once, when released; false (the
// command deleted) when it cannot be added.
bool AddEmoteButton(DXInterface& ui, int32_t w, YAction* command, const char* texture, const DXRect& rect)
{
    // The interface takes the command only when the button is added, so a refused one is freed
    // here.
    if (ui.AddButton(w, command, nullptr, texture, rect, rect, false) < 0) {
        delete command;
        return false;
    }
    return true;
}

} // namespace

// Emote 1 plays animation 4000 + 1 = 4001.
bool YorvuAction_EmoteExecute::Run() { return m_engine.PlayEmote(EmoteAnimationBase + argument1); }

bool YorvuAction_EmoteScroll::Run()
{
    m_engine.ScrollEmoteBar(argument1);
    return true;
}

bool YorvuAction_EmotePanelSwitch::Run()
{
    m_engine.SwitchEmoteOrientation();
    return true;
}

// Builds both orientations at once and then hides what the horizontal one does not use. The pieces
// are later addressed by index: images 0 and 1, emote buttons 0 to 95 and arrows 96 to 99, so the
// order of the adds must stay.
bool YorvuEngine::BuildEmotesPanel()
{
    DXInterface* ui = EmoteUi(*this);
    if (ui == nullptr)
        return false;
    const float s = InterfaceScale(*this);
    const HudCorner corner = LayoutCorner(*this, EmotesWindowId);
    const float left = corner.left;
    const float top = corner.top;
    // The drawn square holds the bar in either orientation, while the mouse area is only the 512
    // by 28 strip in use. Otherwise the empty part of the square would take the mouse too.
    const DXRect whole = MakeRect(top, left, top + 512.0f * s, left + 512.0f * s);
    const DXRect area = EmoteMouseArea(EmoteHorizontal, left, top, s);
    const int32_t w =
        ui->AddPanel("Emotes", "panel_blank", whole, area, area, EmotesWindowId, false, 0, nullptr, false, false);
    if (w < 0)
        return false;
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    window.open = 0;
    // Set before the closing ScrollEmoteBar call, which reads it to choose the run of buttons.
    window.builderWords[OrientationWord] = EmoteHorizontal;
    const DXRect across = MakeRect(top, left, top + 32.0f * s, left + 512.0f * s);
    const DXRect upright = MakeRect(top, left, top + 512.0f * s, left + 32.0f * s);
    if (ui->AddImage(w, "panel_emote_horizontal_new", across, across) < 0 ||
        ui->AddImage(w, "panel_emote_vertical_new", upright, upright) < 0)
        return false;
    ShowEmotePiece(*window.images[ImageVertical], false);

    auto* flip = new YorvuAction_EmotePanelSwitch(*this);
    const DXRect knob = MakeRect(top + 6.0f * s, left + 1.0f * s, top + 38.0f * s, left + 33.0f * s);
    // Smaller than the drawn knob, which reaches to 33: the hit area ends at 26, just where the
    // left arrow begins.
    const DXRect knobHit = MakeRect(top + 6.0f * s, left + 6.0f * s, top + 26.0f * s, left + 26.0f * s);
    if (ui->AddSwitch(w, flip, nullptr, "switch_panel_orient", knob, knobHit, -1, -1, false) < 0) {
        delete flip;
        return false;
    }

    // Each emote gets two buttons, one per orientation: buttons 0 and 48 both play emote 1.
    for (int32_t i = 0; i < EmoteButtonCount; ++i) {
        const int32_t emote = EmoteOfButton(i);
        YTextShort texture;
        // A missing texture ends the build. Skipping the button instead would shift every later
        // index, the arrows' included.
        if (!EmoteButtonTexture(emote, texture))
            return false;
        if (!AddEmoteButton(*ui, w, new YorvuAction_EmoteExecute(*this, emote), texture.c_str(),
                            EmoteButtonRect(i, left, top, s)))
            return false;
        // The button just added is the last one. All start hidden, and the page's own are shown at
        // the end.
        ShowEmotePiece(*window.buttons.back(), false);
    }
    // Listed in the order of their index constants, 96 to 99, because each arrow's index comes
    // from when it is added.
    const struct {
        int32_t button;
        const char* texture;
        int32_t step;
    } arrows[] = {{EmoteArrowRightH, "emote_arrow_right", 1},
                  {EmoteArrowLeftH, "emote_arrow_left", -1},
                  {EmoteArrowRightV, "emote_arrow_right", 1},
                  {EmoteArrowLeftV, "emote_arrow_left", -1}};
    for (const auto& arrow : arrows) {
        if (!AddEmoteButton(*ui, w, new YorvuAction_EmoteScroll(*this, arrow.step), arrow.texture,
                            EmoteButtonRect(arrow.button, left, top, s)))
            return false;
    }
    // Paging does not touch the arrows, so the vertical pair is hidden here and later switched
    // only with the orientation.
    ShowEmotePiece(*window.buttons[EmoteArrowRightV], false);
    ShowEmotePiece(*window.buttons[EmoteArrowLeftV], false);
    // A step of 0 keeps a page from 1 to 3 and just shows its buttons.
    ScrollEmoteBar(0);
    return true;
}

// Changes the page first, even when there is no window to show it, and then sets every emote
// button of both runs.
bool YorvuEngine::ScrollEmoteBar(int32_t step)
{
    emotePage = StepEmotePage(emotePage, step);
    DXInterface* ui = EmoteUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(EmotesWindowId) : nullptr;
    if (window == nullptr)
        return false;
    const int32_t orientation = window->builderWords[OrientationWord];
    // Limited to the buttons that exist, so a partly built bar can be paged; the arrows lie beyond
    // 96 and are left out.
    const int32_t count = std::min<int32_t>(EmoteButtonCount, static_cast<int32_t>(window->buttons.size()));
    for (int32_t i = 0; i < count; ++i)
        ShowEmotePiece(*window->buttons[static_cast<size_t>(i)], EmoteButtonShown(i, emotePage, orientation));
    return true;
}

// Moves the mouse area, background and arrows to the other orientation, then has ScrollEmoteBar
// swap the emote buttons. The page stays the same.
bool YorvuEngine::SwitchEmoteOrientation()
{
    DXInterface* ui = EmoteUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(EmotesWindowId) : nullptr;
    if (window == nullptr)
        return false;
    const int32_t to = window->builderWords[OrientationWord] == EmoteVertical ? EmoteHorizontal : EmoteVertical;
    // Both orientations hang from the same top left corner, so the 512 by 28 strip becomes 28 by
    // 512 without moving the bar.
    window->windowRect = EmoteMouseArea(to, window->drawRect.left, window->drawRect.top, InterfaceScale(*this));
    window->dragRect = window->windowRect;
    const bool vertical = to == EmoteVertical;
    if (window->images.size() > ImageVertical) {
        ShowEmotePiece(*window->images[ImageHorizontal], !vertical);
        ShowEmotePiece(*window->images[ImageVertical], vertical);
    }
    // Tests for the highest arrow index: if 99 exists, the other three do too.
    if (window->buttons.size() > EmoteArrowLeftV) {
        ShowEmotePiece(*window->buttons[EmoteArrowRightH], !vertical);
        ShowEmotePiece(*window->buttons[EmoteArrowLeftH], !vertical);
        ShowEmotePiece(*window->buttons[EmoteArrowRightV], vertical);
        ShowEmotePiece(*window->buttons[EmoteArrowLeftV], vertical);
    }
    // Must precede the call below, which would otherwise show the buttons of the old orientation.
    window->builderWords[OrientationWord] = to;
    ScrollEmoteBar(0);
    return true;
}

// A refused emote says nothing. An animation without a length holds no
// emote flag: the player's update clears the flag only once a length has
// been played, so such an emote would refuse every later one.
bool YorvuEngine::PlayEmote(int32_t animation)
{
    if (animation == -1 || world == nullptr || player == nullptr)
        return false;
    // A set emote flag refuses a second emote until the first has ended.
    if (player->IsBusyForEmote() || player->emote != 0)
        return false;
    // Where the player cannot emote, only animations that IsEmoteAnimationBlocking accepts go on.
    if (player->CannotEmoteHere() && !IsEmoteAnimationBlocking(animation, 0))
        return false;
    const float duration = GetAnimationDuration(animation);
    // A length of 2.5 sets the flag and counts from 0 to 2.5; a length of 0 or less is stored as 0
    // with the flag clear, yet the animation is still played.
    player->emoteDuration = duration > 0.0f ? duration : 0.0f;
    player->emote = duration > 0.0f ? 1 : 0;
    player->emoteElapsed = 0.0f;
    world->PlayCharacterAnimation(player->id, animation, 0);
    return true;
}
