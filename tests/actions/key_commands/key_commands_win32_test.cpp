// The running client in the sample world, driven by key messages into its
// window and by a scripted mouse: the bound movement keys move the player in
// the world through the frame's dispatch, the screen modes and a focused
// text input decide whether the keys reach the commands, Num Lock hides the
// heads-up windows, a panel key opens and closes its window and Print
// Screen saves the frame (both checked in the pixels, pictures kept as
// *.png beside the test), both mouse buttons walk, and a rebinding saved in
// the key-binding file is used after a restart. A program of its own: it
// starts the engine (twice). The object picker finds what is drawn under
// the cursor and a left click selects it.
#include "actions/key_commands/key_commands_fixture.h"

namespace fs = std::filesystem;

namespace {

// The screenshot name the command gives a moment, as the file on disk.
std::string ShotName(const SYSTEMTIME& t)
{
    return "Screenshot_" + std::to_string(t.wYear) + std::to_string(t.wMonth) + std::to_string(t.wDay) + "_" +
           std::to_string(t.wHour) + "_" + std::to_string(t.wMinute) + "_" + std::to_string(t.wSecond);
}

SYSTEMTIME SecondsLater(const SYSTEMTIME& t, int32_t seconds)
{
    FILETIME file;
    SystemTimeToFileTime(&t, &file);
    ULARGE_INTEGER value;
    value.LowPart = file.dwLowDateTime;
    value.HighPart = file.dwHighDateTime;
    value.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ull;
    file.dwLowDateTime = value.LowPart;
    file.dwHighDateTime = value.HighPart;
    SYSTEMTIME later;
    FileTimeToSystemTime(&file, &later);
    return later;
}

} // namespace

TEST_F(KeyCommands, TheForwardKeyWalksThePlayerWhileHeldAndTheTurnKeyTurnsIt)
{
    YorvuEngine& e = Engine();
    const YPosition start = e.player->position;
    KeyDown('W');
    RunFrame();
    EXPECT_EQ(e.player->requests.forward, 1) << "the held key's command ran in the frame";
    Frames(15);
    const float walked = Moved(start);
    EXPECT_GT(walked, 0.5f) << "the player walked forward";
    KeyUp('W');
    RunFrame();
    EXPECT_EQ(e.player->requests.forward, 0);
    Settle();
    const YPosition stopped = e.player->position;
    Frames(5);
    EXPECT_LT(Moved(stopped), 0.01f) << "released, the player stands";

    const float yaw = e.player->position.yaw;
    KeyDown('Q');
    Frames(8);
    KeyUp('Q');
    RunFrame();
    EXPECT_GT(std::fabs(e.player->position.yaw - yaw), 0.05f) << "Q turns the player";

    // T switches auto-move on: the player walks with no key held, until the
    // forward key is pressed again.
    KeyDown('T');
    RunFrame();
    KeyUp('T');
    EXPECT_EQ(e.player->requests.autoMove, 1);
    const YPosition autoStart = e.player->position;
    Frames(10);
    EXPECT_GT(Moved(autoStart), 0.3f) << "auto-move walks";
    KeyDown('W');
    RunFrame();
    KeyUp('W');
    RunFrame();
    EXPECT_EQ(e.player->requests.autoMove, 0) << "forward ends auto-move";
    Settle();
}

TEST_F(KeyCommands, KeysReachTheCommandsInTheWorldAndMouseLookOnly)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    struct Case {
        const char* what;
        int32_t mode;        // requested screen mode, 0 for mouse-look
        bool chatFocused;
        bool moves;
    } cases[] = {
        {"in the world (1)", 1, false, true},
        {"mouse-look (2): the right button held", 0, false, true},
        {"the chat line holds the keyboard", 1, true, false},
        {"the quit dialog (5)", 5, false, false},
        {"the login screens (3)", 3, false, false},
    };
    for (const Case& c : cases) {
        // The key goes down in the world; then the mode changes while it
        // stays down.
        KeyDown('W');
        RunFrame();
        ASSERT_EQ(e.player->requests.forward, 1) << c.what;
        if (c.mode == 0)
            mouse->Press(MouseOffsetButton1);
        else
            e.clientState.RequestScreenMode(c.mode);
        if (c.chatFocused)
            ui.FocusTextInput(1, false);
        // Mouse-look takes over once the poll has seen the button held.
        Frames(3);
        EXPECT_EQ(e.clientState.GetScreenMode(), c.mode == 0 ? 2 : c.mode) << c.what;
        EXPECT_EQ(e.player->requests.forward, c.moves ? 1 : 0) << c.what;

        KeyUp('W');
        if (c.mode == 0)
            mouse->Release(MouseOffsetButton1);
        ui.FocusTextInput(-1, false);
        e.clientState.RequestScreenMode(1);
        RunFrame();
        Settle();
        EXPECT_EQ(e.clientState.GetScreenMode(), 1) << c.what;
    }
}

TEST_F(KeyCommands, NumLockHidesAndShowsTheHeadsUpWindows)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const DXPanel* control = ui.FindPanel(6);
    const DXPanel* console = ui.FindPanel(4);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(console, nullptr);
    ASSERT_EQ(control->open, 1);
    ASSERT_EQ(console->open, 1);
    // The command acts at most once per 500 ms of the frame timer (the
    // refusal itself is the repeat filter's test): frames until it may.
    const auto* hide = static_cast<const YFilteredAction*>(e.commandTable[5]);
    const auto waitForTheFilter = [&] {
        while (e.frameTimer->totalMilliseconds - hide->lastRun < 500)
            RunFrame();
    };
    waitForTheFilter();
    Dress(6);
    Dress(4);
    int32_t width = 0;
    const std::vector<uint32_t> shown = CaptureEngineFrame("interface_shown.png", width);

    KeyDown(VK_NUMLOCK);
    RunFrame();
    KeyUp(VK_NUMLOCK);
    EXPECT_EQ(control->open, 0);
    EXPECT_EQ(console->open, 0);
    EXPECT_TRUE(e.options.interfaceHidden);
    RunFrame();
    const std::vector<uint32_t> hidden = CaptureEngineFrame("interface_hidden.png", width);
    ASSERT_EQ(hidden.size(), shown.size());
    EXPECT_GT(ChangedShare(shown, hidden, width, control->windowRect), 0.5f) << "the control bar left the picture";
    EXPECT_GT(ChangedShare(shown, hidden, width, console->windowRect), 0.5f) << "the console left the picture";

    waitForTheFilter();
    KeyDown(VK_NUMLOCK);
    RunFrame();
    KeyUp(VK_NUMLOCK);
    EXPECT_EQ(control->open, 1);
    EXPECT_EQ(console->open, 1);
    EXPECT_EQ(ui.FindPanel(124)->open, 0) << "gauge 124 stays closed when the interface shows";
    EXPECT_FALSE(e.options.interfaceHidden);
    RunFrame();
    const std::vector<uint32_t> again = CaptureEngineFrame("interface_shown_again.png", width);
    ASSERT_EQ(again.size(), shown.size());
    EXPECT_LT(ChangedShare(shown, again, width, control->windowRect), 0.1f) << "the control bar is back";
    EXPECT_LT(ChangedShare(shown, again, width, console->windowRect), 0.1f) << "the console is back";
    Undress(6);
    Undress(4);
}

TEST_F(KeyCommands, BothMouseButtonsHeldWalkForward)
{
    YorvuEngine& e = Engine();
    const YPosition start = e.player->position;
    mouse->Press(MouseOffsetButton0);
    mouse->Press(MouseOffsetButton1);
    Frames(15);
    EXPECT_EQ(e.player->requests.forward, 1);
    EXPECT_GT(Moved(start), 0.5f);
    mouse->Release(MouseOffsetButton0);
    mouse->Release(MouseOffsetButton1);
    RunFrame();
    EXPECT_EQ(e.player->requests.forward, 0);
    Settle();
}

TEST_F(KeyCommands, ARebindingSavedInTheKeyFileIsUsedAfterARestart)
{
    YorvuEngine& e = Engine();
    // Apply, as the key-binding window does it: the edit copy into the live
    // keys, the key map, the file.
    e.keyBindings.SaveKeys();
    e.keyBindings.editKeys[0] = 'Z';
    for (int32_t i = 0; i < KeyBindingTable::EntryCount; ++i)
        e.keyBindings.entries[i].key = e.keyBindings.editKeys[i];
    e.BuildKeyMap();
    ASSERT_TRUE(e.SaveKeyBindings());
    EXPECT_GT(Walk('Z', 12), 0.5f) << "the new key walks at once";

    // A restart: the engine's keys are a new engine's defaults until the
    // file is read.
    e.Shutdown();
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    e.keyBindings = KeyBindingTable();
    started = e.Initialize(GetModuleHandleA(nullptr));
    ASSERT_TRUE(started);
    KeepClientWindowActive();
    UseScriptedMouse();
    EXPECT_EQ(e.keyBindings.entries[0].key, 'Z');
    ASSERT_TRUE(EnsureOfflineWorld());
    e.clientState.RequestScreenMode(1);
    Settle();
    ASSERT_TRUE(CursorOverTheWorld());

    EXPECT_GT(Walk('Z', 12), 0.5f) << "Z walks after the restart";
    EXPECT_LT(Walk('W', 12), 0.01f) << "W no longer does";
    EXPECT_GT(Walk(VK_NUMPAD8, 12), 0.5f) << "the second key still does";
}

namespace {

// Places a client-window cursor over a world point; false when the point is
// off screen.
bool CursorOver(ScriptedMouse& mouse, const YPosition& point)
{
    float x = 0.0f, y = 0.0f;
    if (!ScreenPoint(point, x, y))
        return false;
    mouse.cursorX = static_cast<int32_t>(x);
    mouse.cursorY = static_cast<int32_t>(y);
    return true;
}

} // namespace

// The object picker's id pass on the device finds what is drawn under the
// cursor one frame later, a character and an object; a left click selects
// the character; a device reset leaves the picker working; the pass and its
// readback allocate nothing.
TEST_F(KeyCommands, ThePickerFindsWhatIsDrawnUnderTheCursorAndALeftClickSelectsIt)
{
    YorvuEngine& e = Engine();
    ASSERT_NE(e.objectScan, nullptr);
    YorvuWorld& world = *e.world;
    const YPosition feet = PointAhead(4.0f, -1.0f, 0.0f);
    SpawnFields walker;
    walker.id = 6101;
    walker.sector = feet.sector;
    walker.x = feet.x;
    walker.y = feet.y;
    walker.z = feet.z;
    walker.yaw = e.player->position.yaw + 3.1415927f;
    walker.halfY = 0.9f;
    const int32_t looks[10] = {0, 0, 0, 3, 2, static_cast<int32_t>(0xFFE0B496u), 1, 1, 2, 1};
    std::copy(std::begin(looks), std::end(looks), walker.looks);
    const MessageBytes spawn = SpawnMessage(walker);
    DispatchToEngine(e, spawn.data(), static_cast<uint32_t>(spawn.size()));
    YorvuCreature* character = nullptr;
    for (int i = 0; i < 300 && (character == nullptr || character->model == nullptr); ++i) {
        RunFrame();
        YScopedLock hold(e.engineLock);
        character = world.GetCharacterById(walker.id);
    }
    ASSERT_NE(character, nullptr);
    ASSERT_NE(character->model, nullptr);

    const YPosition crateAt = PointAhead(5.0f, 2.0f, 0.0f);
    SectorObjectFixture crate;
    crate.id = 7301;
    crate.classId = 1002;
    crate.position = YVector3(crateAt.x, world.GetGroundHeight(crateAt), crateAt.z);
    crate.scale = 2.0f;
    const MeshBytes batch = WriteObjectBatchMessage(crateAt.sector, {crate});
    DispatchToEngine(e, batch.data(), static_cast<uint32_t>(batch.size()));
    Frames(3);

    struct Case {
        const char* what;
        YPosition point;
    };
    YPosition chest = character->position;
    chest.y += 1.2f;
    YPosition crateMiddle = crateAt;
    crateMiddle.y = crate.position.y + 0.4f;
    const Case cases[] = {{"the character", chest}, {"the crate", crateMiddle}};
    // No window over the world while the cursor is on it (the heads-up
    // windows stand where their layout puts them); open again after.
    const WindowsClosed closed;
    for (const Case& c : cases) {
        ASSERT_TRUE(CursorOver(*mouse, c.point)) << c.what;
        Frames(3);
        ASSERT_FALSE(e.interfaceTookMouse) << c.what;
        YScopedLock hold(e.frameInputLock);
        std::string diag = " drawn " + std::to_string(e.objectScan->drawn) + " cursor " +
                           std::to_string(mouse->cursorX) + "," + std::to_string(mouse->cursorY) + " window " +
                           std::to_string(e.renderer->window.width) + "x" + std::to_string(e.renderer->window.height);
        for (int32_t k = 0; k < GridSlotCount; ++k)
            diag += " [" + std::to_string(world.slotObjects[k].draw.staticOpaque.size()) + "," +
                    std::to_string(world.slotObjects[k].draw.characters.size()) + "]";
        D3DLOCKED_RECT locked = {};
        if (e.objectScan->idTarget != nullptr && SUCCEEDED(e.objectScan->idTarget->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            for (int row = 0; row < 3; ++row) {
                for (int col = 0; col < 3; ++col) {
                    uint32_t v;
                    std::memcpy(&v, static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch + col * 4, 4);
                    diag += " " + std::to_string(v);
                }
            }
            e.objectScan->idTarget->UnlockRect();
        }
        if (c.point.x == chest.x) {
            EXPECT_EQ(e.hoverSelection->creature, character) << c.what << diag;
            EXPECT_EQ(e.hoverSelection->object, nullptr) << c.what;
        } else {
            ASSERT_NE(e.hoverSelection->object, nullptr) << c.what << diag;
            EXPECT_EQ(e.hoverSelection->object->id, crate.id) << c.what;
            EXPECT_EQ(e.hoverSelection->creature, nullptr) << c.what;
        }
    }

    // After a device reset the picker's surfaces are made again and it still
    // picks.
    e.renderer->OnDeviceLost();
    EXPECT_EQ(e.objectScan->idTarget, nullptr);
    e.renderer->ResetDevice();
    ASSERT_NE(e.objectScan->idTarget, nullptr);
    ASSERT_TRUE(CursorOver(*mouse, chest));
    Frames(3);
    EXPECT_EQ(e.hoverSelection->creature, character) << "after a reset";

    // A left click selects the character: the selection circle goes under it.
    mouse->Press(MouseOffsetButton0);
    RunFrame();
    mouse->Release(MouseOffsetButton0);
    Frames(2);
    EXPECT_EQ(e.circleSelection->creature, character);

    // Cursor over the sky: nothing is picked.
    mouse->cursorX = e.renderer->window.width / 2;
    mouse->cursorY = 2;
    Frames(3);
    if (!e.interfaceTookMouse) {
        EXPECT_FALSE(e.hoverSelection->HasTarget()) << "empty sky";
    }

    const MeshBytes removal = WriteObjectRemoveMessage(crate.id);
    DispatchToEngine(e, removal.data(), static_cast<uint32_t>(removal.size()));
    YScopedLock hold(e.engineLock);
    world.RemoveCharacter(walker.id);
}

// Fishing at the lake's edge in the running client: the check casts into
// the water and asks (111 {1, 52}); the server's start (112, through the
// dispatcher) starts the countdown, whose end reports the catch (111
// {0, 52}); the server's 113 then finds nothing to end. The requests are
// caught on the world's socket.
TEST_F(KeyCommands, FishingAtTheLakesEdgeRunsStartCountdownAndCompletion)
{
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    YorvuPlayer& player = *e.player;
    RecordingSocket recorder;
    YNetSocket* savedSocket = world.socket;
    YNetSocket* savedLinks = player.links.socket;
    const YPosition savedPosition = player.position;
    {
        YScopedLock hold(e.engineLock);
        // One unit outside the lake's shore on the start's side, facing its
        // centre.
        const float dx = static_cast<float>(SampleLakeX - (52 * 512 + 15));
        const float dz = static_cast<float>(SampleLakeZ - (5 * 512 + 342));
        const float length = std::hypot(dx, dz);
        const float back = static_cast<float>(SampleLakeRadius) + 1.0f;
        player.position.sector = SampleStartSector;
        player.position.x = SampleStartX + dx - dx / length * back;
        player.position.z = SampleStartZ + dz - dz / length * back;
        player.position.yaw = std::atan2(dx, dz);
        player.position.pitch = 0.0f;
        player.position.y = world.GetGroundHeight(player.position);
        if (!player.HasItems() || player.Items().inventory.freeContainerSlots < 1)
            player.Items().inventory.freeContainerSlots = 4;
        world.socket = &recorder;
        player.links.socket = &recorder;
        ASSERT_TRUE(world.BeginFishing());
    }
    ASSERT_EQ(recorder.Count(111), 1u);
    EXPECT_EQ(recorder.sent[0][12], 1);
    EXPECT_EQ(recorder.sent[0][16], 52);
    EXPECT_EQ(player.actionRecord.stage, PlayerActionRecord::Requested);

    const MessageBytes start = BuildMessage(112, ByteWriter().U32(player.id).I32(52).I32(0).F32(0.0f));
    DispatchToEngine(e, start.data(), static_cast<uint32_t>(start.size()));
    EXPECT_EQ(player.actionRecord.stage, PlayerActionRecord::Timing);
    for (int i = 0; i < 200 && recorder.Count(111) < 2; ++i)
        RunFrame();
    ASSERT_EQ(recorder.Count(111), 2u) << "the countdown ended";
    EXPECT_EQ(recorder.sent.back()[12], 0);
    EXPECT_EQ(recorder.sent.back()[16], 52);
    EXPECT_EQ(player.actionRecord.active, 0);
    const MessageBytes end = BuildMessage(113, ByteWriter().U32(player.id).I32(0));
    DispatchToEngine(e, end.data(), static_cast<uint32_t>(end.size()));
    EXPECT_EQ(recorder.Count(146), 0u) << "nothing was pending";

    YScopedLock hold(e.engineLock);
    world.socket = savedSocket;
    player.links.socket = savedLinks;
    player.position = savedPosition;
}

TEST_F(KeyCommands, APanelKeyOpensAndClosesItsWindowUnlessTheConfirmDialogIsOpen)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    DXPanel* stats = ui.FindPanel(23);
    ASSERT_NE(stats, nullptr);
    ASSERT_EQ(stats->open, 0);
    Dress(23);
    int32_t width = 0;
    const std::vector<uint32_t> closed = CaptureEngineFrame("panel_key_closed.png", width);

    Press('J');
    EXPECT_EQ(stats->open, 1) << "J opens the stats window";
    const std::vector<uint32_t> open = CaptureEngineFrame("panel_key_open.png", width);
    ASSERT_EQ(open.size(), closed.size());
    EXPECT_GT(ChangedShare(closed, open, width, stats->windowRect), 0.5f) << "the window is in the picture";

    Press('J');
    EXPECT_EQ(stats->open, 0) << "J again closes it";
    const std::vector<uint32_t> closedAgain = CaptureEngineFrame("panel_key_closed_again.png", width);
    EXPECT_LT(ChangedShare(closed, closedAgain, width, stats->windowRect), 0.1f) << "and it left the picture";

    // The confirm dialog holds the panel keys until it is answered.
    ASSERT_TRUE(e.ShowConfirmDialog(0, 0, 0, 0, YTextLong("A question"), true));
    DXPanel* confirm = ui.FindPanel(10);
    ASSERT_NE(confirm, nullptr);
    ASSERT_EQ(confirm->open, 1);
    Press('J');
    EXPECT_EQ(stats->open, 0) << "refused with the confirm dialog open";
    confirm->Close();
    RunFrame();
    Press('J');
    EXPECT_EQ(stats->open, 1) << "after it closed, J works again";
    Press('J');
    EXPECT_EQ(stats->open, 0);
    Undress(23);
}

TEST_F(KeyCommands, PrintScreenSavesTheFrameAsAPngAndNeverOverwritesAShot)
{
    YorvuEngine& e = Engine();
    fs::remove_all("Screenshots");
    fs::create_directories("Screenshots");
    Dress(6);
    RunFrame();
    WaitForFilter(6, 500);
    // Shots already taken in this second and the next: the new one goes
    // beside them.
    SYSTEMTIME now;
    GetSystemTime(&now);
    std::vector<std::string> taken;
    for (int32_t later = 0; later < 3; ++later) {
        taken.push_back(ShotName(SecondsLater(now, later)));
        std::ofstream("Screenshots/" + taken.back() + ".png", std::ios::binary) << "taken";
    }
    Press(VK_SNAPSHOT);
    Press(VK_SNAPSHOT);
    int32_t width = 0;
    const std::vector<uint32_t> frame = CaptureEngineFrame("print_screen_frame.png", width);

    std::vector<std::string> made;
    for (const fs::directory_entry& entry : fs::directory_iterator("Screenshots")) {
        const std::string name = entry.path().filename().string();
        bool old = false;
        for (const std::string& t : taken)
            old = old || name == t + ".png";
        if (old) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::string text;
            std::getline(in, text);
            EXPECT_EQ(text, "taken") << name << " kept";
        } else {
            made.push_back(name);
        }
    }
    ASSERT_EQ(made.size(), 1u) << "one shot: the second press came within 500 ms";
    bool suffixed = false;
    for (const std::string& t : taken)
        suffixed = suffixed || made[0] == t + "_2.png";
    EXPECT_TRUE(suffixed) << made[0];

    int32_t shotWidth = 0, shotHeight = 0;
    const std::vector<uint32_t> shot = ReadPng(e.renderer->device, "Screenshots/" + made[0], shotWidth, shotHeight);
    ASSERT_FALSE(shot.empty()) << made[0] << " reads back";
    EXPECT_EQ(shotWidth, e.renderer->window.width);
    EXPECT_EQ(shotHeight, e.renderer->window.height);
    ASSERT_EQ(shot.size(), frame.size());
    // The world moves on between the shot and the frame read after it; the
    // control bar stands still, its background in the dialogs' colour where
    // no switch or button covers it (between the buttons and the last
    // switch).
    const DXRect whole = MakeRect(0.0f, 0.0f, static_cast<float>(shotHeight), static_cast<float>(shotWidth));
    EXPECT_LT(ChangedShare(frame, shot, width, whole), 0.5f) << "the shot holds the frame";
    const DXPanel* control = e.renderer->ui->FindPanel(6);
    ASSERT_NE(control, nullptr);
    EXPECT_LT(ChangedShare(frame, shot, width, control->windowRect), 0.05f) << "with the interface";
    const DXRect& c = control->windowRect;
    const float s = e.options.uiScale / 100.0f;
    const size_t middle = static_cast<size_t>((c.top + c.bottom) / 2) * static_cast<size_t>(shotWidth) +
                          static_cast<size_t>(c.left + 36.0f * s);
    EXPECT_TRUE(PixelNear(shot[middle], 0x285A8Cu, 24)) << PixelRgb(shot[middle]);
    fs::remove("../print_screen_shot.png");
    fs::copy_file("Screenshots/" + made[0], "../print_screen_shot.png");
    fs::remove_all("Screenshots");
    Undress(6);
}

namespace {

float CentreX(const DXRect& r) { return (r.left + r.right) / 2.0f; }
float CentreY(const DXRect& r) { return (r.top + r.bottom) / 2.0f; }

// Dispatched on a thread of its own, as a connection reader runs it.
void DispatchOnReaderThread(const MessageBytes& message)
{
    std::thread reader([&message] {
        DispatchToEngine(Engine(), message.data(), static_cast<uint32_t>(message.size()));
    });
    reader.join();
}

uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFFu; }

// A creature of the given kind spawned through the dispatcher at a place,
// once its model is loaded; null when it never loads.
YorvuCreature* SpawnCreature(uint32_t id, int32_t kind, const YPosition& at, const std::function<void()>& frame)
{
    YorvuEngine& e = Engine();
    SpawnFields fields;
    fields.id = id;
    fields.kind = kind;
    fields.name = "Boar";
    fields.sector = at.sector;
    fields.x = at.x;
    fields.y = at.y;
    fields.z = at.z;
    fields.yaw = e.player->position.yaw + 3.1415927f;
    fields.halfY = 0.9f;
    const int32_t looks[10] = {0, 0, 0, 3, 2, static_cast<int32_t>(0xFFE0B496u), 1, 1, 2, 1};
    std::copy(std::begin(looks), std::end(looks), fields.looks);
    const MessageBytes spawn = SpawnMessage(fields);
    DispatchToEngine(e, spawn.data(), static_cast<uint32_t>(spawn.size()));
    for (int i = 0; i < 300; ++i) {
        frame();
        YScopedLock hold(e.engineLock);
        YorvuCreature* creature = e.world->GetCharacterById(id);
        if (creature != nullptr && creature->model != nullptr)
            return creature;
    }
    return nullptr;
}

void Dispatch(const MessageBytes& message)
{
    DispatchToEngine(Engine(), message.data(), static_cast<uint32_t>(message.size()));
}

float Centre(float a, float b) { return (a + b) / 2.0f; }

// The first row's text of a list; empty when it has none.
std::string FirstRow(const DXTextList& list)
{
    if (list.rowCount <= 0 || list.rows.empty() || list.rows[0].columns.empty())
        return std::string();
    return list.rows[0].columns[0].c_str();
}

} // namespace

// The control bar and the five action bars are built into the interface the
// game builds: their pieces, places and key labels, and in the world the
// shown ones are drawn (the switches' and the bars' art in the pixels).
TEST_F(KeyCommands, TheControlBarAndTheActionBarsAreBuiltAndDrawnInTheWorld)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const float s = e.options.uiScale / 100.0f;
    const float width = static_cast<float>(e.renderer->window.width);
    const float height = static_cast<float>(e.renderer->window.height);

    const DXPanel* control = ui.FindPanel(6);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->open, 1) << "entering the world opens it";
    EXPECT_EQ(control->switches.size(), 8u);
    EXPECT_EQ(control->buttons.size(), 2u);
    ASSERT_EQ(control->sliders.size(), 3u);
    EXPECT_FLOAT_EQ(control->drawRect.right, width);
    EXPECT_FLOAT_EQ(control->drawRect.bottom, height);
    EXPECT_FLOAT_EQ(control->drawRect.right - control->drawRect.left, 328.0f * s);
    const int32_t switchWindows[8] = {11, 28, 61, 101, 21, 26, 24, 23};
    const int32_t linkKeys[8] = {11, 10, 9, 7, 5, 3, 2, 1};
    for (size_t k = 0; k < 8; ++k) {
        const DXSwitch& piece = *control->switches[k];
        EXPECT_EQ(piece.value2, switchWindows[k]) << "switch " << k + 1;
        EXPECT_EQ(piece.value, linkKeys[k]) << "switch " << k + 1;
        EXPECT_FLOAT_EQ(piece.hitRect.left, width - 36.0f * s * static_cast<float>(k + 1));
        EXPECT_FLOAT_EQ(piece.hitRect.right - piece.hitRect.left, 36.0f * s);
    }
    EXPECT_STREQ(control->switches[5]->subText.text.c_str(), "Inventory");
    EXPECT_FLOAT_EQ(control->sliders[1]->drawRect.top, height - 288.0f * s);
    EXPECT_STREQ(control->sliders[1]->subText.text.c_str(), "You are unconscious!");
    EXPECT_EQ(control->sliders[2]->visible, 0) << "no attack charge: its bar is hidden";

    const struct {
        int32_t id;
        size_t slots;
    } bars[] = {{13, 5}, {14, 5}, {15, 5}, {16, 5}, {17, 7}, {18, 7}, {19, 7}, {20, 7}, {21, 11}, {22, 11}};
    for (const auto& bar : bars) {
        const DXPanel* window = ui.FindPanel(bar.id);
        ASSERT_NE(window, nullptr) << bar.id;
        EXPECT_EQ(window->iconSlots.size(), bar.slots) << bar.id;
    }
    // Key labels from the key table: the combat bar's hands (28, 29), the
    // tool belt's keys (50-53), the resource bar's (55-61, hidden on the
    // gather slots).
    const auto label = [&](int32_t command) {
        return std::string(e.keyNames.GetName(static_cast<uint32_t>(std::max(0, e.keyBindings.FindKey(command)))).c_str());
    };
    const struct {
        int32_t window;
        size_t slot;
        int32_t command;
        int32_t shown;
    } labels[] = {{13, 0, 28, 1}, {13, 1, 29, 1}, {13, 4, 54, 1}, {15, 0, 50, 1}, {16, 3, 53, 1},
                  {19, 0, 55, 1}, {19, 6, 61, 0}, {20, 6, 61, 0}, {21, 10, 72, 0}};
    for (const auto& l : labels) {
        const DXButton& slot = *ui.FindPanel(l.window)->iconSlots[l.slot];
        EXPECT_EQ(std::string(slot.subText.text.c_str()), label(l.command)) << l.window << "/" << l.slot;
        EXPECT_EQ(slot.subText.enabled, l.shown) << l.window << "/" << l.slot;
    }
    EXPECT_EQ(ui.FindPanel(13)->iconSlots[2]->disabled, 1) << "combat slots 2 and 3 never take the mouse";
    EXPECT_STREQ(ui.FindPanel(16)->iconSlots[1]->name.c_str(), "Drag a Shovel here for Terraforming");
    EXPECT_STREQ(ui.FindPanel(19)->iconSlots[0]->name.c_str(), "Scavenging");

    // A bar key on a gather slot that still shows "icon_blank" does nothing
    // (the last: the spot offers fewer than five resources).
    EXPECT_FALSE(e.RunActionBarSlot(19, 6));
    EXPECT_TRUE(e.RunActionBarSlot(19, 0)) << "the scavenging slot has its command";
    EXPECT_FALSE(e.RunActionBarSlot(19, 7)) << "no eighth slot";

    // A changed orientation shows the other window of the pair at once (the
    // update also shows the crafts bar: its windows are put back after).
    uint8_t wasOpen[10];
    for (int32_t id = 13; id <= 22; ++id)
        wasOpen[id - 13] = ui.FindPanel(id)->open;
    const bool horizontalCombat = e.options.combatBarVertical;
    e.options.combatBarVertical = !horizontalCombat;
    e.UpdateActionBarKeyLabels();
    EXPECT_EQ(ui.FindPanel(13)->open, horizontalCombat ? 0 : 1);
    EXPECT_EQ(ui.FindPanel(14)->open, horizontalCombat ? 1 : 0);
    e.options.combatBarVertical = horizontalCombat;
    e.UpdateActionBarKeyLabels();
    EXPECT_EQ(ui.FindPanel(ShownBarWindow(e.options, 13))->open, 1);
    for (int32_t id = 13; id <= 22; ++id)
        ui.FindPanel(id)->open = wasOpen[id - 13];
    e.SyncControlBarSwitches();

    int32_t pictureWidth = 0;
    const std::vector<uint32_t> frame = CaptureEngineFrame("hud_bars.png", pictureWidth);
    ASSERT_FALSE(frame.empty());
    const DXSwitch& help = *control->switches[0];
    const uint32_t helpPixel = PixelAt(frame, pictureWidth, CentreX(help.hitRect), CentreY(help.hitRect));
    EXPECT_TRUE(PixelNear(helpPixel, SampleControlSwitchColour & 0xFFFFFF, 24)) << PixelRgb(helpPixel);
    for (int32_t horizontal : {13, 17}) {
        const DXPanel* bar = ui.FindPanel(ShownBarWindow(e.options, horizontal));
        ASSERT_EQ(bar->open, 1) << horizontal;
        // An empty slot is clear: the bar's own art shows through it.
        const DXRect& r = bar->iconSlots[2]->hitRect;
        const uint32_t pixel = PixelAt(frame, pictureWidth, CentreX(r), CentreY(r));
        EXPECT_TRUE(PixelNear(pixel, SampleActionBarColour & 0xFFFFFF, 24)) << bar->id << " " << PixelRgb(pixel);
    }
}

// Applied key bindings rewrite the action bars' key labels: the tool belt's
// first place shows the new key's name in the pixels, its neighbour keeps
// its own; the file keeps the new key.
TEST_F(KeyCommands, AppliedKeyBindingsRewriteTheActionBarsKeyLabels)
{
    YorvuEngine& e = Engine();
    DXPanel* belt = e.renderer->ui->FindPanel(ShownBarWindow(e.options, 15));
    ASSERT_NE(belt, nullptr);
    ASSERT_EQ(belt->open, 1);
    int32_t entry = -1;
    for (int32_t i = 0; i < KeyBindingTable::EntryCount && entry < 0; ++i)
        entry = e.keyBindings.entries[i].command == 50 ? i : -1;
    ASSERT_GE(entry, 0);
    const int32_t oldKey = e.keyBindings.entries[entry].key;
    // A letter no entry holds.
    int32_t newKey = -1;
    for (int32_t letter = 'A'; letter <= 'Z' && newKey < 0; ++letter) {
        const bool free = std::none_of(std::begin(e.keyBindings.entries), std::end(e.keyBindings.entries),
                                       [&](const KeyBinding& b) { return b.key == letter; });
        newKey = free ? letter : -1;
    }
    ASSERT_GT(newKey, 0) << "every letter is bound";
    const std::string newName = e.keyNames.GetName(static_cast<uint32_t>(newKey)).c_str();
    const DXButton& first = *belt->iconSlots[0];
    const DXButton& second = *belt->iconSlots[1];
    const std::string oldName = e.keyNames.GetName(static_cast<uint32_t>(oldKey)).c_str();
    EXPECT_EQ(std::string(first.subText.text.c_str()), oldName);
    const bool hadFile = fs::exists("Save/Keybind.sav");

    int32_t width = 0;
    const std::vector<uint32_t> before = CaptureEngineFrame("key_label_before.png", width);
    e.keyBindings.entries[entry].key = newKey;
    e.ApplyKeyBindings();
    EXPECT_EQ(std::string(first.subText.text.c_str()), newName);
    EXPECT_NE(newName, oldName);
    EXPECT_EQ(first.subText.enabled, 1);
    const std::vector<uint32_t> after = CaptureEngineFrame("key_label_after.png", width);
    // The label's few dots of a small font in the corner of the slot.
    EXPECT_GT(ChangedShare(before, after, width, first.hitRect), 0.003f) << "the label's pixels change";
    EXPECT_LT(ChangedShare(before, after, width, second.hitRect), 0.002f) << "the neighbour's stay";
    KeyBindingTable saved;
    std::vector<std::string> notes;
    std::ifstream file("Save/Keybind.sav", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(ReadKeyFile(bytes.data(), bytes.size(), saved, notes), KeyFileReadResult::Read);
    EXPECT_EQ(saved.entries[entry].key, newKey);
    // The key map runs the command by the new key at once.
    EXPECT_EQ(e.keyMaps.bound[newKey], 50);
    EXPECT_NE(e.keyMaps.bound[oldKey], 50);

    e.keyBindings.entries[entry].key = oldKey;
    e.ApplyKeyBindings();
    EXPECT_EQ(std::string(first.subText.text.c_str()), oldName);
    file.close();
    if (!hadFile)
        fs::remove("Save/Keybind.sav");
}

// Message 118 sets a tool-belt place: read on a reader thread, shown by the
// main thread in its next frame; a place outside the belt changes nothing.
TEST_F(KeyCommands, TheToolBeltFollowsMessage118InTheNextFrame)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const auto slot = [&](int32_t window, size_t place) -> DXButton& { return *ui.FindPanel(window)->iconSlots[place]; };
    const auto useDisabled = [&](int32_t window, size_t place) {
        return dynamic_cast<YorvuAction_Action*>(slot(window, place).secondAction)->disabled;
    };

    DispatchOnReaderThread(ToolBeltMessage(501, 1005, 0));
    EXPECT_STREQ(slot(15, 0).name.c_str(), "Drag an Axe here for Logging") << "not before the frame";
    RunFrame();
    for (int32_t window : {15, 16}) {
        EXPECT_STREQ(slot(window, 0).name.c_str(), "Logging - Axe") << window;
        EXPECT_EQ(slot(window, 0).item.itemId, 501) << window;
        EXPECT_EQ(useDisabled(window, 0), 0) << window;
    }
    EXPECT_EQ(e.player->toolSlotItems[0], 501);
    EXPECT_EQ(e.player->toolSlotClasses[0], 1005);

    // Outside the belt: nothing changes.
    std::vector<std::string> before;
    for (int32_t window : {15, 16})
        for (size_t place = 0; place < 5; ++place)
            before.push_back(slot(window, place).name.c_str());
    for (uint32_t outside : {5u, 99u, 0xFFFFFFFFu})
        DispatchOnReaderThread(ToolBeltMessage(777, 1006, outside));
    RunFrame();
    std::vector<std::string> after;
    for (int32_t window : {15, 16})
        for (size_t place = 0; place < 5; ++place)
            after.push_back(slot(window, place).name.c_str());
    EXPECT_EQ(before, after);

    // Slot 4 keeps its command's disabled flag both ways; class 0 empties.
    DispatchOnReaderThread(ToolBeltMessage(502, 1005, 4));
    DispatchOnReaderThread(ToolBeltMessage(503, 1005, 2));
    RunFrame();
    EXPECT_EQ(useDisabled(15, 4), 1);
    EXPECT_EQ(useDisabled(16, 2), 0);
    DispatchOnReaderThread(ToolBeltMessage(0, 0, 2));
    DispatchOnReaderThread(ToolBeltMessage(0, 0, 4));
    RunFrame();
    for (int32_t window : {15, 16}) {
        EXPECT_STREQ(slot(window, 2).name.c_str(), "Drag a Shovel here for Farming") << window;
        EXPECT_EQ(useDisabled(window, 2), 1) << window;
        EXPECT_EQ(useDisabled(window, 4), 1) << window;
        EXPECT_EQ(slot(window, 2).item.itemId, 0) << window;
    }

    // Reader threads posting while the frames draw: the last entry shows.
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        for (uint32_t i = 0; !stop; ++i) {
            const MessageBytes message = ToolBeltMessage(600 + i % 2, i % 2 == 0 ? 1005u : 0u, 1);
            DispatchToEngine(e, message.data(), static_cast<uint32_t>(message.size()));
        }
    });
    Frames(10);
    stop = true;
    reader.join();
    DispatchOnReaderThread(ToolBeltMessage(0, 0, 1));
    DispatchOnReaderThread(ToolBeltMessage(0, 0, 0));
    RunFrame();
    EXPECT_STREQ(slot(16, 1).name.c_str(), "Drag a Shovel here for Terraforming");
    EXPECT_STREQ(slot(16, 0).name.c_str(), "Drag an Axe here for Logging");
}

TEST_F(KeyCommands, TheCombatArrowsLightTheSideOppositeTheSwing)
{
    YorvuEngine& e = Engine();
    const DXPanel* combat = e.renderer->ui->FindPanel(7);
    ASSERT_NE(combat, nullptr);
    ASSERT_EQ(combat->images.size(), 5u);
    const struct {
        uint32_t code;
        bool result;
        int32_t lit;  // -1 none
    } cases[] = {{0, true, 1}, {1, true, 0}, {2, true, 3}, {3, true, 2}, {4, true, 4}, {5, false, -1}, {0xFFFFFFFFu, false, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(e.SetCombatArrow(c.code), c.result) << c.code;
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(combat->images[static_cast<size_t>(i)]->visible, i == c.lit ? 1 : 0) << c.code << " image " << i;
    }
}

// The inventory key opens the inventory window, which shows the item the
// server put into a location; the scripted mouse drags it onto the tool belt
// (request 118) and onto the ground (request 120), read on the world's
// socket. Nothing moves until the server answers; the tool belt then shows
// the tool.
TEST_F(KeyCommands, TheInventoryShowsTheServersItemsAndDragsSendTheirRequests)
{
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    DXInterface& ui = *e.renderer->ui;
    RecordingSocket recorder;
    YNetSocket* savedSocket = world.socket;
    const bool savedOffline = e.options.offlineMode;
    world.socket = &recorder;
    e.options.offlineMode = false;

    ItemFixture axe;
    axe.itemId = 701;
    axe.classId = 1005;
    axe.values[1] = 1848;  // an axe's tool kind: the logging place takes it
    axe.values[5] = 2;  // placement form 2: put down as an object
    axe.values[6] = 1;
    axe.values[7] = 1;
    axe.slot = 26;
    axe.name = "Axe";
    const RecordBytes item = WriteItemMessage(axe);
    const MessageBytes set =
        BuildMessage(123, ByteWriter().U32(e.player->id).Bytes(item.data(), item.size()));
    DispatchToEngine(e, set.data(), static_cast<uint32_t>(set.size()));

    DXPanel* inventory = ui.FindPanel(26);
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(inventory->iconSlots.size(), 36u);
    ASSERT_EQ(inventory->frameImages.size(), 1u) << "the character's picture";
    const int32_t key = e.keyBindings.FindKey(39);
    ASSERT_GT(key, 0);
    Press(static_cast<uint32_t>(key));
    ASSERT_EQ(inventory->open, 1) << "the inventory key opens it";
    DXButton* held = nullptr;
    for (DXButton* slot : inventory->iconSlots)
        held = slot->slotNumbers[0] == 26 ? slot : held;
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->visible, 1);
    EXPECT_EQ(held->item.itemId, 701);
    int32_t pictureWidth = 0;
    const std::vector<uint32_t> shown = CaptureEngineFrame("inventory_open.png", pictureWidth);
    // Inside the icon's border, clear of its count in the middle.
    const float s = e.options.uiScale / 100.0f;
    const uint32_t icon = PixelAt(shown, pictureWidth, held->hitRect.left + 12.0f * s, held->hitRect.top + 12.0f * s);
    EXPECT_TRUE(PixelNear(icon, SampleAxeIconColour & 0xFFFFFF, 24)) << PixelRgb(icon);

    const auto pull = [&](float x, float y) {
        mouse->cursorX = static_cast<int32_t>(CentreX(held->hitRect));
        mouse->cursorY = static_cast<int32_t>(CentreY(held->hitRect));
        Frames(2);
        mouse->Press(MouseOffsetButton0);
        RunFrame();
        mouse->cursorX = static_cast<int32_t>(x);
        mouse->cursorY = static_cast<int32_t>(y);
        RunFrame();
        RunFrame();
    };

    // Onto the tool belt's logging place.
    DXPanel* belt = ui.FindPanel(ShownBarWindow(e.options, 15));
    ASSERT_EQ(belt->open, 1);
    const DXRect logging = belt->iconSlots[0]->hitRect;
    pull(CentreX(logging), CentreY(logging));
    EXPECT_EQ(ui.dragIcon->visible, 1) << "the item is on the drag icon";
    mouse->Release(MouseOffsetButton0);
    RunFrame();
    EXPECT_EQ(ui.dragIcon->visible, 0);
    ASSERT_EQ(recorder.Count(118), 1u);
    const EquipItemRequest equip = MakeEquipItem(701, 1005, 0);
    EXPECT_EQ(recorder.sent.back(), std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&equip),
                                                         reinterpret_cast<const uint8_t*>(&equip) + sizeof equip));
    Frames(2);
    EXPECT_STREQ(belt->iconSlots[0]->name.c_str(), "Drag an Axe here for Logging") << "nothing moved by itself";
    EXPECT_EQ(held->item.itemId, 701);
    const MessageBytes answer = ToolBeltMessage(701, 1005, 0);
    DispatchToEngine(e, answer.data(), static_cast<uint32_t>(answer.size()));
    RunFrame();
    EXPECT_STREQ(belt->iconSlots[0]->name.c_str(), "Logging - Axe") << "the server's answer shows";
    const std::vector<uint32_t> equipped = CaptureEngineFrame("inventory_tool_equipped.png", pictureWidth);
    const uint32_t tool = PixelAt(equipped, pictureWidth, logging.left + 12.0f * s, logging.top + 12.0f * s);
    EXPECT_TRUE(PixelNear(tool, SampleAxeIconColour & 0xFFFFFF, 24)) << PixelRgb(tool);

    // A right click cancels a drag: nothing is sent.
    const size_t sentBefore = recorder.sent.size();
    pull(CentreX(logging), CentreY(logging));
    EXPECT_EQ(ui.dragIcon->visible, 1);
    mouse->Press(MouseOffsetButton1);
    RunFrame();
    EXPECT_EQ(ui.dragIcon->visible, 0) << "cancelled";
    mouse->Release(MouseOffsetButton0);
    mouse->Release(MouseOffsetButton1);
    Frames(2);
    EXPECT_EQ(recorder.sent.size(), sentBefore);

    // Onto the ground, outside every window: put down as an object.
    const float groundX = static_cast<float>(e.renderer->window.width) / 2.0f;
    const float groundY = static_cast<float>(e.renderer->window.height) * 2.0f / 3.0f;
    ASSERT_EQ(e.FindDropWindow(groundX, groundY), nullptr) << "the point is on the world";
    pull(groundX, groundY);
    mouse->Release(MouseOffsetButton0);
    RunFrame();
    ASSERT_EQ(recorder.Count(120), 1u) << "request 120 sent";
    const std::vector<uint8_t>& putDown = recorder.sent.back();
    ASSERT_EQ(putDown.size(), 64u);
    uint32_t itemId = 0, amount = 0;
    std::memcpy(&itemId, putDown.data() + 12, 4);
    std::memcpy(&amount, putDown.data() + 56, 4);
    EXPECT_EQ(itemId, 701u);
    EXPECT_EQ(amount, 1u);
    EXPECT_EQ(held->item.itemId, 701) << "still there until the server removes it";

    Press(static_cast<uint32_t>(key));
    EXPECT_EQ(inventory->open, 0);
    const MessageBytes empty = ToolBeltMessage(0, 0, 0);
    DispatchToEngine(e, empty.data(), static_cast<uint32_t>(empty.size()));
    RunFrame();
    world.socket = savedSocket;
    e.options.offlineMode = savedOffline;
}

// The inventory's character picture: while the window is open the frame
// draws the player's model into the picture's target, which the window shows;
// while it is closed the target is left alone.
TEST_F(KeyCommands, TheInventorysPictureShowsThePlayersCharacterWhileItIsOpen)
{
    YorvuEngine& e = Engine();
    DXPanel* inventory = e.renderer->ui->FindPanel(26);
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(inventory->open, 0);
    ASSERT_EQ(inventory->frameImages.size(), 1u);
    auto* picture = dynamic_cast<DXRenderTargetOverlay*>(inventory->frameImages[0]);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->textureList, nullptr);
    IDirect3DDevice9* device = e.renderer->device;
    const auto target = [&]() -> IDirect3DSurface9* {
        DXTexturePack* set = (*picture->textureList)[static_cast<size_t>(picture->textureIndex)];
        IDirect3DBaseTexture9* texture = set != nullptr ? set->GetCurrentTexture() : nullptr;
        IDirect3DSurface9* level = nullptr;
        if (texture == nullptr || texture->GetType() != D3DRTYPE_TEXTURE ||
            FAILED(static_cast<IDirect3DTexture9*>(texture)->GetSurfaceLevel(0, &level)))
            return nullptr;
        return level;
    };
    const auto lit = [](const std::vector<uint32_t>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFFu) != 0; });
    };
    IDirect3DSurface9* surface = target();
    ASSERT_NE(surface, nullptr);
    // A colour no frame clears to: the closed window's frames leave it.
    ASSERT_TRUE(SUCCEEDED(device->ColorFill(surface, nullptr, D3DCOLOR_XRGB(0x10, 0x80, 0x10))));
    Frames(2);
    std::vector<uint32_t> closed = ReadSurface(device, surface, nullptr);
    surface->Release();
    ASSERT_EQ(closed.size(), 256u * 256u);
    EXPECT_EQ(std::count(closed.begin(), closed.end(), 0x108010u), static_cast<std::ptrdiff_t>(closed.size()))
        << "nothing drawn while the window is closed";

    const int32_t key = e.keyBindings.FindKey(39);
    ASSERT_GT(key, 0);
    Press(static_cast<uint32_t>(key));
    ASSERT_EQ(inventory->open, 1);
    Frames(2);
    surface = target();
    ASSERT_NE(surface, nullptr);
    const std::vector<uint32_t> open = ReadSurface(device, surface, "../inventory_picture_target.png");
    surface->Release();
    ASSERT_EQ(open.size(), 256u * 256u);
    EXPECT_EQ(std::count(open.begin(), open.end(), 0x108010u), 0) << "cleared by the frame";
    // The character: lit texels in the middle column, black at the sides.
    const auto litShare = static_cast<float>(lit(open)) / static_cast<float>(open.size());
    EXPECT_GT(litShare, 0.03f) << "the character fills part of the picture";
    EXPECT_LT(litShare, 0.8f) << "around it the cleared black";
    int32_t middle = 0;
    for (int32_t y = 0; y < 256; ++y)
        middle += (open[static_cast<size_t>(y) * 256u + 128u] & 0xFFFFFFu) != 0 ? 1 : 0;
    EXPECT_GT(middle, 64) << "a standing figure down the middle";
    EXPECT_EQ(open[0] & 0xFFFFFFu, 0u) << "the corner is clear";

    // On the screen the window shows the picture.
    int32_t width = 0;
    const std::vector<uint32_t> frame = CaptureEngineFrame("inventory_picture.png", width);
    const DXRect& r = picture->drawRect;
    int32_t other = 0, total = 0;
    for (float y = r.top + 2.0f; y < r.bottom - 2.0f; y += 2.0f) {
        for (float x = r.left + 2.0f; x < r.right - 2.0f; x += 2.0f) {
            other += PixelNear(PixelAt(frame, width, x, y), Rgb(SampleInventoryColour), 16) ? 0 : 1;
            ++total;
        }
    }
    EXPECT_GT(other, total / 30) << "the character over the window's art";
    Press(static_cast<uint32_t>(key));
    EXPECT_EQ(inventory->open, 0);
}

// The slot command in the running client: each kind's effect, read on the
// world's socket and in the windows; the 400 ms repeat filter.
TEST_F(KeyCommands, ASlotCommandActsByItsKindAtMostOnceIn400Ms)
{
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    DXInterface& ui = *e.renderer->ui;
    RecordingSocket recorder;
    YNetSocket* savedSocket = world.socket;
    world.socket = &recorder;
    DXButton* item = ui.FindPanel(26)->iconSlots[0];
    const ItemRecord savedItem = item->item;
    item->item.itemId = 812;

    const struct {
        const char* what;
        int32_t kind, id, parameter, argument3, owner;
        bool result;
        uint16_t sent;  // 0 none
        int32_t window; // a window it toggles, 0 none
    } cases[] = {
        {"hunting does nothing more", 1, 54, 0, 0, 0, true, 0, 0},
        {"terraforming mode 0 toggles its window", 1, 92, 0, 0, 0, true, 0, 60},
        {"farming without plowing toggles its window", 3, 51, 0, 0, 0, true, 0, 59},
        {"a carried container's window", 10, 0, 27, 0, 0, true, 0, 41},
        {"location 31 holds no container", 10, 0, 31, 0, 0, false, 0, 0},
        {"location 33 holds no container", 10, 0, 33, 0, 0, false, 0, 0},
        {"an item slot uses its item", 11, 0, 0, 9, 0, true, 143, 0},
        {"a use option is sent", 12, 4, 5, 0, 4321, true, 145, 0},
        {"an empty crafts slot does nothing", 0, 0, 0, 0, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        YorvuAction_Action command(e);
        command.argument1 = c.kind;
        command.argument2 = c.id;
        command.argument3 = c.argument3;
        command.parameter = c.parameter;
        command.owner = c.owner;
        command.slot = item;
        const DXPanel* window = c.window != 0 ? ui.FindPanel(c.window) : nullptr;
        const uint8_t wasOpen = window != nullptr ? window->open : 0;
        const size_t before = recorder.sent.size();
        EXPECT_EQ(command.Run(), c.result) << c.what;
        if (c.sent != 0) {
            ASSERT_EQ(recorder.sent.size(), before + 1) << c.what;
            EXPECT_EQ(RecordingSocket::Id(recorder.sent.back()), c.sent) << c.what;
        } else {
            EXPECT_EQ(recorder.sent.size(), before) << c.what;
        }
        if (window != nullptr) {
            EXPECT_NE(window->open, wasOpen) << c.what;
            command.lastRun -= YorvuAction_Action::RepeatMs;
            command.Run();
            EXPECT_EQ(window->open, wasOpen) << c.what << ": again closes it";
        }
    }
    // Request 143: item, use code (argument 3), the selection's target.
    const std::vector<uint8_t> use = [&] {
        for (const auto& m : recorder.sent)
            if (RecordingSocket::Id(m) == 143)
                return m;
        return std::vector<uint8_t>();
    }();
    ASSERT_EQ(use.size(), 24u);
    uint32_t usedItem = 0, useCode = 0;
    std::memcpy(&usedItem, use.data() + 12, 4);
    std::memcpy(&useCode, use.data() + 16, 4);
    EXPECT_EQ(usedItem, 812u);
    EXPECT_EQ(useCode, 9u);
    // Request 145: object, option index, 0, 1.
    const std::vector<uint8_t>& option = recorder.sent.back();
    ASSERT_EQ(option.size(), 28u);
    const std::vector<uint8_t> expectedOption =
        ByteWriter().U16(145).U16(0).U32(28).U16(0).U16(0).U32(4321).U32(4).U32(0).U8(1).Zeros(3).Release();
    EXPECT_EQ(option, expectedOption);

    // Destroy asks first (kind 73), sending nothing.
    YorvuAction_Action destroy(e);
    destroy.argument1 = 12;
    destroy.argument2 = 1;
    destroy.parameter = 3;
    destroy.owner = 4321;
    const size_t before = recorder.sent.size();
    EXPECT_TRUE(destroy.Run());
    EXPECT_EQ(recorder.sent.size(), before);
    EXPECT_EQ(ui.FindPanel(10)->open, 1) << "the confirm dialog asks";
    e.AnswerConfirm(false, 73, 1, 4321);

    // The repeat filter: 399 ms after a run it refuses, at 400 it runs.
    YorvuAction_Action hunting(e);
    hunting.argument1 = 1;
    hunting.argument2 = 54;
    const uint32_t now = e.frameTimer->totalMilliseconds;
    hunting.lastRun = now - 399;
    EXPECT_FALSE(hunting.Run());
    EXPECT_EQ(hunting.lastRun, now - 399) << "a refusal keeps the last run";
    hunting.lastRun = now - 400;
    EXPECT_TRUE(hunting.Run());
    YorvuAction_Action disabled(e);
    disabled.argument1 = 1;
    disabled.argument2 = 54;
    disabled.disabled = 1;
    EXPECT_FALSE(disabled.Run()) << "a tool-belt slot without its tool";

    item->item = savedItem;
    world.socket = savedSocket;
}

// Message 16 on a reader thread while the main thread draws frames: the
// handler writes the player's record under the engine lock and leaves the
// windows to the main thread, which shows the tool belt it carried in its
// next frame.
TEST_F(KeyCommands, Message16OnAReaderThreadChangesTheWindowsOnlyInTheFrame)
{
    YorvuEngine& e = Engine();
    YorvuPlayer& player = *e.player;
    DXInterface& ui = *e.renderer->ui;
    // The player's record as the message rewrites it, put back afterwards.
    const YPosition position = player.position;
    const YPosition previous = player.previousPosition;
    const YBoundingVolume box = player.box;
    const float scale = player.scale;
    const YTextShort name = player.name;
    const CharacterAppearance appearance = player.appearance;
    const uint8_t mode = player.mode;
    const int32_t group = player.groupId;
    YStatRecord stats[YorvuPlayer::StatCount];
    std::copy(std::begin(player.stats), std::end(player.stats), std::begin(stats));
    std::vector<SkillRecord> skills(std::begin(player.skills), std::end(player.skills));

    ByteWriter fields;
    fields.U32(player.id).Text(name.c_str(), 20).Zeros(4524 - 12 - 4 - 20);
    std::vector<uint8_t> body = fields.Release();
    const auto put = [&](size_t at, const void* value, size_t n) { std::memcpy(body.data() + at - 12, value, n); };
    const uint32_t axe = 1005, item = 901;
    put(4424, &item, 4);
    put(4444, &axe, 4);
    const float one = 1.0f;
    put(4464, &position.sector, 4);
    put(4468, &position.x, 24);
    put(4492, &one, 4);
    const MessageBytes message = BuildMessage(16, ByteWriter().Bytes(body.data(), body.size()));

    std::atomic<bool> dispatched{false};
    std::thread reader([&] {
        // As the router runs it: under the engine lock.
        YScopedLock hold(e.engineLock);
        DispatchToEngine(e, message.data(), static_cast<uint32_t>(message.size()));
        dispatched = true;
    });
    while (!dispatched)
        RunFrame();
    reader.join();
    const DXButton& logging = *ui.FindPanel(15)->iconSlots[0];
    RunFrame();
    EXPECT_STREQ(logging.name.c_str(), "Logging - Axe") << "shown by the frame";
    EXPECT_EQ(player.toolSlotItems[0], 901);

    {
        YScopedLock hold(e.engineLock);
        player.position = position;
        player.previousPosition = previous;
        player.box = box;
        player.scale = scale;
        player.name = name;
        player.appearance = appearance;
        player.mode = mode;
        player.groupId = group;
        std::copy(std::begin(stats), std::end(stats), std::begin(player.stats));
        std::copy(skills.begin(), skills.end(), std::begin(player.skills));
    }
    const MessageBytes empty = ToolBeltMessage(0, 0, 0);
    DispatchToEngine(e, empty.data(), static_cast<uint32_t>(empty.size()));
    RunFrame();
    EXPECT_STREQ(logging.name.c_str(), "Drag an Axe here for Logging");
}

// The world-facing heads-up windows in the running client: the gauges follow
// the control-state message (72) and their mini switch steps the layout;
// the buffs window shows message 156 by priority; a creature the server
// spawns and the player clicks shows in the target frame with the actions
// of message 144; name plates stand over it and, in combat mode, over every
// creature within 25 units; the minimap's arrow turns as the player turns;
// and a window bound to a place closes when the player walks out of reach.
// Every check is also a look at the pixels (pictures kept as hud_*.png).
TEST_F(KeyCommands, TheWorldHeadsUpWindowsFollowTheServerAndThePlayer)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const WindowsClosed closed(6);
    int32_t width = 0;

    // The server's messages 72, 156 and 144 come from the scripted peer
    // through the real socket, each once the test is ready for it.
    const uint32_t boarId = 6201;
    ByteWriter progress;
    progress.I32(3).I32(250).I32(0);
    ConditionTable conditions;
    conditions.slots[96].active = 1;
    conditions.slots[50].active = 1;
    conditions.slots[50].strength = 61.0f;
    ByteWriter buffs;
    buffs.U32(e.player->id).I32(0).Bytes(&conditions, sizeof conditions);
    std::atomic<int32_t> ready{0};
    ScriptedServerPeer peer;
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id)
        peer.Ignore(id);
    peer.Timeout(HangGuardMs)
        .Send(BuildMessage(72, progress))
        .WaitUntil([&ready] { return ready.load() >= 1; })
        .Send(BuildMessage(156, buffs))
        .WaitUntil([&ready] { return ready.load() >= 2; })
        .Send(UseOptionsMessage({boarId, 50010, 0, {}, {5, 6, 4, 1}, 3}));
    PeerSession session(peer);
    ASSERT_TRUE(session.connected);

    // Gauges: experience 250 of 1000 fills a quarter of the yellow bar.
    DXPanel* experience = ui.FindPanel(126);
    DXPanel* health = ui.FindPanel(123);
    ASSERT_NE(experience, nullptr);
    ASSERT_NE(health, nullptr);
    experience->open = 1;
    health->open = 1;
    ASSERT_TRUE(StepsUntil([&e] { return e.player->experience == 250; }, [] { RunFrame(); })) << "message 72";
    Frames(1);
    EXPECT_EQ(e.player->experience, 250);
    ASSERT_EQ(experience->builderWords[0], 2) << "the default layout is horizontal";
    const DXSliderFixed& bar = *experience->sliders[0];
    EXPECT_EQ(bar.value, 250);
    EXPECT_FLOAT_EQ(bar.maximum, 1000.0f);
    EXPECT_EQ(experience->sliders[1]->visible, 0) << "the upright bar is hidden";
    {
        const std::vector<uint32_t> shot = CaptureEngineFrame("hud_gauges.png", width);
        const DXRect& r = bar.barRect;
        const float y = Centre(r.top, r.bottom);
        const float w = r.right - r.left;
        EXPECT_TRUE(PixelNear(PixelAt(shot, width, r.left + 0.1f * w, y), Rgb(SampleBarYellow), 40))
            << PixelRgb(PixelAt(shot, width, r.left + 0.1f * w, y));
        EXPECT_TRUE(PixelNear(PixelAt(shot, width, r.left + 0.7f * w, y), Rgb(SampleBarTrack), 40))
            << PixelRgb(PixelAt(shot, width, r.left + 0.7f * w, y));
    }
    // The Health gauge's mini switch steps it to the mirrored horizontal
    // layout, which reaches 112 left of the kept corner.
    const float corner = health->windowRect.left;
    DXButton& knob = *health->buttons[0];
    ASSERT_EQ(knob.visible, 1);
    // A real click on the drawn knob (a button acts on its release).
    mouse->cursorX = static_cast<int32_t>(Centre(knob.drawRect.left, knob.drawRect.right));
    mouse->cursorY = static_cast<int32_t>(Centre(knob.drawRect.top, knob.drawRect.bottom));
    Frames(2);
    mouse->Press(MouseOffsetButton0);
    RunFrame();
    mouse->Release(MouseOffsetButton0);
    Frames(2);
    EXPECT_EQ(health->builderWords[0], 3) << "the click stepped the layout";
    EXPECT_NEAR(health->windowRect.left, corner - 112.0f * e.options.uiScale / 100.0f, 0.5f);
    EXPECT_EQ(health->buttons[2]->visible, 1);
    EXPECT_EQ(health->buttons[0]->visible, 0);
    EXPECT_FALSE(e.SetGaugeOrientation(1)) << "Faith stays closed";
    EXPECT_EQ(ui.FindPanel(124)->open, 0);

    // Buffs: condition 96 (priority 1) and 50 (priority 67); 50 comes first,
    // in the top right corner, with its time.
    ui.FindPanel(6)->open = 1;
    DXPanel* buffWindow = ui.FindPanel(121);
    ASSERT_NE(buffWindow, nullptr);
    ready = 1;
    ASSERT_TRUE(StepsUntil([buffWindow] { return buffWindow->open == 1 && buffWindow->images[1]->visible == 1; },
                           [] { RunFrame(); }))
        << "message 156";
    RunFrame();
    EXPECT_EQ(buffWindow->open, 1);
    EXPECT_EQ(buffWindow->images[0]->visible, 1);
    EXPECT_EQ(buffWindow->images[1]->visible, 1);
    EXPECT_EQ(buffWindow->images[2]->visible, 0);
    EXPECT_STREQ(buffWindow->images[0]->subText.text.c_str(), "1 m");
    {
        const std::vector<uint32_t> shot = CaptureEngineFrame("hud_buffs.png", width);
        const DXRect& first = buffWindow->images[0]->drawRect;
        const DXRect& second = buffWindow->images[1]->drawRect;
        EXPECT_TRUE(PixelNear(PixelAt(shot, width, first.left + 4.0f, first.top + 4.0f), Rgb(SampleBuffColour50), 40));
        EXPECT_TRUE(PixelNear(PixelAt(shot, width, second.left + 4.0f, second.top + 4.0f), Rgb(SampleBuffColour96), 40));
        EXPECT_GE(first.left, second.right - 1.0f) << "the first icon stands rightmost";
    }

    // The target frame: a creature spawned ahead and clicked.
    YorvuCreature* boar = SpawnCreature(boarId, 2, PointAhead(4.0f, 0.0f, 0.0f), [] { RunFrame(); });
    ASSERT_NE(boar, nullptr);
    Dispatch(CreatureStatusMessage(boar->id));
    YPosition chest = boar->position;
    chest.y += 1.2f;
    ASSERT_TRUE(CursorOver(*mouse, chest));
    Frames(3);
    mouse->Press(MouseOffsetButton0);
    RunFrame();
    mouse->Release(MouseOffsetButton0);
    Frames(2);
    ASSERT_EQ(e.circleSelection->creature, boar);
    mouse->cursorX = e.renderer->window.width / 2;
    mouse->cursorY = 2;
    Frames(2);
    DXPanel* target = ui.FindPanel(29);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->open, 1);
    EXPECT_EQ(FirstRow(*target->textLists[0]), "Boar");
    ready = 2;
    ASSERT_TRUE(StepsUntil([target] { return target->buttons[2]->visible == 1; }, [] { RunFrame(); }))
        << "message 144";
    EXPECT_TRUE(peer.Finish());
    Frames(1);
    const char* captions[3] = {"Use", "Open", "Examine"};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(target->buttons[static_cast<size_t>(i)]->visible, 1) << i;
        EXPECT_STREQ(target->buttons[static_cast<size_t>(i)]->mainText.text.c_str(), captions[i]) << i;
    }
    EXPECT_EQ(target->buttons[3]->visible, 0) << "only the count's actions";
    {
        const std::vector<uint32_t> shot = CaptureEngineFrame("hud_target.png", width);
        const DXRect& first = target->buttons[0]->drawRect;
        const uint32_t pixel = PixelAt(shot, width, first.left + 6.0f, first.top + 6.0f);
        EXPECT_TRUE(PixelNear(pixel, Rgb(SampleButtonColour), 40) || PixelNear(pixel, Rgb(SampleButtonHovered), 40))
            << PixelRgb(pixel);
        const DXRect& hp = target->sliders[2]->barRect;
        EXPECT_TRUE(PixelNear(PixelAt(shot, width, hp.left + 3.0f, Centre(hp.top, hp.bottom)), Rgb(SampleBarRed), 40))
            << PixelRgb(PixelAt(shot, width, hp.left + 3.0f, Centre(hp.top, hp.bottom)));
    }
    // A count past the ten buttons fills ten, in two rows of five.
    Dispatch(UseOptionsMessage({static_cast<int32_t>(boar->id), 50010, 0, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1000}));
    Frames(2);
    for (DXButton* button : target->buttons)
        EXPECT_EQ(button->visible, 1);
    EXPECT_FLOAT_EQ(target->buttons[5]->drawRect.left, target->buttons[0]->drawRect.left);
    EXPECT_GT(target->buttons[5]->drawRect.top, target->buttons[0]->drawRect.top);

    // Name plates: the target has one at its projected head; in combat mode
    // a creature 10 units away gets one too, one 30 units away none.
    ASSERT_EQ(ui.nearbyCharacters.size(), 1u);
    {
        const NearbyCharacterEntry plate = ui.nearbyCharacters[0];
        EXPECT_NEAR(PlateHeight(*boar), 2.0f, 0.3f) << "just over the head";
        YPosition head = boar->position;
        head.y += PlateHeight(*boar);
        float hx = 0.0f, hy = 0.0f;
        e.WorldToScreen(head, hx, hy);
        EXPECT_NEAR(plate.x, hx * static_cast<float>(e.renderer->window.width), 1.0f);
        EXPECT_NEAR(plate.y, hy * static_cast<float>(e.renderer->window.height), 1.0f);
        EXPECT_EQ(plate.firstBar, 80) << "the status message's health";
        const std::vector<uint32_t> shot = CaptureEngineFrame("hud_plate.png", width);
        const float s = e.options.uiScale / 100.0f;
        EXPECT_TRUE(PixelNear(PixelAt(shot, width, plate.x - 200.0f * s, plate.y), Rgb(SamplePlatePanelColour), 40))
            << PixelRgb(PixelAt(shot, width, plate.x - 200.0f * s, plate.y));
    }
    YorvuCreature* nearWolf = SpawnCreature(6202, 2, PointAhead(10.0f, 3.0f, 0.0f), [] { RunFrame(); });
    YorvuCreature* farWolf = SpawnCreature(6203, 2, PointAhead(30.0f, -3.0f, 0.0f), [] { RunFrame(); });
    ASSERT_NE(nearWolf, nullptr);
    ASSERT_NE(farWolf, nullptr);
    Frames(1);
    EXPECT_EQ(ui.nearbyCharacters.size(), 1u) << "outside combat mode only the target";
    {
        YScopedLock hold(e.engineLock);
        e.player->combatMode = 1;
    }
    Frames(2);
    ASSERT_EQ(ui.nearbyCharacters.size(), 3u) << "the target, again within 25 units, and the near creature";
    EXPECT_GE(ui.nearbyCharacters[0].ordering, ui.nearbyCharacters[1].ordering) << "farthest first";
    EXPECT_GE(ui.nearbyCharacters[1].ordering, ui.nearbyCharacters[2].ordering);
    for (const NearbyCharacterEntry& plate : ui.nearbyCharacters)
        EXPECT_LT(plate.ordering, 25.0f);
    CaptureEngineFrame("hud_plates_combat.png", width);
    {
        YScopedLock hold(e.engineLock);
        e.player->combatMode = 0;
    }

    // The minimap: the sample's zone tiles around the player, its texts, and
    // the arrow turning with the player.
    ASSERT_TRUE(e.TogglePanel(122));
    Frames(2);
    DXPanel* map = ui.FindPanel(122);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(FirstRow(*map->textLists[2]).rfind("Zone: ", 0), 0u) << FirstRow(*map->textLists[2]);
    const std::vector<uint32_t> before = CaptureEngineFrame("hud_minimap_a.png", width);
    const DXRect arrow = map->images[5]->drawRect;
    const float yaw = e.player->position.yaw;
    KeyDown('Q');
    Frames(12);
    KeyUp('Q');
    Frames(2);
    ASSERT_GT(std::fabs(e.player->position.yaw - yaw), 0.3f);
    EXPECT_FLOAT_EQ(map->images[5]->rotation, e.player->position.yaw);
    const std::vector<uint32_t> after = CaptureEngineFrame("hud_minimap_b.png", width);
    EXPECT_GT(ChangedShare(before, after, width, arrow), 0.02f) << "the arrow turned";
    e.TogglePanel(122);

    // A window bound to a place 2 units ahead, with a reach of 3, closes
    // once the player steps back from it.
    DXPanel* stats = ui.FindPanel(23);
    ASSERT_NE(stats, nullptr);
    stats->open = 1;
    stats->BindObject(0, 0, 0, 0, PointAhead(2.0f, 0.0f, 0.0f), YBoundingVolume(), 3.0f);
    RunFrame();
    EXPECT_EQ(stats->open, 1) << "within reach";
    ASSERT_GT(Walk('S', 40), 1.2f) << "the player stepped back";
    EXPECT_EQ(stats->open, 0) << "walked out of reach";

    e.circleSelection->Clear();
    Frames(1);
    EXPECT_EQ(target->open, 0) << "no selection, no frame";
    YScopedLock hold(e.engineLock);
    for (uint32_t id : {6201u, 6202u, 6203u})
        e.world->RemoveCharacter(id);
    experience->open = 0;
    health->open = 0;
}

// A crop under the cursor gets the plant overlay over it: window 31 drawn
// at the crop's projected point with the name and the state line centred
// on it; clicked, the object view of the target frame shows it.
TEST_F(KeyCommands, AHoveredCropShowsItsOverlayWithItsStateTexts)
{
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    DXInterface& ui = *e.renderer->ui;
    const WindowsClosed closed;
    const YPosition at = PointAhead(5.0f, 0.0f, 0.0f);
    SectorObjectFixture plant;
    plant.id = 7401;
    plant.classId = 1002;
    plant.position = YVector3(at.x, world.GetGroundHeight(at), at.z);
    plant.scale = 2.0f;
    const MeshBytes batch = WriteObjectBatchMessage(at.sector, {plant});
    DispatchToEngine(e, batch.data(), static_cast<uint32_t>(batch.size()));
    Frames(3);
    YPosition middle = at;
    middle.y = plant.position.y + 0.4f;
    ASSERT_TRUE(CursorOver(*mouse, middle));
    Frames(3);
    YObject* crop = e.hoverSelection->object;
    ASSERT_NE(crop, nullptr);
    ASSERT_EQ(crop->id, plant.id);
    int32_t kind = 0;
    {
        YScopedLock hold(e.engineLock);
        kind = crop->kind;
        crop->kind = CropKind;
        TextCopy(crop->displayName, "Wheat");
        crop->placementState = 0;
        crop->fillRatio = 2.1f;
        const int32_t values[6] = {20, 30, 40, 50, 60, 40};
        std::copy(std::begin(values), std::end(values), crop->smallValues);
    }
    struct Restore {
        YorvuEngine& e;
        YObject& crop;
        int32_t kind;
        ~Restore()
        {
            YScopedLock hold(e.engineLock);
            crop.kind = kind;
        }
    } restore{e, *crop, kind};
    Frames(2);
    ASSERT_EQ(ui.plants.size(), 1u) << "the hovered crop";
    const PlantEntry entry = ui.plants[0];
    EXPECT_STREQ(entry.firstLine.c_str(), "Wheat");
    EXPECT_STREQ(entry.secondLine.c_str(), "Growing: 3.00 Days Left / Maturity 40%");
    int32_t width = 0;
    const std::vector<uint32_t> shot = CaptureEngineFrame("hud_plant_overlay.png", width);
    const float s = e.options.uiScale / 100.0f;
    const float left = entry.x - 64.0f * s;
    const float top = entry.y - 64.0f * s;
    EXPECT_TRUE(PixelNear(PixelAt(shot, width, left + 4.0f * s, top + 124.0f * s), Rgb(SamplePlatePanelColour), 40))
        << PixelRgb(PixelAt(shot, width, left + 4.0f * s, top + 124.0f * s));
    // The two text rows: drawn over the panel on both sides of the middle.
    int32_t leftText = 0;
    int32_t rightText = 0;
    for (float y = top + 4.0f * s; y < top + 32.0f * s; y += 1.0f) {
        for (float x = left; x < left + 128.0f * s; x += 1.0f) {
            if (PixelNear(PixelAt(shot, width, x, y), Rgb(SamplePlatePanelColour), 60))
                continue;
            (x < entry.x ? leftText : rightText) += 1;
        }
    }
    EXPECT_GE(leftText, 20) << "text left of the middle";
    EXPECT_GE(rightText, 20) << "text right of the middle";

    // Selected by a click, a container object shows its contents and
    // condition in the target frame, centred on its middle.
    {
        YScopedLock hold(e.engineLock);
        crop->subKind = 4;
        crop->itemValues[1] = 3;
        crop->itemValues[2] = 8;
        crop->label = "Logs";
        crop->fillRatio = 0.5f;
    }
    mouse->Press(MouseOffsetButton0);
    RunFrame();
    mouse->Release(MouseOffsetButton0);
    Frames(2);
    ASSERT_EQ(e.circleSelection->object, crop);
    DXPanel* target = ui.FindPanel(29);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->open, 1);
    const DXTextList& lines = *target->textLists[0];
    ASSERT_EQ(lines.rowCount, 2);
    EXPECT_STREQ(lines.rows[0].columns[0].c_str(), "Wheat");
    EXPECT_STREQ(lines.rows[1].columns[0].c_str(), "Logs: 3/8 Normal");
    const std::vector<uint32_t> framed = CaptureEngineFrame("hud_target_object.png", width);
    const float frameMiddle = Centre(target->windowRect.left, target->windowRect.right);
    const DXRect row = lines.displayRows[1].rect;
    int32_t beforeMiddle = 0;
    int32_t afterMiddle = 0;
    for (float y = row.top; y < row.top + 14.0f * s; y += 1.0f) {
        for (float x = frameMiddle - 120.0f * s; x < frameMiddle + 120.0f * s; x += 1.0f) {
            if (PixelNear(PixelAt(framed, width, x, y), Rgb(SampleTargetPanelColour), 60))
                continue;
            (x < frameMiddle ? beforeMiddle : afterMiddle) += 1;
        }
    }
    EXPECT_GE(beforeMiddle, 20) << "the contents line reaches left of the middle";
    EXPECT_GE(afterMiddle, 20) << "and right of it";
    const uint32_t beside = PixelAt(framed, width, frameMiddle + 200.0f * s, row.top + 7.0f * s);
    EXPECT_TRUE(PixelNear(beside, Rgb(SampleTargetPanelColour), 40)) << "the background holds the line "
                                                                      << PixelRgb(beside);
    e.circleSelection->Clear();
    mouse->cursorX = e.renderer->window.width / 2;
    mouse->cursorY = 2;
    Frames(1);
}

// The per-frame heads-up update with every world window open (gauges,
// buffs, target frame, minimap, stats, the skill-action window) and the
// characters around the player in combat mode, each with a name plate, one
// of them the target, and a crop near the player with its overlay; outside
// the device calls. Then the frame's steps on the CPU with the interface
// built and open: the world update, the selections, the player's steps and
// the heads-up update.
TEST_F(KeyCommands, HudPerFrameUpdateBenchmark)
{
    YorvuEngine& e = Engine();
    DXInterface& ui = *e.renderer->ui;
    const int32_t count = BenchSize(10, 200);
    const uint32_t firstId = 6300;
    const YPosition centre = PointAhead(12.0f, 0.0f, 0.0f);
    for (int32_t i = 0; i < count; ++i) {
        SpawnFields fields;
        fields.id = firstId + static_cast<uint32_t>(i);
        fields.kind = 2;
        fields.sector = centre.sector;
        fields.x = centre.x + static_cast<float>(i % 20) * 0.8f - 8.0f;
        fields.y = centre.y;
        fields.z = centre.z + static_cast<float>(i / 20) * 0.8f - 4.0f;
        fields.halfY = 0.9f;
        Dispatch(SpawnMessage(fields));
    }
    auto loaded = [&] {
        YScopedLock hold(e.engineLock);
        int32_t n = 0;
        for (int32_t i = 0; i < count; ++i) {
            const YorvuCreature* c = e.world->GetCharacterById(firstId + static_cast<uint32_t>(i));
            n += c != nullptr && c->modelLoaded ? 1 : 0;
        }
        return n;
    };
    for (int i = 0; i < 600 && loaded() < count; ++i)
        RunFrame();
    ASSERT_EQ(loaded(), count);
    // A crop 5 units ahead: the skill-action window's scan finds it.
    const YPosition cropAt = PointAhead(5.0f, 1.5f, 0.0f);
    SectorObjectFixture plant;
    plant.id = 7501;
    plant.classId = 1002;
    plant.position = YVector3(cropAt.x, e.world->GetGroundHeight(cropAt), cropAt.z);
    const MeshBytes batch = WriteObjectBatchMessage(cropAt.sector, {plant});
    DispatchToEngine(e, batch.data(), static_cast<uint32_t>(batch.size()));
    YObject* crop = nullptr;
    for (int i = 0; i < 300 && crop == nullptr; ++i) {
        RunFrame();
        YScopedLock hold(e.engineLock);
        crop = e.world->FindServerObject(plant.id, false);
    }
    ASSERT_NE(crop, nullptr);
    int32_t cropKind = 0;
    {
        YScopedLock hold(e.engineLock);
        cropKind = crop->kind;
        crop->kind = CropKind;
        TextCopy(crop->displayName, "Wheat");
    }
    std::vector<int32_t> opened;
    for (int32_t id : {123, 125, 126, 127, 128, 130, 121, 122, 23, 6, 59}) {
        DXPanel* window = ui.FindPanel(id);
        ASSERT_NE(window, nullptr) << id;
        if (window->open == 0) {
            window->open = 1;
            opened.push_back(id);
        }
    }
    const int32_t frames = BenchSize(20, 300);
    double seconds = 0.0;
    size_t plates = 0;
    size_t plants = 0;
    int32_t targetOpen = 0;
    {
        YScopedLock hold(e.engineLock);
        e.player->combatMode = 1;
        e.circleSelection->SelectCreature(e.world->GetCharacterById(firstId));
        // The windows' first update after opening (the minimap loads its
        // zone tiles, the target frame lays itself out) is not a per-frame
        // cost.
        e.RefreshGauges();
        e.UpdateHudPerFrame();
        BenchTimer timer;
        for (int32_t f = 0; f < frames; ++f) {
            e.RefreshGauges();
            e.UpdateHudPerFrame();
        }
        seconds = timer.Seconds();
        plates = ui.nearbyCharacters.size();
        plants = ui.plants.size();
        targetOpen = ui.FindPanel(29)->open;
    }
    EXPECT_GE(plates, static_cast<size_t>(count)) << "every character in reach has a plate";
    EXPECT_GE(plants, 1u) << "the crop has its overlay";
    EXPECT_EQ(targetOpen, 1) << "the target frame shows the selected character";
    BenchFigure("HUD per-frame update, world windows and target frame open, a crop, combat mode",
                std::to_string(count) + " characters", seconds / frames * 1e3, "ms/frame", "<= 0.3");

    // The frame's steps on the CPU with the interface built and open, as the
    // frame runs them between the input and the scene's draw.
    double stepSeconds = 0.0;
    {
        YScopedLock hold(e.engineLock);
        const float frameSeconds = 1.0f / 60.0f;
        BenchTimer timer;
        for (int32_t f = 0; f < frames; ++f) {
            e.world->Update(frameSeconds, e.gameClock);
            for (YorvuSelection* selection : {static_cast<YorvuSelection*>(e.circleSelection),
                                              static_cast<YorvuSelection*>(e.hoverSelection),
                                              static_cast<YorvuSelection*>(e.previousSelection)}) {
                if (selection != nullptr)
                    selection->DropMissingTargets(*e.world);
            }
            e.circleSelection->Update(frameSeconds);
            e.SortSectorObjectLists();
            e.PlayerMovementStep();
            e.PlayerControlStep();
            e.player->ProcessAnimationEvents(*e.world);
            e.CameraFollowStep();
            e.RefreshGauges();
            e.UpdateHudPerFrame();
        }
        stepSeconds = timer.Seconds();
        e.player->combatMode = 0;
    }
    BenchFigure("Frame steps on the CPU with the HUD built and open (world, player, HUD)",
                std::to_string(count) + " characters", stepSeconds / frames * 1e3, "ms/frame", "<= 2");
    // The whole frame of the loaded world with the HUD built and open.
    BenchTimer frameTimer;
    const int32_t worldFrames = BenchSize(5, 60);
    for (int32_t f = 0; f < worldFrames; ++f)
        e.Frame();
    BenchFigure("Loaded-world frame with the HUD built, device calls included", std::to_string(count) + " characters",
                frameTimer.Seconds() / worldFrames * 1e3, "ms/frame");
    for (int32_t id : opened)
        ui.FindPanel(id)->open = 0;
    e.circleSelection->Clear();
    YScopedLock hold(e.engineLock);
    crop->kind = cropKind;
    const MeshBytes removal = WriteObjectRemoveMessage(plant.id);
    DispatchToEngine(e, removal.data(), static_cast<uint32_t>(removal.size()));
    for (int32_t i = 0; i < count; ++i)
        e.world->RemoveCharacter(firstId + static_cast<uint32_t>(i));
}
