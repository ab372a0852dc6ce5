// The sortable lists of the list windows by kind: a column sort that keeps
// the selected row selected.
#include "core/engine.h"

#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/panel.h"

namespace {

// Kind, window, the list's index among the window's lists, and whether the
// kind sorts by typed values (else plain column text).
struct SortKindRow {
    int32_t kind;
    int32_t window;
    int32_t list;
    bool typed;
};

constexpr int32_t OlderCraftingWindow = 51;
constexpr int32_t NewerCraftingWindow = 52;

constexpr SortKindRow SortKinds[] = {
    {2, OlderCraftingWindow, 0, true},  // crafting schemes (52 with the newer window)
    {3, 53, 0, true},                   // construction schemes
    {20, 64, 0, true},                  // town, first list
    {21, 64, 1, false},                 // town, second list
    {30, 77, 0, false},                 // quests
    {31, 89, 0, true},                  // vendor, first list
    {32, 89, 1, true},                  // vendor, second list
    {33, 89, 2, true},                  // vendor, third list
    {34, 95, 0, true},                  // revive locations
    {36, 107, 0, true},                 // buildings
};

} // namespace

bool YorvuEngine::SortPanelList(int32_t kind, int32_t column, int32_t direction, int32_t valueType, int32_t)
{
    const SortKindRow* row = nullptr;
    for (const SortKindRow& r : SortKinds) {
        if (r.kind == kind)
            row = &r;
    }
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    if (row == nullptr || ui == nullptr)
        return false;
    const int32_t windowId = kind == 2 && options.newCraftWindow ? NewerCraftingWindow : row->window;
    const DXPanel* window = ui->FindPanel(windowId);
    if (window == nullptr || row->list >= static_cast<int32_t>(window->textLists.size()))
        return false;
    DXTextList* list = window->textLists[static_cast<size_t>(row->list)];
    if (column == -1)
        column = list->sortColumn;
    if (direction == -1)
        direction = list->descending;
    const int32_t selectedKey = list->GetSelectedKey();
    const bool down = direction == 1;
    if (row->typed) {
        if (down)
            list->SortByModeDescending(valueType, column);
        else
            list->SortByMode(valueType, column);
    } else if (down) {
        list->SortByColumnDescending(column);
    } else {
        list->SortByColumn(column);
    }
    if (selectedKey != -1)
        list->SelectByKey(selectedKey);
    return true;
}
