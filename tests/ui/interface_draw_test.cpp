// The interface draw pass on a recording device: the order of the windows,
// the template windows, the drag icon, the overlays and the hover pass, and
// the states and colours the pieces ask for.
#include "render/font/font.h"
#include "ui/interface_draw.h"
#include "ui/interface_test_support.h"
#include "ui/widgets/button.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/widgets/switch.h"
#include "ui/windows/panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace {

// Records every call as a line: "state 27=1", "quad <texture name>", "rot",
// "material push r,g,b", "text <text>".
class RecordingDrawDevice : public InterfaceDrawDevice {
public:
    // Keeps a reference, so the graphics must outlive the device. Names that lookups add later are
    // still found, as the list is read when a quad is drawn.
    explicit RecordingDrawDevice(const TestInterfaceGraphics& graphics) : m_graphics(graphics) {}

    void SetRenderState(uint32_t state, uint32_t value) override
    {
        calls.push_back("state " + std::to_string(state) + "=" + std::to_string(value));
    }
    // The vertex buffer is ignored: a test sees which texture was drawn, with what tint and shift,
    // but not the quad's geometry.
    void DrawQuad(IDirect3DVertexBuffer9*, int32_t textureIndex, const float* tint) override
    {
        Quad(textureIndex, tint);
    }
    // Recorded just like a plain quad; the angle and the centre are dropped.
    void DrawRotatedQuad(IDirect3DVertexBuffer9*, int32_t textureIndex, float, const YVector3&,
                         const float* tint) override
    {
        Quad(textureIndex, tint);
    }
    void PushMaterial(const float (&diffuse)[4]) override
    {
        char text[64];
        // Alpha is left out, and three decimals keep the text exact enough to compare: 0xFF00FF00
        // comes out as "material 0.000,1.000,0.000".
        std::snprintf(text, sizeof text, "material %.3f,%.3f,%.3f", diffuse[0], diffuse[1], diffuse[2]);
        calls.push_back(text);
    }
    void PopMaterial() override { calls.push_back("material back"); }
    // The sink is chosen at the moment of the call, so the caller has to ask again after SetShift.
    // Both ways end in texts, which keeps shifted and unshifted lines in one list in drawing
    // order.
    TextSink& Texts(DXFont&) override
    {
        if (m_dx == 0.0f && m_dy == 0.0f)
            return texts;
        return m_shiftedTexts;
    }
    // Replaces the stored shift, it does not add to it. Quad() notes the current pair beside each
    // quad.
    void SetShift(float dx, float dy) override
    {
        m_dx = dx;
        m_dy = dy;
        m_shiftedTexts.Shift(dx, dy);
    }

    std::vector<std::string> Quads() const
    {
        std::vector<std::string> quads;
        for (const std::string& call : calls) {
            // rfind from position 0 can match only at the start, which makes it a prefix test;
            // substr(5) then cuts off "quad ".
            if (call.rfind("quad ", 0) == 0)
                quads.push_back(call.substr(5));
        }
        return quads;
    }

    std::vector<std::string> calls;
    // One entry for each quad, like shifts. Neither can be indexed by a position in calls, which
    // also holds states and materials.
    std::vector<std::vector<float>> tints;
    std::vector<std::pair<float, float>> shifts;  // of each quad
    RecordingTextSink texts;  // shifted texts land here moved

private:
    // Adds one entry each to shifts, calls and tints, so the n-th quad line matches the n-th shift
    // and tint.
    void Quad(int32_t textureIndex, const float* tint)
    {
        shifts.emplace_back(m_dx, m_dy);
        // An index outside the list, such as the -1 FindTexture gives for a missing name, is
        // recorded as "-" and not looked up.
        const bool named = textureIndex >= 0 && static_cast<size_t>(textureIndex) < m_graphics.names.size();
        calls.push_back("quad " + (named ? m_graphics.names[static_cast<size_t>(textureIndex)] : std::string("-")));
        // A null tint is stored as four ones, so it cannot be told from an explicit white.
        tints.push_back(tint != nullptr ? std::vector<float>(tint, tint + 4) : std::vector<float>{1, 1, 1, 1});
    }
    const TestInterfaceGraphics& m_graphics;
    float m_dx = 0.0f;
    float m_dy = 0.0f;
    // Bound to texts, which is declared above it and therefore constructed first; keep that order.
    ShiftedTextSink m_shiftedTexts{texts};
};

// Makes a 200 x 100 window whose three rectangles are the same. The result is the index into
// ui.panels, while id is the window's own number.
int32_t AddWindow(DXInterface& ui, int32_t id, const char* background, float top, float left)
{
    const DXRect rect = MakeRect(top, left, top + 100.0f, left + 200.0f);
    return ui.AddPanel("W", background, rect, rect, rect, id, false, 0, nullptr, false, true);
}

TEST(InterfaceDrawTest, NotReadyOnlyBlends)
{
    TestInterface t;
    AddWindow(t.ui, 20, "back", 0.0f, 0.0f);
    t.ui.ready = 0;
    RecordingDrawDevice device(t.graphics);
    // These three states also open the pass of a ready interface, which is why the test of the
    // piece kinds skips three calls.
    DrawInterfacePass(t.ui, device, 0);
    EXPECT_EQ((std::vector<std::string>{"state 27=1", "state 19=5", "state 20=6"}), device.calls);
}

TEST(InterfaceDrawTest, WindowsBackToFrontThenDragIconOverlaysAndHoverLabels)
{
    TestInterface t;
    DXInterface& ui = t.ui;
    const int32_t front = AddWindow(ui, 20, "front_bg", 0.0f, 0.0f);
    const int32_t back = AddWindow(ui, 21, "back_bg", 50.0f, 50.0f);
    const int32_t closed = AddWindow(ui, 22, "closed_bg", 50.0f, 50.0f);
    ui.panels[static_cast<size_t>(closed)]->open = 0;
    // The higher layer is drawn earlier: layer 1 goes down first and layer 0 ends on top, whatever
    // the front and back windows' rectangles.
    ui.panels[static_cast<size_t>(front)]->layer = 0;
    ui.panels[static_cast<size_t>(back)]->layer = 1;
    const DXRect slotRect = MakeRect(60, 60, 92, 92);
    ui.AddIconSlot(back, nullptr, nullptr, "slot", slotRect, slotRect);
    DXButton& slot = *ui.panels[static_cast<size_t>(back)]->iconSlots[0];
    // State 1 selects the "_f" texture and also brings up the slot's name as the hover label.
    slot.state = 1;
    slot.name = "Stone";
    ui.CreateDragIcon("drag", MakeRect(0, 0, 32, 32));
    ui.dragIcon->visible = 1;
    ui.AddScreenOverlay("crosshair", MakeRect(230, 310, 250, 330));

    RecordingDrawDevice device(t.graphics);
    DrawInterfacePass(ui, device, 0);
    const std::vector<std::string> quads = device.Quads();
    // The slot comes between the two backgrounds because a window's pieces are drawn before the
    // next window starts. The closed window leaves no quad.
    const std::vector<std::string> expected = {"back_bg", "slot_f", "front_bg", "drag", "crosshair"};
    EXPECT_EQ(expected, quads);
    // The back window's hover label comes after every window.
    ASSERT_FALSE(device.texts.lines.empty());
    EXPECT_EQ("Stone", device.texts.lines.back().text);
    // 76 is the middle of the slot's 60 to 92, and 68 is 8 below its top. On the 640 wide screen
    // 76 falls in the left half.
    EXPECT_FLOAT_EQ(76.0f, device.texts.lines.back().x);
    EXPECT_FLOAT_EQ(68.0f, device.texts.lines.back().y);
    EXPECT_EQ(0u, device.texts.lines.back().flags) << "left half: left-aligned";
}

TEST(InterfaceDrawTest, TemplateWindowsAreDrawnOncePerEntry)
{
    TestInterface t;
    DXInterface& ui = t.ui;
    const int32_t w = AddWindow(ui, CharInteractWindowId, "bars", 0.0f, 0.0f);
    // Closed, so the ordinary run over the windows does not draw it. Its three copies come from
    // the entries in nearbyCharacters alone, and a fourth "bars" quad would be a failure.
    ui.panels[static_cast<size_t>(w)]->open = 0;
    const DXRect r = MakeRect(10, 10, 20, 110);
    // The order of adding counts: "health" becomes sliders[0], which the checks at the end read,
    // and "attitude" is the second bar.
    ui.AddSlider(w, "health", r, r, true, false);
    ui.AddSlider(w, "attitude", r, r, true, false);
    ui.AddTextList(w, 2, 2, 1, 0.0f, 0.0f, 200.0f, 14.0f, 0xFFFFFFFFu, false, true, false, false);
    for (int32_t i = 0; i < 3; ++i) {
        NearbyCharacterEntry entry;
        // The points are 100, 200 and 300 across at height 200. Only entry 1 asks for the second
        // bar.
        entry.x = 100.0f + 100.0f * static_cast<float>(i);
        entry.y = 200.0f;
        entry.firstBar = 40;
        entry.currentPoints = 4;
        entry.maximumPoints = 10;
        entry.showSecondBar = i == 1 ? 1 : 0;
        entry.name = ("Name" + std::to_string(i)).c_str();
        ui.nearbyCharacters.push_back(entry);
    }
    RecordingDrawDevice device(t.graphics);
    DrawInterfacePass(ui, device, 0);
    // Each entry's copy is centred on its point (the template's full
    // rectangle, 200 x 100 at 0, 0, is drawn shifted; its pieces stay).
    const DXPanel& window = *ui.panels[static_cast<size_t>(w)];
    std::vector<std::pair<float, float>> backgroundCentres;
    int32_t attitudeTracks = 0;
    size_t call = 0;
    for (const std::string& line : device.calls) {
        if (line.rfind("quad ", 0) != 0)
            continue;
        // The counter moves on quad lines only, as shifts has no entries for states or materials.
        const std::pair<float, float> shift = device.shifts[call++];
        // The template's centre is 100, 50. Entry 1 at 200, 200 therefore needs a shift of 100,
        // 150.
        if (line == "quad bars")
            backgroundCentres.emplace_back(100.0f + shift.first, 50.0f + shift.second);
        attitudeTracks += line == "quad attitude" ? 1 : 0;
    }
    EXPECT_EQ((std::vector<std::pair<float, float>>{{100.0f, 200.0f}, {200.0f, 200.0f}, {300.0f, 200.0f}}),
              backgroundCentres);
    EXPECT_EQ(1, attitudeTracks) << "the second bar of entry 1 only";
    std::vector<std::string> names;
    for (const auto& line : device.texts.lines) {
        if (line.text.rfind("Name", 0) != 0)
            continue;
        names.push_back(line.text);
        // The name is already in the list here, so the first gives 100 - 100 = 0, then 100 and
        // 200. These are the shifts themselves, because the text list was built at 0, 0.
        EXPECT_FLOAT_EQ(100.0f * static_cast<float>(names.size()) - 100.0f, line.x) << line.text << " moved along";
        EXPECT_FLOAT_EQ(150.0f, line.y) << line.text;
    }
    EXPECT_EQ((std::vector<std::string>{"Name0", "Name1", "Name2"}), names);
    EXPECT_FLOAT_EQ(0.0f, window.drawRect.left) << "the template itself stays where it was built";
    // The entry's numbers are written into the template's own slider and stay there after the
    // pass: firstBar 40 as the value, maximumPoints 10 as the second number.
    EXPECT_EQ(40, window.sliders[0]->value);
    EXPECT_FLOAT_EQ(10.0f, window.sliders[0]->secondNumber);
}

TEST(InterfaceDrawTest, PiecesDrawInKindOrderWithTheirStatesAndColours)
{
    TestInterface t;
    DXInterface& ui = t.ui;
    const int32_t w = AddWindow(ui, 20, "bg", 0.0f, 0.0f);
    DXPanel& window = *ui.panels[static_cast<size_t>(w)];
    // One rectangle serves for all the pieces, so position has no part in the expected order.
    const DXRect r = MakeRect(10, 10, 20, 110);
    ui.AddImage(w, "stencil", r, r);
    window.images[0]->stencilWrite = 1;
    window.images[0]->stencilReference = 3;
    ui.AddButton(w, nullptr, nullptr, "ok", r, r, false);
    window.buttons[0]->state = 2;
    ui.AddIconSlot(w, nullptr, nullptr, "slot", r, r);
    window.iconSlots[0]->item.colour = 0xFF00FF00u;
    ui.AddSwitch(w, nullptr, nullptr, "tab", r, r, 1, 1, false);
    // Bare state numbers pick the texture: switch state 3 gives "tab_on_f", selector state 6 gives
    // "sel_2_f" and button state 2 gives "ok_s".
    window.switches[0]->state = 3;
    ui.AddSelector(w, nullptr, nullptr, "sel", r, r, nullptr);
    window.selectors[0]->state = 6;
    ui.AddSlider(w, "gauge", r, r, true, false);
    // In this mode the colour depends on the value: 100 of 100 gives the full green pushed before
    // the fill.
    window.sliders[0]->colourMode = 3;
    window.sliders[0]->value = 100;
    window.sliders[0]->maximum = 100.0f;

    RecordingDrawDevice device(t.graphics);
    DrawInterfacePass(ui, device, 0);
    // Drops the three blend states that open the pass.
    std::vector<std::string> tail(device.calls.begin() + 3, device.calls.end());
    // State 52 goes to 1 for the stencil image and back to 0 before the button, so later pieces
    // are not drawn with it on. Each material is taken back as well: the slot's before its frame
    // overlay, the gauge's after fill and head, which leaves the track and the overlay uncoloured.
    const std::vector<std::string> expected = {
        "quad bg",
        "state 15=0", "state 168=15", "state 52=1", "state 57=3", "state 55=3", "state 56=8",
        "quad stencil",
        "state 168=15", "state 15=0", "state 52=0",
        "quad ok_s",
        "material 0.000,1.000,0.000", "quad slot", "material back", "quad icon_frame_overlay",
        "quad tab_on_f",
        "quad sel_2_f",
        "quad gauge", "material 0.000,1.000,0.000", "quad gauge_slide_00", "quad gauge_head_00", "material back",
        "quad gauge_overlay",
    };
    EXPECT_EQ(expected, tail);
}

} // namespace
