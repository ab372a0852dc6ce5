// Command objects behind keys, mouse buttons and window pieces. A piece owns
// the commands it is given and deletes them with itself.
#pragma once

#include <cstdint>

// Inline, so that the pieces that run commands build without the actions
// code.
class YAction {
public:
    virtual ~YAction() = default;
    // Called right after Run with the piece that fired it (drag-mode slots
    // call only this one). The base does nothing.
    virtual bool RunWithSource(void* source) { return false; }
    // The command's body, on the main thread. The base does nothing.
    virtual bool Run() { return false; }

    void* owner = nullptr;
    int32_t parameter = 0;
    int32_t commandNumber = -1;  // -1: not bound to a key
    int32_t trigger = 4;         // key state 3 (held) or edge 4 (pressed)
    int32_t kind = 0;
    int32_t subKind = 0;
    int32_t argument = 0;
    // The constructor arguments of the commands that take them.
    int32_t argument1 = 0;
    int32_t argument2 = 0;
};

// The picking action: what is under the cursor.
class YorvuAction_ObjectScan : public YAction {
public:
    bool Run() override;
};
