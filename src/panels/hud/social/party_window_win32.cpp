// The party window (63): one row for the player and one for each of the
// first nine entries of the party list, each a portrait underlay (the
// leader's or the plain one), the name, a health and an energy bar. The
// rows follow the party list's changes; the bars follow the player and the
// list every frame.
#include "core/engine.h"
#include "entities/player.h"
#include "panels/hud/hud_window_place.h"
#include "panels/hud/social/party_rows.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/label.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/windows/panel.h"

#include <vector>

namespace {

// The player's gauges the bars of row 0 show (health, energy).
constexpr int32_t PlayerGauges[2] = {0, 2};

DXInterface* PartyUi(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

// BuildPartyPanel can stop part way and leave a window with fewer pieces. RefreshPartyPanel
// indexes the pieces by row without further bounds checks, so it asks here first.
bool PartyWindowComplete(const DXPanel& window)
{
    return window.labels.size() >= PartyRowCount && window.images.size() >= 2 * PartyRowCount &&
           window.sliders.size() >= 2 * PartyRowCount;
}

// Hiding also clears state, so a piece shown again later starts from 0.
void ShowPartyPiece(DXOverlay& piece, bool shown)
{
    piece.visible = shown ? 1 : 0;
    if (!shown)
        piece.state = 0;
}

// Returns the first entry with this key, or null. The pointer leads into the vector and holds only
// until the list changes.
const YSocialListEntry* FindPartyMember(const std::vector<YSocialListEntry>& party, int32_t key)
{
    for (const YSocialListEntry& entry : party) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

// The fill and the printed numbers are separate: 150 of 200 comes in as value 75, measured against
// 100, with the numbers 150 and 200.
void SetPartyBar(DXSliderFixed& bar, int32_t value, float current, float maximum)
{
    bar.value = value;
    bar.maximum = 100.0f;
    bar.firstNumber = current;
    bar.secondNumber = maximum;
    bar.showValueText = 1;
}

} // namespace

// Adds all ten rows to a closed window. The order of the Add calls fixes the indexes the other
// methods use: row r has label r, images 2r (plain) and 2r + 1 (leader), sliders 2r (health) and
// 2r + 1 (energy). A failed Add returns false and leaves the pieces added so far.
bool YorvuEngine::BuildPartyPanel()
{
    DXInterface* ui = PartyUi(*this);
    if (ui == nullptr)
        return false;
    const float s = InterfaceScale(*this);
    const HudCorner corner = LayoutCorner(*this, PartyWindowId);
    const float left = corner.left;
    const DXRect rect = MakeRect(corner.top, left, corner.top + 322.0f * s, left + 128.0f * s);
    const int32_t w = ui->AddPanel("Party", "panel_blank", rect, rect, rect, PartyWindowId, false, 0, nullptr, false,
                                   true);
    if (w < 0)
        return false;
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    window.open = 0;
    for (int32_t r = 0; r < PartyRowCount; ++r) {
        const float top = corner.top + 50.0f * s * static_cast<float>(r);
        if (ui->AddLabel(w, "Leader", left, top, 128.0f * s, 16.0f * s, false, 0xFFFFFFFFu) < 0)
            return false;
        const DXRect portrait = MakeRect(top + 2.0f * s, left, top + 34.0f * s, left + 32.0f * s);
        if (ui->AddImage(w, "underlay_portrait", portrait, portrait) < 0 ||
            ui->AddImage(w, "underlay_portrait_leader", portrait, portrait) < 0)
            return false;
        const struct {
            const char* texture;
            const char* label;
            float below;
        } bars[2] = {{"slider_red_128_h", "Health ", 16.0f}, {"slider_green_128_h", "Energy ", 32.0f}};
        // Health spans 16 to 32 below the row's top and energy 32 to 48. Health must be added
        // first, since UpdatePartyBars tells the two apart by even and odd index.
        for (const auto& b : bars) {
            const DXRect track = MakeRect(top + b.below * s, left + 32.0f * s, top + (b.below + 16.0f) * s,
                                          left + 160.0f * s);
            const int32_t index = ui->AddSlider(w, b.texture, track, track, true, false);
            if (index < 0)
                return false;
            DXSliderFixed& bar = *window.sliders[static_cast<size_t>(index)];
            bar.value = 0;
            bar.maximum = 100.0f;
            bar.showValueText = 0;
            bar.SetSubText(b.label, SubTextMiddle);
            bar.SetText("Name");
        }
    }
    return true;
}

// Returns true only when the window ends up open. Entry j of the list fills row j + 1, so its
// images and its sliders are both at 2j + 2 and 2j + 3.
bool YorvuEngine::RefreshPartyPanel()
{
    DXInterface* ui = PartyUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(PartyWindowId) : nullptr;
    if (window == nullptr || player == nullptr || !PartyWindowComplete(*window))
        return false;
    const std::vector<YSocialListEntry>& party = *player->SocialList(YorvuPlayer::PartyListType);
    const size_t n = party.size();
    if (n == 0) {
        if (window->open != 0) {
            window->open = 0;
            window->dragState = 0;
        }
        return false;
    }
    // Whatever depends on the party is switched off first, so rows left over from a larger party
    // stay hidden.
    for (DXOverlay* image : window->images)
        ShowPartyPiece(*image, false);
    // Label 0 and sliders 0 and 1 belong to the player and are left on, hence the starts at 1 and
    // 2 in these loops.
    for (size_t i = 1; i < window->labels.size(); ++i)
        window->labels[i]->enabled = 0;
    for (size_t i = 2; i < window->sliders.size(); ++i)
        ShowPartyPiece(*window->sliders[i], false);

    const int32_t playerKey = static_cast<int32_t>(player->id);
    window->labels[0]->text = player->name.c_str();
    // UpdatePartyBars uses ownerKey each frame to find whose values a bar takes.
    window->sliders[0]->ownerKey = playerKey;
    window->sliders[1]->ownerKey = playerKey;

    // The player counts as leader until a shown entry with a nonzero value is met.
    bool leader = true;
    for (size_t j = 0; j < n && j < static_cast<size_t>(PartyMemberRows); ++j) {
        const YSocialListEntry& entry = party[j];
        if (entry.value != 0) {
            ShowPartyPiece(*window->images[2 * j + 3], true);
            leader = false;
        } else {
            ShowPartyPiece(*window->images[2 * j + 2], true);
        }
        DXLabel& label = *window->labels[j + 1];
        label.text = entry.name.c_str();
        label.enabled = 1;
        for (size_t b = 2 * j + 2; b <= 2 * j + 3; ++b) {
            ShowPartyPiece(*window->sliders[b], true);
            window->sliders[b]->ownerKey = entry.key;
        }
    }
    player->partyFlag = leader ? 1 : 0;
    ShowPartyPiece(*window->images[leader ? 1 : 0], true);

    // Only windowRect follows the party's size; drawRect stays as it is. Three entries give 45 x 4
    // + 5 x 3 = 195.
    window->windowRect = window->drawRect;
    window->windowRect.bottom = window->windowRect.top + PartyWindowHeight(n);
    window->open = 1;
    return true;
}

// Matches bars to people by ownerKey, not by row, so a reordered list still feeds the right bars.
// The bar of a member no longer listed keeps its last values until RefreshPartyPanel runs.
bool YorvuEngine::UpdatePartyBars()
{
    DXInterface* ui = PartyUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(PartyWindowId) : nullptr;
    if (window == nullptr || window->open == 0)
        return false;
    if (player == nullptr)
        return true;
    const std::vector<YSocialListEntry>& party = *player->SocialList(YorvuPlayer::PartyListType);
    const int32_t playerKey = static_cast<int32_t>(player->id);
    for (size_t i = 0; i < window->sliders.size(); ++i) {
        DXSliderFixed& bar = *window->sliders[i];
        if (bar.visible == 0)
            continue;
        const size_t kind = i % 2;  // 0 health, 1 energy
        if (bar.ownerKey == playerKey) {
            const int32_t gauge = PlayerGauges[kind];
            // The player's gauges keep the maximum at [0] and the current amount at [1];
            // SetPartyBar takes the current amount first.
            SetPartyBar(bar, player->gaugePercents[gauge], player->gauges[gauge][1], player->gauges[gauge][0]);
        } else if (const YSocialListEntry* entry = FindPartyMember(party, bar.ownerKey)) {
            // vitals holds maximum, then current, for each kind: energy (kind 1) reads its current
            // amount from [3] and its maximum from [2].
            const PartyBarValues values = MemberBarValues(static_cast<uint32_t>(entry->vitals[2 * kind + 1]),
                                                          static_cast<uint32_t>(entry->vitals[2 * kind]));
            SetPartyBar(bar, values.value, values.shownCurrent, values.shownMaximum);
        }
    }
    return true;
}
