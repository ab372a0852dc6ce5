// A recording session host that hands what the socket dispatches to the
// process's engine, as the game does, then records its id. The engine's own
// lock serialises the reader threads' cases with the main queue's.
#pragma once

#include "core/engine.h"
#include "net/dispatch/engine_dispatch.h"
#include "net/recording_session_host.h"

class EngineDispatchHost : public RecordingSessionHost {
public:
    YCriticalSection& EngineLock() override { return Engine().engineLock; }
    void HandleDispatched(const uint8_t* message, uint32_t size) override
    {
        DispatchToEngine(Engine(), message, size);
        RecordingSessionHost::HandleDispatched(message, size);
    }
};
