// Message 16 handed from a connection reader thread to the main thread: the
// dispatcher runs the case under the lock its row names, the case writes
// the player's skills and tool places and posts to the mailbox; the frame
// takes the mailbox and, under the engine lock, reads the skills into the
// crafts bars' key command arguments and the tool places into the belt.
// The window half lives in the client's platform files; these are the
// platform-free objects both threads share. In the thread build a read or
// write outside the lock is reported by ThreadSanitizer.
#include "net/recording_session_host.h"

#include "actions/action.h"
#include "core/byte_writer.h"
#include "core/critical_section.h"
#include "entities/player.h"
#include "entities/player/panel_updates.h"
#include "net/message_fields.h"
#include "support/writers/message_builder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t EnterGameLength = 4524;
constexpr size_t SkillValues = 172;
constexpr size_t SkillLocks = 1172;
constexpr size_t SkillRecentUses = 1424;
constexpr size_t SkillTotalUses = 2424;
constexpr size_t SkillLevels = 3424;
constexpr size_t ToolItems = 4424;
constexpr size_t ToolClasses = 4444;
constexpr int32_t CraftsSlots = 11;
constexpr int32_t FirstCraftsCommand = 62;

// Message 16 in which every skill of the set has the value and every tool
// place holds item <value> of class <value> + 1000.
MessageBytes EnterGameMessage(const std::vector<int32_t>& skillIds, float value)
{
    std::vector<uint8_t> body(EnterGameLength - 12, 0);
    const auto put = [&](size_t at, const void* field, size_t n) { std::memcpy(body.data() + at - 12, field, n); };
    for (int32_t id : skillIds)
        put(SkillValues + 4 * static_cast<size_t>(id), &value, 4);
    const int32_t item = static_cast<int32_t>(value), tool = item + 1000;
    for (size_t k = 0; k < YorvuPlayer::ToolSlotCount; ++k) {
        put(ToolItems + 4 * k, &item, 4);
        put(ToolClasses + 4 * k, &tool, 4);
    }
    return BuildMessage(16, ByteWriter().Bytes(body.data(), body.size()));
}

// The client's side of the case as far as it is platform-free: the player's
// records written on the reader thread, the windows' part posted.
class EnterGameHost : public RecordingSessionHost {
public:
    void HandleDispatched(const uint8_t* message, uint32_t size) override
    {
        const YMessageFields f(message, size);
        if (f.H(0) != 16)
            return;
        for (int32_t i = 0; i < YorvuPlayer::SkillCount; ++i) {
            const size_t k = static_cast<size_t>(i);
            player.SetSkill(i, f.F(SkillValues + 4 * k), f.I(SkillLevels + 4 * k), f.B(SkillLocks + k),
                            f.I(SkillRecentUses + 4 * k), f.I(SkillTotalUses + 4 * k));
        }
        for (size_t k = 0; k < YorvuPlayer::ToolSlotCount; ++k)
            player.toolSlotItems[k] = f.I(ToolItems + 4 * k);
        updates.PostEnterGame();
        for (size_t k = 0; k < YorvuPlayer::ToolSlotCount; ++k)
            updates.PostToolBelt(static_cast<int32_t>(k), f.I(ToolItems + 4 * k), f.I(ToolClasses + 4 * k));
    }

    YorvuPlayer player{7};
    YPanelUpdates updates;
};

// The frame's half: what the crafts-bar fill and the belt refresh leave in
// the key commands and the belt after one apply step.
struct FrameSide {
    YAction commands[CraftsSlots];
    int32_t belt[YorvuPlayer::ToolSlotCount] = {};
    int32_t beltClasses[YorvuPlayer::ToolSlotCount] = {};
    int32_t applied = 0;

    void Apply(EnterGameHost& host)
    {
        const YPanelUpdates::Batch batch = host.updates.Take();
        if (batch.Empty())
            return;
        YScopedLock hold(host.engineLock);
        if (batch.enterGame) {
            int32_t slot = 0;
            for (int32_t id = 0; id < YorvuPlayer::SkillCount && slot < CraftsSlots; ++id) {
                if (host.player.skills[id].GetEffectiveValue() == 0.0f)
                    continue;
                commands[slot].argument1 = static_cast<int32_t>(host.player.skills[id].GetEffectiveValue());
                commands[slot].argument2 = id;
                ++slot;
            }
            for (; slot < CraftsSlots; ++slot)
                commands[slot].argument1 = commands[slot].argument2 = 0;
            ++applied;
        }
        for (int32_t place = 0; place < YorvuPlayer::ToolSlotCount; ++place) {
            if (!batch.toolBelt[place])
                continue;
            belt[place] = batch.entries[place].itemId;
            beltClasses[place] = batch.entries[place].classId;
            host.player.toolSlotClasses[place] = batch.entries[place].classId;
        }
    }
};

} // namespace

// Records alternate between two skill sets, each whole record with its own
// value: an apply that saw half of one record and half of the next would
// mix ids or values. The last record wins in the commands and the belt.
TEST(EnterGameHandoff, AReaderThreadsRecordsReachTheFrameWholeAndTheLastWins)
{
    EnterGameHost host;
    YorvuSocket socket{host};
    const std::vector<int32_t> first = {127, 147, 160};
    const std::vector<int32_t> second = {130, 150};
    constexpr int32_t Records = 400;
    std::vector<MessageBytes> messages;
    for (int32_t r = 1; r <= Records; ++r)
        messages.push_back(EnterGameMessage(r % 2 == 1 ? first : second, static_cast<float>(r)));

    std::atomic<bool> done{false};
    std::thread reader([&] {
        for (const MessageBytes& m : messages)
            socket.DispatchMessage(m.data(), static_cast<uint32_t>(m.size()));
        done = true;
    });
    FrameSide frame;
    bool mixed = false;
    const auto check = [&] {
        const int32_t value = frame.commands[0].argument1;
        if (value == 0)
            return;
        const std::vector<int32_t>& set = value % 2 == 1 ? first : second;
        for (size_t k = 0; k < CraftsSlots; ++k) {
            const bool used = k < set.size();
            mixed = mixed || frame.commands[k].argument1 != (used ? value : 0) ||
                    frame.commands[k].argument2 != (used ? set[k] : 0);
        }
    };
    while (!done) {
        frame.Apply(host);
        check();
    }
    reader.join();
    frame.Apply(host);
    check();

    EXPECT_FALSE(mixed) << "an apply saw parts of two records";
    EXPECT_GT(frame.applied, 0);
    EXPECT_EQ(frame.commands[0].argument1, Records);
    EXPECT_EQ(frame.commands[0].argument2, second[0]);
    EXPECT_EQ(frame.commands[2].argument2, 0) << "the last record's set has two skills";
    for (int32_t place = 0; place < YorvuPlayer::ToolSlotCount; ++place) {
        EXPECT_EQ(frame.belt[place], Records) << place;
        EXPECT_EQ(frame.beltClasses[place], Records + 1000) << place;
        EXPECT_EQ(host.player.toolSlotItems[place], Records) << place;
    }
}
