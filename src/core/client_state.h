// The client state block: how the client's threads agree on the connection
// state, the screen mode, world loading, the sector-move flag and a pending
// world (re)load.
//
// Any thread. Each accessor takes the block's lock for exactly one read or
// write; the lock is a leaf (nothing is called while it is held). Flags that
// hot paths touch without the lock are atomics, so a direct access never
// tears; no reader relies on two fields being read together.
//
// Lives with the engine for the whole process; enteredWorld and worldReady
// are cleared when the connections close.
#pragma once

#include "core/critical_section.h"
#include "core/math/vector3.h"

#include <atomic>
#include <cstdint>

class YClientState {
public:
    // Connection states.
    static constexpr int32_t ConnectionNormal = 0;
    static constexpr int32_t ConnectionLogOutAsked = 1;
    static constexpr int32_t ConnectionLost = 2;
    static constexpr int32_t ConnectionQuitSent = 3;

    // World (re)load request states.
    static constexpr int32_t LoadNone = 0;
    static constexpr int32_t LoadRequested = 1;
    static constexpr int32_t LoadUnderWay = 2;
    static constexpr int32_t LoadServerReady = 3;

    YClientState();
    YClientState(const YClientState&) = delete;
    YClientState& operator=(const YClientState&) = delete;

    void SetConnectionState(int32_t state);
    int32_t GetConnectionState() const;

    void SetLoading(bool value);
    bool IsLoading() const;

    void SetWorldLoaded(bool value);
    bool IsWorldLoaded() const;

    // Stores a screen mode request; 0 means none.
    void RequestScreenMode(int32_t mode);
    void SetScreenMode(int32_t mode);
    int32_t GetScreenMode() const;
    // A stored request becomes the taken mode and the request is cleared;
    // without one the taken mode stays the last one asked for.
    void TakeScreenModeRequest();
    int32_t GetTakenScreenMode() const;

    void SetWorldReady(bool value);
    bool IsWorldReady() const;

    void SetSectorMoving(bool value);
    bool IsSectorMoving() const;

    void SetEnteredWorld(bool value);
    bool HasEnteredWorld() const;

    // Set when the login is accepted, cleared when the connections close.
    void SetLoggedIn(bool value);
    bool IsLoggedIn() const;

    void SetScreenshot(bool value);
    bool IsScreenshot() const;

    // Stores the three arguments and sets the request to LoadRequested.
    void RequestWorldLoad(bool afterDeath, int32_t sector, const YVector3& position);
    void SetReloadUnderWay();
    void ClearWorldLoadRequest();
    // LoadServerReady, only while a request is pending (the check and the
    // write are one locked step); with no request nothing changes.
    void SetWorldReadyAgain();
    int32_t GetWorldLoadRequest() const;
    // Copies the three arguments out when a request is pending, leaving the
    // outputs untouched otherwise; returns the request either way.
    int32_t GetWorldLoadArgs(bool& afterDeath, int32_t& sector, YVector3& position) const;

    // Read and written directly as well as through the accessors above.
    // The screen mode of the frame before: written by the hand-over under the
    // frame/input lock (main thread).
    std::atomic<int32_t> previousMode{3};
    // A sector-move thread is running; the sector-move start clears it directly.
    std::atomic<bool> sectorMoving{false};
    // The world is loaded and running; the dispatcher and the options command
    // read it directly.
    std::atomic<bool> worldReady{false};
    // The enter-world sequence completed once for this connection.
    std::atomic<bool> enteredWorld{false};
    // The character screen is open. No accessor: always accessed directly.
    std::atomic<bool> characterScreen{false};
    // Set by the game-master teleports; while set no position reports are sent.
    std::atomic<bool> teleportHold{false};
    // The world is being cleared and rebuilt; the router and the dispatcher
    // then pass only the keep-alive message.
    std::atomic<bool> reloading{false};

private:
    mutable YCriticalSection lock;
    int32_t connectionState = ConnectionNormal;
    bool loading = false;
    bool worldLoaded = false;
    int32_t requestedMode = 0;
    int32_t takenMode = 3;
    int32_t currentMode = 3;
    bool screenshot = false;
    bool loggedIn = false;
    int32_t loadRequest = LoadNone;
    bool loadAfterDeath = false;
    int32_t loadSector = 0;
    YVector3 loadPosition;
};
