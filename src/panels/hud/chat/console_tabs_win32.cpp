// The chat console's tabs: which one is shown, the scroll of the shown list
// and the opacity its slider sets.
#include "panels/hud/chat/chat_console_window.h"

#include "core/engine.h"
#include "panels/hud/chat/chat_opacity.h"
#include "panels/hud/chat/chat_channels.h"
#include "render/renderer.h"
#include "ui/input/key_routing.h"
#include "ui/interface.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/switch.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/panel.h"

namespace {

DXPanel* ConsoleWindow(YorvuEngine& engine)
{
    DXInterface* ui = engine.renderer != nullptr ? engine.renderer->ui : nullptr;
    return ui != nullptr ? ui->FindPanel(KeyRoutingIds::ChatConsoleWindow) : nullptr;
}

// The console's piece of index i in a list, null when the builder did not
// add it.
template <class Piece>
Piece* ConsolePiece(const std::vector<Piece*>& pieces, int32_t i)
{
    // The bound check lets callers walk all the tabs even when the window holds fewer pieces of
    // one kind.
    return i >= 0 && static_cast<size_t>(i) < pieces.size() ? pieces[static_cast<size_t>(i)] : nullptr;
}

} // namespace

// One index ties a tab's image, list, scroll bar and switch together, so the builder has to add
// each kind in tab order. A missing piece is skipped and the rest still change.
bool SelectChatTab(YorvuEngine& engine, int32_t tab)
{
    DXPanel* console = ConsoleWindow(engine);
    if (console == nullptr || tab < 0 || tab >= ChatTabCount)
        return false;
    console->selectedTab = tab;
    for (int32_t t = 0; t < ChatTabCount; ++t) {
        const bool shown = t == tab;
        if (DXOverlay* image = ConsolePiece(console->images, t))
            image->visible = shown ? 1 : 0;
        if (DXTextList* list = ConsolePiece(console->textLists, t)) {
            if (shown) {
                // The flag is written under the list's own lock. The guard ends with this branch,
                // so SyncToList below runs after the release.
                YScopedLock hold(list->lock);
                list->shown = 1;
            } else {
                list->Hide();
            }
        }
        if (DXScrollBar* bar = ConsolePiece(console->scrollBars, t)) {
            bar->visible = shown ? 1 : 0;
            // A hidden tab's bar is left as it was; it catches up with its list when its tab is
            // selected.
            if (shown)
                bar->SyncToList();
        }
        // The reverse of the channel boxes: the selected tab's switch gets 0 and the others get 2.
        if (DXSwitch* piece = ConsolePiece(console->switches, t))
            piece->state = shown ? 0 : 2;
    }
    return true;
}

// Goes by each list's shown flag rather than selectedTab. The result tells only that the console
// exists: it is true even when no list was shown to scroll.
bool ScrollChat(YorvuEngine& engine, bool up)
{
    DXPanel* console = ConsoleWindow(engine);
    if (console == nullptr)
        return false;
    for (DXTextList* list : console->textLists) {
        if (list->shown == 0)
            continue;
        if (up)
            list->ScrollUp();
        else
            list->ScrollDown();
        for (DXScrollBar* bar : console->scrollBars) {
            // Matched by the list a bar belongs to, not by index, because the same vector also
            // holds the opacity slider.
            if (bar->list == list)
                bar->SyncToList();
        }
    }
    return true;
}

// Changes only the fourth tint component, so the colours stay. Hidden tabs are included, which is
// why SelectChatTab has no opacity to apply.
bool ApplyChatOpacity(YorvuEngine& engine, float opacity)
{
    DXPanel* console = ConsoleWindow(engine);
    if (console == nullptr)
        return false;
    for (int32_t t = 0; t < ChatTabCount; ++t) {
        if (DXOverlay* image = ConsolePiece(console->images, t))
            image->tint[3] = opacity;
        if (DXSwitch* piece = ConsolePiece(console->switches, t))
            piece->tint[3] = opacity;
    }
    return true;
}

// The slider's handle sets the console opacity every frame.
void YorvuEngine::UpdateChatOpacity()
{
    DXPanel* console = ConsoleWindow(*this);
    if (console == nullptr)
        return;
    // Without the slider the console is fully opaque, and that 1.0 is also what the layout
    // receives.
    float opacity = 1.0f;
    if (const DXScrollBar* bar = ConsolePiece(console->scrollBars, ChatOpacityBar))
        opacity = ChatOpacityOfHandle(bar->hitRect.top, bar->trackStart, bar->trackEnd);
    hudLayout.chatOpacity = opacity;
    ApplyChatOpacity(*this, opacity);
}
