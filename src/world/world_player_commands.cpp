// A player's slash lines: the words the chat input hands to the world.
#include "core/text.h"
#include "world/world.h"

namespace {

constexpr const char* PlayerCommandWords[] = {"/unstuck", "/ignore", "/unignore", "/invite", "/tinvite"};

} // namespace

bool YorvuWorld::RunPlayerCommand(const YTextLong& line)
{
    YTextLong word = line;
    YTextLong rest;
    line.Split(' ', word, rest);
    for (const char* known : PlayerCommandWords) {
        // The commands' requests belong to the actions subsystem (not built
        // yet): the line is taken as a command all the same.
        if (TextEqualsNoCase(word, known))
            return true;
    }
    return false;
}
