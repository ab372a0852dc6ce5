// The key-binding window's capture over the edit copy: which key of a frame
// is taken, what a key does to the selected entry and to the entry that held
// it, Backspace, and the keys refused.
#include "actions/keys/key_capture.h"

#include "actions/keys/key_binding_table.h"
#include "ui/input/key_name_table.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

struct CaptureFrame {
    int32_t edges[256] = {};
    CaptureFrame(std::initializer_list<int32_t> pressed)
    {
        for (int32_t key : pressed)
            edges[key] = KeyNameTable::EdgePressed;
    }
};

} // namespace

TEST(KeyCapture, AKeyGoesToTheSelectedEntryAndLeavesTheEntryThatHeldIt)
{
    KeyBindingTable table;
    table.selectedEntry = 0;
    KeyCaptureResult r = CaptureKey(table, CaptureFrame({'K'}).edges);
    EXPECT_EQ(r.key, 'K');
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.boundEntry, 0);
    EXPECT_EQ(r.clearedEntry, 37) << "the panels' Skills box held K";
    EXPECT_EQ(table.editKeys[0], 'K');
    EXPECT_EQ(table.editKeys[37], 0);
    EXPECT_EQ(table.entries[0].key, 'W') << "the live keys wait for Apply";
    EXPECT_EQ(table.selectedEntry, 0) << "a further key replaces it again";
    r = CaptureKey(table, CaptureFrame({'J'}).edges);
    EXPECT_EQ(table.editKeys[0], 'J');
    EXPECT_EQ(table.editKeys[36], 0) << "J left the Stats box";

    // Without a selection a key only leaves the entry that held it.
    KeyBindingTable fresh;
    r = CaptureKey(fresh, CaptureFrame({'W'}).edges);
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.boundEntry, -1);
    EXPECT_EQ(r.clearedEntry, 0);
    EXPECT_EQ(fresh.editKeys[0], 0);
    fresh.SaveKeys();
    EXPECT_EQ(fresh.editKeys[0], 'W') << "Restore brings it back";
}

TEST(KeyCapture, BackspaceClearsRefusedKeysAreIgnoredAndTheLowestKeyWins)
{
    const struct {
        const char* what;
        int32_t selected;
        CaptureFrame frame;
        int32_t key;
        bool taken;
        int32_t entry0;
    } cases[] = {
        {"Backspace clears the selected entry", 0, CaptureFrame({8}), 8, true, 0},
        {"Backspace without a selection", -1, CaptureFrame({8}), 8, false, 'W'},
        {"Escape is refused", 0, CaptureFrame({27}), 27, false, 'W'},
        {"Shift is refused", 0, CaptureFrame({16}), 16, false, 'W'},
        {"Tab is refused", 0, CaptureFrame({9}), 9, false, 'W'},
        {"NumLock is refused", 0, CaptureFrame({144}), 144, false, 'W'},
        {"a media key is refused", 0, CaptureFrame({175}), 175, false, 'W'},
        {"left Shift is taken", 0, CaptureFrame({160}), 160, true, 160},
        {"code 255 is taken", 0, CaptureFrame({255}), 255, true, 255},
        {"of two keys the lower code", 0, CaptureFrame({'Q', 'P'}), 'P', true, 'P'},
        {"nothing pressed", 0, CaptureFrame({}), -1, false, 'W'},
    };
    for (const auto& c : cases) {
        KeyBindingTable table;
        table.selectedEntry = c.selected;
        const KeyCaptureResult r = CaptureKey(table, c.frame.edges);
        EXPECT_EQ(r.key, c.key) << c.what;
        EXPECT_EQ(r.taken, c.taken) << c.what;
        EXPECT_EQ(table.editKeys[0], c.entry0) << c.what;
    }
    // A key held from an earlier frame (no edge) goes unnoticed.
    KeyBindingTable table;
    table.selectedEntry = 0;
    int32_t edges[256] = {};
    EXPECT_EQ(CaptureKey(table, edges).key, -1);
}
