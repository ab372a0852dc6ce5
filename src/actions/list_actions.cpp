/*
 * Carries out the scroll, sort and tab commands of list windows. Most first pass a minimum
 * interval, then find their window by id and pick the list and scroll bar by index. A scroll moves
 * the list first and then lets the bar read the new position from it. Sorting and tab switching
 * are handed to the engine once their conditions hold.
 */
#include "actions/list_actions.h"

#include "entities/player.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/panel.h"

namespace {

constexpr uint32_t ListScrollIntervalMs = 100;
constexpr uint32_t TribeScrollIntervalMs = 200;
constexpr uint32_t KindScrollIntervalMs = 500;
constexpr uint32_t SortIntervalMs = 200;
constexpr int32_t TribeWindow = 28;
constexpr int32_t ListConfirmWindow = 10;

DXPanel* ListWindow(YorvuEngine& engine, int32_t id)
{
    DXInterface* ui = engine.renderer != nullptr ? engine.renderer->ui : nullptr;
    return ui != nullptr ? ui->FindPanel(id) : nullptr;
}

// Gives null for an index outside the vector, -1 included, so callers can pass indexes from
// command arguments unchecked and let ScrollOneRow and SyncBar ignore the null.
template <class T>
T* PieceAt(const std::vector<T*>& pieces, int32_t index)
{
    return index >= 0 && index < static_cast<int32_t>(pieces.size()) ? pieces[static_cast<size_t>(index)] : nullptr;
}

void ScrollOneRow(DXTextList* list, bool down)
{
    if (list == nullptr)
        return;
    if (down)
        list->ScrollDown();
    else
        list->ScrollUp();
}

void SyncBar(DXScrollBar* bar)
{
    if (bar != nullptr)
        bar->SyncToList();
}

// The kind's window; 0 for a kind without one.
int32_t KindWindow(int32_t kind, int32_t parameter)
{
    switch (kind) {
    case 20:
    case 21:
    case 25: return 64;
    case 23: return 72;
    case 24: return 87;
    case 34: return 95;
    // This kind has no fixed window; the command's parameter names it.
    case 36: return parameter;
    default: return 0;
    }
}

} // namespace

// Only a missing window or a call too soon gives false. A bad list or bar index is skipped and the
// result is still true.
bool YListScroll::Scroll(bool down)
{
    if (!PassesFilter(Now(), ListScrollIntervalMs))
        return false;
    DXPanel* window = ListWindow(m_engine, argument1);
    if (window == nullptr)
        return false;
    ScrollOneRow(PieceAt(window->textLists, argument2), down);
    SyncBar(PieceAt(window->scrollBars, parameter));
    return true;
}

bool YTribeListScroll::Scroll(bool down)
{
    if (!PassesFilter(Now(), TribeScrollIntervalMs))
        return false;
    DXPanel* window = ListWindow(m_engine, TribeWindow);
    if (window == nullptr)
        return false;
    int32_t bar = -1;
    // The tab picks the bar, so tab 5 moves bar 3. Another tab returns before the list is touched,
    // which keeps list and bar together.
    switch (argument2) {
    case 7: bar = 0; break;
    case 8: bar = 1; break;
    case 9: bar = 2; break;
    case 5: bar = 3; break;
    default: return false;
    }
    ScrollOneRow(PieceAt(window->textLists, argument1), down);
    SyncBar(PieceAt(window->scrollBars, bar));
    return true;
}

bool YorvuAction_ScrollList::Run()
{
    if (!PassesFilter(Now(), KindScrollIntervalMs))
        return false;
    const int32_t id = KindWindow(argument1, parameter);
    // Kinds 26 to 29 turn pages 1 to 4 instead, so kind 28 gives page 3. KindWindow returns 0 for
    // them, so this test has to come before the one for 0.
    if (argument1 >= 26 && argument1 <= 29)
        return m_engine.TurnTownPage(argument1 - 25, commandNumber);
    if (id == 0)
        return true;
    DXPanel* window = ListWindow(m_engine, id);
    if (window == nullptr)
        return false;
    DXTextList* list = PieceAt(window->textLists, argument2);
    if (list == nullptr)
        return true;
    // Any other command number scrolls nothing but still brings the bar into line below.
    if (commandNumber == 0 || commandNumber == 1)
        ScrollOneRow(list, commandNumber == 1);
    // The bar may sit in another window than the list: parameter names its window and owner its
    // index. For kind 36 the same parameter has already named the list's window. With parameter 0
    // no bar is updated.
    if (parameter != 0) {
        if (DXPanel* barWindow = ListWindow(m_engine, parameter))
            SyncBar(PieceAt(barWindow->scrollBars, owner));
    }
    return true;
}

bool YorvuAction_SortPanelOutput::Run()
{
    if (!PassesFilter(Now(), SortIntervalMs))
        return false;
    if (argument1 < 2 || argument1 > 36)
        return false;
    // The last argument is the kind counted from 0, so kinds 2 to 36 become 0 to 34.
    const bool sorted = m_engine.SortPanelList(argument1, argument2, parameter, argument3, argument1 - 2);
    // The order runs 0, 1, 0 over successful sorts; after a failed one it stays, so the next click
    // asks for the same order again.
    if (sorted)
        parameter = parameter != 1 ? 1 : 0;
    return sorted;
}

bool YorvuAction_Tab::Run()
{
    // A missing player does not block the tab; only an existing unconscious one does.
    if (m_engine.player != nullptr && m_engine.player->unconscious != 0)
        return false;
    const DXPanel* confirm = ListWindow(m_engine, ListConfirmWindow);
    if (confirm != nullptr && confirm->open != 0)
        return false;
    return m_engine.SelectPanelTab(argument1, argument2);
}
