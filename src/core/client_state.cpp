/*
 * Shares small pieces of client state between threads, with every accessor holding the same lock
 * while it touches the fields. Most are plain set and get pairs that store the value unchecked.
 * Two groups carry a hand-over: a screen mode request is stored, then moved to the taken mode, and
 * a world load request keeps its arguments beside a state that later calls move on or clear. The
 * lock does not hold back code that uses the public atomics directly.
 */
#include "core/client_state.h"

YClientState::YClientState() : lock(YCriticalSection::DefaultSpinCount) {}

void YClientState::SetConnectionState(int32_t state)
{
    YScopedLock hold(lock);
    connectionState = state;
}

int32_t YClientState::GetConnectionState() const
{
    YScopedLock hold(lock);
    return connectionState;
}

void YClientState::SetLoading(bool value)
{
    YScopedLock hold(lock);
    loading = value;
}

bool YClientState::IsLoading() const
{
    YScopedLock hold(lock);
    return loading;
}

void YClientState::SetWorldLoaded(bool value)
{
    YScopedLock hold(lock);
    worldLoaded = value;
}

bool YClientState::IsWorldLoaded() const
{
    YScopedLock hold(lock);
    return worldLoaded;
}

void YClientState::RequestScreenMode(int32_t mode)
{
    YScopedLock hold(lock);
    requestedMode = mode;
}

void YClientState::SetScreenMode(int32_t mode)
{
    YScopedLock hold(lock);
    currentMode = mode;
}

int32_t YClientState::GetScreenMode() const
{
    YScopedLock hold(lock);
    return currentMode;
}

void YClientState::TakeScreenModeRequest()
{
    YScopedLock hold(lock);
    // Test, copy and clear happen under one lock, so a request stored by another thread meanwhile
    // is not wiped unseen. Requests do not queue: 4 and then 5 before a take leave only 5, and a
    // second take keeps 5.
    if (requestedMode != 0) {
        takenMode = requestedMode;
        requestedMode = 0;
    }
}

int32_t YClientState::GetTakenScreenMode() const
{
    YScopedLock hold(lock);
    return takenMode;
}

void YClientState::SetWorldReady(bool value)
{
    YScopedLock hold(lock);
    worldReady = value;
}

bool YClientState::IsWorldReady() const
{
    YScopedLock hold(lock);
    return worldReady;
}

void YClientState::SetSectorMoving(bool value)
{
    YScopedLock hold(lock);
    sectorMoving = value;
}

bool YClientState::IsSectorMoving() const
{
    YScopedLock hold(lock);
    return sectorMoving;
}

void YClientState::SetEnteredWorld(bool value)
{
    YScopedLock hold(lock);
    enteredWorld = value;
}

bool YClientState::HasEnteredWorld() const
{
    YScopedLock hold(lock);
    return enteredWorld;
}

void YClientState::SetLoggedIn(bool value)
{
    YScopedLock hold(lock);
    loggedIn = value;
}

bool YClientState::IsLoggedIn() const
{
    YScopedLock hold(lock);
    return loggedIn;
}

void YClientState::SetScreenshot(bool value)
{
    YScopedLock hold(lock);
    screenshot = value;
}

bool YClientState::IsScreenshot() const
{
    YScopedLock hold(lock);
    return screenshot;
}

void YClientState::RequestWorldLoad(bool afterDeath, int32_t sector, const YVector3& position)
{
    // The arguments and the state change together, so GetWorldLoadArgs cannot see a new request
    // with old arguments. A later request replaces an earlier one, even one already under way.
    YScopedLock hold(lock);
    loadAfterDeath = afterDeath;
    loadSector = sector;
    loadPosition = position;
    loadRequest = LoadRequested;
}

void YClientState::SetReloadUnderWay()
{
    // Unlike SetWorldReadyAgain this does not look at the current state, so calling it with no
    // request stored makes one appear pending with whatever arguments were stored last.
    YScopedLock hold(lock);
    loadRequest = LoadUnderWay;
}

void YClientState::ClearWorldLoadRequest()
{
    YScopedLock hold(lock);
    loadRequest = LoadNone;
}

void YClientState::SetWorldReadyAgain()
{
    YScopedLock hold(lock);
    // A ready signal that comes after ClearWorldLoadRequest must not bring the finished request
    // back to life.
    if (loadRequest != LoadNone)
        loadRequest = LoadServerReady;
}

int32_t YClientState::GetWorldLoadRequest() const
{
    YScopedLock hold(lock);
    return loadRequest;
}

int32_t YClientState::GetWorldLoadArgs(bool& afterDeath, int32_t& sector, YVector3& position) const
{
    YScopedLock hold(lock);
    // Callers must test the returned state before using the outputs, which keep their old contents
    // on LoadNone.
    if (loadRequest != LoadNone) {
        afterDeath = loadAfterDeath;
        sector = loadSector;
        position = loadPosition;
    }
    return loadRequest;
}
