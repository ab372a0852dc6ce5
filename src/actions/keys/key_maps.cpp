#include "actions/keys/key_maps.h"

#include "actions/keys/key_binding_table.h"
#include "ui/input/key_name_table.h"

namespace {

struct KeyCommand {
    int32_t key;
    int32_t command;
};

// Escape: quit; Print Screen: screenshot; Insert: free-camera mode; Num
// Lock: hide the interface.
constexpr KeyCommand FixedKeys[] = {{27, 0}, {44, 6}, {45, 74}, {144, 5}};

// W, S move; F, V up and down; Q, E rotate; Z, C tilt; G, B orbit; the
// numeric pad zooms (8, 2), widens (4, 6), changes the move speed (3, 1),
// the depth of field (9, 7) and goes home (5); O, L change the rotation
// speed.
constexpr KeyCommand FreeCameraKeys[] = {
    {87, 11}, {83, 12},  {70, 75},  {86, 76},  {81, 77}, {69, 78},  {90, 79},
    {67, 80}, {71, 81},  {66, 82},  {104, 83}, {98, 84}, {100, 85}, {102, 86},
    {99, 87}, {97, 88},  {79, 89},  {76, 90},  {105, 91}, {103, 92}, {101, 93},
};

} // namespace

void KeyMaps::Clear()
{
    for (int32_t& entry : fixed)
        entry = -1;
    for (int32_t& entry : bound)
        entry = -1;
    for (int32_t& entry : freeCamera)
        entry = -1;
}

void KeyMaps::SetFixedKeys()
{
    for (const KeyCommand& k : FixedKeys)
        fixed[k.key] = k.command;
    bound[LeftButtonEntry] = 8;
    bound[RightButtonEntry] = 9;
    bound[BothButtonsEntry] = 10;
    for (const KeyCommand& k : FreeCameraKeys)
        freeCamera[k.key] = k.command;
}

void KeyMaps::BuildBoundMap(const KeyBindingTable& table)
{
    for (int32_t key = 0; key < KeyCount; ++key) {
        if (!KeyNameTable::IsUnbindableKey(static_cast<uint32_t>(key)))
            bound[key] = -1;
    }
    for (const KeyBinding& binding : table.entries) {
        if (binding.key < 0 || binding.key >= KeyCount)
            continue;
        bound[binding.key] = binding.command;
    }
}
