// The connections to the game server.
#pragma once

class YorvuSocket {
public:
    // Dispatches every message queued for the main thread.
    void PumpMessages();
};
