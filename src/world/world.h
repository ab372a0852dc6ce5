// The world: the 3x3 grid of streamed sectors around the player.
#pragma once

class YGameClock;

class YorvuWorld {
public:
    YorvuWorld();
    ~YorvuWorld();

    // Per-frame update (main thread, engine lock held).
    void Update(float frameSeconds, YGameClock& clock);
    // The sector move, on the sector-move thread.
    void MoveSectors();
};
