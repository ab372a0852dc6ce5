// The level-up window (114): the skill points the server granted spent on
// up to ten skills, sent in one apply request (152).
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

constexpr int32_t LevelUpWindowId = 114;
constexpr int32_t LevelUpPointsLabel = 1;
constexpr uint32_t LevelUpAlertMs = 3000;
constexpr const char* LevelUpNoSkill = "Select Skill";

// Labels 0 to 2 are the heading, the points and a disabled one; after them each row has a name and
// a value. Row 4 uses labels 11 and 12.
int32_t LevelUpNameLabel(int32_t row) { return 3 + 2 * row; }
int32_t LevelUpValueLabel(int32_t row) { return 4 + 2 * row; }

// A window found here proves that the renderer and its interface exist, which ServerLevelUpPoints
// relies on.
DXPanel* LevelUpWindow(YorvuEngine& engine)
{
    DXInterface* ui = engine.renderer != nullptr ? engine.renderer->ui : nullptr;
    return ui != nullptr ? ui->FindPanel(LevelUpWindowId) : nullptr;
}

void LevelUpShowEmptyRow(DXPanel& window, int32_t row)
{
    SetLabelText(window, LevelUpNameLabel(row), LevelUpNoSkill);
    SetLabelText(window, LevelUpValueLabel(row), "0");
}

} // namespace

// The order of adding is part of the design: later code finds labels by index, so a label inserted
// before the rows would shift LevelUpPointsLabel or the row formulas. Any piece that cannot be
// added ends the build with false.
bool YorvuEngine::BuildLevelUpPanel()
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (ui == nullptr)
        return false;
    const AdvancementWindow place = AddAdvancementWindow(*this, *ui, "Char_LevelUp", "panel_level_up", LevelUpWindowId);
    if (place.index < 0)
        return false;
    const int32_t w = place.index;
    const float s = place.scale;
    // At scales the position; the width and height go to AddLabel separately and are scaled here.
    const auto label = [&](const char* text, float x, float y, float width) {
        const DXRect r = place.At(x, y, width, 20.0f);
        return ui->AddLabel(w, text, r.left, r.top, width * s, 20.0f * s, true, 0xFFFFFFFFu) >= 0;
    };
    // The second label becomes index 1, the points left. Its "100" is replaced when
    // ServerLevelUpPoints opens the window.
    if (!label("Skill Points", 40.0f, 20.0f, 150.0f) || !label("100", 200.0f, 20.0f, 80.0f) ||
        !label("0", 280.0f, 20.0f, 40.0f))
        return false;
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    window.labels[2]->enabled = 0;
    for (int32_t r = 0; r < SkillPointAllocator::RowCount; ++r) {
        const float y = 60.0f + 32.0f * static_cast<float>(r);
        // Name first, then value, as LevelUpNameLabel and LevelUpValueLabel expect.
        if (!label(LevelUpNoSkill, 34.0f, y, 150.0f) || !label("100", 238.0f, y, 50.0f))
            return false;
    }
    for (int32_t r = 0; r < SkillPointAllocator::RowCount; ++r) {
        const float y = 60.0f + 32.0f * static_cast<float>(r);
        // The arrows at 8 and 186 stand around the name and change the row's skill; those at 212
        // and 292 stand around the value and change its points.
        const struct {
            float x;
            const char* texture;
            bool select;
            int32_t step;
        } arrows[4] = {{8.0f, "button_arrow_left", true, -1},
                       {186.0f, "button_arrow_right", true, 1},
                       {212.0f, "button_arrow_left", false, -1},
                       {292.0f, "button_arrow_right", false, 1}};
        for (const auto& arrow : arrows) {
            YAction* command = arrow.select ? static_cast<YAction*>(new YorvuAction_LevelSkillSelect(*this, arrow.step, r))
                                            : static_cast<YAction*>(new YorvuAction_LevelSkillAdjust(*this, arrow.step, r));
            const DXRect rect = place.At(arrow.x, y, 24.0f, 24.0f);
            if (ui->AddButton(w, command, nullptr, arrow.texture, rect, rect, true) < 0)
                return false;
        }
    }
    // The second button is created only if the first was added. AddAdvancementTextButton deletes
    // the command itself when it fails.
    return AddAdvancementTextButton(*this, *ui, place, new YorvuAction_LevelUpCancel(*this), "button_rattle", "Cancel",
                                    place.At(40.0f, 380.0f, 100.0f, 28.0f)) &&
           AddAdvancementTextButton(*this, *ui, place, new YorvuAction_LevelUpApply(*this), "button_chant", "Level Up!",
                                    place.At(190.0f, 380.0f, 100.0f, 28.0f));
}

// Works as a toggle: an open window is closed and nothing is sent. Otherwise the server is asked,
// and the window opens only when its answer reaches ServerLevelUpPoints. True does not mean that a
// request went out, since the socket may be missing.
bool YorvuEngine::SendLevelUpRequest()
{
    DXPanel* window = LevelUpWindow(*this);
    if (window == nullptr)
        return false;
    if (window->open != 0) {
        window->open = 0;
        return true;
    }
    if (socket != nullptr) {
        const AdvancementOpenRequest request = MakeLevelUpOpenRequest();
        socket->Send(&request);
    }
    return true;
}

void YorvuEngine::ServerLevelUpPoints(int32_t points)
{
    // The reset comes before the candidates are added, so each grant starts a new round with its
    // own points.
    skillAllocator.Reset(points);
    if (player != nullptr) {
        for (int32_t id = 0; id < YorvuPlayer::SkillCount; ++id) {
            // Only skills with an effective value above 0 are offered for choosing.
            if (player->skills[id].GetEffectiveValue() > 0.0f)
                skillAllocator.AddCandidate(id, player->skills[id]);
        }
    }
    DXPanel* window = LevelUpWindow(*this);
    if (window == nullptr)
        return;
    renderer->ui->OpenPanel(LevelUpWindowId);
    SetLabelInt(*window, LevelUpPointsLabel, skillAllocator.PointsLeft());
    // Clears what an earlier round left in the row labels, as no skill has been chosen yet.
    for (int32_t r = 0; r < SkillPointAllocator::RowCount; ++r)
        LevelUpShowEmptyRow(*window, r);
}

// Lets the allocator pick the row's next or previous skill, then copies the outcome to the labels.
// True only when the row now holds a newly chosen skill.
bool YorvuEngine::SelectLevelSkill(int32_t row, int32_t step)
{
    DXPanel* window = LevelUpWindow(*this);
    if (window == nullptr || !SkillPointAllocator::ValidRow(row))
        return false;
    const auto nameOf = [](int32_t id) {
        YTextShort name;
        GameData().GetSkillName(id, name);
        return name;
    };
    const SkillPointAllocator::Choice choice = skillAllocator.ChooseSkill(row, step, nameOf);
    if (choice == SkillPointAllocator::Choice::Unchanged)
        return false;
    // An emptied row gives false although the labels change. The points are shown again because
    // the row no longer holds a skill.
    if (choice == SkillPointAllocator::Choice::Emptied) {
        LevelUpShowEmptyRow(*window, row);
        SetLabelInt(*window, LevelUpPointsLabel, skillAllocator.PointsLeft());
        return false;
    }
    const SkillPointRow& chosen = skillAllocator.Row(row);
    SetLabelText(*window, LevelUpNameLabel(row), chosen.name.c_str());
    SetLabelFloat(*window, LevelUpValueLabel(row), chosen.newValue);
    SetLabelInt(*window, LevelUpPointsLabel, skillAllocator.PointsLeft());
    return true;
}

// Checks the skill's lock state before the allocator may move a point. A refused step shows an
// alert and leaves the row and the points as they were.
bool YorvuEngine::AdjustLevelSkill(int32_t row, int32_t step)
{
    DXPanel* window = LevelUpWindow(*this);
    if (window == nullptr || !SkillPointAllocator::ValidRow(row))
        return false;
    // A row without a valid skill id, or a missing player, gives state 0 instead of reading
    // outside the player's skills.
    const int32_t id = skillAllocator.Row(row).skillId;
    const uint8_t state =
        player != nullptr && id >= 0 && id < YorvuPlayer::SkillCount ? player->skills[id].GetLockState() : 0;
    const char* refusal = nullptr;
    // Locked refuses both directions; the other two states refuse only the step against their own
    // direction.
    if (state == SkillRecord::Locked)
        refusal = "This skill is locked.";
    else if (step > 0 && state == SkillRecord::DecreaseOnly)
        refusal = "You can only decrease this skill.";
    else if (step < 0 && state == SkillRecord::IncreaseOnly)
        refusal = "You can only increase this skill.";
    if (refusal != nullptr) {
        if (alertList != nullptr)
            alertList->ShowAlert(refusal, LevelUpAlertMs, false);
        return false;
    }
    const bool adjusted = skillAllocator.AdjustRow(row, step);
    // Both labels are written from the allocator even when the step was not made, so they show
    // what it holds.
    SetLabelFloat(*window, LevelUpValueLabel(row), skillAllocator.Row(row).newValue);
    SetLabelInt(*window, LevelUpPointsLabel, skillAllocator.PointsLeft());
    return adjusted;
}

// Closes the window and sends the rows' choices in one request. Points left over bring up an alert
// but do not hold the request back.
bool YorvuEngine::SendLevelUpApply()
{
    DXPanel* window = LevelUpWindow(*this);
    if (window == nullptr)
        return false;
    window->open = 0;
    if (skillAllocator.PointsLeft() != 0 && alertList != nullptr)
        alertList->ShowAlert("You still have points available for use.", LevelUpAlertMs, false);
    LevelUpApplyRequest request = MakeLevelUpApplyRequest();
    skillAllocator.FillApplyRequest(request);
    if (socket != nullptr)
        socket->Send(&request);
    return true;
}

// Drops the round on this side only: the allocator goes back to 0 points and nothing is sent to
// the server.
bool YorvuEngine::CancelLevelUp()
{
    DXPanel* window = LevelUpWindow(*this);
    if (window == nullptr)
        return false;
    window->open = 0;
    skillAllocator.Reset(0);
    return true;
}
