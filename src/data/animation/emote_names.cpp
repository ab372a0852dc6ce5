// The emotes a chat line can name, with their animation ids.
#include "data/game_data.h"

namespace {

// A chat word and the animation it plays.
struct EmoteName {
    const char* name;
    int32_t id;
};

// The lookup ignores case and takes the first match, so a new name must differ from the others by
// more than case. The words need not follow the animation names: "lol" stands for 4020,
// "emote_laugh".
constexpr EmoteName EmoteNames[] = {
    {"wave", 4001},      {"thumbsUp", 4002},  {"thumbsDown", 4003}, {"rockOn", 4004},    {"peace", 4005},
    {"love", 4006},      {"hangLoose", 4007}, {"hangHigh", 4008},   {"ok", 4009},        {"fu", 4010},
    {"applaud", 4011},   {"begHands", 4012},  {"begKnees", 4013},   {"bowGentle", 4014}, {"bowOjigi", 4015},
    {"bowPraise", 4016}, {"point", 4017},     {"ponder", 4018},     {"kiss", 4019},      {"lol", 4020},
    {"cry", 4021},       {"cheer", 4022},     {"salute", 4023},     {"pray", 4024},      {"chicken", 4025},
    {"flex", 4026},      {"shrug", 4027},     {"stretch", 4028},    {"yawn", 4029},      {"shiver", 4030},
    {"roar", 4031},      {"angry", 4032},     {"rockOn!", 4033},    {"yes", 4034},       {"no", 4035},
    {"doh", 4036},       {"rude", 4037},      {"whistle", 4038},    {"belch", 4039},     {"cat", 4040},
    {"gang", 4041},      {"fuu", 4042},       {"shy", 4043},        {"followMe", 4044},  {"comeHere", 4045},
    {"theWave", 4046},   {"xWave", 4047},     {"wait", 4048},
};

} // namespace

// The whole word has to match: "/Wave" gives 4001, "waves" gives false.
bool YorvuGameData::FindEmote(const char* word, int32_t& id)
{
    // Set before any test, so id is -1 after each failure, a null word included.
    id = -1;
    if (word == nullptr)
        return false;
    YTextShort name(word);
    // Chat commands begin with a slash, which the table's names lack.
    name.RemoveChar('/');
    for (const EmoteName& emote : EmoteNames) {
        if (TextEqualsNoCase(name, emote.name)) {
            id = emote.id;
            return true;
        }
    }
    return false;
}
