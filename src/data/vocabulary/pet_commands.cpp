// Pet command and creature reaction names, and the pet window's command
// letters.

#include "data/game_data.h"

namespace {

// Serves two separate numberings, so a code means something only together with its table: 4 is
// "Patrol" as a command and "Attack" as a reaction.
struct CodeName {
    int32_t code;
    const char* name;
};

const CodeName kPetCommands[] = {
    {2, "Stay"}, {3, "Follow"}, {4, "Patrol"}, {5, "Go Home"}, {6, "Attack"}, {7, "Mount"},
};

const CodeName kReactions[] = {
    {0, "Ignore"},   {1, "Watch"},        {2, "Go Away"},       {3, "Run Away"},
    {4, "Attack"},   {5, "Go To Target"}, {6, "Run To Target"},
};

struct LetterCode {
    char letter;
    int32_t code;
};

// The reverse of GetPetCommandKey in the society vocabulary; the two must change together. Codes 5
// and 7 have no letter.
const LetterCode kCommandLetters[] = {{'d', 3}, {'e', 2}, {'f', 4}, {'g', 6}};

// Works for tables of any length, and writes out only on a match.
template <size_t N>
bool FindName(const CodeName (&table)[N], int32_t code, YTextShort& out)
{
    for (const CodeName& row : table) {
        if (row.code == code) {
            out = row.name;
            return true;
        }
    }
    return false;
}

}  // namespace

bool YorvuGameData::GetPetCommandName(int32_t code, YTextShort& out) const
{
    return FindName(kPetCommands, code, out);
}

bool YorvuGameData::GetPetReactionName(int32_t code, YTextShort& out) const
{
    return FindName(kReactions, code, out);
}

// Compares the exact character, so 'D' is not 'd'. The 0 for an unknown letter is not a pet
// command code.
int32_t YorvuGameData::GetPetCommandFromKey(char letter) const
{
    for (const LetterCode& row : kCommandLetters) {
        if (row.letter == letter)
            return row.code;
    }
    return 0;
}
