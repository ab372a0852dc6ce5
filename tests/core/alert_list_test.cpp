#include "core/alert_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The live texts from slot 0 down, after checking that no live line follows
// an empty slot.
std::vector<std::string> LiveTexts(const AlertList& list)
{
    AlertLine lines[AlertList::LineCount];
    const int32_t live = list.Snapshot(lines);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < AlertList::LineCount; ++i) {
        if (i < live) {
            EXPECT_TRUE(lines[i].active) << "gap at slot " << i;
            texts.push_back(lines[i].text);
        } else {
            EXPECT_FALSE(lines[i].active) << "line after the live ones at slot " << i;
            EXPECT_STREQ(lines[i].text, "");
        }
    }
    return texts;
}

std::string Numbered(int n) { return "line " + std::to_string(n); }

}  // namespace

TEST(AlertList, StartsEmptyAndPlacedFromTheScreenSize)
{
    AlertList list(1024, 768);
    EXPECT_FLOAT_EQ(list.x, 512.0f);
    EXPECT_FLOAT_EQ(list.y, 484.0f);
    EXPECT_FLOAT_EQ(list.lineHeight, 16.0f);
    AlertLine lines[AlertList::LineCount];
    EXPECT_EQ(list.Snapshot(lines), 0);
    for (const AlertLine& line : lines) {
        EXPECT_EQ(line.durationMs, 0);
        EXPECT_EQ(line.elapsedMs, 0);
        EXPECT_FALSE(line.active);
        EXPECT_STREQ(line.text, "");
    }
}

TEST(AlertList, EleventhLineDropsTheOldest)
{
    AlertList list(800, 600);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(list.ShowAlert(Numbered(i).c_str(), 3000, false));
    EXPECT_FALSE(list.ShowAlert(Numbered(10).c_str(), 3000, false));

    const std::vector<std::string> texts = LiveTexts(list);
    ASSERT_EQ(texts.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(texts[i], Numbered(i + 1));

    // The new line in slot 9 starts fresh.
    AlertLine lines[AlertList::LineCount];
    list.Update(100);
    list.Update(100);
    list.Snapshot(lines);
    EXPECT_EQ(lines[9].elapsedMs, 100);
    EXPECT_EQ(lines[9].durationMs, 3000);
}

TEST(AlertList, ReplaceTakesSlotZero)
{
    AlertList list(800, 600);
    EXPECT_TRUE(list.ShowAlert("first", 0, true));
    EXPECT_EQ(LiveTexts(list), std::vector<std::string>{"first"});

    list.ShowAlert("second", 0, false);
    list.ShowAlert("third", 0, false);
    list.Update(50);
    list.Update(50);
    EXPECT_TRUE(list.ShowAlert("replaced", 500, true));
    EXPECT_EQ(LiveTexts(list), (std::vector<std::string>{"replaced", "second", "third"}));
    AlertLine lines[AlertList::LineCount];
    list.Snapshot(lines);
    EXPECT_EQ(lines[0].elapsedMs, 0);
    EXPECT_EQ(lines[0].durationMs, 500);
    EXPECT_EQ(lines[1].elapsedMs, 50);

    // With all ten live, replace still only overwrites slot 0.
    for (int i = 3; i < 10; ++i)
        list.ShowAlert(Numbered(i).c_str(), 0, false);
    EXPECT_TRUE(list.ShowAlert("top", 0, true));
    const std::vector<std::string> texts = LiveTexts(list);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], "top");
    EXPECT_EQ(texts[1], "second");
    EXPECT_EQ(texts[9], Numbered(9));
}

TEST(AlertList, TextsAreCutAndNullIsEmpty)
{
    AlertList list(800, 600);
    const std::string longText(2000, 'x');
    list.ShowAlert(longText.c_str(), 0, false);
    list.ShowAlert(nullptr, 0, false);
    const std::vector<std::string> texts = LiveTexts(list);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::string(1023, 'x'));
    EXPECT_EQ(texts[1], "");
}

TEST(AlertList, AgeingExpiresTimedLinesAndClosesGaps)
{
    AlertList list(800, 600);
    list.ShowAlert("forever", 0, false);
    list.ShowAlert("short", 100, false);
    list.ShowAlert("negative", -5, false);
    list.ShowAlert("long", 1000, false);
    list.ShowAlert("medium", 300, false);

    EXPECT_EQ(list.Update(5000), 5);  // the lines' first update only marks them shown
    EXPECT_EQ(list.Update(99), 5);
    EXPECT_EQ(list.Update(1), 4);  // "short" reached its duration exactly
    EXPECT_EQ(LiveTexts(list), (std::vector<std::string>{"forever", "negative", "long", "medium"}));

    // Two lines expire in the same frame, one of them right after a move.
    EXPECT_EQ(list.Update(900), 2);
    EXPECT_EQ(LiveTexts(list), (std::vector<std::string>{"forever", "negative"}));

    // Lines without a positive duration survive any amount of time, and the
    // elapsed count does not wrap.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.Update(0xFFFFFFFFu), 2);
    AlertLine lines[AlertList::LineCount];
    list.Snapshot(lines);
    EXPECT_EQ(lines[0].elapsedMs, 0x7FFFFFFF);

    list.ClearAlerts();
    EXPECT_TRUE(LiveTexts(list).empty());
    list.Snapshot(lines);
    EXPECT_EQ(lines[0].durationMs, 0);
    EXPECT_EQ(lines[0].elapsedMs, 0);
    EXPECT_TRUE(list.ShowAlert("after clear", 0, false));
    EXPECT_EQ(LiveTexts(list), std::vector<std::string>{"after clear"});
}

// The line that moves into an expired line's place is aged and counted in
// the same update; the last place is emptied.
TEST(AlertList, UpdateMovesTheNextLineUpAndCountsIt)
{
    AlertList list(800, 600);
    list.ShowAlert("expiring", 100, false);
    list.ShowAlert("staying", 400, false);
    EXPECT_EQ(list.Update(100), 2);
    EXPECT_EQ(list.Update(100), 1);
    AlertLine lines[AlertList::LineCount];
    EXPECT_EQ(list.Snapshot(lines), 1);
    EXPECT_STREQ(lines[0].text, "staying");
    EXPECT_EQ(lines[0].elapsedMs, 100);
    EXPECT_FALSE(lines[1].active);
    EXPECT_FALSE(lines[9].active);
    EXPECT_EQ(list.Update(300), 0);
}

// A line added before a frame longer than its duration lives through that
// frame's update, so it is drawn once, and expires at the next; a line added
// later is aged from its own first update on.
TEST(AlertList, ALineIsAgedFromTheUpdateAfterItWasAdded)
{
    AlertList list(800, 600);
    list.ShowAlert("old", 3000, false);
    EXPECT_EQ(list.Update(2000), 1);
    list.ShowAlert("new", 3000, false);
    EXPECT_EQ(list.Update(2000), 2);
    EXPECT_EQ(LiveTexts(list), (std::vector<std::string>{"old", "new"}));
    EXPECT_EQ(list.Update(2000), 1);
    EXPECT_EQ(LiveTexts(list), std::vector<std::string>{"new"});
    EXPECT_EQ(list.Update(2000), 0);

    list.ShowAlert("late", 3000, false);
    EXPECT_EQ(list.Update(60000), 1);
    EXPECT_EQ(list.Update(3000), 0);
}

// Writers on several threads while the render ages the list: the list keeps
// exactly the last ten lines added, each whole, in each writer's order, and
// ShowAlert reports one push-out for every line beyond ten.
TEST(AlertList, ConcurrentWritersLoseNothingBeyondTheSlotRules)
{
    auto list = std::make_unique<AlertList>(800, 600);
    constexpr int kWriters = 4;
    constexpr int kLinesEach = 2000;
    std::atomic<int> placed{0};
    std::atomic<int> pushedOut{0};
    std::atomic<bool> writing{true};

    std::thread render([&] {
        AlertLine lines[AlertList::LineCount];
        while (writing) {
            list->Update(1);
            list->Snapshot(lines);
        }
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            char text[64];
            for (int i = 0; i < kLinesEach; ++i) {
                std::snprintf(text, sizeof(text), "writer %d line %05d", w, i);
                if (list->ShowAlert(text, 0, false))
                    ++placed;
                else
                    ++pushedOut;
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    writing = false;
    render.join();

    EXPECT_EQ(placed.load(), AlertList::LineCount);
    EXPECT_EQ(pushedOut.load(), kWriters * kLinesEach - AlertList::LineCount);

    const std::vector<std::string> texts = LiveTexts(*list);
    ASSERT_EQ(texts.size(), static_cast<size_t>(AlertList::LineCount));
    EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()).size(), texts.size());
    int lastLine[kWriters] = {-1, -1, -1, -1};
    for (const std::string& text : texts) {
        int writer = -1;
        int line = -1;
        ASSERT_EQ(std::sscanf(text.c_str(), "writer %d line %d", &writer, &line), 2) << text;
        ASSERT_GE(writer, 0);
        ASSERT_LT(writer, kWriters);
        EXPECT_EQ(text.size(), std::string("writer 0 line 00000").size()) << text;
        EXPECT_GT(line, lastLine[writer]) << text;
        lastLine[writer] = line;
    }
    // Every writer's last line is the newest of its own and must be kept
    // unless ten newer lines from others followed it; at least the line added
    // last of all is there.
    int lastLines = 0;
    for (int w = 0; w < kWriters; ++w)
        lastLines += lastLine[w] == kLinesEach - 1 ? 1 : 0;
    EXPECT_GE(lastLines, 1);
}
