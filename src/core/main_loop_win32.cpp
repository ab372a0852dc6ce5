// The main loop, the frame, the input hand-over and the window procedure.
#include "core/engine.h"

#include "actions/action.h"
#include "actions/object_scan.h"
#include "audio/sound_manager.h"
#include "core/time/system_clock.h"
#include "entities/player.h"
#include "environment/lighting/hdr.h"
#include "environment/scene_effects.h"
#include "environment/weather/precipitation.h"
#include "net/socket.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "render/textures/texture_pack.h"
#include "ui/input/dx_input.h"
#include "ui/interface.h"
#include "world/world.h"

#include <windows.h>

#include "render/cursor.h"

#include <cmath>
#include <ctime>

namespace {

// Length that MainLoop pads a frame to; raising it lowers the top frame rate.
constexpr uint32_t kFrameMs = 10; // at most about 100 frames a second

// Null while there is no renderer, so callers must be ready for a null handle, as HandOverInput is
// before it asks for the window's rectangle.
HWND GameWindow(const YorvuEngine& engine)
{
    return engine.renderer != nullptr ? static_cast<HWND>(engine.renderer->window.handle) : nullptr;
}

// The device work that other threads left for a later frame because the
// device lock was not had in time: the waiting texture sets and what the
// world's creation left. Done outside a device loss (the reset re-creates
// the default pool), in the frame under the engine lock (the network
// handlers that load hold it too), while no world loader uses the sets and
// objects.
void FinishWaitingDeviceWork(YorvuEngine& engine)
{
    if (engine.renderer == nullptr || engine.renderer->HoldsLossLock() || engine.loaderThread != nullptr)
        return;
    CreateWaitingTextures();
    if (engine.world != nullptr && engine.clientState.IsWorldReady())
        engine.world->FinishWaitingDeviceWork();
}

} // namespace

// Both ways out are WM_QUIT, so the result is true whenever the function returns.
bool YorvuEngine::MainLoop()
{
    MSG message = {};
    // Only looks at the queue without taking the message, so a quit that is already waiting ends
    // the loop before the first frame.
    if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) && message.message == WM_QUIT)
        return true;
    for (;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return true;
            TranslateMessage(&message);
            DispatchMessageA(&message);
            // Goes back for the next message, so a frame runs only once the queue is empty.
            continue;
        }
        uint32_t start = TimerMilliseconds();
        if (!Frame())
            SendMessageA(GameWindow(*this), WM_CLOSE, 0, 0);
        // The unsigned difference stays right when the millisecond counter wraps around between
        // the two readings.
        uint32_t elapsed = TimerMilliseconds() - start;
        // A frame of 4 ms sleeps 6 more; one of 10 ms or longer does not sleep, and the test also
        // keeps the unsigned subtraction from going below zero.
        if (elapsed < kFrameMs)
            Sleep(kFrameMs - elapsed);
    }
}

// Steps 1, 6 and 7 can end the frame early with true; the screen mode's step, the world update and
// RenderScene are then left out for that frame.
bool YorvuEngine::Frame()
{
    // 1. The connection ends: nothing else this frame.
    int32_t connection = clientState.GetConnectionState();
    if (connection == 1 || connection == 2) {
        CloseConnections(false);
        // Back to 0, so the closing is done once and the next frame runs on.
        clientState.SetConnectionState(0);
        return true;
    }

    // 2-4. Input and clocks.
    HandOverInput();
    // The clocks advance before anything below reads frameMilliseconds or frameSeconds.
    gameClock.Advance();
    if (frameTimer != nullptr)
        frameTimer->Tick();
    if (input != nullptr) {
        // Repeated on each frame while the window is active, ahead of the poll, and not only when
        // WM_ACTIVATE arrives.
        if (windowActive)
            input->OnActivate();
        input->PollMouse();
    }
    UpdateKeyStates();

    // 5. Movement requests are set again by the key commands while held.
    if (player != nullptr)
        player->requests.ClearPerFrame();

    // 6. World loading: only the loader and the loading screen run.
    if (clientState.IsLoading()) {
        // While this returns false the loading flag stays set, so the next frame comes back here.
        // Once it returns true, the player is entered and stepped once before the camera is
        // placed, so the camera gets the position after that step.
        if (StartWorldLoader()) {
            clientState.SetLoading(false);
            clientState.SetWorldLoaded(false);
            FinishEnteringWorld();
            PlayerMovementStep();
            PlayerControlStep();
            // The camera jumps to the player.
            if (camera != nullptr && player != nullptr) {
                const YPosition& at = player->position;
                camera->UpdatePosition(YVector3(at.x, at.y, at.z), camera->angles, -1.0f);
            }
        }
        return true;
    }

    // 7. World reload.
    int32_t loadRequest = clientState.GetWorldLoadRequest();
    // 1 and 3 run the two halves of the reload; any other non-zero request runs neither but still
    // ends the frame below.
    if (loadRequest == 1)
        ReloadWorldBegin();
    else if (loadRequest == 3)
        ReloadWorldEnd();
    if (loadRequest != 0)
        return true;

    // 8. Status refresh while the player is busy.
    uint32_t frameMs = frameTimer != nullptr ? frameTimer->frameMilliseconds : 0;
    float frameSeconds = frameTimer != nullptr ? frameTimer->frameSeconds : 0.0f;
    // In states 0, 30 and 40 the sum is not reset, only held, and it goes on from there when the
    // state changes.
    if (player != nullptr && player->actionState != 0 && player->actionState != 30 &&
        player->actionState != 40) {
        statusRefreshMs += frameMs;
        if (statusRefreshMs >= 30000) {
            // Starts again from 0, not from the excess: a sum of 30012 ms loses its 12 ms.
            statusRefreshMs = 0;
            statusRefresh = true;
        }
    }

    // The gather slots refill at least every 30000 ms.
    AdvanceGatherRefresh(frameMs);

    // 9. Interface rebuild after a scale change.
    int32_t mode = clientState.GetScreenMode();
    if (options.rebuildInterface) {
        RebuildInterface(mode);
        options.rebuildInterface = false;
    }

    // 10. The screen mode's step.
    bool worldStep = false;
    switch (mode) {
    case 1: {
        // Asked before ModeStep handles the interface's input, so the keys of this frame are
        // judged by the state from before it.
        bool keyboard = InterfaceHasKeyboard();
        // Also kept for the next frame: HandOverInput does not turn a held button into mode 2
        // while the interface has the mouse.
        interfaceTookMouse = ModeStep(true);
        bool panels = UpdateOpenPanels();
        UpdateGatherProgress();
        UpdateGatherSlots();
        if (!keyboard && !panels) {
            DispatchFixedKeys();
            DispatchBoundKeys(interfaceTookMouse);
            // HandOverInput stores the mode of the frame before in previousMode, so the first
            // frame after a change from 2 to 1 has no world step; the next one stores 1 and the
            // step is back.
            worldStep = clientState.previousMode.load() != 2;
        }
        break;
    }
    case 2: {
        bool keyboard = InterfaceHasKeyboard();
        // Without the mouse no dragged item is released and no tool tip changes; the result is not
        // used, so interfaceTookMouse stays as it was.
        ModeStep(false);
        UpdateOpenPanels();
        UpdateGatherSlots();
        if (!keyboard) {
            UpdateGatherProgress();
            DispatchFixedKeys();
            DispatchBoundKeys(false);
            worldStep = true;
        }
        break;
    }
    case 3:
    case 4:
        InterfaceHasKeyboard();
        UpdateOpenPanels();
        // Only the fixed keys work in modes 3 and 4; bound keys are not dispatched and worldStep
        // stays false.
        DispatchFixedKeys();
        RotatePreview();
        ModeStep(true);
        break;
    // Mode 5 dispatches no keys at all.
    case 5:
        UpdateGatherProgress();
        UpdateGatherSlots();
        UpdateOpenPanels();
        ModeStep(true);
        break;
    default:
        break;
    }

    // 11-20. The rest of the frame under the engine lock.
    YScopedLock hold(engineLock);
    if (worldStep) {
        ResetCharacterMarks();
        // In mode 2 with a player the scan runs only while mouseLookLock is set; in mode 1, or
        // with no player, it runs on each world step.
        if (objectScan != nullptr && !(mode == 2 && player != nullptr && !player->mouseLookLock))
            objectScan->Run();
    }
    // While towing, sidesteps and turns count only together with forward, backward or automatic
    // movement. This has to come after the key dispatch, which sets the requests, and before
    // PlayerMovementStep.
    if (player != nullptr && player->towing && !player->requests.forward &&
        !player->requests.backward && !player->requests.autoMove) {
        player->requests.strafeLeft = player->requests.strafeRight = 0;
        player->requests.turnLeft = player->requests.turnRight = 0;
    }
    // Read once, so the world part and the player part of this frame agree on it.
    bool worldReady = clientState.IsWorldReady();
    if (world != nullptr && worldReady) {
        world->Update(frameSeconds, gameClock);
        // Follows the world update, so targets that are no longer in the world are dropped before
        // the circle is updated and the scene is drawn.
        for (YorvuSelection* selection : {static_cast<YorvuSelection*>(circleSelection),
                                          static_cast<YorvuSelection*>(hoverSelection),
                                          static_cast<YorvuSelection*>(previousSelection)}) {
            if (selection != nullptr)
                selection->DropMissingTargets(*world);
        }
        if (circleSelection != nullptr)
            circleSelection->Update(frameSeconds);
        if (soundManager != nullptr)
            soundManager->Update(frameMs);
    }
    if (player != nullptr && worldReady) {
        SortSectorObjectLists();
        PlayerMovementStep();
        PlayerControlStep();
        // The player's own update: its animation events of the frame.
        if (world != nullptr)
            player->ProcessAnimationEvents(*world);
        // After the movement and control steps, so the camera follows this frame's player
        // position.
        CameraFollowStep();
        UpdateHudPerFrame();
    }
    // Outside the test for a ready world, so fades go on without one.
    if (soundManager != nullptr)
        soundManager->FadeStep(frameMs);

    // Rain and snow move around the player, seen through the world camera.
    if (world != nullptr && world->precipitation != nullptr && camera != nullptr) {
        const YVector3 at = player != nullptr ? YVector3(player->position.x, player->position.y, player->position.z)
                                              : YVector3();
        world->precipitation->Update(frameSeconds, at, *camera);
    }

    // 17-18. The HDR stage follows its option while all its targets exist,
    // and gets the frame's seconds and the hour of the game clock's day.
    if (DXHdr* hdr = renderer != nullptr ? renderer->hdr : nullptr) {
        hdr->enabled = HdrEnabledFor(options.hdr, hdr->ready != 0);
        const YCalendar time = UtcCalendar(gameClock.gameTime);
        hdr->elapsedTime = frameSeconds;
        // Hour with the minutes as a fraction: 13:30 gives 13.5.
        hdr->hour = static_cast<float>(time.hour) + static_cast<float>(time.minute) / 60.0f;
    }
    // Before RenderScene, so what is finished here is there for this frame's drawing.
    FinishWaitingDeviceWork(*this);
    RenderScene();
    return true;
}

// Settles the frame's screen mode in rising priority: the requested mode, then a held mouse
// button, then mouseLookLock. Cursor capture and visibility follow from the result.
void YorvuEngine::HandOverInput()
{
    YScopedLock hold(frameInputLock);
    clientState.TakeScreenModeRequest();
    int32_t current = clientState.GetScreenMode();
    clientState.previousMode = current;
    int32_t next = clientState.GetTakenScreenMode();
    // Frame ticks the timer after this call, so this is the length of the frame before.
    float frameSeconds = frameTimer != nullptr ? frameTimer->frameSeconds : 0.0f;

    if (previousSelection != nullptr && previousSelection->HasTarget()) {
        previousSelectionAge += frameSeconds;
        // A selection kept here is dropped after one second.
        if (previousSelectionAge >= 1.0f) {
            previousSelection->Clear();
            previousSelectionAge = 0.0f;
        }
    }

    // The mouse state is that of the last poll. Since next starts from the taken mode on each
    // frame, letting go of the button leads back to it without a request.
    if (next == 1 && !interfaceTookMouse && input != nullptr &&
        (input->mouse.right == MouseHeld || input->mouse.middle == MouseHeld)) {
        next = 2;
        // The hovered target moves to previousSelection as mode 2 begins, but a target already
        // kept there is not replaced.
        if (hoverSelection != nullptr && previousSelection != nullptr &&
            hoverSelection->HasTarget() && !previousSelection->HasTarget()) {
            *previousSelection = *hoverSelection;
            hoverSelection->Clear();
            previousSelectionAge = 0.0f;
        }
    }
    // Tested last, so it wins over both the taken mode and the button test.
    if (player != nullptr && player->mouseLookLock)
        next = 2;

    if (next != current && renderer != nullptr && renderer->ui != nullptr)
        renderer->ui->FocusTextInput(-1, false);
    clientState.SetScreenMode(next);

    HWND window = GameWindow(*this);
    if (next == 2 && next != current) {
        // The position is saved only on the first capture; saving again would overwrite it with
        // the window's middle.
        if (!mouseHeld) {
            mouseHeld = true;
            POINT p;
            GetCursorPos(&p);
            savedCursorX = p.x;
            savedCursorY = p.y;
            WINDOWINFO info = {};
            // GetWindowInfo needs the size filled in first. rcClient is in screen coordinates, as
            // SetCursorPos wants: edges at 100 and 900 give 500.
            info.cbSize = sizeof info;
            if (window != nullptr && GetWindowInfo(window, &info))
                SetCursorPos((info.rcClient.left + info.rcClient.right) / 2,
                             (info.rcClient.top + info.rcClient.bottom) / 2);
        }
    } else if (next != 2 && mouseHeld) {
        // Any mode other than 2 ends the capture and puts the cursor back where it was.
        mouseHeld = false;
        SetCursorPos(savedCursorX, savedCursorY);
    }

    // The cursor is hidden while captured; during loading its state is left alone.
    if (!clientState.IsLoading() && renderer != nullptr)
        renderer->ShowDeviceCursor(!mouseHeld);
}

// True when the interface used the mouse, either by releasing a dragged item or through
// HandleInput.
bool YorvuEngine::ModeStep(bool withMouse)
{
    // Ahead of the early returns, so messages are pumped even without an interface.
    if (socket != nullptr)
        socket->PumpMessages();
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    // The pointer record keeps y negated; its readers negate it back.
    if (renderer != nullptr && renderer->cursor != nullptr && input != nullptr) {
        renderer->cursor->pointerX = input->mouse.x;
        renderer->cursor->pointerY = -input->mouse.y;
    }
    ApplyPanelUpdates();
    // A released item ends the step, so the same click does not reach HandleInput as well.
    if (withMouse && ReleaseDraggedItem())
        return true;
    RefreshGauges();
    ApplyShowHealth();
    UpdateHudBars();
    if (ui == nullptr || input == nullptr)
        return false;
    // Taken before HandleInput can change them; the comparison afterwards finds a new hover
    // target.
    DXButton* hovered = ui->hoveredIconSlot;
    DXOverlay* image = ui->hoveredImage;
    int32_t handled = ui->HandleInput(input->mouse, withMouse, renderer->window.width,
                                      renderer->window.height);
    if (withMouse && (ui->hoveredIconSlot != hovered || ui->hoveredImage != image))
        UpdateToolTipHover(ui->hoveredIconSlot, hovered, ui->hoveredImage, image);
    UpdateChatOpacity();
    UpdatePartyBars();
    return handled >= 0;
}

void YorvuEngine::RotatePreview()
{
    if (player == nullptr || input == nullptr || input->mouse.right != MouseHeld)
        return;
    // 0.0035 radians per mouse unit. From yaw 0.1, a dx of -100 gives -0.25; fmod keeps the sign,
    // so a full turn is added and 6.033 is stored.
    constexpr float kTwoPi = 6.28318530718f;
    float yaw = player->position.yaw + 0.0035f * static_cast<float>(input->mouse.dx);
    yaw = std::fmod(yaw, kTwoPi);
    if (yaw < 0.0f)
        yaw += kTwoPi;
    player->position.yaw = yaw;
}

bool YorvuEngine::ApplyShowHealth() { return player != nullptr; }

intptr_t YorvuEngine::WindowProc(void* windowHandle, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam)
{
    HWND window = static_cast<HWND>(windowHandle);
    switch (message) {
    case WM_DESTROY:
        // Queues the WM_QUIT that ends MainLoop.
        PostQuitMessage(0);
        return 0;
    case WM_ACTIVATE: {
        LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        if (input != nullptr) {
            // Only a whole word of 0 deactivates: a minimised window whose
            // low word says inactive still counts as active.
            if (wParam == 0) {
                windowActive = false;
                input->OnDeactivate();
                // Key-up messages go to another window while this one is inactive, so a key held
                // at that moment would otherwise stay down.
                for (uint8_t& state : keyStates)
                    state = 0;
            } else {
                windowActive = true;
                input->OnActivate();
                if (renderer != nullptr)
                    renderer->ShowDeviceCursor(renderer->cursorShown);
            }
        }
        return result;
    }
    // A non-zero answer stops the system from setting its own cursor.
    case WM_SETCURSOR:
        return 1;
    case WM_KEYDOWN:
    // System keys end here too, so DefWindowProc does not act on them, for example on Alt+F4.
    case WM_SYSKEYDOWN:
        OnKeyMessage(wParam, lParam, false);
        return 1;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        OnKeyMessage(wParam, lParam, true);
        return 1;
    case WM_MOUSEMOVE:
        if (renderer != nullptr && renderer->device != nullptr) {
            POINT p;
            // The screen position is asked for because lParam holds client coordinates.
            GetCursorPos(&p);
            renderer->device->SetCursorPosition(p.x, p.y, 0);
        }
        return 1;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
