/*
 * Turns the text after a console word into typed values, with one reader per value type and one
 * shared cursor. Each argument's Parse calls the reader that fits its destination and, if that
 * fails, falls back to a default or reports failure. A reader writes its output and moves past the
 * token only on success, so after a failed read the caller's value is unchanged and the next
 * reader meets the same token.
 */
#include "actions/console/command_arguments.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

void SkipWhiteSpace(const char*& cursor)
{
    // isspace takes only unsigned char values or EOF, so the cast keeps characters above 127 from
    // arriving as negative numbers.
    while (*cursor != '\0' && std::isspace(static_cast<unsigned char>(*cursor)) != 0)
        ++cursor;
}

// The first length characters of name and text equal, case ignored.
bool PrefixEqualsNoCase(const char* name, const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(text[i])))
            return false;
        if (text[i] == '\0')
            return false;
    }
    return true;
}

} // namespace

bool ParseFloatToken(const char*& cursor, float& out)
{
    SkipWhiteSpace(cursor);
    if (*cursor == '\0')
        return false;
    char* end = nullptr;
    const double value = std::strtod(cursor, &end);
    // strtod leaves end at the start when nothing converts, as for "abc"; "1.5x" gives 1.5 and
    // leaves the cursor on the x.
    if (end == cursor)
        return false;
    out = static_cast<float>(value);
    cursor = end;
    return true;
}

bool ParseIntToken(const char*& cursor, int32_t& out)
{
    SkipWhiteSpace(cursor);
    if (*cursor == '\0')
        return false;
    char* end = nullptr;
    // long is 32 bits on Windows and 64 natively: saturate at 32 bits on both.
    const long long value = std::strtoll(cursor, &end, 10);
    if (end == cursor)
        return false;
    // 3000000000 becomes 2147483647 and -3000000000 becomes -2147483648.
    out = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
    cursor = end;
    return true;
}

bool ParseUnsignedToken(const char*& cursor, uint32_t& out)
{
    SkipWhiteSpace(cursor);
    if (*cursor == '\0')
        return false;
    char* end = nullptr;
    // Read as a 32-bit strtoul would: saturate at 32 bits, then a minus
    // sign wraps.
    const bool negative = *cursor == '-';
    // The sign is taken here and a digit must follow it, because strtoull would itself skip white
    // space and accept another sign: "- 5" and "+-5" fail.
    const char* digits = negative || *cursor == '+' ? cursor + 1 : cursor;
    if (std::isdigit(static_cast<unsigned char>(*digits)) == 0)
        return false;
    const unsigned long long magnitude = std::strtoull(digits, &end, 10);
    if (end == digits)
        return false;
    const uint32_t saturated = magnitude > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(magnitude);
    // "-1" gives 4294967295 and "-5" gives 4294967291; a magnitude past 32 bits stays at
    // 4294967295 with either sign.
    out = negative && saturated != UINT32_MAX ? 0u - saturated : saturated;
    cursor = end;
    return true;
}

bool ParseTextShortToken(const char*& cursor, YTextShort& out)
{
    SkipWhiteSpace(cursor);
    if (*cursor == '\0')
        return false;
    const char* start = cursor;
    const char* end = cursor;
    const char* next = cursor;
    if (*cursor == '"') {
        start = cursor + 1;
        const char* close = std::strchr(start, '"');
        // A quote without a partner takes the rest of the line; a pair with nothing between is a
        // valid, empty text.
        end = close != nullptr ? close : start + std::strlen(start);
        next = close != nullptr ? close + 1 : end;
    } else {
        while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end)) == 0)
            ++end;
        next = end;
    }
    const size_t length = static_cast<size_t>(end - start);
    const size_t kept = length < YTextShort::Capacity - 1 ? length : YTextShort::Capacity - 1;
    char copy[YTextShort::Capacity];
    std::memcpy(copy, start, kept);
    copy[kept] = '\0';
    out = copy;
    cursor = next;
    return true;
}

namespace {

bool ParseToken(const char*& cursor, float& out) { return ParseFloatToken(cursor, out); }
bool ParseToken(const char*& cursor, int32_t& out) { return ParseIntToken(cursor, out); }
bool ParseToken(const char*& cursor, uint32_t& out) { return ParseUnsignedToken(cursor, out); }
bool ParseToken(const char*& cursor, YTextShort& out) { return ParseTextShortToken(cursor, out); }

} // namespace

template <typename T>
bool YCommandArgument<T>::Parse(const char*& cursor)
{
    if (ParseToken(cursor, *destination))
        return true;
    // An optional argument also takes its default when text is there but unreadable; that text
    // stays for the next argument.
    if (!optional)
        return false;
    *destination = defaultValue;
    return true;
}

template class YCommandArgument<float>;
template class YCommandArgument<int32_t>;
template class YCommandArgument<uint32_t>;
template class YCommandArgument<YTextShort>;

bool YCommandArgumentEnum::Parse(const char*& cursor)
{
    SkipWhiteSpace(cursor);
    for (const Entry& entry : entries) {
        const size_t length = static_cast<size_t>(entry.name.Length());
        if (PrefixEqualsNoCase(entry.name.c_str(), cursor, length)) {
            *destination = entry.value;
            cursor += length;
            return true;
        }
    }
    // With no match the cursor stays on the word and the default entry is used; an index outside
    // the list means there is none.
    if (defaultIndex < 0 || defaultIndex >= static_cast<int32_t>(entries.size()))
        return false;
    *destination = entries[static_cast<size_t>(defaultIndex)].value;
    return true;
}

YCommandArgumentEnum& YCommandArgumentEnum::AddValue(const char* name, uint32_t value)
{
    entries.push_back({YTextLong(name), value});
    return *this;
}

void YCommandArgumentEnum::SetDefaultWhite()
{
    // Looks only at entries already added, so call it after AddValue; later entries go to the end
    // and leave the index valid.
    defaultIndex = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (TextEqualsNoCase(entries[i].name.c_str(), "white")) {
            defaultIndex = static_cast<int32_t>(i);
            return;
        }
    }
}
