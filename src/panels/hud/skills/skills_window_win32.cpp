// The skills window (24): the player's skills by group with their values, a
// four-state lock selector and a switch beside each of the first 50 rows,
// and the use counts on a selector's hover.
#include "core/engine.h"

#include "actions/list_actions.h"
#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "core/log.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "net/socket.h"
#include "panels/hud/hud_window_place.h"
#include "panels/hud/skills/skill_actions.h"
#include "panels/hud/skills/skill_requests.h"
#include "panels/hud/skills/skill_rows.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t SkillsWindowId = 24;
constexpr int32_t SkillsLinkedSwitchKey = 2;
constexpr int32_t SkillsListCapacity = 256;
constexpr int32_t SkillsListShownRows = 12;
constexpr float SkillsListRowHeight = 18.0f;
// Where the value begins within a row, before scaling: the "^" in a row's text jumps to this stop.
constexpr float SkillsValueColumnStop = 140.0f;
// Lock controls for list rows 0-49 only.
constexpr int32_t SkillsLockRowCount = 50;
constexpr uint32_t SkillsAlertMs = 3000;

DXInterface* SkillsUi(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

// Null for a window whose build stopped before its list was added, so callers test the result even
// when the panel was found.
DXTextList* SkillsList(DXPanel& window) { return window.textLists.empty() ? nullptr : window.textLists[0]; }

// A row's key (its value): the skill id, -1 for a heading or past the
// rows. Takes the list's lock.
int32_t SkillsRowKey(DXTextList& list, int32_t row)
{
    // The lock spans the range tests and the read, so the row cannot disappear between them. Both
    // counts are tested because the vector may hold more rows than are in use.
    YScopedLock hold(list.lock);
    if (row < 0 || row >= list.rowCount || row >= static_cast<int32_t>(list.rows.size()))
        return -1;
    return list.rows[static_cast<size_t>(row)].value;
}

// The selector keeps its hover (states 4-7) while its lock state changes.
void SkillsShowLockState(DXSelector& selector, int32_t state)
{
    // The low two bits are the lock state, and 4 is added for the hover. A hovered selector in
    // state 5 set to lock state 3 becomes 4 + 3 = 7; without the hover, state 1 becomes 3.
    selector.state = (selector.state >= 4 ? 4 : 0) + (state & 3);
}

} // namespace

// Each step adds to the window that AddPanel made, and the first refusal ends the build with
// false. The other skill methods find their pieces by index, so the list must be the first text
// list and selector r must belong to row r.
bool YorvuEngine::BuildSkillsPanel()
{
    DXInterface* ui = SkillsUi(*this);
    if (ui == nullptr)
        return false;
    const float s = InterfaceScale(*this);
    const HudCorner corner = LayoutCorner(*this, SkillsWindowId);
    const float left = corner.left, top = corner.top;
    const DXRect rect = MakeRect(top, left, top + 256.0f * s, left + 256.0f * s);
    const DXRect drag = MakeRect(top, left, top + 24.0f * s, left + 256.0f * s);
    YAction* sound = nullptr;
    if (soundManager != nullptr)
        sound = new YorvuAction_PlaySound(*soundManager, soundManager->FindSound(SoundKindInterface, "button_shake"));
    const int32_t w = ui->AddPanel("Skills", "panel_skills", rect, rect, drag, SkillsWindowId, true,
                                   SkillsLinkedSwitchKey, sound, false, true);
    // A refused panel has not taken the sound, so it is deleted here; without a sound manager it
    // is null and the delete does nothing.
    if (w < 0) {
        delete sound;
        return false;
    }
    DXPanel& window = *ui->panels[static_cast<size_t>(w)];
    window.SetTitle(drag, "Skills");

    const float listLeft = left + 24.0f * s;
    const float listTop = top + 30.0f * s;
    const float row = SkillsListRowHeight * s;
    if (ui->AddTextList(w, SkillsListCapacity, SkillsListShownRows, 1, listLeft, listTop, 180.0f * s, row, 0xFFFFFFFFu, false,
                        false, false, false) < 0)
        return false;
    DXTextList& list = *window.textLists[0];
    list.columnPositions.assign(1, SkillsValueColumnStop * s);

    const float barLeft = left + 236.0f * s;
    // The track is 16 shorter than the list at each end, which leaves room for the arrows. At
    // scale 1 the list is 12 * 18 = 216 high, so the track runs from 16 to 200 and the down arrow
    // fills 200 to 216.
    const float trackTop = listTop + 16.0f * s;
    const float trackBottom = listTop + static_cast<float>(SkillsListShownRows) * row - 16.0f * s;
    const DXRect bar = MakeRect(trackTop, barLeft, trackTop + 16.0f * s, barLeft + 16.0f * s);
    if (ui->AddScrollBar(w, "button_scroll", bar, bar, &list, trackTop, trackBottom) < 0)
        return false;
    const DXRect up = MakeRect(listTop, barLeft, listTop + 16.0f * s, barLeft + 16.0f * s);
    const DXRect down = MakeRect(trackBottom, barLeft, trackBottom + 16.0f * s, barLeft + 16.0f * s);
    const std::pair<const char*, DXRect> arrows[2] = {{"button_arrow_small_up", up}, {"button_arrow_small_down", down}};
    for (int32_t a = 0; a < 2; ++a) {
        // The two arms have different types, so both are cast to their shared base to give the
        // conditional one type.
        YListScroll* scroll = a == 0 ? static_cast<YListScroll*>(new YorvuAction_ScrollUp(*this))
                                     : static_cast<YListScroll*>(new YorvuAction_ScrollDown(*this));
        // The arrows name their window by id, not by pointer.
        scroll->argument1 = SkillsWindowId;
        scroll->argument2 = 0;
        scroll->parameter = 0;
        if (ui->AddButton(w, scroll, nullptr, arrows[a].first, arrows[a].second, arrows[a].second, true) < 0)
            return false;
    }

    // Row attachments: placed beside their rows by the list.
    for (int32_t r = 0; r < SkillsLockRowCount; ++r) {
        // One switch is made for each of the 50 rows although 12 are on view. Row 49 starts at 49
        // * 18 = 882 below the list's top, far outside the window, until the layout below moves
        // it.
        const float y = listTop + static_cast<float>(r) * row;
        const DXRect box = MakeRect(y, left + 6.0f * s, y + row, left + 18.0f * s);
        if (ui->AddSwitch(w, new YorvuAction_SkillSetState(*this, r), nullptr, "switch_skill_list", box, box, -1, -1,
                          false) < 0)
            return false;
    }
    // Added in row order with nothing between, because SendSkillLock, ShowSkillUseCounts and
    // RefreshSkillValues use the row number as the index into the window's selectors.
    for (int32_t r = 0; r < SkillsLockRowCount; ++r) {
        const float y = listTop + static_cast<float>(r) * row;
        const DXRect box = MakeRect(y, left + 208.0f * s, y + row - 2.0f * s, left + 226.0f * s);
        // The first command sends a changed lock state, the second fills in the use counts on
        // hover. Both carry the list row, and the skill is looked up when they run, so a refilled
        // list needs no new commands.
        if (ui->AddSelector(w, new YorvuAction_SkillSetState(*this, r), new YorvuAction_SkillCountUpdate(*this, r),
                            "selector_lock", box, box, &list) < 0)
            return false;
    }
    // The list is given the addresses of the window's own vectors, so it works on the same
    // switches and selectors. This has to come before LayoutRowPieces, which places them.
    list.rowSwitches = &window.switches;
    list.rowSelectors = &window.selectors;
    list.rowPieceSpacing = 2.0f * s;
    {
        YScopedLock hold(list.lock);
        list.LayoutRowPieces();
    }
    window.open = 0;
    FillCraftsBars();
    return true;
}

// Refills the list from the player's records: old rows out, new rows in, then the scroll bar, the
// layout and last the values. False without the window or its list; without a player the list is
// left empty.
bool YorvuEngine::RefreshSkillsList()
{
    DXInterface* ui = SkillsUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(SkillsWindowId) : nullptr;
    DXTextList* list = window != nullptr ? SkillsList(*window) : nullptr;
    if (list == nullptr)
        return false;
    list->Clear();
    {
        // Rows past the new ones hold no skill for the row attachments.
        YScopedLock hold(list->lock);
        for (TextListRow& row : list->rows)
            row.value = -1;
    }
    if (player != nullptr) {
        // The key stored with each line is what SkillsRowKey later reads back, so a row finds its
        // skill whatever its position.
        for (const SkillListRow& row : BuildSkillListRows(player->skills, YorvuPlayer::SkillCount, GameData())) {
            list->AddLine(row.text.c_str(), row.colour, row.key, 0, 0);
            list->ScrollUp();
        }
    }
    // Done after the last line is in, so that the bar follows the new number of rows.
    if (!window->scrollBars.empty())
        window->scrollBars[0]->SyncToList();
    {
        YScopedLock hold(list->lock);
        list->RefreshVisibleRows();
        list->LayoutRowPieces();
    }
    // The new rows carry text, colour and key but no lock state; this call sets the selectors from
    // the records.
    return RefreshSkillValues();
}

// Rewrites the rows in place without adding or removing any, so it suits a change of values or
// locks. A change in which skills are listed needs RefreshSkillsList.
bool YorvuEngine::RefreshSkillValues()
{
    DXInterface* ui = SkillsUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(SkillsWindowId) : nullptr;
    if (window == nullptr)
        return false;
    DXTextList* list = SkillsList(*window);
    // A window without a list or a player has nothing to update, which counts as success.
    if (list == nullptr || player == nullptr)
        return true;
    int32_t rowCount = 0;
    {
        // Held only to read the count and released before the loop, where SkillsRowKey takes the
        // same lock for each row. A row that goes away meanwhile gives -1 and is skipped.
        YScopedLock hold(list->lock);
        rowCount = list->rowCount;
    }
    for (int32_t r = 0; r < rowCount; ++r) {
        const int32_t id = SkillsRowKey(*list, r);
        // Headings have the key -1; the upper test keeps the id inside the player's skill array.
        if (id < 0 || id >= YorvuPlayer::SkillCount)
            continue;
        YTextShort name;
        GameData().GetSkillName(id, name);
        const SkillRecord& skill = player->skills[id];
        // Name and value share one string, so the whole text is built again: a value of 12.5 gives
        // the name, "^" and "12.50".
        list->SetRowText(SkillRowText(name.c_str(), skill.GetEffectiveValue()).c_str(), r);
        // Rows from 50 on have no selector and get their text only.
        if (r < static_cast<int32_t>(window->selectors.size()))
            SkillsShowLockState(*window->selectors[static_cast<size_t>(r)], skill.GetLockState());
    }
    return true;
}

// Reads the state the selector already shows and either sends it or puts the old one back. A
// refusal also returns true, since the change was dealt with; false means that the row has no
// selector or no skill, or that there is no player.
bool YorvuEngine::SendSkillLock(int32_t row)
{
    DXInterface* ui = SkillsUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(SkillsWindowId) : nullptr;
    if (window == nullptr || row < 0 || row >= static_cast<int32_t>(window->selectors.size()))
        return false;
    DXTextList* list = SkillsList(*window);
    const int32_t id = list != nullptr ? SkillsRowKey(*list, row) : -1;
    if (id < 0 || id >= YorvuPlayer::SkillCount || player == nullptr)
        return false;
    DXSelector& selector = *window->selectors[static_cast<size_t>(row)];
    // Drops the hover: a selector in state 6 asks for lock state 2.
    const uint8_t state = static_cast<uint8_t>(selector.state & 3);
    // The record still holds the old state here, so the check compares the wish with the locks in
    // force before it.
    const SkillLockCheck check = CheckSkillLock(player->skills, YorvuPlayer::SkillCount, id, state, GameData());
    if (check.refused) {
        // A refusal sends nothing: the server's record (and the selector)
        // keep the skill's state.
        SkillsShowLockState(selector, player->skills[id].GetLockState());
        if (alertList != nullptr)
            alertList->ShowAlert(SkillLockRefusal(check.limit).c_str(), SkillsAlertMs, false);
        return true;
    }
    // With a connection only the request goes out and the record is left alone, so it does not run
    // ahead of the server. Without one the record is written directly.
    if (socket != nullptr) {
        const SkillLockRequest request = MakeSkillLockRequest(id, state);
        socket->Send(&request);
    } else {
        player->skills[id].SetLockState(state);
    }
    return true;
}

// Builds the text anew on each call, so the counts are those of the moment.
bool YorvuEngine::ShowSkillUseCounts(int32_t row)
{
    DXInterface* ui = SkillsUi(*this);
    DXPanel* window = ui != nullptr ? ui->FindPanel(SkillsWindowId) : nullptr;
    if (window == nullptr || row < 0 || row >= static_cast<int32_t>(window->selectors.size()))
        return false;
    DXTextList* list = SkillsList(*window);
    const int32_t id = list != nullptr ? SkillsRowKey(*list, row) : -1;
    // A selector beside a heading or an unused row has no counts; the hover is still handled, so
    // the result is true.
    if (id < 0 || id >= YorvuPlayer::SkillCount || player == nullptr)
        return true;
    const SkillRecord& skill = player->skills[id];
    // With 3 recent and 40 total uses this reads "recent uses: 3 total uses: 40".
    YTextLong text("recent uses: ");
    text.AppendInt(skill.GetRecentUses());
    text.Append(" total uses: ");
    text.AppendInt(skill.GetTotalUses());
    window->selectors[static_cast<size_t>(row)]->SetSubText(text.c_str(), SubTextRight);
    return true;
}
