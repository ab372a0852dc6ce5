// The tutorial of new characters: its page texts and its two windows, the
// tutorial (145) and its pointer (146).
#pragma once

class DXRenderer;
class GameOptions;

class Tutorial {
public:
    // False without a graphics object, an interface or settings; otherwise
    // builds the two windows and answers whether that succeeded. The pages
    // belong to the character creation and tutorial subsystem (not built
    // yet): the windows are added with the least body.
    bool Create(DXRenderer* graphics, const GameOptions* settings);
    // Opens the tutorial window at its first page. The pages are not built
    // yet: the least body does nothing.
    void Open() {}
};
