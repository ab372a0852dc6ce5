/*
 * Applies one frame's key press to the edit copy, leaving the live keys alone. The result tells
 * which entries changed and whether the press was taken.
 */
#include "actions/keys/key_capture.h"

#include "actions/keys/key_binding_table.h"
#include "ui/input/key_name_table.h"

KeyCaptureResult CaptureKey(KeyBindingTable& table, const int32_t (&edges)[256])
{
    KeyCaptureResult result;
    for (int32_t key = 0; key < KeyNameTable::KeyCount; ++key) {
        if (edges[key] == KeyNameTable::EdgePressed) {
            result.key = key;
            break;
        }
    }
    if (result.key < 0)
        return result;
    const int32_t selected = table.selectedEntry;
    const bool hasSelection = selected >= 0 && selected < KeyBindingTable::EntryCount;
    // Backspace is handled before any binding, so this capture never assigns it; without a
    // selection it changes nothing.
    if (result.key == BackspaceKey) {
        if (hasSelection) {
            table.editKeys[selected] = 0;
            result.clearedEntry = selected;
            result.taken = true;
        }
        return result;
    }
    if (KeyNameTable::IsUnbindableKey(static_cast<uint32_t>(result.key)))
        return result;
    // The old holder is cleared before the new one is set. Pressing the selected entry's own key
    // therefore clears and rebinds it, and both result fields name that entry. Without a selection
    // the holder still loses its key.
    for (int32_t entry = 0; entry < KeyBindingTable::EntryCount; ++entry) {
        if (table.editKeys[entry] == result.key) {
            table.editKeys[entry] = 0;
            result.clearedEntry = entry;
            result.taken = true;
            break;
        }
    }
    if (hasSelection) {
        table.editKeys[selected] = result.key;
        result.boundEntry = selected;
        result.taken = true;
    }
    return result;
}
