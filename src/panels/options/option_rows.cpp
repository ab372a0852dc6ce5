/*
 * Describes the option rows in one table and drives both the display and the stepping from it. An
 * id selects a row, the row's kind selects a case, and pointers to members let one case serve many
 * settings. OptionValueText only reads the settings; StepOption changes them and reports through
 * OptionStep what the caller has to follow up, such as a restart, a world rebuild or new volumes.
 * A new kind needs a case in both switches.
 */
#include "panels/options/option_rows.h"

#include <algorithm>
#include <cstdio>

namespace OptionRowsLocal {

// How a row steps its field and writes its text.
enum class RowKind : uint8_t {
    DisplayMode,
    VSync,
    WindowMode,
    Antialiasing,
    Level,          // 0..2 by one, the text from names
    Switch,         // right 1, left 0; "On" / "Off"
    SwitchChanged,  // the same, stored only when it differs
    Inverted,       // right 0, left 1; names by value (1 first)
    TerrainDistance,
    TreeDistance,
    GrassDistance,
    ShadowDetail,
    Volume,
    // Names by value like Inverted, but right sets the flag instead of clearing it.
    ActionMenu,
    // Shown as On or Off, but held in an int32_t, so the bool member pointer of Switch cannot
    // reach it.
    MouseCombat,
    UiScale,
};

// One option. The kind decides which members are read, so a pointer that its cases dereference
// must not be null; kinds such as DisplayMode and UiScale use the settings directly and leave both
// null.
struct Row {
    const char* caption;
    RowKind kind;
    // VSync needs it as well: its text is read through this pointer.
    bool GameOptions::*flag;       // Switch, SwitchChanged, Inverted, ActionMenu
    // WindowMode and the three distance kinds need it too, because OptionValueText reads their
    // values through it.
    int32_t GameOptions::*number;  // Level, Volume
    const char* names[3];          // Level: by value; Inverted: 0 and 1
    OptionEffect effect;
    // Copied into the step for Volume rows only; the other rows hold -1 in both places.
    int32_t groups[2];             // Volume
};

using O = GameOptions;
constexpr OptionEffect None = OptionEffect::None;
constexpr OptionEffect Water = OptionEffect::Water;

// Rows 1 to 41 in id order.
const Row Rows[OptionRowCount] = {
    {"", RowKind::DisplayMode, nullptr, nullptr, {}, None, {-1, -1}},
    {"VSync", RowKind::VSync, &O::vsync, nullptr, {}, None, {-1, -1}},
    {"Mode", RowKind::WindowMode, nullptr, &O::windowMode, {"Fullscreen", "Windowed", "Borderless"}, None, {-1, -1}},
    {"Antialiasing", RowKind::Antialiasing, nullptr, nullptr, {}, None, {-1, -1}},
    {"Texture Detail", RowKind::Level, nullptr, &O::textureDetail, {"Low", "Medium", "High"}, None, {-1, -1}},
    {"Texture Filter", RowKind::Level, nullptr, &O::textureFilter, {"Bilinear", "Trilinear", "Anisotropic"}, None,
     {-1, -1}},
    {"HDR Rendering", RowKind::Switch, &O::hdr, nullptr, {}, None, {-1, -1}},
    {"Terrain Distance", RowKind::TerrainDistance, nullptr, &O::terrainDistance, {}, None, {-1, -1}},
    {"Tree Detail", RowKind::TreeDistance, nullptr, &O::treeDistance, {}, None, {-1, -1}},
    {"Grass Distance", RowKind::GrassDistance, nullptr, &O::grassDistance, {}, None, {-1, -1}},
    {"Transparency", RowKind::Switch, &O::waterTransparency, nullptr, {}, Water, {-1, -1}},
    {"Interaction", RowKind::Switch, &O::waterInteraction, nullptr, {}, Water, {-1, -1}},
    {"Reflection", RowKind::Switch, &O::waterReflection, nullptr, {}, Water, {-1, -1}},
    {"Refraction", RowKind::Switch, &O::waterRefraction, nullptr, {}, Water, {-1, -1}},
    {"Rain Refraction", RowKind::Switch, &O::rainRefraction, nullptr, {}, OptionEffect::Precipitation, {-1, -1}},
    {"Soft Shadows", RowKind::Switch, &O::softShadows, nullptr, {}, None, {-1, -1}},
    {"Adv Shadows", RowKind::Inverted, &O::advShadowsOff, nullptr, {"On", "Off"}, None, {-1, -1}},
    {"Shadow Detail", RowKind::ShadowDetail, nullptr, &O::shadowDetail, {}, None, {-1, -1}},
    {"Player", RowKind::Switch, &O::shadowsPlayer, nullptr, {}, None, {-1, -1}},
    {"Characters", RowKind::Switch, &O::shadowsCharacters, nullptr, {}, None, {-1, -1}},
    {"Objects", RowKind::Switch, &O::shadowsObjects, nullptr, {}, None, {-1, -1}},
    {"Trees", RowKind::Switch, &O::shadowsTrees, nullptr, {}, None, {-1, -1}},
    {"Terrain", RowKind::Switch, &O::shadowsTerrain, nullptr, {}, None, {-1, -1}},
    {"Depth Of Field", RowKind::Switch, &O::depthOfField, nullptr, {}, None, {-1, -1}},
    {"Bloom", RowKind::Switch, &O::bloom, nullptr, {}, None, {-1, -1}},
    {"Master", RowKind::Volume, nullptr, &O::masterVolume, {}, OptionEffect::Volume, {0, -1}},
    {"General", RowKind::Volume, nullptr, &O::generalVolume, {}, OptionEffect::Volume, {5, 2}},
    {"Ambient", RowKind::Volume, nullptr, &O::ambientVolume, {}, OptionEffect::Volume, {4, 1}},
    {"Music", RowKind::Volume, nullptr, &O::musicVolume, {}, OptionEffect::Volume, {3, -1}},
    {"Action Menu", RowKind::ActionMenu, &O::actionMenuTop, nullptr, {"Rt Click", "Top"}, None, {-1, -1}},
    {"Invert Mouse", RowKind::Switch, &O::invertMouse, nullptr, {}, None, {-1, -1}},
    {"Mouse Combat", RowKind::MouseCombat, nullptr, &O::mouseCombat, {}, None, {-1, -1}},
    // The record's bar flags are set for the horizontal bar.
    {"Combat Bar", RowKind::Inverted, &O::combatBarVertical, nullptr, {"Ver", "Hor"}, None, {-1, -1}},
    {"Skills Bar", RowKind::Inverted, &O::skillsBarVertical, nullptr, {"Ver", "Hor"}, None, {-1, -1}},
    {"Packs Bar", RowKind::Inverted, &O::packsBarVertical, nullptr, {"Ver", "Hor"}, None, {-1, -1}},
    {"Resource Bar", RowKind::Inverted, &O::resourceBarVertical, nullptr, {"Ver", "Hor"}, None, {-1, -1}},
    {"Crafts Bar", RowKind::Inverted, &O::craftsBarVertical, nullptr, {"Ver", "Hor"}, None, {-1, -1}},
    {"UI Scale", RowKind::UiScale, nullptr, nullptr, {}, None, {-1, -1}},
    {"Show HP", RowKind::SwitchChanged, &O::showHealth, nullptr, {}, None, {-1, -1}},
    {"Show Ping", RowKind::SwitchChanged, &O::showPing, nullptr, {}, None, {-1, -1}},
    {"Camera Offset", RowKind::SwitchChanged, &O::cameraOffset, nullptr, {}, None, {-1, -1}},
};

const char* OnOff(bool on) { return on ? "On" : "Off"; }

// Gives an empty string for a value outside 0 to count - 1 or a missing name, so an odd stored
// setting shows blank instead of reading past the array. Rows with two names pass a count of 2.
const char* Named(const char* const (&names)[3], int32_t value, int32_t count)
{
    return value >= 0 && value < count && names[value] != nullptr ? names[value] : "";
}

// Only these exact sizes have names; a stored 3000, for example, shows blank.
const char* ShadowDetailName(int32_t size)
{
    switch (size) {
    case 1024:
        return "Low";
    case 2048:
        return "Medium";
    case 4096:
        return "High";
    case 8192:
        return "Very High";
    default:
        return "";
    }
}

std::string Number(int32_t value, const char* unit)
{
    return std::to_string(value) + unit;
}

// Ids start at 1 and the table at 0, so id 1 is Rows[0]. The order of the table therefore defines
// the ids, and inserting a row shifts all those after it.
const Row* RowOf(int32_t id) { return id >= 1 && id <= OptionRowCount ? &Rows[id - 1] : nullptr; }

} // namespace OptionRowsLocal

// Null means an unknown id, while the display mode row has an empty caption.
const char* OptionCaption(int32_t id)
{
    using namespace OptionRowsLocal;
    const Row* row = RowOf(id);
    return row != nullptr ? row->caption : nullptr;
}

// Returns an empty string for an unknown id, which looks the same as a value without a name.
std::string OptionValueText(const GameOptions& o, int32_t id)
{
    using namespace OptionRowsLocal;
    const Row* row = RowOf(id);
    if (row == nullptr)
        return std::string();
    switch (row->kind) {
    case RowKind::DisplayMode:
        return std::to_string(o.width) + " x " + std::to_string(o.height) + " x " + std::to_string(o.refreshRate) +
               " hz";
    case RowKind::VSync:
    case RowKind::Switch:
    case RowKind::SwitchChanged:
        return OnOff(o.*row->flag);
    case RowKind::WindowMode:
    case RowKind::Level:
        return Named(row->names, o.*row->number, 3);
    case RowKind::Antialiasing:
        return Number(o.antiAliasing, " x");
    case RowKind::Inverted:
    case RowKind::ActionMenu:
        // The flag picks the name: advShadowsOff set gives index 1, "Off"; combatBarVertical set
        // gives "Hor".
        return Named(row->names, o.*row->flag ? 1 : 0, 2);
    case RowKind::TerrainDistance:
    case RowKind::TreeDistance:
    case RowKind::GrassDistance:
        return Number(o.*row->number, " m");
    case RowKind::ShadowDetail:
        return ShadowDetailName(o.shadowDetail);
    case RowKind::Volume:
        return std::to_string(o.*row->number);
    case RowKind::MouseCombat:
        // Any stored value other than 1 reads as Off.
        return OnOff(o.mouseCombat == 1);
    case RowKind::UiScale: {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f %%", static_cast<double>(o.uiScale));
        return text;
    }
    }
    return std::string();
}

// Applies a press of d steps, positive for right, to the setting. Only an unknown id returns
// false, and then neither o nor step is touched. A press against a limit still returns true; some
// kinds then clear writeText to tell the caller that the text need not be written.
bool StepOption(GameOptions& o, int32_t id, int32_t d, const std::vector<int32_t>& sampleCounts, OptionStep& step)
{
    using namespace OptionRowsLocal;
    const Row* row = RowOf(id);
    if (row == nullptr)
        return false;
    // Clears what an earlier press left in the caller's step, so only this press's effects are
    // reported.
    step = OptionStep();
    step.effect = row->effect;
    // The two-state rows look only at the sign, so they set a state and do not toggle: pressing
    // right twice leaves the switch on.
    const bool right = d > 0;
    switch (row->kind) {
    case RowKind::DisplayMode: {
        const int32_t count = static_cast<int32_t>(o.displayModes.size());
        const int32_t index = o.displayModeIndex + d;
        // Past either end the index is pulled back into the list, or to 0 when the list is empty,
        // and the size and refresh rate stay as they are. With five modes, index 4 and d = 1 give
        // 5, which is stored as 4.
        if (index < 0 || index >= count) {
            o.displayModeIndex = index < 0 || count == 0 ? 0 : count - 1;
            step.writeText = false;
            break;
        }
        o.displayModeIndex = index;
        const YDisplayMode& mode = o.displayModes[static_cast<size_t>(index)];
        o.width = static_cast<int32_t>(mode.width);
        o.height = static_cast<int32_t>(mode.height);
        o.refreshRate = static_cast<int32_t>(mode.refreshRate);
        step.restart = true;
        break;
    }
    case RowKind::VSync:
        // Compared before the assignment; afterwards the two would always be equal and no restart
        // would be asked for.
        step.restart = o.vsync != right;
        o.vsync = right;
        break;
    case RowKind::WindowMode: {
        const int32_t n = o.windowMode + d;
        o.windowMode = n == 0 || n == 1 ? n : 2;
        step.restart = true;
        break;
    }
    case RowKind::Antialiasing: {
        // With no sample counts there is nothing to index, and the clamp below would get an upper
        // bound of -1.
        if (sampleCounts.empty()) {
            step.writeText = false;
            break;
        }
        const int32_t last = static_cast<int32_t>(sampleCounts.size()) - 1;
        // The clamp also catches a stored index beyond the end of a shorter list. With counts of
        // 1, 2, 4 and 8, index 3 and d = 1 stay at 3, giving 8.
        o.antiAliasingIndex = std::clamp(o.antiAliasingIndex + d, 0, last);
        o.antiAliasing = sampleCounts[static_cast<size_t>(o.antiAliasingIndex)];
        step.restart = true;
        break;
    }
    case RowKind::Level: {
        const int32_t value = o.*row->number + d;
        // From 2, a step right gives 3, so 2 is stored again and the text is left alone.
        if (value < 0 || value > 2) {
            o.*row->number = value < 0 ? 0 : 2;
            step.writeText = false;
            break;
        }
        o.*row->number = value;
        break;
    }
    case RowKind::Switch:
    case RowKind::SwitchChanged:
        o.*row->flag = right;
        break;
    case RowKind::Inverted:
    case RowKind::ActionMenu:
        // For Inverted, right clears the flag: right on "Adv Shadows" makes advShadowsOff false,
        // which shows "On". For the action menu right sets it, which shows "Top".
        o.*row->flag = row->kind == RowKind::Inverted ? !right : right;
        break;
    case RowKind::TerrainDistance:
        // Nested min and max, with the lower bound applied last, give a defined result even if the
        // minimum exceeds the maximum, which std::clamp does not allow.
        o.terrainDistance = std::max(o.terrainDistanceMin, std::min(o.terrainDistance + 16 * d, o.terrainDistanceMax));
        // The tree limit follows the terrain. The tree distance itself is not lowered here; the
        // next step of its own row brings it under the new limit.
        o.treeDistanceMax = o.terrainDistance;
        step.worldRebuild = true;
        break;
    // The limit outranks the floor of 32: with a treeDistanceMax of 20 the result is 20.
    case RowKind::TreeDistance:
        // The upper bound last: a press never leaves the trees beyond it.
        o.treeDistance = std::min(std::max(o.treeDistance + 16 * d, 32), o.treeDistanceMax);
        break;
    case RowKind::GrassDistance:
        o.grassDistance = std::clamp(o.grassDistance + 8 * d, 16, 128);
        step.worldRebuild = true;
        break;
    case RowKind::ShadowDetail: {
        // Doubled in 64 bits so that a very large stored size cannot overflow before the clamp.
        // Right from 2048 gives 4096; left from 1024 gives 512, which the clamp returns to 1024.
        const int64_t size = right ? static_cast<int64_t>(o.shadowDetail) * 2 : o.shadowDetail / 2;
        o.shadowDetail = static_cast<int32_t>(std::clamp<int64_t>(size, 1024, 8192));
        break;
    }
    case RowKind::Volume:
        o.*row->number = std::clamp(o.*row->number + d, 0, 10);
        // The stored 0 to 10 becomes a factor from 0 to 1, so 7 gives 0.7. It is taken after the
        // clamp and so never leaves that range.
        step.volume = static_cast<float>(o.*row->number / 10.0);
        step.volumeGroups[0] = row->groups[0];
        step.volumeGroups[1] = row->groups[1];
        break;
    case RowKind::MouseCombat:
        o.mouseCombat = right ? 1 : 0;
        break;
    case RowKind::UiScale: {
        // Computed in double and narrowed after the clamp, so the stored scale stays within 100 to
        // 200.
        const double value = static_cast<double>(o.uiScale) + static_cast<double>(UiScaleStep) * d;
        o.uiScale = static_cast<float>(std::clamp(value, 100.0, 200.0));
        break;
    }
    }
    // Row 7 is "HDR Rendering", whose shared Switch case has no rebuild of its own; row 10 is the
    // grass distance, which has already asked for one. These are positions in the table, so they
    // must be changed along with its order.
    if (id == 7 || id == 10)
        step.worldRebuild = true;
    return true;
}
