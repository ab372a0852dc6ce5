// The commands of the key-binding window (116): a key box selects the entry
// it edits; Default, Restore, Apply and Exit. Each is owned by its piece.
// Main thread only.
#pragma once

#include "actions/action.h"

#include <cstdint>

class YorvuEngine;

// A key box: the first argument is the box number, the table entry it edits.
class YorvuAction_KeybindSelect : public YAction {
public:
    YorvuAction_KeybindSelect(YorvuEngine& engine, int32_t box) : m_engine(engine) { argument1 = box; }
    // Makes the box's entry the selected one and switches every other box
    // off; false without window 116.
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// The default keys into the live entries and the edit copy; the key map and
// the file keep the old keys until Apply.
class YorvuAction_KeybindDefault : public YAction {
public:
    explicit YorvuAction_KeybindDefault(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// Drops the edits not yet applied.
class YorvuAction_KeybindRestore : public YAction {
public:
    explicit YorvuAction_KeybindRestore(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// The edit copy into the live keys, then the key map, the key file, the
// options file and the action bars' key labels.
class YorvuAction_KeybindApply : public YAction {
public:
    explicit YorvuAction_KeybindApply(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};

// Hides the window without its close actions and saves the options; false
// without window 116.
class YorvuAction_KeybindExit : public YAction {
public:
    explicit YorvuAction_KeybindExit(YorvuEngine& engine) : m_engine(engine) {}
    bool Run() override;

private:
    YorvuEngine& m_engine;
};
