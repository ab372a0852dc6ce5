// The stat-up window (115): points moved between the eight stats, sent in
// one apply request (155) once none is left over.
#include "core/engine.h"

#include "data/game_data.h"
#include "entities/player.h"
#include "net/socket.h"
#include "panels/hud/skills/advancement_window_place.h"
#include "panels/hud/skills/skill_actions.h"
#include "panels/hud/skills/skill_requests.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

namespace {

// The label numbers below are positions in the order in which BuildStatUpPanel adds its labels:
// caption, value, caption, value, then a name and a value for each stat. Adding a label in between
// shifts them.
constexpr int32_t StatUpWindowId = 115;
constexpr int32_t StatUpAdjustmentsLabel = 1;
constexpr int32_t StatUpFreePointsLabel = 3;
constexpr uint32_t StatUpAlertMs = 3000;

// Labels 0 to 3 are the two head lines and label 4 is the first stat's name, so stat 0 has its
// value at 5 and stat 7 at 5 + 14 = 19.
int32_t StatUpValueLabel(int32_t stat) { return 5 + 2 * stat; }

DXPanel* StatUpWindow(YorvuEngine& engine)
{
    DXInterface* ui = engine.renderer != nullptr ? engine.renderer->ui : nullptr;
    return ui != nullptr ? ui->FindPanel(StatUpWindowId) : nullptr;
}

// Writes the free points and all the values together, because moving a point changes both.
void StatUpShowStats(DXPanel& window, const StatPointAllocator& stats)
{
    SetLabelInt(window, StatUpFreePointsLabel, stats.FreePoints());
    for (int32_t i = 0; i < StatPointAllocator::StatCount; ++i)
        SetLabelFloat(window, StatUpValueLabel(i), stats.Value(i));
}

} // namespace

// The numbers written here are placeholders: ServerStatUpPoints replaces them when it opens the
// window.
bool YorvuEngine::BuildStatUpPanel()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    const AdvancementWindow place = AddAdvancementWindow(*this, *ui, "Char_StatUp", "panel_stat_up", StatUpWindowId);
    if (place.index < 0)
        return false;
    const int32_t w = place.index;
    const float s = place.scale;
    // Only the corner is taken from the placed rectangle; AddLabel gets the size separately, so
    // width and height are scaled here.
    const auto label = [&](const char* text, float x, float y, float width) {
        const DXRect r = place.At(x, y, width, 20.0f);
        return ui->AddLabel(w, text, r.left, r.top, width * s, 20.0f * s, true, 0xFFFFFFFFu) >= 0;
    };
    // These four come first, since the adjustments and free points labels are addressed as 1 and
    // 3.
    if (!label("Adjustments Left", 30.0f, 20.0f, 160.0f) || !label("4", 200.0f, 20.0f, 80.0f) ||
        !label("Stat Points", 30.0f, 44.0f, 160.0f) || !label("100", 200.0f, 44.0f, 80.0f))
        return false;
    for (int32_t i = 0; i < StatPointAllocator::StatCount; ++i) {
        YTextLong name;
        // Stat names count from 1 while the allocator counts from 0, so stat 0 takes name 1.
        YorvuGameData::GetStatName(i + 1, name);
        const float y = 90.0f + 32.0f * static_cast<float>(i);
        if (!label(name.c_str(), 30.0f, y, 140.0f) || !label("50", 210.0f, y, 60.0f))
            return false;
    }
    for (int32_t i = 0; i < StatPointAllocator::StatCount; ++i) {
        const float y = 90.0f + 32.0f * static_cast<float>(i);
        // The arrows stand on both sides of the value: 184 to 208 lowers, 210 to 270 is the number
        // and 274 to 298 raises. The button's step is -1 or 1 and its index is the allocator's.
        const DXRect lower = place.At(184.0f, y, 24.0f, 24.0f);
        const DXRect raise = place.At(274.0f, y, 24.0f, 24.0f);
        if (ui->AddButton(w, new YorvuAction_StatUpAdjust(*this, -1, i), nullptr, "button_arrow_left", lower, lower,
                          true) < 0 ||
            ui->AddButton(w, new YorvuAction_StatUpAdjust(*this, 1, i), nullptr, "button_arrow_right", raise, raise,
                          true) < 0)
            return false;
    }
    // The second command is created only if the first button was added, because && stops at the
    // first false.
    return AddAdvancementTextButton(*this, *ui, place, new YorvuAction_StatUpCancel(*this), "button_rattle", "Cancel",
                                    place.At(40.0f, 380.0f, 100.0f, 28.0f)) &&
           AddAdvancementTextButton(*this, *ui, place, new YorvuAction_StatUpApply(*this), "button_chant",
                                    "Adjust Stats", place.At(190.0f, 380.0f, 100.0f, 28.0f));
}

// Works as a toggle. An open window is closed without a message; a closed one only sends a request
// here, and the window opens when ServerStatUpPoints runs.
bool YorvuEngine::SendStatUpRequest()
{
    DXPanel* window = StatUpWindow(*this);
    if (window == nullptr)
        return false;
    if (window->open != 0) {
        window->open = 0;
        return true;
    }
    if (socket != nullptr) {
        const AdvancementOpenRequest request = MakeStatUpOpenRequest();
        socket->Send(&request);
    }
    return true;
}

// Starts a new round from the player's current stats. Zero adjustments leave the window and the
// allocator as they are.
void YorvuEngine::ServerStatUpPoints(int32_t adjustments)
{
    if (player == nullptr || adjustments == 0)
        return;
    // The reset precedes the eight SetStat calls, which would otherwise be wiped. The same
    // allocator then serves AdjustStat, SendStatUpApply and CancelStatUp.
    statAllocator.Reset();
    for (int32_t i = 0; i < StatPointAllocator::StatCount; ++i)
        statAllocator.SetStat(i, player->stats[i].current);
    DXPanel* window = StatUpWindow(*this);
    if (window == nullptr)
        return;
    // The renderer and its interface need no test, as the window was found through them.
    renderer->ui->OpenPanel(StatUpWindowId);
    SetLabelInt(*window, StatUpAdjustmentsLabel, adjustments);
    StatUpShowStats(*window, statAllocator);
}

bool YorvuEngine::AdjustStat(int32_t index, int32_t step)
{
    DXPanel* window = StatUpWindow(*this);
    // The allocator decides whether the step is allowed; a refused one changes no label.
    if (window == nullptr || !statAllocator.Adjust(index, static_cast<float>(step)))
        return false;
    StatUpShowStats(*window, statAllocator);
    return true;
}

bool YorvuEngine::SendStatUpApply()
{
    DXPanel* window = StatUpWindow(*this);
    if (window == nullptr)
        return false;
    // Points taken from one stat must be given to another before the request may go. Until then
    // the window stays open and keeps the moves made so far.
    if (statAllocator.FreePoints() != 0) {
        if (alertList != nullptr)
            alertList->ShowAlert("You have points still available for use.", StatUpAlertMs, false);
        return false;
    }
    window->open = 0;
    // The free points sent are 0 here, since any other number has returned above.
    const StatUpApplyRequest request = MakeStatUpApplyRequest(statAllocator.FreePoints(), statAllocator.Values());
    if (socket != nullptr)
        socket->Send(&request);
    return true;
}

bool YorvuEngine::CancelStatUp()
{
    DXPanel* window = StatUpWindow(*this);
    if (window == nullptr)
        return false;
    window->open = 0;
    // Drops the moves without telling the server.
    statAllocator.Reset();
    return true;
}
