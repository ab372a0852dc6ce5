// The engine's layout steps: the layout table to and from the windows and
// the layout file, the remembered open windows, the chat lines kept across
// a rebuild and the rescale of the stored positions.
#include "core/engine.h"

#include "core/error_reporter.h"
#include "core/files/file.h"
#include "core/files/file_replace.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/text_list.h"
#include "ui/windows/panel.h"

#include <cstdio>
#include <cstring>

namespace {

DXInterface* InterfaceOf(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

constexpr int32_t ConsoleWindowId = 4;

} // namespace

void YorvuEngine::RememberOpenPanels()
{
    DXInterface* ui = InterfaceOf(*this);
    if (ui == nullptr)
        return;
    for (int32_t i = 0; i < HudLayout::RememberedCount; ++i) {
        // A window that is not built keeps the flag it had.
        if (const DXPanel* panel = ui->FindPanel(LayoutRememberedWindow[i]))
            hudLayout.openFlags[i] = panel->open != 0 ? 1 : 0;
    }
}

bool YorvuEngine::RestoreOpenPanels()
{
    DXInterface* ui = InterfaceOf(*this);
    // No interface means nothing to reopen, which counts as success here, unlike in
    // SaveInterfaceLayout.
    if (ui == nullptr)
        return true;
    for (int32_t i = 0; i < HudLayout::RememberedCount; ++i) {
        const int32_t id = LayoutRememberedWindow[i];
        // A cleared flag is skipped, not applied: this method opens windows and never closes one.
        if (hudLayout.openFlags[i] == 0)
            continue;
        // With the new craft window chosen, the two crafts bars are not reopened even if they were
        // remembered as open.
        if ((id == CraftsBarHorizontal || id == CraftsBarVertical) && options.newCraftWindow)
            continue;
        if (DXPanel* panel = ui->FindPanel(id))
            panel->open = 1;
    }
    return true;
}

bool YorvuEngine::SaveInterfaceLayout()
{
    DXInterface* ui = InterfaceOf(*this);
    if (ui == nullptr)
        return false;
    // Refreshes the open flags first, so the file holds them together with the positions read
    // below.
    RememberOpenPanels();
    for (int32_t slot = 0; slot < HudLayout::SlotCount; ++slot) {
        const int32_t id = LayoutSlotWindow[slot];
        // A negative id marks a slot with no window. Such slots, and those whose window is not
        // built, keep their stored position.
        if (const DXPanel* panel = id >= 0 ? ui->FindPanel(id) : nullptr) {
            hudLayout.slotX[slot] = panel->windowRect.left;
            hudLayout.slotY[slot] = panel->windowRect.top;
        }
    }
    for (int32_t i = 0; i < HudLayout::GaugeCount; ++i) {
        if (const DXPanel* panel = ui->FindPanel(HudLayout::FirstGaugeWindow + i)) {
            hudLayout.gaugeX[i] = panel->windowRect.left;
            hudLayout.gaugeY[i] = panel->windowRect.top;
            hudLayout.gaugeLayout[i] = panel->builderWords[0];
        }
    }
    const std::vector<uint8_t> bytes = WriteLayoutRecord(hudLayout);
    // The name comes from the window size, so each resolution has a layout of its own. The
    // renderer is not null here, since the interface was reached through it.
    const std::string path = LayoutFileName(renderer->window.width, renderer->window.height);
    if (!WriteFileReplacing(path.c_str(), bytes.data(), bytes.size())) {
        ReportWarning("Unable To Save Interface Coordinates");
        return false;
    }
    return true;
}

bool YorvuEngine::LoadInterfaceLayout()
{
    if (renderer == nullptr)
        return false;
    const std::string path = LayoutFileName(renderer->window.width, renderer->window.height);
    std::vector<uint8_t> bytes(LayoutFileSize);
    {
        YFile file(path.c_str(), YFile::ReadBinary);
        if (!file.IsOpen()) {
            // Every first start at a resolution comes here: a log line, no
            // warning.
            LogText("No Saved Interface Coordinates: Using Defaults");
            return false;
        }
        int32_t size = 0;
        // Reads byte by byte to learn the true length: a short file ends the loop early, and
        // anything beyond LayoutFileSize is ignored. The resize below passes that length on to
        // ReadLayoutRecord.
        while (size < static_cast<int32_t>(bytes.size()) && file.Read(&bytes[static_cast<size_t>(size)], 1))
            ++size;
        bytes.resize(static_cast<size_t>(size));
    }
    if (ReadLayoutRecord(bytes.data(), bytes.size(), hudLayout) != LayoutReadResult::Read) {
        ReportWarning("Incorrect Version: Inventory Save File");
        return false;
    }
    return true;
}

bool YorvuEngine::RescaleInterfaceLayout(float ratio)
{
    if (renderer == nullptr)
        return true;
    // The windows as built now, grown by the ratio: their size at the new
    // scale, which keeps them on the screen.
    LayoutExtent slots[HudLayout::SlotCount];
    LayoutExtent gauges[HudLayout::GaugeCount];
    // Without an interface the extents keep their defaults and the stored positions are still
    // rescaled.
    if (DXInterface* ui = InterfaceOf(*this)) {
        auto extent = [ratio](const DXPanel* panel) {
            LayoutExtent e;
            if (panel != nullptr) {
                // A window 200 wide with a ratio of 1.5 counts as 300.
                e.width = (panel->windowRect.right - panel->windowRect.left) * ratio;
                e.height = (panel->windowRect.bottom - panel->windowRect.top) * ratio;
            }
            return e;
        };
        for (int32_t slot = 0; slot < HudLayout::SlotCount; ++slot)
            slots[slot] = extent(LayoutSlotWindow[slot] >= 0 ? ui->FindPanel(LayoutSlotWindow[slot]) : nullptr);
        for (int32_t i = 0; i < HudLayout::GaugeCount; ++i)
            gauges[i] = extent(ui->FindPanel(HudLayout::FirstGaugeWindow + i));
    }
    RescaleLayout(hudLayout, ratio, renderer->window.width, renderer->window.height, slots, gauges);
    return true;
}

bool YorvuEngine::SaveChatLines()
{
    DXInterface* ui = InterfaceOf(*this);
    if (ui == nullptr || ui->FindPanel(ConsoleWindowId) == nullptr)
        return false;
    for (int32_t tab = 0; tab < GameOptions::ConsoleTabs; ++tab) {
        std::vector<YConsoleLine>& kept = options.consoleBacklog[tab];
        // Cleared before the list is checked, so a second save does not repeat lines and a tab
        // without a list ends up empty.
        kept.clear();
        DXTextList* list = consoleLists[tab];
        if (list == nullptr)
            continue;
        // Held while the rows are copied, so the list cannot change under the loop for code that
        // takes the same lock.
        YScopedLock hold(list->lock);
        for (int32_t row = 0; row < list->rowCount && row < static_cast<int32_t>(list->rows.size()); ++row) {
            const TextListRow& r = list->rows[static_cast<size_t>(row)];
            YConsoleLine line = {};
            YTextLong text;
            r.GetColumnText(0, text);
            // Text longer than the fixed buffer is cut to fit and still ends in a zero.
            std::snprintf(line.text, sizeof line.text, "%s", text.c_str());
            // The index is kept as unsigned and cast back in RestoreChatLines.
            line.colour = static_cast<uint32_t>(r.colourIndex);
            kept.push_back(line);
        }
    }
    return true;
}

bool YorvuEngine::RestoreChatLines()
{
    DXInterface* ui = InterfaceOf(*this);
    // Returns before any backlog is cleared, so the lines survive until a console window exists.
    if (ui == nullptr || ui->FindPanel(ConsoleWindowId) == nullptr)
        return false;
    for (int32_t tab = 0; tab < GameOptions::ConsoleTabs; ++tab) {
        std::vector<YConsoleLine>& kept = options.consoleBacklog[tab];
        if (DXTextList* list = consoleLists[tab]) {
            for (const YConsoleLine& line : kept)
                list->AddLine(line.text, static_cast<int32_t>(line.colour), 0, 0, 0);
        }
        // Emptied even where the tab has no list, so a second restore cannot add the same lines
        // again.
        kept.clear();
    }
    return true;
}

bool YorvuEngine::DeleteOldLayoutFile()
{
    // The result is ignored: a file that does not exist is as good as deleted.
    std::remove(OldLayoutFileName);
    return true;
}

bool YorvuEngine::DeleteLayoutFile()
{
    // Picks the file by the resolution in the options, whereas saving and loading go by the window
    // size.
    std::remove(LayoutFileName(options.width, options.height).c_str());
    return true;
}
