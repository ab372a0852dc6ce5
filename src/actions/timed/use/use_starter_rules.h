// The use-action starters as rules over plain values: for a use code and
// the player's situation, what the starter plays, how long the countdown
// runs, which tool it shows, the posture it reports and which completion
// ends it. The world's starters ask these and do the steps.
#pragma once

#include <cstdint>
#include <functional>

// What ends a use action's countdown.
enum class UseCompletion : uint8_t {
    None,        // no countdown (or no starter)
    ActionDone,  // request 147
    Eat,         // FinishEat
    Butchering,  // FinishButchering
    ToolWork,    // FinishToolWorkAction
    Dissect,     // FinishDissect
    Agriculture, // FinishAgricultureAction
};

// How the starter plays its animation.
enum class UsePlay : uint8_t {
    None,   // nothing played
    Once,   // PlayCharacterAnimation with the repeat count
    Stance, // PlayStanceAnimation with the sequence count
};

// The player's situation a starter looks at.
struct UseSituation {
    bool swimming = false;
    // The model plays the steady sit, sleep or sit-on loop.
    bool settled = false;
    // The model holds an object in slot 33 (right) or 32 (left).
    bool rightHandHolds = false;
    bool leftHandHolds = false;
    // Message 112's value: eating seconds (code 11).
    float value = 0.0f;
    // The effective value of skill 55 "Logging".
    float logging = 0.0f;
};

struct UseStarterPlan {
    // False: the code has no countdown starter here (the world handles
    // 6-9, 56, 58-60, 64 itself, and other codes do nothing).
    bool known = false;
    UsePlay play = UsePlay::None;
    int32_t animation = 0;
    // Repeat count (Once) or the player's sequence count (Stance).
    int32_t count = 0;
    float duration = 0.0f;
    // Tool-belt entry shown in the right hand; -1 none.
    int32_t toolEntry = -1;
    int32_t posture = 0;
    // The record's use code (41-47 and 50 run as 42) and value (111-116
    // carry the code).
    int32_t recordCode = 0;
    int32_t recordValue = 0;
    UseCompletion completion = UseCompletion::None;
};

// Seconds of an animation id; 0 for one without an entry.
using AnimationLength = std::function<float(int32_t animation)>;

UseStarterPlan PlanUseStarter(int32_t useCode, const UseSituation& situation, const AnimationLength& length);

// Eating plays the animation ceil(seconds / length) times, kept in 1..100;
// a length of 0 (a missing animation) or a time that is not a number plays
// it once.
int32_t EatRepeatCount(float seconds, float animationLength);
// Chopping repeats (100 - v) / 20 + 1 times, v the logging value truncated.
int32_t ChopRepeatCount(float logging);
// Felling repeats (100 - v) / 10 + 1 times.
int32_t FellRepeatCount(float logging);

// The completion of a use code's countdown (the machine's table).
UseCompletion UseCompletionOf(int32_t useCode);

// Tree planting grounds: dirt 0-2, grass 20, 21, forest 40-43.
bool IsPlantableSurface(int32_t surface);
