// Buttons and icon slots driven by scripted mouse frames: what each frame
// answers, the state it leaves and the commands it runs.
#include "render/font/font_test_support.h"
#include "ui/widgets/button.h"
#include "ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Inside is (20, 20); outside (200, 200).
struct Frame {
    bool inside;
    // Raw mouse states, for the right button too: 0 released, 1 up, 2 just pressed, 3 held.
    int32_t left;
    int32_t right;
    // What HandleInput returns. It mostly equals the state, but a blocked button shows the hover
    // as state 1 and still answers 0.
    int32_t answer;
    int32_t state;
    // Compared whole and in order, so an empty list asserts that nothing ran.
    Log runs;  // commands run in this frame
};

// The builder and the log are declared before the button and so are destroyed after it; the
// button's actions refer to the log.
struct ButtonFixture {
    explicit ButtonFixture(bool drag = false, bool pressRuns = false)
    {
        const int32_t textures[3] = {0, 1, 2};
        const DXRect rect = MakeRect(10.0f, 10.0f, 30.0f, 50.0f);
        // Three separate names let the log tell the left click, the right click and the press
        // sound apart.
        button.InitButton("Play", rect, rect, &builder, textures, 7, new RecordingAction(log, "click"),
                          new RecordingAction(log, "second"), new RecordingAction(log, "sound"), pressRuns);
        // Set after InitButton, which has no argument for it.
        button.dragMode = drag ? 1 : 0;
    }
    void Play(const std::vector<Frame>& frames, const char* what)
    {
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            // Cleared before each frame, so that a frame answers only for its own commands. The
            // button itself is not reset: its state carries on from frame to frame.
            log.clear();
            const int32_t at = f.inside ? 20 : 200;
            EXPECT_EQ(f.answer, button.HandleInput(MouseAt(at, at, f.left, f.right))) << what << " frame " << i;
            EXPECT_EQ(f.state, button.state) << what << " frame " << i;
            EXPECT_EQ(f.runs, log) << what << " frame " << i;
        }
    }
    RecordingRectBuilder builder;
    Log log;
    DXButton button;
};

TEST(ButtonTest, APressCountsOnlyAfterAHoverAndTheClickRunsAtTheRelease)
{
    ButtonFixture f;
    EXPECT_EQ(1, f.button.visible);
    EXPECT_EQ(7, f.button.ownerId);
    EXPECT_EQ(-1, f.button.textureIndex);
    // The mouse arrives with the button already down, so the first three frames do nothing. Only
    // after a frame with the button up over it does a press count; the release then runs the click
    // twice over, as Run and then with its source.
    f.Play({
               {true, 2, 1, 0, 0, {}},               // entered and pressed at once: nothing
               {true, 3, 1, 0, 0, {}},
               {true, 0, 1, 0, 0, {}},               // released without a press
               {true, 1, 1, 1, 1, {}},               // hovered
               {true, 2, 1, 2, 2, {"sound.Run"}},    // pressed: the sound
               {true, 3, 1, 2, 2, {}},               // held
               {true, 0, 1, 0, 0, {"click.Run", "click.Source"}},
               {true, 1, 1, 1, 1, {}},
               {false, 1, 1, 0, 0, {}},              // left
           },
           "plain");
}

TEST(ButtonTest, ARunOnPressButtonRunsEveryFrameWhileHeld)
{
    ButtonFixture f(false, true);
    // Two held frames give two runs; with the press and the release that makes four Run calls, and
    // the source run still comes once, at the end.
    f.Play({
               {true, 1, 1, 1, 1, {}},
               {true, 2, 1, 2, 2, {"sound.Run", "click.Run"}},
               {true, 3, 1, 2, 2, {"click.Run"}},
               {true, 3, 1, 2, 2, {"click.Run"}},
               {true, 0, 1, 0, 0, {"click.Run", "click.Source"}},
           },
           "run on press");
}

TEST(ButtonTest, ADragSlotFiresOnlyItsSourceRunWhenLeftOrReleased)
{
    ButtonFixture out(true);
    out.Play({
                 {true, 1, 1, 1, 1, {}},
                 {true, 2, 1, 2, 2, {"sound.Run"}},
                 {true, 3, 1, 2, 2, {}},
                 {false, 3, 1, 0, 0, {"click.Source"}},  // dragged out
                 {false, 0, 1, 0, 0, {}},
             },
             "dragged out");
    // Leaving while held has already fired the slot, so it must be disarmed; otherwise the release
    // outside could fire it a second time.
    EXPECT_EQ(0, out.button.armed);

    ButtonFixture in(true);
    in.Play({
                {true, 1, 1, 1, 1, {}},
                {true, 2, 1, 2, 2, {"sound.Run"}},
                {true, 0, 1, 0, 0, {"click.Source"}},  // released over it
                {false, 1, 1, 0, 0, {}},
            },
            "released inside");
}

TEST(ButtonTest, ARightClickRunsTheSecondActionAtTheRelease)
{
    ButtonFixture f;
    // The left button stays up throughout, and the right one goes through 2, 3 and 0. The press
    // plays the same sound but gives state 3 instead of 2.
    f.Play({
               {true, 1, 1, 1, 1, {}},
               {true, 1, 2, 3, 3, {"sound.Run"}},
               {true, 1, 3, 3, 3, {}},
               {true, 1, 0, 0, 0, {"second.Run", "second.Source"}},
           },
           "right click");
}

TEST(ButtonTest, DisabledBlockedAndHiddenButtons)
{
    ButtonFixture disabled;
    disabled.button.disabled = 1;
    disabled.Play({{true, 1, 1, 0, 0, {}}, {true, 2, 1, 0, 0, {}}, {true, 0, 1, 0, 0, {}}}, "disabled");

    ButtonFixture blocked;
    // A blocked button still follows the hover, but a press neither moves it on to state 2 nor
    // plays the sound.
    blocked.button.inputBlocked = 1;
    blocked.Play({{true, 1, 1, 0, 1, {}}, {true, 2, 1, 0, 1, {}}, {true, 0, 1, 0, 1, {}}, {false, 1, 1, 0, 0, {}}},
                 "input blocked");

    ButtonFixture hidden;
    hidden.button.visible = 0;
    hidden.Play({{true, 1, 1, 0, 0, {}}}, "hidden");
    hidden.button.inUse = 1;  // a slot in use takes the mouse while hidden, runs no click
    hidden.Play({{true, 1, 1, 1, 1, {}}, {true, 2, 1, 2, 2, {"sound.Run"}}, {true, 0, 1, 0, 0, {}}}, "in use");
}

TEST(ButtonTest, ItemOperationsFillTheSlotsTexts)
{
    RecordingRectBuilder builder;
    DXButton slot;
    ItemRecord item;
    // 12 is the quantity, which the slot shows as its sub text.
    item.Set(501, 959, "Iron Axe", -1, 12, 0);
    const int32_t icon[3] = {4, 5, 6};
    slot.SetItem(item, icon, "icon_axe_iron");
    EXPECT_STREQ("Iron Axe", slot.name.c_str());
    EXPECT_STREQ("icon_axe_iron", slot.secondName.c_str());
    EXPECT_STREQ("12", slot.subText.text.c_str());
    EXPECT_EQ(1, slot.subText.enabled);
    EXPECT_EQ(0, slot.mainText.enabled);

    DXButton ingredient;
    // The item goes into the placed fields and the third text, so the sub text stays free for the
    // have / need line below.
    ingredient.SetItemFrom(slot);
    EXPECT_EQ(1, ingredient.filled);
    EXPECT_STREQ("Iron Axe", ingredient.placedName.c_str());
    EXPECT_EQ(12, ingredient.placedQuantity);
    EXPECT_STREQ("12", ingredient.thirdText.text.c_str());
    EXPECT_EQ(1, ingredient.thirdText.enabled);
    // 7 is beyond the three textures, so the last one is used: the placed textures are 4, 5, 6 and
    // the answer is 6.
    ingredient.state = 7;
    EXPECT_EQ(6, ingredient.TextureForState()) << "the placed textures, state drawn as 2";

    // The placed amount is shown no higher than the need: 8 placed for a need of 5 reads 5 / 5.
    struct Need {
        int32_t placed;
        int32_t need;
        const char* text;
    } needs[] = {{8, 5, "5 / 5"}, {3, 5, "3 / 5"}, {0, 1, "0 / 1"}};
    for (const Need& n : needs) {
        ingredient.placedQuantity = n.placed;
        ingredient.SetHaveNeedText(n.need);
        EXPECT_STREQ(n.text, ingredient.subText.text.c_str());
    }

    ingredient.ClearItem();
    EXPECT_EQ(0, ingredient.filled);
    EXPECT_EQ(0, ingredient.thirdText.enabled);
    EXPECT_EQ(-1, ingredient.placedTextures[0]);

    const int32_t blank[3] = {7, 8, 9};
    // The slot keeps an owner, 26, but its item id goes to 0 and the quantity text is switched
    // off.
    slot.SetEmpty("Slot 3", "icon_blank", blank, 26, true);
    EXPECT_EQ(26, slot.item.GetOwnerId());
    EXPECT_EQ(0, slot.item.itemId);
    EXPECT_EQ(0, slot.subText.enabled);
    EXPECT_EQ(7, slot.stateTextures[0]);
}

TEST(ButtonTest, AssignGivesTheCopyPlainCommandsWithTheSourcesSettings)
{
    Log log;
    RecordingRectBuilder builder;
    DXButton source;
    const int32_t textures[3] = {1, 2, 3};
    source.InitButton("Src", MakeRect(0, 0, 10, 10), MakeRect(0, 0, 10, 10), &builder, textures, 4,
                      new RecordingAction(log, "click"), nullptr, nullptr, false);
    source.clickAction->commandNumber = 17;
    // argument1 and argument2 differ so that the copy shows which one was taken over: 3 arrives,
    // 12 does not.
    source.clickAction->argument1 = 12;
    source.clickAction->argument2 = 3;
    source.SetText("Go");
    DXButton copy;
    copy.Assign(source);
    ASSERT_NE(nullptr, copy.clickAction);
    // The copy must have an action object of its own; a missing second action stays null.
    EXPECT_NE(source.clickAction, copy.clickAction);
    EXPECT_EQ(17, copy.clickAction->commandNumber);
    EXPECT_EQ(3, copy.clickAction->argument2);
    EXPECT_EQ(0, copy.clickAction->argument1) << "the kind is not copied";
    EXPECT_EQ(nullptr, copy.secondAction);
    EXPECT_STREQ("Go", copy.mainText.text.c_str());
    EXPECT_EQ(2, copy.stateTextures[1]);
    EXPECT_FALSE(copy.clickAction->Run()) << "a plain command does nothing";
}

} // namespace
