// The chat console's lines: each line type's channel into the tabs whose
// filter shows it, the alert list for type 7, and the client log.
//
// The log gets every line as the console shows it (time, names, text),
// whispers included: the console's history is the player's own record.
#include "core/engine.h"

#include "core/alert_list.h"
#include "core/error_reporter.h"
#include "panels/hud/chat/chat_channels.h"
#include "render/renderer.h"
#include "ui/input/key_routing.h"
#include "ui/interface.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t ChatAlertMs = 3000;

} // namespace

bool YorvuEngine::AddChatLine(const YTextLong& line, int32_t chatType)
{
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    DXPanel* console = ui != nullptr ? ui->FindPanel(KeyRoutingIds::ChatConsoleWindow) : nullptr;
    if (console == nullptr)
        return false;
    const uint32_t type = static_cast<uint32_t>(chatType);
    for (int32_t tab = 0; tab < ChatTabCount; ++tab) {
        DXTextList* list = consoleLists[tab];
        if (list == nullptr || !ChatTabShows(hudLayout.chatFilters, tab, type))
            continue;
        list->AddWrappedText(line.c_str(), chatType);
        for (DXScrollBar* bar : console->scrollBars) {
            if (bar->list == list)
                bar->SyncToList();
        }
    }
    if (type == AlertChatType && alertList != nullptr)
        alertList->ShowAlert(line.c_str(), ChatAlertMs, false);
    LogText(line.c_str());
    return true;
}

// A line typed into the chat line: the Local channel's tabs and the log.
void YorvuEngine::EchoChatLine(const YTextLong& line) { AddChatLine(line, 0); }
