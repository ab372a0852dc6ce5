// Command objects behind keys, mouse buttons and window pieces. A piece owns
// the commands it is given and deletes them with itself; the engine owns the
// objects of its command table (actions/command_table.h).
//
// Created, run and deleted on the main thread.
#pragma once

#include <cstdint>

// The repeat filter of every command that acts at most once per interval
// ms: the frame timer's total now against the last accepted run, in
// unsigned 32-bit arithmetic (the timer's wrap is harmless). Below the
// interval false, lastRun kept; otherwise lastRun becomes now and true.
inline bool RepeatFilterPasses(uint32_t& lastRun, uint32_t now, uint32_t interval)
{
    if (now - lastRun < interval)
        return false;
    lastRun = now;
    return true;
}

// Inline, so that the pieces that run commands build without the actions
// code.
class YAction {
public:
    // How the key dispatch runs the object.
    static constexpr int32_t TriggerMouse = 0;  // never from a key
    static constexpr int32_t TriggerHeld = 3;   // every frame its key is down
    static constexpr int32_t TriggerOnce = 4;   // in the frame its key goes down

    // Called right after Run with the piece that fired it (drag-mode slots
    // call only this one). The base does nothing.
    virtual bool RunWithSource(void* source) { return false; }
    // The command's body; true when it acted. The base does nothing.
    virtual bool Run() { return false; }
    // The object picker's id pass. The base does nothing.
    virtual bool RenderPickingPass() { return false; }
    virtual ~YAction() = default;

    // Free values of the subclasses.
    int32_t owner = 0;
    int32_t parameter = 0;
    // The command table's slot holding the object; -1 outside the table (and
    // for the table's slots 43 and 62-72).
    int32_t commandNumber = -1;
    int32_t trigger = TriggerOnce;
    // Constructor arguments of the subclass (window id, bar, kind ...; slot,
    // index, value ...) and a third value; 0 when unused.
    int32_t argument1 = 0;
    int32_t argument2 = 0;
    int32_t argument3 = 0;
};

// The layouts of the command table. Filtered: a command with a fixed repeat
// interval keeps the time of its last accepted run.
class YFilteredAction : public YAction {
public:
    uint32_t lastRun = 0;

protected:
    bool PassesFilter(uint32_t now, uint32_t interval) { return RepeatFilterPasses(lastRun, now, interval); }
};

// Interval: the interval is the object's own (100 ms for the table's mouse
// commands).
class YIntervalAction : public YFilteredAction {
public:
    uint32_t minimumInterval = 0;

protected:
    bool PassesFilter(uint32_t now) { return YFilteredAction::PassesFilter(now, minimumInterval); }
};

// Answer: a confirm dialog's button, 1 for Yes and Ok, 0 for No.
class YAnswerAction : public YFilteredAction {
public:
    uint8_t answer = 0;
};

// Extended: a slot command with a value of its own (a slot or a scheme),
// its last run and a disabled flag; a disabled command does nothing.
class YExtendedAction : public YFilteredAction {
public:
    int32_t value = 0;
    uint8_t disabled = 0;
};

// Marks a command class whose Run is not built yet (the base's, false);
// each class loses the mark when its body is built.
class CommandNotBuilt {};
