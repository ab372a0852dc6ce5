// The action bars, the control bar and the tool belt in the running client:
// the interface the engine builds, at 100 % and again at 150 %; the item
// drag step over synthetic mouse states (pick-up, cancel, move, drop by the
// source window, the requests 118 and 120 byte for byte) and the layered
// window hit test of the drops; the resource and crafts bars in the pixels,
// opened as the game opens them.
#include "actions/key_commands/key_commands_fixture.h"

#include "panels/hud/items/item_drag.h"
#include "world/placement/placement_checker.h"

namespace bars_test {

float MidX(const DXRect& r) { return (r.left + r.right) / 2.0f; }
float MidY(const DXRect& r) { return (r.top + r.bottom) / 2.0f; }

void ExpectRect(const DXRect& r, float left, float top, float width, float height, const std::string& what)
{
    EXPECT_NEAR(r.left, left, 0.01f) << what;
    EXPECT_NEAR(r.top, top, 0.01f) << what;
    EXPECT_NEAR(r.right - r.left, width, 0.01f) << what;
    EXPECT_NEAR(r.bottom - r.top, height, 0.01f) << what;
}

struct BarRow {
    int32_t id;
    const char* name;
    float width, height, innerWidth, innerHeight;
    size_t slots;
};

const BarRow BarRows[] = {
    {13, "ActionCombatHor", 256, 64, 248, 50, 5},   {14, "ActionCombatVer", 64, 256, 50, 244, 5},
    {15, "ActionSkillsHor", 256, 64, 248, 50, 5},   {16, "ActionSkillsVer", 64, 256, 50, 244, 5},
    {17, "ActionPacksHor", 384, 64, 348, 50, 7},    {18, "ActionPacksVer", 64, 384, 50, 348, 7},
    {19, "ActionResourceHor", 342, 50, 342, 50, 7}, {20, "ActionResourceVer", 50, 342, 50, 342, 7},
    {21, "ActionCraftsHor", 548, 50, 548, 50, 11},  {22, "ActionCraftsVer", 50, 548, 50, 548, 11},
};

// The key label a slot shows for a command: the name of its first bound key.
std::string KeyLabel(YorvuEngine& e, int32_t command)
{
    return e.keyNames.GetName(static_cast<uint32_t>(std::max(0, e.keyBindings.FindKey(command)))).c_str();
}

// The bars, the control bar and the tool belt as the builders must lay
// them out at the scale s on this screen.
void ExpectHudBuilt(YorvuEngine& e, float s)
{
    DXInterface& ui = *e.renderer->ui;
    const float width = static_cast<float>(e.renderer->window.width);
    const float height = static_cast<float>(e.renderer->window.height);
    const std::string at = " at " + std::to_string(static_cast<int32_t>(s * 100.0f)) + " %";

    for (const BarRow& bar : BarRows) {
        const DXPanel* window = ui.FindPanel(bar.id);
        ASSERT_NE(window, nullptr) << bar.id << at;
        const std::string what = std::to_string(bar.id) + at;
        EXPECT_STREQ(window->name.c_str(), bar.name) << what;
        const float left = window->drawRect.left, top = window->drawRect.top;
        ExpectRect(window->drawRect, left, top, bar.width * s, bar.height * s, what);
        ExpectRect(window->windowRect, left, top, bar.innerWidth * s, bar.innerHeight * s, what);
        ASSERT_EQ(window->iconSlots.size(), bar.slots) << what;
        const bool horizontal = (bar.id & 1) != 0;
        for (size_t i = 0; i < bar.slots; ++i) {
            const DXButton& slot = *window->iconSlots[i];
            const float step = 50.0f * s * static_cast<float>(i);
            const float iconLeft = horizontal ? left + step : left + s;
            const float iconTop = horizontal ? top + s : top + step;
            const std::string piece = what + " slot " + std::to_string(i);
            ExpectRect(slot.drawRect, iconLeft, iconTop, 64.0f * s, 64.0f * s, piece);
            ExpectRect(slot.hitRect, iconLeft + 2.0f * s, iconTop + 2.0f * s, 44.0f * s, 44.0f * s, piece);
        }
    }

    // Key labels from the key table: shown on the combat, skills and the
    // resource bar's skill slots, written but hidden on the crafts slots
    // (the gather slots show theirs once the spot fills them: -1).
    struct Label {
        int32_t window;
        size_t firstSlot;
        int32_t firstCommand;
        size_t count;
        int32_t shown;
    };
    const Label labels[] = {{13, 0, 28, 2, 1}, {14, 0, 28, 2, 1}, {13, 4, 54, 1, 1}, {14, 4, 54, 1, 1},
                            {15, 0, 50, 4, 1}, {16, 0, 50, 4, 1}, {19, 0, 55, 2, 1}, {20, 0, 55, 2, 1},
                            {19, 2, 57, 5, -1}, {20, 2, 57, 5, -1}, {21, 0, 62, 11, 0}, {22, 0, 62, 11, 0}};
    for (const Label& l : labels) {
        for (size_t k = 0; k < l.count; ++k) {
            const DXButton& slot = *ui.FindPanel(l.window)->iconSlots[l.firstSlot + k];
            const int32_t command = l.firstCommand + static_cast<int32_t>(k);
            const std::string what = std::to_string(l.window) + "/" + std::to_string(l.firstSlot + k) + at;
            EXPECT_EQ(std::string(slot.subText.text.c_str()), KeyLabel(e, command)) << what;
            if (l.shown >= 0) {
                EXPECT_EQ(slot.subText.enabled, l.shown) << what;
            }
        }
    }

    // The tool belt: the stored axe in place 0, the hints elsewhere.
    const char* hints[] = {"Logging - Axe", "Drag a Shovel here for Terraforming", "Drag a Shovel here for Farming",
                           "Drag a Fishing Pole here for Fishing", "Drag a Blade here for Skinning"};
    for (int32_t id : {15, 16}) {
        for (size_t place = 0; place < 5; ++place)
            EXPECT_STREQ(ui.FindPanel(id)->iconSlots[place]->name.c_str(), hints[place]) << id << "/" << place << at;
        EXPECT_EQ(ui.FindPanel(id)->iconSlots[0]->item.itemId, 731) << id << at;
    }

    // The control bar in the lower right corner: switches right to left,
    // the two buttons at its left end, the three bars above the middle.
    const DXPanel* control = ui.FindPanel(6);
    ASSERT_NE(control, nullptr);
    ExpectRect(control->drawRect, width - 328.0f * s, height - 64.0f * s, 328.0f * s, 64.0f * s, "control" + at);
    ASSERT_EQ(control->switches.size(), 8u);
    for (size_t k = 1; k <= 8; ++k) {
        const DXSwitch& piece = *control->switches[k - 1];
        const float iconLeft = width - 36.0f * s * static_cast<float>(k);
        const std::string what = "switch " + std::to_string(k) + at;
        ExpectRect(piece.drawRect, iconLeft, height - 64.0f * s, 64.0f * s, 64.0f * s, what);
        ExpectRect(piece.hitRect, iconLeft, height - 64.0f * s, 36.0f * s, 36.0f * s, what);
    }
    ASSERT_EQ(control->buttons.size(), 2u);
    for (size_t b = 0; b < 2; ++b) {
        const float top = height - 64.0f * s + 32.0f * s * static_cast<float>(b);
        ExpectRect(control->buttons[b]->drawRect, width - 328.0f * s, top, 32.0f * s, 32.0f * s, "button" + at);
        ExpectRect(control->buttons[b]->hitRect, width - 328.0f * s, top, 28.0f * s, 28.0f * s, "button" + at);
    }
    ASSERT_EQ(control->sliders.size(), 3u);
    const float cx = width / 2.0f;
    const float sliderTops[] = {256.0f, 288.0f, 320.0f};
    const float sliderWidths[] = {256.0f, 256.0f, 128.0f};
    for (size_t k = 0; k < 3; ++k)
        ExpectRect(control->sliders[k]->drawRect, cx - 106.0f * s, height - sliderTops[k] * s, sliderWidths[k] * s,
                   16.0f * s, "slider " + std::to_string(k) + at);
}

// The request bytes, spelled out from the layout: the 12-byte header (id,
// total length, packed length 0) and the fields.
std::vector<uint8_t> Request(uint16_t id, uint32_t length, ByteWriter& fields)
{
    ByteWriter w;
    w.U16(id).U16(0).U32(length).U16(0).U16(0);
    const std::vector<uint8_t> body = fields.Release();
    w.Bytes(body.data(), body.size());
    return w.Release();
}

// Dispatched on a thread of its own under the engine lock, as a connection
// reader runs it, while the main thread draws frames.
void DispatchFromReader(const MessageBytes& message, const std::function<void()>& frame)
{
    YorvuEngine& e = Engine();
    std::atomic<bool> done{false};
    std::thread reader([&] {
        YScopedLock hold(e.engineLock);
        DispatchToEngine(e, message.data(), static_cast<uint32_t>(message.size()));
        done = true;
    });
    while (!done)
        frame();
    reader.join();
}

// Count of pixels in the rectangle near the colour.
int32_t CountNear(const std::vector<uint32_t>& shot, int32_t width, const DXRect& r, uint32_t argb)
{
    int32_t count = 0;
    for (int32_t y = static_cast<int32_t>(r.top); y < static_cast<int32_t>(r.bottom); ++y)
        for (int32_t x = static_cast<int32_t>(r.left); x < static_cast<int32_t>(r.right); ++x)
            count += PixelNear(PixelAt(shot, width, static_cast<float>(x), static_cast<float>(y)), argb & 0xFFFFFFu, 24)
                         ? 1
                         : 0;
    return count;
}

} // namespace bars_test

// The builders against the interface the engine builds in the world, at
// 100 % and after a rebuild at 150 %: every bar's rectangles, slot places
// and key labels, the control bar's pieces and the tool belt, whose stored
// tool a rebuild shows again.
TEST_F(KeyCommands, BarsAreBuiltAtBothScalesWithTheirSlotsKeysAndTheStoredToolBelt)
{
    using namespace bars_test;
    YorvuEngine& e = Engine();
    ASSERT_FLOAT_EQ(e.options.uiScale, 100.0f);
    e.RefreshToolSlots(731, 1005, 0);
    {
        SCOPED_TRACE("100 %");
        ExpectHudBuilt(e, 1.0f);
    }

    e.savedOptions.uiScale = 100.0f;
    e.options.uiScale = 150.0f;
    ASSERT_TRUE(e.RebuildInterface(1));
    {
        SCOPED_TRACE("150 %");
        ExpectHudBuilt(e, 1.5f);
    }
    EXPECT_EQ(e.player->toolSlotItems[0], 731);

    e.savedOptions.uiScale = 150.0f;
    e.options.uiScale = 100.0f;
    ASSERT_TRUE(e.RebuildInterface(1));
    e.RefreshToolSlots(0, 0, 0);
    ASSERT_TRUE(CursorOverTheWorld());
}

// The drag step over synthetic mouse states, one row per case: what the
// pick-up makes of the drag icon, then what one frame's buttons and point
// do to it, to the source and to the socket.
TEST_F(KeyCommands, BarsDragStepPicksUpCancelsMovesAndDropsBySourceWindow)
{
    using namespace bars_test;
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    DXInterface& ui = *e.renderer->ui;
    RecordingSocket recorder;
    YNetSocket* savedSocket = world.socket;
    const bool savedOffline = e.options.offlineMode;
    world.socket = &recorder;
    e.options.offlineMode = false;

    // An axe of placement form 2 in the first carried place, a tool on the
    // belt's logging place.
    ItemFixture axe;
    axe.itemId = 701;
    axe.classId = 1005;
    axe.values[1] = 1848;
    axe.values[5] = 2;
    axe.values[6] = 1;
    axe.values[7] = 1;
    axe.slot = 26;
    axe.name = "Axe";
    const RecordBytes item = WriteItemMessage(axe);
    const MessageBytes set = BuildMessage(123, ByteWriter().U32(e.player->id).Bytes(item.data(), item.size()));
    DispatchToEngine(e, set.data(), static_cast<uint32_t>(set.size()));
    e.RefreshToolSlots(702, 1005, 0);
    ui.OpenPanel(26);
    RunFrame();
    DXPanel* inventory = ui.FindPanel(26);
    ASSERT_EQ(inventory->open, 1);
    DXButton* held = nullptr;
    for (DXButton* slot : inventory->iconSlots)
        held = slot->slotNumbers[0] == 26 ? slot : held;
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->item.itemId, 701);
    DXPanel* beltWindow = ui.FindPanel(ShownBarWindow(e.options, 15));
    ASSERT_EQ(beltWindow->open, 1);
    DXButton* belt = beltWindow->iconSlots[0];
    ASSERT_EQ(belt->item.itemId, 702);
    DXPanel* resourceWindow = ui.FindPanel(ShownBarWindow(e.options, 19));
    ASSERT_EQ(resourceWindow->open, 1);
    DXButton* scavenging = resourceWindow->iconSlots[0];

    const float width = static_cast<float>(e.renderer->window.width);
    const float height = static_cast<float>(e.renderer->window.height);
    const float groundX = width / 2.0f, groundY = height * 2.0f / 3.0f;
    ASSERT_EQ(e.FindDropWindow(groundX, groundY), nullptr) << "the point is on the world";

    enum class Source { Inventory, Belt, Resource };
    enum class Point { Ground, OwnSlot, BeltSlot, NearCorner };
    enum class After { Cleared, Kept };
    struct Case {
        const char* what;
        Source source;
        int32_t pickUpLeft;  // the left button when the slot's drag command runs
        bool closeSource;
        int32_t left, right;
        Point point;
        bool result;
        int32_t iconShown;
        After source_;
        uint16_t request;  // 0 nothing sent
    };
    const Case cases[] = {
        {"a right press cancels", Source::Inventory, MouseHeld, false, MouseHeld, MousePressed, Point::Ground, false,
         0, After::Cleared, 0},
        {"a held right button cancels", Source::Belt, MouseHeld, false, MouseReleased, MouseHeld, Point::Ground, false,
         0, After::Cleared, 0},
        {"a right press cancels a click pick-up", Source::Inventory, MouseReleased, false, MouseUp, MousePressed,
         Point::Ground, false, 0, After::Cleared, 0},
        {"a closed source window cancels before the release drops", Source::Inventory, MouseHeld, true, MouseReleased,
         MouseUp, Point::Ground, false, 0, After::Cleared, 0},
        {"a click pick-up keeps the next press from the windows", Source::Inventory, MouseReleased, false, MousePressed,
         MouseUp, Point::Ground, true, 1, After::Kept, 0},
        {"a pull follows the cursor, kept on the screen", Source::Inventory, MouseHeld, false, MouseHeld, MouseUp,
         Point::NearCorner, false, 1, After::Kept, 0},
        {"a pull released over its own slot does nothing", Source::Inventory, MouseHeld, false, MouseReleased,
         MouseUp, Point::OwnSlot, false, 0, After::Cleared, 0},
        {"a click pick-up released over its own slot keeps its source", Source::Inventory, MouseReleased, false,
         MouseReleased, MouseUp, Point::OwnSlot, false, 0, After::Kept, 0},
        {"a tool pulled off the belt onto the ground empties its place", Source::Belt, MouseHeld, false, MouseReleased,
         MouseUp, Point::Ground, true, 0, After::Cleared, 118},
        {"an item onto the belt's logging place equips it", Source::Inventory, MouseHeld, false, MouseReleased,
         MouseUp, Point::BeltSlot, true, 0, After::Cleared, 118},
        {"an item pulled onto the ground is put down", Source::Inventory, MouseHeld, false, MouseReleased, MouseUp,
         Point::Ground, true, 0, After::Cleared, 120},
        {"an item clicked up and released on the ground is put down", Source::Inventory, MouseReleased, false,
         MouseReleased, MouseUp, Point::Ground, true, 0, After::Kept, 120},
        {"a window without a drop routine drops nothing", Source::Resource, MouseHeld, false, MouseReleased, MouseUp,
         Point::Ground, false, 0, After::Cleared, 0},
    };
    MouseState& mouse = e.input->mouse;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DXButton* source = c.source == Source::Inventory ? held : c.source == Source::Belt ? belt : scavenging;
        ASSERT_EQ(ui.dragIcon->visible, 0);
        ui.dragSource = nullptr;

        // The pick-up where the slot's input handling runs its drag command.
        mouse.x = static_cast<int32_t>(MidX(source->hitRect));
        mouse.y = static_cast<int32_t>(MidY(source->hitRect));
        mouse.left = c.pickUpLeft;
        mouse.right = MouseUp;
        // The resource bar's slots have no drag command: lifted as the
        // split window lifts a stack.
        EXPECT_TRUE(source->clickAction != nullptr ? source->clickAction->RunWithSource(source)
                                                   : e.StartIconDrag(source, 0));
        EXPECT_EQ(ui.dragIcon->visible, 1);
        EXPECT_EQ(ui.dragSource, source);
        EXPECT_EQ(ui.dragIcon->dragMode, c.pickUpLeft == MouseHeld ? 1 : 0);
        EXPECT_EQ(ui.dragIcon->item.itemId, source->item.itemId);
        EXPECT_STREQ(ui.dragIcon->name.c_str(), source->name.c_str());
        EXPECT_NEAR(ui.dragIcon->drawRect.left, std::min(static_cast<float>(mouse.x), width - 32.0f), 0.01f);
        EXPECT_NEAR(ui.dragIcon->drawRect.right - ui.dragIcon->drawRect.left, 32.0f, 0.01f);
        EXPECT_NEAR(ui.dragIcon->hitRect.right - ui.dragIcon->hitRect.left, 24.0f, 0.01f);

        // One frame's mouse.
        float x = groundX, y = groundY;
        if (c.point == Point::OwnSlot) {
            x = source->hitRect.left + 1.0f;
            y = source->hitRect.top + 1.0f;
        } else if (c.point == Point::BeltSlot) {
            x = MidX(belt->hitRect);
            y = MidY(belt->hitRect);
        } else if (c.point == Point::NearCorner) {
            x = width - 5.0f;
            y = height - 3.0f;
        }
        mouse.x = static_cast<int32_t>(x);
        mouse.y = static_cast<int32_t>(y);
        mouse.left = c.left;
        mouse.right = c.right;
        const uint8_t wasOpen = source == held ? inventory->open : beltWindow->open;
        if (c.closeSource)
            (source == held ? inventory : beltWindow)->open = 0;
        const size_t sentBefore = recorder.sent.size();

        // What the put-down must carry: the placement check's answer for
        // the item where the player stands.
        YPosition placed = e.player->position;
        int32_t firstValue = 0, secondValue = 0, amount = std::min(held->item.GetQuantity(), ItemMaximumStack(held->item));
        uint8_t flag = 0;
        if (c.request == 120) {
            PlacementChecker checker(&world);
            ASSERT_TRUE(checker.CheckObject(held->item, placed, firstValue, flag, amount, secondValue, false));
        }

        EXPECT_EQ(e.ReleaseDraggedItem(), c.result);
        if (c.closeSource)
            (source == held ? inventory : beltWindow)->open = wasOpen;
        EXPECT_EQ(ui.dragIcon->visible, c.iconShown);
        EXPECT_EQ(ui.dragSource, c.source_ == After::Kept ? source : nullptr);
        if (c.point == Point::NearCorner) {
            EXPECT_NEAR(ui.dragIcon->drawRect.left, width - 32.0f, 0.01f) << "clamped to the screen";
            EXPECT_NEAR(ui.dragIcon->drawRect.top, height - 32.0f, 0.01f);
        }
        if (c.request == 0) {
            EXPECT_EQ(recorder.sent.size(), sentBefore);
        } else {
            ASSERT_EQ(recorder.sent.size(), sentBefore + 1);
            std::vector<uint8_t> expected;
            if (c.request == 118) {
                // Emptying: no item, no class; equipping: the tool's own.
                const bool empties = c.source == Source::Belt;
                ByteWriter fields;
                fields.U32(empties ? 0u : 701u).U32(empties ? 0u : 1005u).U32(0);
                expected = Request(118, 24, fields);
            } else {
                ByteWriter fields;
                fields.U32(701).U32(static_cast<uint32_t>(firstValue)).U32(0).U32(0);
                fields.U32(static_cast<uint32_t>(placed.sector)).F32(placed.x).F32(placed.y).F32(placed.z);
                fields.F32(placed.pitch).F32(placed.yaw).F32(placed.roll);
                fields.U32(static_cast<uint32_t>(amount)).U32(static_cast<uint32_t>(secondValue));
                expected = Request(120, 64, fields);
            }
            EXPECT_EQ(recorder.sent.back(), expected);
        }
        // A drag that goes on ends with a right press.
        if (ui.dragIcon->visible != 0) {
            mouse.right = MousePressed;
            EXPECT_FALSE(e.ReleaseDraggedItem());
        }
        EXPECT_EQ(held->item.itemId, 701) << "nothing moves before the server answers";
    }

    mouse.left = mouse.right = MouseUp;
    ui.dragSource = nullptr;
    inventory->Close();
    e.RefreshToolSlots(0, 0, 0);
    world.socket = savedSocket;
    e.options.offlineMode = savedOffline;
    RunFrame();
}

// The window hit test of the drops: the front layer first, within a layer
// the window built first, only open windows, left and top edges inside and
// right and bottom outside. Two bars laid over the same place of the world.
TEST_F(KeyCommands, BarsDropHitTestTakesTheFrontLayerThenTheWindowBuiltFirst)
{
    using namespace bars_test;
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const int32_t width = e.renderer->window.width, height = e.renderer->window.height;
    const float px = static_cast<float>(width) / 4.0f, py = static_cast<float>(height) / 2.0f;
    ASSERT_EQ(e.FindDropWindow(px + 10.0f, py + 10.0f), nullptr) << "no window lies there";
    DXPanel* first = ui.FindPanel(19);   // built before 21
    DXPanel* second = ui.FindPanel(21);
    struct Kept {
        DXPanel* window;
        float left, top;
        uint8_t open;
        int32_t layer;
    } kept[] = {{first, first->windowRect.left, first->windowRect.top, first->open, first->layer},
                {second, second->windowRect.left, second->windowRect.top, second->open, second->layer}};
    for (const Kept& k : kept)
        k.window->Move(px - k.window->windowRect.left, py - k.window->windowRect.top, width, height);
    ASSERT_FLOAT_EQ(first->windowRect.left, px);
    ASSERT_FLOAT_EQ(second->windowRect.top, py);
    const float firstRight = first->windowRect.right, bottom = first->windowRect.bottom;

    const struct {
        const char* what;
        int32_t firstLayer, secondLayer;
        uint8_t firstOpen, secondOpen;
        float x, y;
        DXPanel* hit;
    } cases[] = {
        {"the front window wins", 1, 0, 1, 1, px + 10, py + 10, second},
        {"the front window wins the other way", 0, 1, 1, 1, px + 10, py + 10, first},
        {"one layer: the window built first", 0, 0, 1, 1, px + 10, py + 10, first},
        {"one layer behind the front: the window built first", 3, 3, 1, 1, px + 10, py + 10, first},
        {"a closed front window is passed over", 0, 1, 0, 1, px + 10, py + 10, second},
        {"no open window", 0, 1, 0, 0, px + 10, py + 10, nullptr},
        {"the left and top edges are inside", 0, 1, 1, 1, px, py, first},
        {"the right edge is outside", 0, 1, 1, 1, firstRight, py + 10, second},
        {"just inside the right edge", 0, 1, 1, 1, firstRight - 1, py + 10, first},
        {"the bottom edge is outside", 0, 1, 1, 1, px + 10, bottom, nullptr},
    };
    for (const auto& c : cases) {
        first->layer = c.firstLayer;
        second->layer = c.secondLayer;
        first->open = c.firstOpen;
        second->open = c.secondOpen;
        EXPECT_EQ(e.FindDropWindow(c.x, c.y), c.hit) << c.what;
    }

    for (const Kept& k : kept) {
        k.window->Move(k.left - k.window->windowRect.left, k.top - k.window->windowRect.top, width, height);
        k.window->open = k.open;
        k.window->layer = k.layer;
    }
    RunFrame();
}

// The resource bar as entering the world opens it and the crafts bar as the
// control bar's "Crafts" switch opens it (a real click), filled by message
// 16 from a reader thread; its key closes it again. Both in the pixels
// (pictures kept as bars_*.png).
TEST_F(KeyCommands, BarsResourceAndCraftsBarsAreDrawnWhenTheGameOpensThem)
{
    using namespace bars_test;
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const float s = e.options.uiScale / 100.0f;
    constexpr uint32_t SkillIconColour = 0xFF806040u;
    constexpr uint32_t BlankIconColour = 0xFF202020u;

    // The resource bar: its two skill slots drawn, the empty gather slots
    // not (nothing changes there when the bar closes).
    DXPanel* resource = ui.FindPanel(ShownBarWindow(e.options, 19));
    ASSERT_EQ(resource->open, 1) << "entering the world opens it";
    int32_t pictureWidth = 0;
    const std::vector<uint32_t> withResource = CaptureEngineFrame("bars_resource.png", pictureWidth);
    ASSERT_FALSE(withResource.empty());
    for (size_t i = 0; i < 2; ++i) {
        const DXRect& r = resource->iconSlots[i]->hitRect;
        const uint32_t pixel = PixelAt(withResource, pictureWidth, r.left + 12.0f * s, r.top + 12.0f * s);
        EXPECT_TRUE(PixelNear(pixel, SkillIconColour & 0xFFFFFF, 24)) << i << " " << PixelRgb(pixel);
    }
    resource->open = 0;
    const std::vector<uint32_t> withoutResource = CaptureEngineFrame("bars_resource_closed.png", pictureWidth);
    resource->open = 1;
    EXPECT_GT(ChangedShare(withResource, withoutResource, pictureWidth, resource->iconSlots[0]->hitRect), 0.5f);
    for (size_t i = 2; i < 7; ++i)
        EXPECT_LT(ChangedShare(withResource, withoutResource, pictureWidth, resource->iconSlots[i]->hitRect), 0.1f)
            << "gather slot " << i << " is hidden";

    // The crafts bars filled by message 16: Basketry and Wainwright.
    const YorvuPlayer& player = *e.player;
    const YPosition position = player.position, previous = player.previousPosition;
    const YBoundingVolume box = player.box;
    const float scale = player.scale;
    const YTextShort name = player.name;
    const CharacterAppearance appearance = player.appearance;
    const uint8_t mode = player.mode;
    const int32_t group = player.groupId;
    YStatRecord stats[YorvuPlayer::StatCount];
    std::copy(std::begin(player.stats), std::end(player.stats), std::begin(stats));
    const std::vector<SkillRecord> skills(std::begin(player.skills), std::end(player.skills));
    ByteWriter fields;
    fields.U32(player.id).Text(name.c_str(), 20).Zeros(4524 - 12 - 4 - 20);
    std::vector<uint8_t> body = fields.Release();
    const auto put = [&](size_t at, const void* value, size_t n) { std::memcpy(body.data() + at - 12, value, n); };
    const float basketry = 12.0f, wainwright = 20.0f, one = 1.0f;
    put(172 + 4 * 127, &basketry, 4);
    put(172 + 4 * 147, &wainwright, 4);
    put(4464, &position.sector, 4);
    put(4468, &position.x, 24);
    put(4492, &one, 4);
    for (size_t k = 0; k < 8; ++k) {
        // The stats travel as pairs in the order 0, 1, 2, 3, 4, 6, 7, 5.
        const size_t order[8] = {0, 1, 2, 3, 4, 6, 7, 5};
        put(100 + 8 * k, &stats[order[k]].current, 4);
        put(104 + 8 * k, &stats[order[k]].maximum, 4);
    }
    DispatchFromReader(BuildMessage(16, ByteWriter().Bytes(body.data(), body.size())), [] { RunFrame(); });
    RunFrame();

    const DXPanel* control = ui.FindPanel(6);
    const DXSwitch& craftsSwitch = *control->switches[4];
    ASSERT_STREQ(craftsSwitch.subText.text.c_str(), "Crafts");
    const int32_t shownCrafts = ShownBarWindow(e.options, 21);
    DXPanel* crafts = ui.FindPanel(shownCrafts);
    ASSERT_EQ(crafts->open, 0);
    mouse->cursorX = static_cast<int32_t>(MidX(craftsSwitch.hitRect));
    mouse->cursorY = static_cast<int32_t>(MidY(craftsSwitch.hitRect));
    Frames(2);
    mouse->Press(MouseOffsetButton0);
    RunFrame();
    mouse->Release(MouseOffsetButton0);
    RunFrame();
    ASSERT_EQ(crafts->open, 1) << "the switch opens the bar the crafts setting chooses";
    ASSERT_TRUE(CursorOverTheWorld());
    const std::vector<uint32_t> withCrafts = CaptureEngineFrame("bars_crafts.png", pictureWidth);
    // The switches' icons overlap to the left: the part of its icon right of
    // its mouse area is its own.
    const float switchX = craftsSwitch.hitRect.right + 10.0f * s, switchY = MidY(craftsSwitch.hitRect);
    const uint32_t lit = PixelAt(withCrafts, pictureWidth, switchX, switchY);
    EXPECT_TRUE(PixelNear(lit, SampleSwitchOnColour & 0xFFFFFF, 24)) << "the switch is lit " << PixelRgb(lit);
    EXPECT_STREQ(crafts->iconSlots[0]->name.c_str(), "Basketry");
    EXPECT_STREQ(crafts->iconSlots[1]->name.c_str(), "Wainwright");
    for (size_t i = 0; i < 2; ++i) {
        const DXRect& r = crafts->iconSlots[i]->hitRect;
        const DXRect inner = MakeRect(r.top + 4.0f * s, r.left + 4.0f * s, r.top + 24.0f * s, r.left + 24.0f * s);
        EXPECT_GT(CountNear(withCrafts, pictureWidth, inner, SkillIconColour), static_cast<int32_t>(300 * s * s))
            << "crafts slot " << i;
    }
    if (shownCrafts == 22) {
        // The vertical bar shows its empty slots as blank icons.
        const DXRect& r = crafts->iconSlots[5]->hitRect;
        const uint32_t blank = PixelAt(withCrafts, pictureWidth, r.left + 12.0f * s, r.top + 12.0f * s);
        EXPECT_TRUE(PixelNear(blank, BlankIconColour & 0xFFFFFF, 24)) << PixelRgb(blank);
    }

    // The crafts key closes it again; the switch goes off.
    const int32_t key = e.keyBindings.FindKey(40);
    ASSERT_GT(key, 0);
    Press(static_cast<uint32_t>(key));
    EXPECT_EQ(crafts->open, 0);
    const std::vector<uint32_t> closed = CaptureEngineFrame("bars_crafts_closed.png", pictureWidth);
    EXPECT_GT(ChangedShare(withCrafts, closed, pictureWidth, crafts->iconSlots[0]->hitRect), 0.5f);
    const uint32_t off = PixelAt(closed, pictureWidth, switchX, switchY);
    EXPECT_TRUE(PixelNear(off, SampleControlSwitchColour & 0xFFFFFF, 24)) << "the switch is off " << PixelRgb(off);

    {
        YScopedLock hold(e.engineLock);
        YorvuPlayer& p = *e.player;
        p.position = position;
        p.previousPosition = previous;
        p.box = box;
        p.scale = scale;
        p.name = name;
        p.appearance = appearance;
        p.mode = mode;
        p.groupId = group;
        std::copy(std::begin(stats), std::end(stats), std::begin(p.stats));
        std::copy(skills.begin(), skills.end(), std::begin(p.skills));
    }
    e.FillCraftsBars();
    RunFrame();
}
