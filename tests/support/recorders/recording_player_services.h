// The player's services recorded: every call as a line of text ("sound
// <name>", "quit", "exit combat", "begin 0", ...). The attack operations
// answer what the test sets (begin and start succeed by default).
#pragma once

#include "entities/player/player_links.h"

#include <functional>
#include <string>
#include <vector>

class RecordingPlayerServices : public YPlayerServices {
public:
    void PlaySound(const char* name, const YVector3&, const YVector3&) override
    {
        calls.push_back(std::string("sound ") + name);
    }
    void PostQuit() override { calls.push_back("quit"); }
    void ExitCombatMode() override { calls.push_back("exit combat"); }
    void AdvanceAction(float) override {}
    void SendPlayerReport83(float drop, int32_t state) override
    {
        calls.push_back("report83 " + std::to_string(state));
        lastDrop = drop;
    }
    void RefreshHandItems() override { calls.push_back("hand items"); }
    bool BeginAttack(int32_t hand) override
    {
        calls.push_back("begin " + std::to_string(hand));
        if (onBegin)
            onBegin(hand);
        return true;
    }
    bool StartAttackAnimation(int32_t, int32_t hand) override
    {
        calls.push_back("charge " + std::to_string(hand));
        if (onStart)
            onStart(hand);
        return startSucceeds;
    }
    void ReleaseAttack(int32_t hand, bool, int32_t) override
    {
        calls.push_back("release " + std::to_string(hand));
        if (onRelease)
            onRelease(hand);
    }
    void SendAttack(int32_t hand) override { calls.push_back("attack " + std::to_string(hand)); }
    void SendPlayerOffsetPosition() override { calls.push_back("offset position"); }
    void RunDueSteps() override {}
    void UpdateSwing(float) override {}
    void BeginCraftAction() override { calls.push_back("craft"); }
    void BeginCookAction() override { calls.push_back("cook"); }

    // Calls with exactly this text.
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    float lastDrop = 0.0f;
    bool startSucceeds = true;
    // What the attack operations do to the player besides answering.
    std::function<void(int32_t hand)> onBegin;
    std::function<void(int32_t hand)> onStart;
    std::function<void(int32_t hand)> onRelease;
};
