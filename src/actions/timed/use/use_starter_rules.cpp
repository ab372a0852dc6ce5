/*
 * Decides what a use code plays, how long it lasts and what ends it, without touching the world.
 * PlanUseStarter picks the branch for the code, reads animation lengths through the caller's
 * function and fills one plan. It then asks UseCompletionOf about the recorded code, which can
 * differ from the code passed in. The repeat counts serve eating and chopping here, while felling
 * calls its own directly. No state is kept between calls.
 */
#include "actions/timed/use/use_starter_rules.h"

#include "actions/timed/activity_codes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr int32_t MaxEatRepeats = 100;
constexpr int32_t KnifeToolEntry = 4;
constexpr int32_t AxeToolEntry = 0;
// Chopping and felling end one second after the last swing.
constexpr float ChopRestSeconds = 1.0f;
constexpr float TimedUseSeconds = 0.1f;

bool IsUseCodeOf(int32_t code, std::initializer_list<int32_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Converting NaN or infinity to an integer is undefined in C++, so such a value counts as skill 0.
int32_t TruncatedSkill(float value) { return std::isfinite(value) ? static_cast<int32_t>(value) : 0; }

} // namespace

int32_t EatRepeatCount(float seconds, float animationLength)
{
    // Written as a negated comparison so that a NaN length is caught too, which a test for <= 0
    // would let through.
    if (!(animationLength > 0.0f) || !std::isfinite(seconds) || !std::isfinite(animationLength))
        return 1;
    // 10 seconds of a 3 second animation give ceil(3.33) = 4 plays. The clamp is done in double
    // before the cast, so a huge quotient cannot overflow the integer, and zero or negative
    // seconds give 1.
    const double repeats = std::ceil(static_cast<double>(seconds) / animationLength);
    return static_cast<int32_t>(std::clamp(repeats, 1.0, static_cast<double>(MaxEatRepeats)));
}

// The division drops the remainder: skill 0 gives 6, 55 gives 45 / 20 + 1 = 3, and 100 gives 1.
int32_t ChopRepeatCount(float logging) { return (100 - TruncatedSkill(logging)) / 20 + 1; }

// Twice as fine as chopping: skill 0 gives 11, 55 gives 5, and 100 gives 1.
int32_t FellRepeatCount(float logging) { return (100 - TruncatedSkill(logging)) / 10 + 1; }

bool IsPlantableSurface(int32_t surface)
{
    return (surface >= 0 && surface <= 2) || surface == 20 || surface == 21 || (surface >= 40 && surface <= 43);
}

UseCompletion UseCompletionOf(int32_t code)
{
    if ((code >= 1 && code <= 5) || code == 10 || (code >= 12 && code <= 18) ||
        IsUseCodeOf(code, {55, 57, 84, 86, 90, 92, 110, 117, 190, 200}))
        return UseCompletion::ActionDone;
    if (code == 11)
        return UseCompletion::Eat;
    if (code >= 111 && code <= 116)
        return UseCompletion::Agriculture;
    // 41, 43 to 47 and 50 are absent because PlanUseStarter has already replaced them with 42 when
    // it asks.
    if (IsUseCodeOf(code, {40, 42, 48, 49}))
        return UseCompletion::Butchering;
    if (code == 51)
        return UseCompletion::Dissect;
    if (IsUseCodeOf(code, {80, 81, 82, 85, 91}))
        return UseCompletion::ToolWork;
    return UseCompletion::None;
}

UseStarterPlan PlanUseStarter(int32_t code, const UseSituation& s, const AnimationLength& length)
{
    // An empty length function, or a length that is not finite and positive, counts as 0, so a bad
    // entry shortens a sum but cannot spoil it.
    const auto L = [&length](int32_t animation) {
        const float seconds = length ? length(animation) : 0.0f;
        return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    };
    UseStarterPlan plan;
    plan.recordCode = code;
    // Sets the duration to one play. Branches that need another duration overwrite it afterwards,
    // so their changes must follow this call.
    const auto once = [&](int32_t animation, int32_t posture) {
        plan.known = true;
        plan.play = UsePlay::Once;
        plan.animation = animation;
        plan.duration = L(animation);
        plan.posture = posture;
    };
    // The caller supplies the duration, as a stance is timed over several animation ids and not
    // just the one started.
    const auto stance = [&](int32_t animation, int32_t count, float duration, int32_t posture) {
        plan.known = true;
        plan.play = UsePlay::Stance;
        plan.animation = animation;
        plan.count = count;
        plan.duration = duration;
        plan.posture = posture;
    };
    const int32_t carcassDown = s.swimming ? 3517 : 3017;
    // The factor 2 matches the sequence count of 2 in the skinning branch; change both together.
    // With lengths of 1, 0.5 and 0.5 seconds the total is 3.
    const float carcass = 2.0f * L(3018) + L(3017) + L(3030);

    if (code == 1 || code == 2) {
        once(s.swimming ? 3501 : 3001, Posture::PickingUp);
    } else if (code == 3 || code == 86 || code == 84) {
        // The right hand wins when both hands hold something.
        const int32_t animation = s.rightHandHolds ? 3081 : s.leftHandHolds ? 3080 : 3082;
        once(animation, code == 84 ? Posture::Digging : Posture::ToolWork);
    } else if (IsUseCodeOf(code, {4, 5, 10, 13, 14, 117})) {
        once(3006, Posture::Handling);
    } else if (code == 11) {
        once(s.settled ? 3101 : 3062, Posture::Eating);
        // Uses the animation that the line above has just chosen. A value of 10 with a 4 second
        // animation gives 3 plays, while the countdown stays at 10 seconds.
        plan.count = EatRepeatCount(s.value, L(plan.animation));
        plan.duration = std::isfinite(s.value) && s.value > 0.0f ? s.value : 0.0f;
    } else if (code == 12) {
        once(s.settled ? 3102 : 3063, Posture::Handling);
    } else if (code == 15) {
        stance(3019, 2, 2.0f * L(3020) + L(3019) + L(3030), Posture::Handling);
    } else if (code == 16 || code == 90) {
        once(s.swimming ? 3502 : 3002, Posture::Handling);
    } else if (code == 17 || code == 18) {
        stance(3025, 1, L(3026) + L(3025) + L(3030), Posture::Handling);
    } else if (code == 40 || (code >= 41 && code <= 47) || code == 50) {
        stance(carcassDown, 2, carcass, Posture::ToolWork);
        plan.toolEntry = KnifeToolEntry;
        if (code != 40)
            plan.recordCode = 42;
    } else if (code == 48 || code == 49) {
        once(carcassDown, Posture::ToolWork);
        plan.duration = carcass;
        plan.toolEntry = KnifeToolEntry;
    } else if (code == 51) {
        once(3006, Posture::Handling);
        plan.toolEntry = KnifeToolEntry;
    } else if (code == 55) {
        once(s.swimming ? 3592 : 3092, Posture::Handling);
    } else if (code == 57) {
        once(s.swimming ? 3593 : 3093, Posture::Handling);
    } else if (code == 80 || code == 81 || code == 85 || code == 82) {
        once(3071, Posture::ToolWork);
        // Firewood takes 2 swings at any skill. For the others, skill 55 gives 3 swings, so a 2
        // second animation makes 3 * 2 + 1 = 7 seconds.
        plan.count = code == 82 ? 2 : ChopRepeatCount(s.logging);
        plan.duration = L(3071) * static_cast<float>(plan.count) + ChopRestSeconds;
        plan.toolEntry = AxeToolEntry;
    } else if (code == 91) {
        once(3069, Posture::Handling);
        plan.toolEntry = KnifeToolEntry;
    } else if (code == 92) {
        once(3070, Posture::ToolWork);
    } else if (code == 110) {
        stance(3011, 2, 2.0f * L(3012) + L(3011) + L(3030), Posture::Handling);
    } else if (code == 111 || (code >= 113 && code <= 116)) {
        stance(3011, 1, L(3012) + L(3011) + L(3030), Posture::Handling);
        plan.recordValue = code;
    } else if (code == 112) {
        stance(3002, 0, L(3002), Posture::Handling);
        plan.recordValue = code;
    } else if (code == 190) {
        // Sets the fields by hand since nothing is played: play stays None and only the short
        // countdown runs.
        plan.known = true;
        plan.duration = TimedUseSeconds;
        plan.posture = Posture::Handling;
    } else if (code == 200) {
        stance(3064, 2, 2.0f * L(3065) + L(3064) + L(3066), Posture::Handling);
    }
    // Looks up the recorded code, so that skinning with 41, say, ends as 42 does. An unknown code
    // keeps None.
    if (plan.known)
        plan.completion = UseCompletionOf(plan.recordCode);
    return plan;
}
