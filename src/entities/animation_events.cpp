// Carrying out a creature's animation-script events: state values,
// animation starts and 3D sounds whose names follow the creature's gender,
// the ground under it and what it works on. Main thread, in the world's
// per-frame update, under the engine lock.
#include "core/math/numeric.h"
#include "data/game_data.h"
#include "entities/animation/character_animation.h"
#include "entities/animation_events.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "world/world.h"

#include <cstdlib>
#include <cstring>

// The replacements work on one copy of the text, one after the other, so each sees the result of
// those before it. A random number is drawn only when a valid $r token is found.
YTextShort BuildEventSoundName(const char* text, const YEventSoundContext& context, YRandomGenerator& random)
{
    YTextShort name(text);
    name.Replace("$g", context.gender == 0 ? "m_" : context.gender == 1 ? "f_" : "");
    YTextShort surface;
    surface.AppendInt(context.surfaceSound);
    name.Replace("$s", surface.c_str());
    // The position found is the one just past the token: in "step$r3" it is 6, where the digit
    // stands. The range is then 3, and 0, 1 or 2 is appended at the very end of the name, even
    // when text follows the token.
    const int32_t past = name.Find("$r");
    if (past >= 2 && past < name.Length() && name.c_str()[past] >= '1' && name.c_str()[past] <= '9') {
        const uint32_t range = static_cast<uint32_t>(name.c_str()[past] - '0');
        name.EraseRange(past - 2, past);
        name.AppendInt(static_cast<int32_t>(random.engine() % range));
    }
    YTextShort word;
    if (context.actionTargetClass == 0)
        word = "branches";
    // Class 0 already has its word and skips the lookup. When the lookup fails for another class,
    // $x stays in the name.
    if (context.actionTargetClass == 0 || GameData().GetHeldItemWord(context.actionTargetClass, word))
        name.Replace("$x", word.c_str());
    return name;
}

// Returns false for a fallen or hidden creature before anything is changed, and true otherwise,
// even when there are no events. Events run in list order, so an earlier one can change state that
// a later one uses.
bool YorvuCreature::ProcessAnimationEvents(YorvuWorld& world)
{
    if (fallen != 0 || hidden != 0)
        return false;
    const YorvuCreature* local = world.player;
    listenerOffset = YVector3(position.x, position.y, position.z);
    if (local != nullptr) {
        const YVector3 offset = local->position.SectorOffset(position);
        // Only x and z are shifted by the sector offset; y is kept as it is. Without a local
        // player the creature's own position stands unshifted.
        listenerOffset = YVector3(position.x + offset.x, position.y, position.z + offset.z);
    }
    // The local player's own creature, or a world without a player, gets distance 0 and so passes
    // the sound limit below.
    const float distance = local == nullptr || local == this ? 0.0f : position.HorizontalDistance(local->position);

    YEventSoundContext context;
    context.gender = appearance.values[AppearanceGender];
    context.actionTargetClass = actionTargetClass;
    for (const AnimationEvent* event : animationEvents) {
        if (event == nullptr)
            continue;
        switch (event->type) {
        case 1:
            eventState = static_cast<int32_t>(std::strtol(event->text.c_str(), nullptr, 10));
            break;
        case 2: {
            const char* text = event->text.c_str();
            // Parsing stops at the bar, so "12|3" gives animation 12 with 3 loops, and plain "12"
            // gives 0 loops.
            const int32_t animation = static_cast<int32_t>(std::strtol(text, nullptr, 10));
            int32_t loops = 0;
            if (const char* bar = std::strchr(text, '|')) {
                loops = static_cast<int32_t>(std::strtol(bar + 1, nullptr, 10));
                // A zero or missing number after the bar takes the loops from actionCount: a count
                // of 5 gives 4 loops. The count is then cleared, so it is used up by this event.
                if (loops == 0) {
                    loops = actionCount - 1;
                    actionCount = 0;
                }
            }
            world.PlayCharacterAnimationEx(id, animation, false, loops, false, 1.0f, 0.0f, 0.0f, 0);
            if (model != nullptr)
                model->ComputePose();
            break;
        }
        case AnimationEventSound: {
            // Leaves the switch and not the loop, so later events are still handled. No random
            // numbers are drawn for a creature this far away, while one at exactly 50 is still
            // heard.
            if (distance > 50.0f)
                break;
            // Set anew for each sound event, while gender and target class are shared by the whole
            // list.
            context.surfaceSound =
                GameData().GetSurfaceSoundNumber(static_cast<int32_t>(groundSurface), wading != 0, world.eventRandom);
            const YTextShort name = BuildEventSoundName(event->text.c_str(), context, world.eventRandom);
            if (world.characterServices != nullptr)
                world.characterServices->PlayEventSound(name.c_str(), listenerOffset);
            break;
        }
        default:
            break;
        }
    }
    return true;
}
