// Typed arguments of the console's "*" words: each reads one value from the
// rest of a console line through a shared cursor and stores it into the
// caller's variable.
//
// The cursor points at the current character of a zero-terminated line.
// Every reader skips white space first (the C library's isspace) and, on
// success, leaves the cursor just after what it consumed; a failed read may
// still have moved it over that white space. Argument objects live on a
// handler's stack for one call.
#pragma once

#include "core/text.h"

#include <cstdint>
#include <vector>

// The token readers: true, with the value written, when one was read.
// Float, int and unsigned convert as strtod, strtol and strtoul (base 10)
// do, saturating or wrapping as they do, and fail when no character was
// consumed. A text token starting with a double quote runs to the next one
// (or the end of the line) and the cursor passes the closing quote; other
// tokens run to the next white space. Texts are cut at 63 characters but the
// whole token is consumed.
bool ParseFloatToken(const char*& cursor, float& out);
bool ParseIntToken(const char*& cursor, int32_t& out);
bool ParseUnsignedToken(const char*& cursor, uint32_t& out);
bool ParseTextShortToken(const char*& cursor, YTextShort& out);

class YBaseCommandArgument {
public:
    virtual ~YBaseCommandArgument() = default;
    // Reads one value; false only when it is missing or unreadable and the
    // argument is required.
    virtual bool Parse(const char*& cursor) = 0;
};

// A number or short text; optional arguments take their default when the
// value is missing.
template <typename T>
class YCommandArgument final : public YBaseCommandArgument {
public:
    explicit YCommandArgument(T* destination_) : destination(destination_) {}
    bool Parse(const char*& cursor) override;

    T* destination;  // the caller's, not owned
    bool optional = false;
    T defaultValue{};
};

// A word from a list of names: the first name (case ignored) that the rest
// of the line begins with wins, with no word-boundary test, and the cursor
// moves past the name only.
class YCommandArgumentEnum final : public YBaseCommandArgument {
public:
    explicit YCommandArgumentEnum(uint32_t* destination_) : destination(destination_) {}
    bool Parse(const char*& cursor) override;
    // Appends an entry (name cut at 1023 characters); returns this argument.
    YCommandArgumentEnum& AddValue(const char* name, uint32_t value);
    // The default becomes the first entry named "white" (case ignored); none
    // leaves it unset.
    void SetDefaultWhite();

    struct Entry {
        YTextLong name;
        uint32_t value;
    };
    uint32_t* destination;  // the caller's, not owned
    int32_t defaultIndex = -1;
    std::vector<Entry> entries;
};

// Reads the arguments in order from one cursor over the line (null reads as
// empty); stops at the first that fails. True when all were read; text left
// after the last is ignored.
template <typename... Arguments>
bool ParseCommandArguments(const char* line, Arguments&... arguments)
{
    const char* cursor = line != nullptr ? line : "";
    YBaseCommandArgument* list[] = {&arguments...};
    for (YBaseCommandArgument* argument : list) {
        if (!argument->Parse(cursor))
            return false;
    }
    return true;
}
