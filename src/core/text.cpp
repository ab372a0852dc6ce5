/*
 * Implements two fixed-capacity text classes and free helpers for comparing, copying, formatting
 * and splitting text. Both classes pass their buffer and capacity to the same internal routines,
 * which cut at capacity - 1 and write a terminator, so text that is too long is shortened without
 * an error. Those routines accept a source that overlaps the buffer, which lets a text be
 * assigned, appended or inserted into itself. SplitPath and MakePath are counterparts: one cuts a
 * path into fields, the other joins the fields again.
 */
#include "core/text.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Length of text, at most limit.
int32_t BoundedLength(const char* text, int32_t limit)
{
    // Null counts as empty, so assigning null clears a text and inserting null adds nothing.
    if (text == nullptr) {
        return 0;
    }
    int32_t n = 0;
    // The limit is tested first, so text[limit] is not read.
    while (n < limit && text[n] != '\0') {
        ++n;
    }
    return n;
}

// buffer = source, cut at capacity - 1. source may overlap buffer.
void AssignInto(char* buffer, int32_t capacity, const char* source)
{
    if (source == buffer) {
        return;
    }
    const int32_t n = BoundedLength(source, capacity - 1);
    // Skips the copy for a null source, whose length is 0.
    if (n > 0) {
        std::memmove(buffer, source, static_cast<size_t>(n));
    }
    buffer[n] = '\0';
}

// buffer += source, cut at capacity - 1. source may overlap buffer.
void AppendInto(char* buffer, int32_t capacity, const char* source)
{
    if (source == nullptr) {
        return;
    }
    const int32_t length = BoundedLength(buffer, capacity - 1);
    const int32_t room = capacity - 1 - length;
    // Measured before anything is written: when a text is appended to itself, the copy overwrites
    // the terminator that ends source.
    const int32_t n = BoundedLength(source, room);
    if (n > 0) {
        std::memmove(buffer + length, source, static_cast<size_t>(n));
    }
    buffer[length + n] = '\0';
}

// Inserts inserted at position (clamped), cut at capacity - 1.
void InsertInto(char* buffer, int32_t capacity, const char* inserted, int32_t position)
{
    const int32_t length = BoundedLength(buffer, capacity - 1);
    if (position < 0) {
        position = 0;
    }
    if (position > length) {
        position = length;
    }
    // Built in a scratch copy so that inserted may point into buffer.
    char scratch[YTextLong::Capacity];
    // The end of the old text gives way first: with capacity 8, inserting "XY" at 2 into "abcdef"
    // gives "abXYcde". capacity must not exceed YTextLong::Capacity, the size of scratch.
    const int32_t limit = capacity - 1;
    int32_t out = position;
    std::memcpy(scratch, buffer, static_cast<size_t>(position));
    const int32_t insertedLength = BoundedLength(inserted, limit - out);
    if (insertedLength > 0) {
        std::memcpy(scratch + out, inserted, static_cast<size_t>(insertedLength));
        out += insertedLength;
    }
    int32_t restLength = length - position;
    if (restLength > limit - out) {
        restLength = limit - out;
    }
    if (restLength > 0) {
        std::memcpy(scratch + out, buffer + position, static_cast<size_t>(restLength));
        out += restLength;
    }
    scratch[out] = '\0';
    // The extra byte is the terminator.
    std::memcpy(buffer, scratch, static_cast<size_t>(out) + 1);
}

template <typename Text>
bool SplitText(const char* text, int32_t capacity, char delimiter, Text& before, Text& after)
{
    const int32_t length = BoundedLength(text, capacity - 1);
    int32_t at = 0;
    while (at < length && text[at] != delimiter) {
        ++at;
    }
    // Without a delimiter both outputs keep their old contents.
    if (at == length) {
        return false;
    }
    // Both parts are taken before either output is written: an output may be
    // the text itself.
    Text head;
    std::memcpy(head.Buffer(), text, static_cast<size_t>(at));
    head.Buffer()[at] = '\0';
    // The cut is at the first delimiter, which goes into neither part: "a=b=c" split at '=' gives
    // "a" and "b=c".
    Text tail(text + at + 1);
    before = head;
    after = tail;
    return true;
}

} // namespace

// ---- YTextShort ----

YTextShort::YTextShort()
{
    std::memset(m_text, 0, sizeof(m_text));
}

YTextShort::YTextShort(const char* source)
{
    std::memset(m_text, 0, sizeof(m_text));
    AssignInto(m_text, Capacity, source);
}

YTextShort& YTextShort::operator=(const char* source)
{
    // Bytes behind the new terminator keep their old values, whereas the constructors clear the
    // whole buffer first.
    AssignInto(m_text, Capacity, source);
    return *this;
}

int32_t YTextShort::Length() const
{
    return BoundedLength(m_text, Capacity - 1);
}

YTextShort& YTextShort::Append(const char* source)
{
    AppendInto(m_text, Capacity, source);
    return *this;
}

YTextShort& YTextShort::AppendInt(int32_t value)
{
    // The longest value, -2147483648, needs 11 characters and the terminator.
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%ld", static_cast<long>(value));
    return Append(digits);
}

YTextShort& YTextShort::AppendFloat2(float value)
{
    char digits[64];
    FormatFloat2(digits, value);
    return Append(digits);
}

YTextShort YTextShort::operator+(const char* source) const
{
    YTextShort result(*this);
    result.Append(source);
    return result;
}

// Compacts in place: out is at most i, so no character is overwritten before it has been read.
void YTextShort::RemoveChar(char c)
{
    const int32_t length = Length();
    int32_t out = 0;
    for (int32_t i = 0; i < length; ++i) {
        if (m_text[i] != c) {
            m_text[out++] = m_text[i];
        }
    }
    m_text[out] = '\0';
}

void YTextShort::EraseRange(int32_t first, int32_t last)
{
    const int32_t length = Length();
    if (first < 0) {
        first = 0;
    }
    // Both ends are inclusive. For an empty text last becomes -1, and the test below then returns.
    if (last >= length) {
        last = length - 1;
    }
    if (first > last) {
        return;
    }
    // length - last bytes include the terminator: erasing 1..2 from "abcdef" moves "def" and its
    // zero, 4 bytes, and leaves "adef".
    std::memmove(m_text + first, m_text + last + 1, static_cast<size_t>(length - last));
}

// Returns the part before position and keeps the rest here: "hello" at 2 returns "he" and leaves
// "llo". A position outside 0..length returns an empty text and changes nothing.
YTextShort YTextShort::SplitAt(int32_t position)
{
    YTextShort head;
    const int32_t length = Length();
    if (position < 0 || position > length) {
        return head;
    }
    std::memcpy(head.m_text, m_text, static_cast<size_t>(position));
    head.m_text[position] = '\0';
    std::memmove(m_text, m_text + position, static_cast<size_t>(length - position) + 1);
    return head;
}

void YTextShort::InsertAt(const char* text, int32_t position)
{
    InsertInto(m_text, Capacity, text, position);
}

int32_t YTextShort::Find(const char* pattern) const
{
    if (m_text[0] == '\0' || pattern == nullptr || pattern[0] == '\0') {
        return -1;
    }
    const char* first = std::strchr(m_text, pattern[0]);
    if (first == nullptr) {
        return -1;
    }
    const size_t patternLength = std::strlen(pattern);
    if (std::strncmp(first, pattern, patternLength) != 0) {
        return -1;
    }
    // The index just past the match, not its start: "ll" in "hello" gives 4. Replace subtracts the
    // pattern length to get back to the start.
    return static_cast<int32_t>((first - m_text) + static_cast<ptrdiff_t>(patternLength));
}

bool YTextShort::Replace(const char* pattern, const char* replacement)
{
    const int32_t end = Find(pattern);
    if (end < 0) {
        return false;
    }
    const int32_t at = end - static_cast<int32_t>(std::strlen(pattern));
    // replacement may point into this text: keep a copy before erasing.
    const YTextShort copy(replacement);
    // EraseRange takes an inclusive end, hence end - 1. Replacing "ll" by "LL!" in "hello" erases
    // 2..3, leaving "heo", and inserts at 2 for "heLL!o". One match is replaced per call.
    EraseRange(at, end - 1);
    InsertAt(copy.m_text, at);
    return true;
}

bool YTextShort::Split(char delimiter, YTextShort& before, YTextShort& after) const
{
    return SplitText(m_text, Capacity, delimiter, before, after);
}

// ---- YTextLong ----

YTextLong::YTextLong()
{
    std::memset(m_text, 0, sizeof(m_text));
}

YTextLong::YTextLong(const char* source)
{
    std::memset(m_text, 0, sizeof(m_text));
    AssignInto(m_text, Capacity, source);
}

YTextLong& YTextLong::operator=(const char* source)
{
    AssignInto(m_text, Capacity, source);
    return *this;
}

int32_t YTextLong::Length() const
{
    return BoundedLength(m_text, Capacity - 1);
}

YTextLong& YTextLong::Append(const char* source)
{
    AppendInto(m_text, Capacity, source);
    return *this;
}

YTextLong& YTextLong::AppendChar(char c)
{
    const int32_t length = Length();
    // A full text drops the character; otherwise there is room for it and a new terminator.
    if (length < Capacity - 1) {
        m_text[length] = c;
        m_text[length + 1] = '\0';
    }
    return *this;
}

YTextLong& YTextLong::AppendInt(int32_t value)
{
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%ld", static_cast<long>(value));
    return Append(digits);
}

YTextLong& YTextLong::AppendFloat2(float value)
{
    char digits[64];
    FormatFloat2(digits, value);
    return Append(digits);
}

YTextLong YTextLong::operator+(const char* source) const
{
    YTextLong result(*this);
    result.Append(source);
    return result;
}

void YTextLong::Concat(const char* source, YTextLong& destination) const
{
    // The sum is a temporary, so destination may be this text or the one source points into.
    destination = *this + source;
}

void YTextLong::ToLower()
{
    for (int32_t i = 0; i < Capacity && m_text[i] != '\0'; ++i) {
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // may hold.
        m_text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(m_text[i])));
    }
}

bool YTextLong::Split(char delimiter, YTextLong& before, YTextLong& after) const
{
    return SplitText(m_text, Capacity, delimiter, before, after);
}

// ---- free helpers ----

void TextInsertAt(YTextLong& text, const char* inserted, int32_t position)
{
    InsertInto(text.Buffer(), YTextLong::Capacity, inserted, position);
}

void TextInsertAt(YTextLong& text, int32_t position, const char* inserted)
{
    // Same insertion with the last two arguments swapped.
    TextInsertAt(text, inserted, position);
}

void TextEraseRange(YTextLong& text, int32_t first, int32_t last)
{
    char* buffer = text.Buffer();
    const int32_t length = BoundedLength(buffer, YTextLong::Capacity - 1);
    if (first < 0)
        first = 0;
    if (last >= length)
        last = length - 1;
    if (last < first)
        return;
    // As in EraseRange, the inclusive end makes length - last cover the tail and its terminator.
    std::memmove(buffer + first, buffer + last + 1, static_cast<size_t>(length - last));
}

YTextLong TextLastLine(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return YTextLong();
    // The search starts at the second character, so a leading newline is not found. The result
    // begins with the newline itself: "a\nb" gives "\nb", and a text without one gives an empty
    // result.
    const char* last = std::strrchr(text + 1, '\n');
    return last != nullptr ? YTextLong(last) : YTextLong();
}

bool TextEqualsNoCase(const char* a, const char* b)
{
    // Null is treated differently on each side: a null b equals nothing, while a null a equals an
    // empty b. TextDiffersNoCase therefore reports true for a null b.
    if (b == nullptr) {
        return false;
    }
    if (a == nullptr) {
        a = "";
    }
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb) {
            return false;
        }
        // Both characters are equal here, so a zero means both texts ended together.
        if (ca == 0) {
            return true;
        }
    }
}

bool TextDiffersNoCase(const char* a, const char* b)
{
    return !TextEqualsNoCase(a, b);
}

bool IsNumberText(const char* text)
{
    if (text == nullptr) {
        return false;
    }
    const char first = text[0];
    // An empty text stops here, which keeps text + 1 below from passing the terminator.
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '-')) {
        return false;
    }
    int dots = 0;
    for (const char* p = text + 1; *p != '\0'; ++p) {
        if (*p == '.') {
            ++dots;
            // A second dot is accepted as the last character: "1.5." passes, "1.2.3" does not. A
            // minus sign is allowed at the start and nowhere else.
            if (dots > 2 || (dots == 2 && p[1] != '\0')) {
                return false;
            }
        } else if (!std::isdigit(static_cast<unsigned char>(*p))) {
            return false;
        }
    }
    return true;
}

bool HasText(const char* text)
{
    return text != nullptr && text[0] != '\0';
}

char* TextCopy(char* destination, size_t destinationSize, const char* source)
{
    if (destination == nullptr || destinationSize == 0) {
        return destination;
    }
    size_t n = 0;
    if (source != nullptr) {
        // n + 1 keeps a byte for the terminator: a size of 4 takes "hel" from "hello". A null
        // source leaves n at 0 and gives an empty text.
        while (n + 1 < destinationSize && source[n] != '\0') {
            ++n;
        }
        std::memmove(destination, source, n);
    }
    destination[n] = '\0';
    return destination;
}

void FormatFloat2(char* destination, size_t destinationSize, float value)
{
    if (destination == nullptr || destinationSize == 0) {
        return;
    }
    // Output longer than the buffer is cut and still terminated; 2.5 gives "2.50".
    std::snprintf(destination, destinationSize, "%.2f", static_cast<double>(value));
}

void FormatFloat2(YTextShort& destination, float value)
{
    char digits[64];
    FormatFloat2(digits, value);
    destination = digits;
}

void FormatFloat2(YTextLong& destination, float value)
{
    char digits[64];
    FormatFloat2(digits, value);
    destination = digits;
}

void MakePath(const YSplitPath& path, YTextLong& destination)
{
    // Fields are read up to their own size even when a terminator is missing.
    char field[256 + 1];
    YTextLong result;
    const struct {
        const char* text;
        size_t size;
    } parts[] = {
        {path.drive, sizeof(path.drive)},
        {path.folder, sizeof(path.folder)},
        {path.fileName, sizeof(path.fileName)},
        {path.extension, sizeof(path.extension)},
    };
    // The fields are joined without added separators, so folder must bring its slashes and
    // extension its dot, as SplitPath stores them.
    for (const auto& part : parts) {
        const int32_t n = BoundedLength(part.text, static_cast<int32_t>(part.size));
        std::memcpy(field, part.text, static_cast<size_t>(n));
        field[n] = '\0';
        result.Append(field);
    }
    destination = result;
}

// Top comes before left and height before width, unlike the usual x, y order.
void SetRectFromSize(YRectF& rectangle, float top, float left, float height, float width)
{
    rectangle.left = left;
    rectangle.top = top;
    rectangle.right = left + width;
    rectangle.bottom = top + height;
}

void SplitPath(const char* path, YSplitPath& parts)
{
    // Clears every field first, so parts that the path lacks stay empty; path must therefore not
    // point into parts.
    std::memset(&parts, 0, sizeof parts);
    if (path == nullptr)
        return;
    const char* rest = path;
    // The first test keeps rest[1] within the text when the path is empty.
    if (rest[0] != '\0' && rest[1] == ':') {
        parts.drive[0] = rest[0];
        parts.drive[1] = ':';
        rest += 2;
    }
    const char* nameStart = rest;
    for (const char* c = rest; *c != '\0'; ++c) {
        // Ends just after the last slash of either kind, so folder keeps its trailing slash;
        // without a slash it is empty.
        if (*c == '\\' || *c == '/')
            nameStart = c + 1;
    }
    // Searching from nameStart ignores dots in folder names, and the last dot wins: "a.tar.gz"
    // gives "a.tar" and ".gz". A name such as ".cfg" is all extension.
    const char* extension = nullptr;
    for (const char* c = nameStart; *c != '\0'; ++c) {
        if (*c == '.')
            extension = c;
    }
    const char* nameEnd = extension != nullptr ? extension : nameStart + std::strlen(nameStart);
    auto copy = [](char* field, size_t size, const char* from, const char* to) {
        size_t n = static_cast<size_t>(to - from);
        // A part too long for its field is cut, leaving a byte for the terminator.
        if (n > size - 1)
            n = size - 1;
        std::memcpy(field, from, n);
        field[n] = '\0';
    };
    copy(parts.folder, sizeof parts.folder, rest, nameStart);
    copy(parts.fileName, sizeof parts.fileName, nameStart, nameEnd);
    if (extension != nullptr)
        copy(parts.extension, sizeof parts.extension, extension, extension + std::strlen(extension));
}

bool IsPlainName(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return false;
    for (const char* c = text; *c != '\0'; ++c) {
        // Compared against explicit ASCII ranges, so the result does not depend on the locale and
        // accented letters are refused.
        const bool letter = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z');
        const bool digit = *c >= '0' && *c <= '9';
        if (!letter && !digit && *c != '_')
            return false;
    }
    return true;
}
