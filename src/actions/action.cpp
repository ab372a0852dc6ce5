#include "actions/action.h"

#include "core/engine.h"

bool YorvuAction_ObjectScan::Run() { return true; }

void KeyBindingTable::SetDefaults()
{
    for (int32_t i = 0; i < EntryCount; ++i)
        entries[i] = Entry{i, 0, 0};
}

void YorvuEngine::CreateKeyActions()
{
    for (YAction*& action : commandActions)
        if (action == nullptr)
            action = new YAction();
}

void YorvuEngine::SetFixedKeys()
{
    for (int32_t& command : fixedKeyMap)
        command = -1;
}

bool YorvuEngine::LoadKeyBindings() { return false; }

void YorvuEngine::BuildKeyMap()
{
    for (int32_t& command : keyMap)
        command = -1;
    for (int32_t& command : freeCameraKeyMap)
        command = -1;
}

void YorvuEngine::DispatchFixedKeys() {}

void YorvuEngine::DispatchBoundKeys(bool) {}
