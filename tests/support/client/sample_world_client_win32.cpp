/*
 * Builds a run folder from a sample world shared between test programs, starts the real engine
 * inside it and offers helpers that drive and inspect the running client. StartClient prepares the
 * files, changes the working folder, then initialises the engine; StopClient undoes this in
 * reverse. The helpers work on the one object that Engine() returns, so they need a started
 * client, and capturing a frame also needs a world and a player. Relative paths depend on the
 * working folder, which is why the order of these calls matters.
 */
#include "support/client/sample_world_client.h"

#include "core/engine.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "formats/pack_writer.h"
#include "net/dispatch/engine_dispatch.h"
#include "protocol/server_messages.h"
#include "render/engine_scene_binding.h"
#include "render/renderer.h"
#include "render/scene/scene_render.h"
#include "sample_server/sample_content.h"
#include "support/client/capturing_scene_services_win32.h"
#include "support/writers/message_builder.h"
#include "ui/files/options_file.h"
#include "world/world.h"

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Held while the shared sample world is checked and, when missing, written:
// one program writes it, the others of the run wait.
class SharedWorldLock {
public:
    // Creates the named mutex or opens it when another program has it already. FALSE leaves it
    // unowned at creation, so the creator takes it through the same wait as the rest. The wait is
    // bounded, so callers must check Held.
    SharedWorldLock() : m_mutex(CreateMutexA(nullptr, FALSE, "Local\\yorvu_sample_world"))
    {
        if (m_mutex == nullptr)
            return;
        const DWORD result = WaitForSingleObject(m_mutex, HangGuardMs);
        // An owner that ended without releasing it left at most a set
        // without its stamp, which is written again.
        m_held = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    }
    ~SharedWorldLock()
    {
        // Ownership and the handle are undone separately: after a timed-out wait the handle is
        // open but the mutex belongs to someone else.
        if (m_held)
            ReleaseMutex(m_mutex);
        if (m_mutex != nullptr)
            CloseHandle(m_mutex);
    }
    SharedWorldLock(const SharedWorldLock&) = delete;
    SharedWorldLock& operator=(const SharedWorldLock&) = delete;
    bool Held() const { return m_held; }

private:
    HANDLE m_mutex;
    bool m_held = false;
};

// The options file of a light client: the least graphics settings, in an
// 800x600 window when smallWindow.
std::vector<uint8_t> LightClientOptions(bool smallWindow)
{
    // Fields not set below keep the defaults of GameOptions, among them the window size when
    // smallWindow is false.
    GameOptions light;
    if (smallWindow) {
        light.width = 800;
        light.height = 600;
    }
    light.advShadowsOff = true;
    light.shadowDetail = 1024;
    light.softShadows = false;
    light.waterTransparency = false;
    light.waterInteraction = false;
    light.waterRefraction = false;
    light.waterReflection = false;
    light.rainRefraction = false;
    light.bloom = false;
    light.depthOfField = false;
    light.treeDistance = 0;
    light.grassDistance = 0;
    return WriteOptionsRecord(light);
}

} // namespace

bool WriteSampleWorld(const std::string& folder, std::string& error)
{
    // Taken from the working folder at the time of the call, so this must run before StartClient
    // moves into the new folder.
    const fs::path shared = fs::current_path().parent_path() / "sample_world";
    {
        // The inner block ends the lock before the copy below: once the set is current the other
        // programs leave it as it is, so they can copy it side by side.
        SharedWorldLock lock;
        if (!lock.Held()) {
            error = "the shared sample world's lock cannot be taken";
            return false;
        }
        if (!SampleSetIsCurrent(shared.string())) {
            // Whatever is left of an outdated or half-written set goes first, so no stale file
            // mixes with the new ones. A failure here is passed over; building and writing report
            // their own.
            std::error_code ignored;
            fs::remove_all(shared, ignored);
            SampleSet set;
            if (!BuildSampleSet(set, error) || !WriteSampleSet(set, shared.string(), error))
                return false;
        }
    }
    std::error_code failed;
    fs::remove_all(folder, failed);
    fs::copy(shared, folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, failed);
    if (failed) {
        error = "cannot copy " + shared.string() + " to " + folder + ": " + failed.message();
        return false;
    }
    return true;
}

void SampleWorldClientTest::StartClient(const char* folder, const char* protocolConfig)
{
    // getenv gives null for an unset variable, which a std::string cannot be built from. Values
    // other than the two modes leave the client without a written options file.
    const char* light = std::getenv("YORVU_LIGHT_CLIENT");
    const std::string lightMode = light != nullptr ? light : "";
    std::string error;
    made = WriteSampleWorld(folder, error);
    madeError = error;
    if (!made)
        return;
    // Save has to exist before the options file is written into it below.
    fs::create_directories(fs::path(folder) / "Log");
    fs::create_directories(fs::path(folder) / "Save");
    if (protocolConfig != nullptr)
        std::ofstream(fs::path(folder) / "protocol.cfg", std::ios::binary) << protocolConfig;
    if (lightMode == "small" || lightMode == "full-screen") {
        const fs::path options = fs::path(folder) / "Save" / "Options.sav";
        if (!WriteFixtureFile(options.string(), LightClientOptions(lightMode == "small"))) {
            // Cleared while the working folder is still the outer one, so SetUp reports the error
            // and StopClient does not step out of a folder that was never entered.
            made = false;
            madeError = "cannot write " + options.string();
            return;
        }
    }
    // The paths above are relative to the outer folder, so the change comes after the last of them
    // and before the engine starts.
    fs::current_path(folder);
    // Set up before Initialize, so that an error box raised during the start is covered too.
    errorBoxes = new MessageBoxDismisser("Error");
    started = Engine().Initialize(GetModuleHandleA(nullptr));
    if (started)
        KeepClientWindowActive();
}

void SampleWorldClientTest::StopClient()
{
    // The engine shuts down while the error boxes are still being closed and while its own folder
    // is still the working folder.
    if (started)
        Engine().Shutdown();
    delete errorBoxes;
    errorBoxes = nullptr;
    if (made)
        fs::current_path("..");
}

namespace {

// The client window's own procedure, under the one that filters its
// deactivations. Main thread only.
WNDPROC clientWindowProc = nullptr;

// Swallows a deactivation by returning 0 before the engine's procedure sees it; other messages
// pass through unchanged.
LRESULT CALLBACK KeepActiveWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A wParam of 0 means the window becomes inactive and is not minimised; lParam then names the
    // window taking over, or is null.
    if (message == WM_ACTIVATE && wParam == 0) {
        const HWND next = reinterpret_cast<HWND>(lParam);
        // Thread ids are unique across the system while the threads run, so comparing them also
        // tells windows of other programs apart.
        if (next == nullptr || GetWindowThreadProcessId(next, nullptr) != GetWindowThreadProcessId(window, nullptr))
            return 0;
    }
    // The saved value may be a handle rather than a plain function address, which CallWindowProc
    // can resolve and a direct call cannot.
    return CallWindowProcA(clientWindowProc, window, message, wParam, lParam);
}

} // namespace

void KeepClientWindowActive()
{
    const YorvuEngine& e = Engine();
    HWND window = e.renderer != nullptr ? static_cast<HWND>(e.renderer->window.handle) : nullptr;
    if (window == nullptr)
        return;
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    // Installing the filter twice would save it as the client's own procedure, and it would then
    // call itself without end.
    if (current == KeepActiveWindowProc)
        return;
    // Saved before the filter goes in, since the filter forwards to it from its first message on.
    clientWindowProc = current;
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeepActiveWindowProc));
}

std::vector<std::string> ClientLogTexts(const std::string& folder)
{
    std::vector<std::string> texts;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(folder) / "Log")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // A stamp fills the first 24 characters and a space follows at index 24, so a
            // 30-character line keeps its last 5. Lines without that space, or of 25 characters or
            // fewer, stay whole.
            texts.push_back(line.size() > 25 && line[24] == ' ' ? line.substr(25) : line);
        }
    }
    return texts;
}

bool IsUnexpectedReport(const std::string& line)
{
    if (line == "Warning: No Saved Key Bindings: Using Defaults")
        return false;
    // rfind with position 0 tests the start of the line; the words further along do not count.
    return line.rfind("Error", 0) == 0 || line.rfind("Warning", 0) == 0;
}

bool EnsureOfflineWorld()
{
    YorvuEngine& e = Engine();
    if (e.world != nullptr && e.clientState.IsWorldReady())
        return true;
    // Play is called with offline mode on, and the option goes back off once loading has ended.
    e.options.offlineMode = true;
    if (!e.Play())
        return false;
    FramesUntil([&e] { return !e.clientState.IsLoading(); }, 5);
    e.options.offlineMode = false;
    // Checked again because the wait may end without a world that is ready.
    return e.world != nullptr && e.clientState.IsWorldReady();
}

void PacedFrame()
{
    Engine().Frame();
    // With 16 ms of sleep after the frame, at most about 62 frames run in a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
}

std::vector<uint32_t> CaptureEngineFrame(const char* png, int32_t& width)
{
    YorvuEngine& e = Engine();
    // Reads the renderer and the player's sector straight away, so both must exist: call
    // EnsureOfflineWorld first.
    CapturingSceneServices services(*e.renderer, e.world, e.camera, e.sceneCull, e.player->position.sector);
    BindEngineServices(e, services);
    if (png != nullptr)
        services.png = std::string("../") + png;
    SceneSettings settings;
    settings.terrainDistance = e.options.terrainDistance;
    SceneFrameState state;
    state.worldReady = true;
    state.screenMode = 1;
    state.hasPlayer = true;
    state.playerHasModel = true;
    state.worldWidth = e.world->worldWidth;
    state.sectorSize = static_cast<float>(e.world->cellsPerSector * e.world->cellSize);
    state.screenWidth = static_cast<float>(e.renderer->window.width);
    // As the engine's frame: a selected target makes its circle glow.
    state.selectionHasTarget = e.circleSelection != nullptr && e.circleSelection->HasTarget();
    SceneFrameResult result;
    // EXPECT lets the test go on after a failure, so the pixels are returned in that case too.
    EXPECT_TRUE(RenderSceneFrame(settings, state, services, result));
    width = services.width;
    return services.pixels;
}

void PlantSampleGrove()
{
    for (const auto& [sector, trees] : SampleGrove()) {
        // The message lives until the dispatcher returns, as it gets a bare pointer and a size.
        const MessageBytes message = TreeBatchMessage(sector, trees);
        DispatchToEngine(Engine(), message.data(), static_cast<uint32_t>(message.size()));
    }
}
