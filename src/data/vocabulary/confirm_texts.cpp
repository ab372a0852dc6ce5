// The confirm dialog's texts by question kind.
#include "data/game_data.h"

namespace {

// A question that shows its own text, whatever the caller gave.
struct FixedText {
    // Kinds must be unique across both tables, since the first match wins and the fixed texts are
    // searched first.
    int32_t kind;
    const char* text;
};

const FixedText kFixedTexts[] = {
    {1, "Do you want to permanently delete this character?"},
    {6, "Do you want to discard this item?"},
    {62, "Do you want to place\na Trade Totem here?"},
    {63, "Do you want to place\na Quest Totem here?"},
    {64, "Do you want to place\na Control Totem here?"},
    {71, "Do you want to promote\nthis member?\n\nYou will lose your\nTribe Leader status!"},
    {77, "Quality levels will merge. Do you want to stack items?"},
};

// A question around the caller's text (a name).
struct FramedText {
    // The line breaks and spaces next to the name belong to these two pieces; the caller's text is
    // inserted as it is. Kind 40 with "Oak" gives "Will you ally with the Oak tribe?".
    int32_t kind;
    const char* before;
    const char* after;
};

const FramedText kFramedTexts[] = {
    {11, "", " requests a trade.\n\nDo you accept?"},
    {31, "Would you like to join\n", "'s party?"},
    {40, "Will you ally with the ", " tribe?"},
    {50, "Would you like to join the ", " tribe?"},
};

// Kind 73 by the class of what the use menu acts on.
const char* DestroyText(int32_t targetClass)
{
    // Null means there is no wording for this class, which lets GetConfirmText fall back on the
    // caller's text.
    switch (targetClass) {
    case 3:
    case 86:
        return "Do you want to destroy this?";
    case 128:
        return "Do you want to dismantle this building?";
    case 156:
        return "Do you want to remove this totem?";
    default:
        return nullptr;
    }
}

} // namespace

// Tries the fixed texts, then the framed ones, then kinds 66 and 73, and otherwise returns the
// caller's text unchanged. extra matters only for kind 73 and accessLevel only for kind 66.
YTextLong YorvuGameData::GetConfirmText(int32_t kind, int32_t extra, const char* text, uint32_t accessLevel)
{
    for (const FixedText& fixed : kFixedTexts) {
        if (fixed.kind == kind)
            return YTextLong(fixed.text);
    }
    for (const FramedText& framed : kFramedTexts) {
        if (framed.kind == kind)
            return YTextLong(framed.before).Append(text).Append(framed.after);
    }
    if (kind == 66) {
        // Levels 3 and up get the milder warning about quests and trade items; levels 0 to 2 are
        // told that the buildings go too.
        return YTextLong(accessLevel > 2 ? "Uncollected quests and trade items will be lost. Are you sure you want "
                                           "to abandon this tribe?"
                                         : "All buildings, their contents, quests and trade items will be "
                                           "lost.\n\nAre you sure you\n want to abandon this tribe?");
    }
    if (kind == 73) {
        if (const char* destroy = DestroyText(extra))
            return YTextLong(destroy);
    }
    return YTextLong(text);
}
