// The options window's builder, its arrows and its exit.
#include "panels/options/options_window.h"

#include "actions/login_actions.h"
#include "actions/play_sound_action.h"
#include "audio/sound_manager.h"
#include "core/engine.h"
#include "core/error_reporter.h"
#include "core/process_locks.h"
#include "entities/models/character_assets.h"
#include "environment/weather/precipitation.h"
#include "panels/options/option_exit_plan.h"
#include "panels/options/option_rows.h"
#include "render/device_object.h"
#include "render/effects/effect_registry.h"
#include "render/renderer.h"
#include "render/shadows/pssm_shadow_map.h"
#include "render/shadows/soft_shadow_map.h"
#include "render/textures/texture_pack.h"
#include "render/water/water.h"
#include "ui/interface.h"
#include "ui/widgets/label.h"
#include "ui/windows/panel.h"
#include "world/world.h"

#include <d3d9.h>

namespace OptionsWindowLocal {

// Positions and sizes here are for a scale of 100 percent; the builder multiplies them by the UI
// scale.
constexpr float WindowWidth = 768.0f;
constexpr float WindowHeight = 512.0f;
constexpr float ColumnLeft[3] = {20.0f, 272.0f, 524.0f};
// A column runs up to the id before the next column's first: 1..15, 16..29, and 30..41 for the
// last one.
constexpr int32_t ColumnFirstId[3] = {1, 16, 30};
constexpr float FirstRowTop = 30.0f;
constexpr float RowSpacing = 30.0f;
// Replaces RowSpacing above a group's first row. The tallest column, the first, has 12 normal gaps
// and 2 wide ones, so row 15 starts at 30 + 360 + 90 = 480 and its 16-high label still ends inside
// the 512-high window.
constexpr float GroupSpacing = 45.0f;
constexpr float LabelWidth = 128.0f, LabelHeight = 16.0f;
// From the column's left edge: the value text, then the two arrows.
constexpr float ValueLeft = 104.0f;
constexpr float LeftArrowLeft = 196.0f, RightArrowLeft = 220.0f, ArrowSide = 20.0f;
constexpr float ExitWidth = 128.0f, ExitHeight = 32.0f;
constexpr const char* RestartNotice = "You must restart for these settings to take effect.";
constexpr int32_t RestartNoticeMs = 3000;
constexpr int32_t InterfaceSounds = 2;

// Null without a renderer, so callers have one pointer to test for both cases.
DXInterface* InterfaceOf(YorvuEngine& engine) { return engine.renderer != nullptr ? engine.renderer->ui : nullptr; }

// The wider gap above ids 8, 11, 24 and 26.
bool OpensGroup(int32_t id) { return id == 8 || id == 11 || id == 24 || id == 26; }

// The three switches are constructor arguments, so a changed switch takes effect by replacing the
// water object. Without a world nothing is made; the options record already holds the new values.
void ApplyWater(YorvuEngine& engine)
{
    YorvuWorld* world = engine.world;
    if (world == nullptr)
        return;
    const GameOptions& o = engine.options;
    delete world->water;
    world->water = new DXRegistered<YorvuWater>(engine.device, o.waterTransparency, o.waterInteraction,
                                                o.waterRefraction);
}

void ApplyPrecipitation(YorvuEngine& engine)
{
    YorvuWorld* world = engine.world;
    if (world == nullptr)
        return;
    delete world->precipitation;
    // The new object is handed to the world only after Create has run with the refraction setting.
    DXPrecipitation* precipitation = new DXRegistered<DXPrecipitation>(world);
    precipitation->Create(engine.device, engine.options.rainRefraction);
    world->precipitation = precipitation;
}

// The old map is deleted and the pointer cleared first, so with shadows off, no device or a map
// that fails to get ready, engine.shadowMap stays null. Otherwise it holds a map that reported
// ready.
void RebuildShadowMap(YorvuEngine& engine, const OptionExitPlan& plan)
{
    delete engine.shadowMap;
    engine.shadowMap = nullptr;
    if (!plan.shadowsOn || engine.device == nullptr)
        return;
    DXShadowMapPSSM* splits = new DXRegistered<DXShadowMapPSSM>(engine.device, &engine.shadowCasters, plan.shadowSize);
    DXShadowMap* map = splits;
    // The soft map is built on top of the split map and takes its place as the engine's shadow
    // map.
    if (plan.softShadows)
        map = new DXRegistered<DXSoftShadowMap>(engine.device, splits, engine.renderer->sceneDepth);
    if (map->IsReady())
        engine.shadowMap = map;
    else
        delete map;
}

void ReloadWithMipMaps(DXTexturePack* set, bool mipMaps)
{
    if (set == nullptr)
        return;
    // Set before Load, so that the reload runs under the new mip setting.
    set->allowMipLevels = mipMaps;
    set->Load();
}

// Sets the filter macros in any case, but reloads textures only when the plan asks for it and a
// world exists, because reading every texture set again is the costly part.
void ApplyTextureFilter(YorvuEngine& engine, const OptionExitPlan& plan)
{
    // Without a renderer there are no device caps to read, so the anisotropy limit falls back to
    // 1.
    const uint32_t anisotropy = engine.renderer != nullptr ? engine.renderer->caps.MaxAnisotropy : 1u;
    const TextureFilterMacros values = FilterMacrosFor(engine.options.textureFilter, anisotropy);
    // The null pair ends the list, since no count is passed along. The anisotropy text points into
    // values, which must therefore live until SetShaderMacros returns.
    const DXShaderMacro macros[] = {{"DEF_MAG_FILTER", values.magnify},
                                    {"DEF_MIN_FILTER", values.minify},
                                    {"DEF_MIP_FILTER", values.mip},
                                    {"DEF_ANISOTROPY", values.anisotropy.c_str()},
                                    {nullptr, nullptr}};
    SetShaderMacros(engine.device, macros);
    YorvuWorld* world = engine.world;
    if (!plan.mipReload || world == nullptr)
        return;
    for (DXTexturePack* set : world->textures)
        ReloadWithMipMaps(set, plan.mipMaps);
    // Reader threads may append character sets meanwhile; entries never move.
    const int32_t count = world->characterAssets.TextureSetCount();
    for (int32_t i = 0; i < count; ++i)
        ReloadWithMipMaps(world->characterAssets.TextureSet(i), plan.mipMaps);
}

} // namespace OptionsWindowLocal

// Adds the panel, then two labels and two arrows per row in id order, then the exit button. The
// label order is a contract with the arrows: the caption of row id is label 2 * id - 2 and its
// value is label 2 * id - 1, so no other label may be added before or between them.
bool YorvuEngine::BuildOptionsPanel()
{
    using namespace OptionsWindowLocal;
    DXInterface* ui = InterfaceOf(*this);
    if (ui == nullptr)
        return false;
    // Centres the scaled window. At 150 percent on a 1920 x 1080 window the panel is 1152 x 768,
    // with its left edge at 384 and its top at 156.
    const float s = ui->scalePercent / 100.0f;
    const float left = (static_cast<float>(renderer->window.width) - WindowWidth * s) / 2.0f;
    const float top = (static_cast<float>(renderer->window.height) - WindowHeight * s) / 2.0f;
    const DXRect rect = MakeRect(top, left, top + WindowHeight * s, left + WindowWidth * s);
    const int32_t w =
        ui->AddPanel("Options", "panel_options_new", rect, rect, DXRect(), OptionsWindow::Id, false, 0, nullptr, false, true);
    if (w < 0)
        return false;

    for (int32_t column = 0; column < 3; ++column) {
        const int32_t last = column < 2 ? ColumnFirstId[column + 1] - 1 : OptionRowCount;
        float y = top + FirstRowTop * s;
        for (int32_t id = ColumnFirstId[column]; id <= last; ++id) {
            // A column's first row takes no gap. At 100 percent row 7 starts at 210 and row 8,
            // which opens a group, at 255.
            if (id != ColumnFirstId[column])
                y += (OpensGroup(id) ? GroupSpacing : RowSpacing) * s;
            const float x = left + ColumnLeft[column] * s;
            YAction* rightArrow = new YorvuAction_OptionModify(*this, id, +1);
            YAction* leftArrow = new YorvuAction_OptionModify(*this, id, -1);
            // Row 1 has no caption: its value text stands where a caption would.
            const float valueX = id == 1 ? x : x + ValueLeft * s;
            // Row 1 gets its empty caption label too; leaving it out would shift the value label
            // index of each row.
            ui->AddLabel(w, OptionCaption(id), x, y, LabelWidth * s, LabelHeight * s, false, 0xFFFFFFFFu);
            ui->AddLabel(w, OptionValueText(options, id).c_str(), valueX, y, LabelWidth * s, LabelHeight * s, false,
                         0xFFFFFFFFu);
            // The arrow is 20 high and the label 16, so starting 2 higher centres it on the text.
            const float arrowTop = y - 2.0f * s;
            const DXRect leftRect = MakeRect(arrowTop, x + LeftArrowLeft * s, arrowTop + ArrowSide * s,
                                             x + (LeftArrowLeft + ArrowSide) * s);
            const DXRect rightRect = MakeRect(arrowTop, x + RightArrowLeft * s, arrowTop + ArrowSide * s,
                                              x + (RightArrowLeft + ArrowSide) * s);
            // An action whose button could not be added is still ours to delete. Here neither
            // arrow has a button yet, so both go; in the next check the left one already belongs
            // to its button.
            if (ui->AddButton(w, leftArrow, nullptr, "button_arrow_left", leftRect, leftRect, false) < 0) {
                delete leftArrow;
                delete rightArrow;
                return false;
            }
            if (ui->AddButton(w, rightArrow, nullptr, "button_arrow_right", rightRect, rightRect, false) < 0) {
                delete rightArrow;
                return false;
            }
        }
    }

    YAction* exit = new YorvuAction_OptionExit(*this);
    YAction* click = nullptr;
    // Without a sound manager click stays null and the exit button is added without a sound.
    if (soundManager != nullptr)
        click = new YorvuAction_PlaySound(*soundManager, soundManager->FindSound(InterfaceSounds, "button_thump"));
    // At 100 percent the button covers 616..744 by 460..492, below the third column, whose last
    // row starts at 360.
    const float exitLeft = left + (WindowWidth - ExitWidth - 24.0f) * s;
    const float exitTop = top + (WindowHeight - ExitHeight - 20.0f) * s;
    const DXRect exitRect = MakeRect(exitTop, exitLeft, exitTop + ExitHeight * s, exitLeft + ExitWidth * s);
    if (ui->AddButton(w, exit, click, "button_exit", exitRect, exitRect, false) < 0) {
        delete exit;
        delete click;
        return false;
    }
    // AddPanel's result indexes the interface's panel list. The window is built closed and waits
    // for its toggle command.
    DXPanel* panel = ui->panels[static_cast<size_t>(w)];
    panel->open = 0;
    panel->dragState = 0;
    return true;
}

YorvuAction_OptionModify::YorvuAction_OptionModify(YorvuEngine& engine, int32_t settingId, int32_t direction)
    : m_engine(engine)
{
    argument1 = settingId;
    parameter = direction;
}

bool YorvuAction_OptionModify::Run()
{
    using namespace OptionsWindowLocal;
    // Each arrow is its own action with its own lastAccepted, so a left press does not hold back a
    // right press that follows at once.
    const uint32_t now = m_engine.frameTimer != nullptr ? m_engine.frameTimer->totalMilliseconds : 0;
    if (!RepeatFilterPasses(lastAccepted, now, RepeatMs))
        return false;
    DXInterface* ui = InterfaceOf(m_engine);
    DXPanel* panel = ui != nullptr ? ui->FindPanel(OptionsWindow::Id) : nullptr;
    const int32_t id = argument1;
    if (panel == nullptr || id < 1 || id > OptionRowCount)
        return false;
    // The value label's place in the builder's order: setting 26 has label 51.
    const size_t valueLabel = static_cast<size_t>(2 * id - 1);
    if (valueLabel >= panel->labels.size() || panel->labels[valueLabel] == nullptr)
        return false;

    GameOptions& o = m_engine.options;
    // Stays empty for other rows, and for antialiasing too when there is no renderer.
    std::vector<int32_t> sampleCounts;
    if (id == OptionIds::Antialiasing && m_engine.renderer != nullptr)
        sampleCounts = m_engine.renderer->enumeration.multisampleLevels;
    OptionStep step;
    // Changes the record first; the label text and the effects below read the new values from it.
    // The result can be ignored because the id was checked against 1..41 above.
    StepOption(o, id, parameter, sampleCounts, step);
    if (step.writeText)
        panel->labels[valueLabel]->text = OptionValueText(o, id).c_str();
    // Both flags are only raised here. Stepping back to the earlier value does not lower them;
    // that is left to the exit button.
    if (step.restart)
        o.restartNeeded = true;
    if (step.worldRebuild)
        o.graphicsChanged = true;
    switch (step.effect) {
    case OptionEffect::Water:
        ApplyWater(m_engine);
        break;
    case OptionEffect::Precipitation:
        ApplyPrecipitation(m_engine);
        break;
    case OptionEffect::Volume:
        if (m_engine.soundManager != nullptr) {
            // A slot of -1 is unused; a row that drives two groups sets both to the same volume.
            for (int32_t group : step.volumeGroups) {
                if (group >= 0)
                    m_engine.soundManager->SetVolume(group, step.volume);
            }
        }
        break;
    case OptionEffect::None:
        break;
    }
    return true;
}

bool YorvuAction_OptionExit::Run()
{
    using namespace OptionsWindowLocal;
    DXInterface* ui = InterfaceOf(m_engine);
    DXPanel* panel = ui != nullptr ? ui->FindPanel(OptionsWindow::Id) : nullptr;
    if (panel == nullptr)
        return false;
    panel->open = 0;
    panel->dragState = 0;
    m_engine.SaveOptions();

    GameOptions& o = m_engine.options;
    const bool worldReady = m_engine.clientState.IsWorldReady();
    const OptionExitPlan plan = PlanOptionExit(m_engine.savedOptions, o, worldReady);
    // Only a request; the interface is not rebuilt within this method.
    if (plan.interfaceRebuild)
        o.rebuildInterface = true;
    m_engine.UpdateActionBarKeyLabels();
    if (plan.restartNotice) {
        if (m_engine.alertList != nullptr)
            m_engine.alertList->ShowAlert(RestartNotice, RestartNoticeMs, false);
        // Lowered even when there was no alert list to show the notice.
        o.restartNeeded = false;
        m_engine.DeleteLayoutFile();
    }
    if (plan.shadowRebuild)
        RebuildShadowMap(m_engine, plan);
    if (plan.filterChanged)
        ApplyTextureFilter(m_engine, plan);
    YorvuWorld* world = m_engine.world;
    if (plan.postProcess && world != nullptr)
        world->StartPostProcessChain();
    // The old patches are released before the terrain is created again. Without a world
    // graphicsChanged stays set, so the request is not lost.
    if (plan.worldRebuild && world != nullptr) {
        world->ReleasePatches();
        world->CreateTerrain();
        o.graphicsChanged = false;
    }
    LogText("YorvuAction_OptionExit::Run OK");
    return true;
}

bool OpenOptionsWindow(YorvuEngine& engine)
{
    DXInterface* ui = OptionsWindowLocal::InterfaceOf(engine);
    const DXPanel* panel = ui != nullptr ? ui->FindPanel(OptionsWindow::Id) : nullptr;
    // The command below is a toggle, so running it on an open window would close it.
    if (panel != nullptr && panel->open != 0)
        return true;
    return YorvuAction_Panel_Options(engine).Run();
}
