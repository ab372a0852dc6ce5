// The fixture of the key commands' tests: the running client in the sample
// world, entered once by each part of the program, driven by key messages
// into its window and by a scripted mouse. Every test file of this folder
// adds its tests to the one suite.
#pragma once

#include "actions/action.h"
#include "actions/dialog_actions.h"
#include "core/engine.h"
#include "core/time/frame_timer.h"
#include "entities/player.h"
#include "render/render_device_win32.h"
#include "render/renderer.h"
#include "actions/object_scan.h"
#include "environment/selection/selection.h"
#include "net/dispatch/engine_dispatch.h"
#include "net/message_frame.h"
#include "net/net_test_messages.h"
#include "net/requests/confirm_requests.h"
#include "net/socket.h"
#include "core/byte_writer.h"
#include "support/writers/mesh_writer.h"
#include "actions/keys/key_binding_file.h"
#include "entities/inventory/item_requests.h"
#include "panels/hud/items/item_requests.h"
#include "support/writers/message_builder.h"
#include "support/recorders/recording_socket.h"
#include "support/bench.h"
#include "support/client/pixel_checks.h"
#include "support/client/sample_world_client.h"
#include "support/client/scripted_mouse.h"
#include "support/client/scripted_server_peer.h"
#include "support/client/engine_frames.h"
#include "protocol/server_messages.h"
#include "ui/input/dx_input.h"
#include "ui/input/mouse_source.h"
#include "protocol/record_writer.h"
#include "protocol/server_messages.h"
#include "ui/interface.h"
#include "ui/widgets/button.h"
#include "ui/widgets/render_target_overlay.h"
#include "render/textures/texture_pack.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/widgets/switch.h"
#include "ui/windows/hud_windows.h"
#include "ui/text/text_input.h"
#include "ui/windows/panel.h"
#include "ui/widgets/button.h"
#include "ui/widgets/slider_fixed.h"
#include "ui/widgets/text_list.h"
#include "data/condition_table.h"
#include "protocol/character_messages.h"
#include "panels/hud/world/nearby_characters.h"
#include "panels/hud/world/plant_rules.h"
#include "world/position.h"
#include "world/character_messages.h"
#include "world/world.h"
#include "world/world_object.h"

#include <d3dx9.h>
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <d3d9.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A point ahead of the player (to its right when side > 0), at a height.
inline YPosition PointAhead(float ahead, float side, float up)
{
    const YPosition& p = Engine().player->position;
    YPosition at = p;
    at.x = p.x + std::sin(p.yaw) * ahead + std::cos(p.yaw) * side;
    at.z = p.z + std::cos(p.yaw) * ahead - std::sin(p.yaw) * side;
    at.y = p.y + up;
    return at;
}

// Where a world point lands in the window, in pixels; false off screen.
inline bool ScreenPoint(const YPosition& point, float& x, float& y)
{
    YorvuEngine& e = Engine();
    if (!e.WorldToScreen(point, x, y))
        return false;
    x *= static_cast<float>(e.renderer->window.width);
    y *= static_cast<float>(e.renderer->window.height);
    return true;
}

// The request a test sends as a mark in the peer's record (a container
// stack request nothing else sends in these tests).
constexpr uint16_t MarkId = 183;

// The peer: the login, then every message read until the test's mark.
inline void ReadAllUntilTheMark(ScriptedServerPeer& peer)
{
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    for (uint16_t id = 1; id < 256; ++id) {
        if (id != MarkId)
            peer.Ignore(id);
    }
    peer.Timeout(HangGuardMs).Expect(MarkId);
}

inline void SendMark()
{
    const IdRequest mark = MakeContainerStackRequest(1);
    Engine().socket->Send(&mark);
}

// The game's socket connected to a scripted peer for the scope, the world
// entered (and played online, when asked) while it lasts; offline again at
// its end.
class PeerSession {
public:
    explicit PeerSession(ScriptedServerPeer& peer, bool online = false) : m_engine(Engine())
    {
        if (!SetScrambleKey(TestScrambleKey))
            return;
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 0), &data) != 0)
            return;
        m_started = true;
        if (!peer.Start())
            return;
        m_socket = std::make_unique<YorvuSocket>(SessionHost(m_engine));
        uint8_t ticket[1024] = {};
        if (m_socket->ConnectWithTicket("127.0.0.1", static_cast<int32_t>(peer.Port()), ticket, 40) != 0)
            return;
        m_engine.socket = m_socket.get();
        // The character screen starts the terrain and object workers; this
        // session skips it.
        m_engine.StartMessageWorkers();
        m_engine.clientState.SetEnteredWorld(true);
        m_savedOffline = m_engine.options.offlineMode;
        if (online)
            m_engine.options.offlineMode = false;
        connected = true;
    }
    ~PeerSession()
    {
        if (m_socket != nullptr) {
            if (connected)
                m_engine.options.offlineMode = m_savedOffline;
            m_engine.StopMessageWorkers();
            m_engine.socket = nullptr;
            m_engine.clientState.SetEnteredWorld(false);
            m_socket->pair.skipDrain = true;
            m_socket->DisconnectServer();
        }
        if (m_started)
            WSACleanup();
    }
    PeerSession(const PeerSession&) = delete;
    PeerSession& operator=(const PeerSession&) = delete;

    bool connected = false;

private:
    YorvuEngine& m_engine;
    std::unique_ptr<YorvuSocket> m_socket;
    bool m_started = false;
    bool m_savedOffline = false;
};


class KeyCommands : public SampleWorldClientTest {
protected:
    static void SetUpTestSuite()
    {
        StartClient("key_commands_run");
        if (started)
            UseScriptedMouse();
    }
    static void TearDownTestSuite() { StopClient(); }
    void SetUp() override
    {
        SampleWorldClientTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(EnsureOfflineWorld());
        Engine().clientState.RequestScreenMode(1);
        Settle();
        ASSERT_TRUE(CursorOverTheWorld());
    }

    // The cursor put where no window takes the mouse.
    static bool CursorOverTheWorld()
    {
        const DXRenderer& r = *Engine().renderer;
        const int32_t w = r.window.width, h = r.window.height;
        const int32_t candidates[][2] = {{w / 2, h / 3}, {w / 3, h / 2}, {2 * w / 3, h / 2}, {w / 2, 2 * h / 3}};
        for (const auto& at : candidates) {
            mouse->cursorX = at[0];
            mouse->cursorY = at[1];
            RunFrame();
            RunFrame();
            if (!Engine().interfaceTookMouse)
                return true;
        }
        return false;
    }

    static void UseScriptedMouse()
    {
        auto source = std::make_unique<ScriptedMouse>();
        source->cursorX = source->cursorY = 4;
        mouse = source.get();
        DXRenderer& r = *Engine().renderer;
        Engine().input->UseMouse(std::move(source), r.window.width, r.window.height, false);
    }

    static HWND Window() { return static_cast<HWND>(Engine().renderer->window.handle); }

    // One frame of the main loop: the window's messages, then the frame.
    static void RunFrame()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (!Engine().windowActive)
            SendMessageA(Window(), WM_ACTIVATE, WA_ACTIVE, 0);
        Engine().Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame();
    }
    // Frames until the player stands still on the ground.
    static void Settle()
    {
        for (int i = 0; i < 200; ++i) {
            const YPosition before = Engine().player->position;
            RunFrame();
            if (Engine().player->movementState == 0 && Moved(before) < 0.001f)
                return;
        }
    }

    static void KeyDown(uint32_t vk)
    {
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
        PostMessageA(Window(), WM_KEYDOWN, vk, scan | 1);
    }
    static void KeyUp(uint32_t vk)
    {
        const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
        PostMessageA(Window(), WM_KEYUP, vk, scan | static_cast<LPARAM>(0xC0000001u));
    }

    // Horizontal distance of the player from a place, across sectors.
    static float Moved(const YPosition& from)
    {
        const YVector3 d = Engine().player->position.Difference(from);
        return std::hypot(d.x, d.z);
    }

    // How far the player goes with the key held for the frames.
    static float Walk(uint32_t vk, int frames)
    {
        const YPosition from = Engine().player->position;
        KeyDown(vk);
        Frames(frames);
        KeyUp(vk);
        RunFrame();
        const float distance = Moved(from);
        Settle();
        return distance;
    }

    // A key pressed in one frame and released in the next.
    static void Press(uint32_t vk)
    {
        KeyDown(vk);
        RunFrame();
        KeyUp(vk);
        RunFrame();
    }
    // The windows of subsystems not built yet are clear: a window a test
    // looks for in the pixels wears the dialogs' art meanwhile.
    static void Dress(int32_t id, const char* texture = "panel_dialog")
    {
        DXPanel* window = Engine().renderer->ui->FindPanel(id);
        ASSERT_NE(window, nullptr) << id;
        const DXRect r = window->windowRect;
        Engine().renderer->ui->SetPanelBackground(id, texture, r, r, r);
    }
    static void Undress(int32_t id) { Dress(id, "panel_blank"); }
    // Frames until the command's repeat filter lets it run again.
    static void WaitForFilter(int32_t command, uint32_t interval)
    {
        const auto* filtered = static_cast<const YFilteredAction*>(Engine().commandTable[command]);
        while (Engine().frameTimer->totalMilliseconds - filtered->lastRun < interval)
            RunFrame();
    }

    // The open windows closed for a scope, all but the one kept, and open
    // again when it ends.
    class WindowsClosed {
    public:
        explicit WindowsClosed(int32_t kept = -1)
        {
            for (DXPanel* panel : Engine().renderer->ui->panels) {
                if (panel->open == 1 && panel->id != kept) {
                    panel->open = 0;
                    m_closed.push_back(panel);
                }
            }
        }
        ~WindowsClosed()
        {
            for (DXPanel* panel : m_closed)
                panel->open = 1;
        }
        WindowsClosed(const WindowsClosed&) = delete;
        WindowsClosed& operator=(const WindowsClosed&) = delete;

    private:
        std::vector<DXPanel*> m_closed;
    };

    static inline ScriptedMouse* mouse = nullptr;
};

// The share of the pixels inside the rectangle that differ between two
// pictures of the same size by more than a little in some colour.
inline float ChangedShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t width, const DXRect& r)
{
    const int32_t height = width > 0 ? static_cast<int32_t>(a.size()) / width : 0;
    int32_t changed = 0, total = 0;
    for (int32_t y = std::max(0, static_cast<int32_t>(r.top)); y < std::min(height, static_cast<int32_t>(r.bottom)); ++y) {
        for (int32_t x = std::max(0, static_cast<int32_t>(r.left)); x < std::min(width, static_cast<int32_t>(r.right));
             ++x) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            changed += PixelNear(a[at], b[at], 24) ? 0 : 1;
            ++total;
        }
    }
    return total > 0 ? static_cast<float>(changed) / static_cast<float>(total) : 0.0f;
}

// The picture of a PNG file as 0x00RRGGBB rows; empty when it cannot be
// read.
inline std::vector<uint32_t> ReadPng(IDirect3DDevice9* device, const std::string& file, int32_t& width, int32_t& height)
{
    D3DXIMAGE_INFO info = {};
    if (FAILED(D3DXGetImageInfoFromFileA(file.c_str(), &info)))
        return {};
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(device->CreateOffscreenPlainSurface(info.Width, info.Height, D3DFMT_X8R8G8B8, D3DPOOL_SCRATCH, &surface,
                                                   nullptr)))
        return {};
    std::vector<uint32_t> pixels;
    if (SUCCEEDED(D3DXLoadSurfaceFromFileA(surface, nullptr, nullptr, file.c_str(), nullptr, D3DX_FILTER_NONE, 0,
                                           nullptr)))
        pixels = ReadSurface(device, surface, nullptr, &width, &height);
    surface->Release();
    return pixels;
}
