// What text editing reads from the system while it handles a key: the
// modifier keys held at that moment and the text clipboard. The game's is
// the system's (edit_platform_win32.cpp); tests give their own.
#pragma once

#include "core/text.h"

#include <cstdint>

class EditPlatform {
public:
    virtual ~EditPlatform() = default;
    virtual bool ShiftDown() = 0;
    virtual bool ControlDown() = 0;
    // Puts length characters of text on the clipboard as its text; false
    // when the clipboard could not be set.
    virtual bool CopyText(const char* text, int32_t length) = 0;
    // The clipboard's text (at most 1023 characters), opened with the game
    // window as owner; empty when it holds no text.
    virtual YTextLong PasteText(void* ownerWindow) = 0;
};

EditPlatform& SystemEditPlatform();
