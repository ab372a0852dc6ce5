// The plant overlays (window 31 as their template): every frame the crops
// held by the selection markers and, while the skill-action window is open,
// every crop within 10 units become entries of the interface's plant list.
#include "core/engine.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "panels/hud/world/plant_rules.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/windows/panel.h"
#include "world/read_write_lock.h"
#include "world/sectors/sector.h"
#include "world/world.h"
#include "world/world_object.h"

#include <cstring>
#include <vector>

namespace {

constexpr int32_t SkillActionWindowId = 59;
constexpr int32_t CropRowStyle = 17;

DXInterface* PlantUi(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

bool IsCropObject(const YObject* object) { return object != nullptr && object->kind == CropKind; }

} // namespace

// Builds the closed template window: one text list and six sliders at the origin.
// UpdatePlantInteract fills entries of the interface's plant list and leaves these widgets alone.
// Returns false without an interface or when the panel or a slider could not be added.
bool YorvuEngine::BuildPlantInteractPanel()
{
    DXInterface* ui = PlantUi(*this);
    if (ui == nullptr)
        return false;
    const float s = options.uiScale / 100.0f;
    const DXRect rect = MakeRect(0.0f, 0.0f, 128.0f * s, 128.0f * s);
    const int32_t w = ui->AddPanel("PlantInteract", "panel_interact_plant", rect, rect, MakeRect(0, 0, 0, 0),
                                   PlantInteractWindowId, false, 0, nullptr, false, false);
    if (w < 0)
        return false;
    // A centred list stands at its middle.
    ui->AddTextList(w, 2, 2, 1, 64.0f * s, 4.0f * s, 256.0f * s, 14.0f * s, 0xFFFFFFFFu, false, true, false, false);
    const char* const bars[6] = {"slider_yellow_50", "slider_green_50", "slider_orange_50",
                                 "slider_cyan_50",   "slider_brown_50", "slider_purple_50"};
    for (int32_t i = 0; i < 6; ++i) {
        // Bars 10 high follow each other every 13 reference pixels: the tops run from 40 to 105,
        // so the last bar ends at 115, inside the panel's 128.
        const float top = 40.0f * s + static_cast<float>(i) * 13.0f * s;
        const DXRect bar = MakeRect(top, 14.0f * s, top + 10.0f * s, 114.0f * s);
        const int32_t index = ui->AddSlider(w, bars[i], bar, bar, true, false);
        if (index < 0)
            return false;
        DXSliderFixed* slider = ui->panels[static_cast<size_t>(w)]->sliders[static_cast<size_t>(index)];
        slider->value = 0;
        slider->maximum = 100.0f;
    }
    ui->panels[static_cast<size_t>(w)]->open = 0;
    return true;
}

// Rebuilds the plant list from nothing: it gathers crop pointers, turns them into entries and
// sorts those. Without a world, a player or the skill-action window it returns false and leaves
// the list empty.
bool YorvuEngine::UpdatePlantInteract()
{
    DXInterface* ui = PlantUi(*this);
    if (ui == nullptr)
        return false;
    // Held to the end of the function, because the list is cleared, filled and sorted in place and
    // other holders of the lock must not find it half built.
    YScopedLock input(frameInputLock);
    // Cleared before the checks, so the overlays of a world that is gone do not remain.
    ui->plants.clear();
    if (world == nullptr || player == nullptr)
        return false;
    std::vector<const YObject*> crops;
    {
        YReadHold read(world->sectorsCS);
        // The casts bring both markers to one base type, so a single loop serves them.
        for (const YorvuSelection* marker : {static_cast<const YorvuSelection*>(hoverSelection),
                                             static_cast<const YorvuSelection*>(circleSelection)}) {
            if (marker != nullptr && IsCropObject(marker->object))
                crops.push_back(marker->object);
        }
    }
    const DXPanel* skillAction = ui->FindPanel(SkillActionWindowId);
    if (skillAction == nullptr)
        return false;
    if (skillAction->open != 0) {
        YReadHold read(world->sectorsCS);
        for (int32_t k = 0; k < GridSlotCount; ++k) {
            YorvuSector* sector = world->sectors[k];
            if (sector == nullptr)
                continue;
            // The access object lives for one round of the loop and is taken before the slot's ids
            // and objects are read.
            YSectorAccess access(*sector, k);
            YSectorObjects& slot = world->slotObjects[k];
            for (int32_t id : slot.sectorObjectIds) {
                // Find yields a pointer to the stored pointer; an id without an object ends as
                // null, which IsCropObject turns down.
                YObject** found = slot.sectorObjects.Find(id);
                const YObject* object = found != nullptr ? *found : nullptr;
                if (IsCropObject(object) && object->HorizontalDistance(player->position) < CropOverlayRange)
                    crops.push_back(object);
            }
        }
    }
    const float width = static_cast<float>(renderer->window.width);
    const float height = static_cast<float>(renderer->window.height);
    for (const YObject* crop : crops) {
        PlantEntry entry;
        // Copies the position part of the crop, so raising it by one unit does not move the crop
        // itself.
        YPosition above = *crop;
        above.y += 1.0f;
        float x = 0.0f;
        float y = 0.0f;
        WorldToScreen(above, x, y);
        // The projected point is multiplied by the window size to give the entry pixel
        // coordinates.
        entry.x = x * width;
        entry.y = y * height;
        entry.distance = crop->HorizontalDistance(player->position);
        const int32_t* values = crop->smallValues;
        // The first two values change places: bar 0 takes values[1] and bar 1 takes values[0], the
        // others keep their index. values[5] fills the last bar and is also the maturity in the
        // state line.
        const int32_t order[6] = {1, 0, 2, 3, 4, 5};
        for (int32_t i = 0; i < 6; ++i)
            entry.bars[i] = values[order[i]];
        char name[64];
        // strncpy writes no terminator when the name fills the space, so the last byte is set by
        // hand below.
        std::strncpy(name, crop->displayName, sizeof name - 1);
        name[sizeof name - 1] = '\0';
        entry.firstLine = name;
        entry.secondLine = CropStateText(crop->placementState, crop->fillRatio, values[5]);
        entry.colourIndex = CropRowStyle;
        ui->plants.push_back(entry);
    }
    SortPlantEntries(ui->plants);
    return true;
}
