// Fixed-capacity, zero-terminated texts copied by value, and small text helpers.
//
// No operation grows a text or fails for lack of room: every copy, append and
// join silently keeps at most Capacity - 1 characters. A null source counts as
// the empty text for construction and assignment and changes nothing when
// appended. Characters are single bytes; case rules are the C library's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

// 64 bytes, at most 63 characters. Names, labels and keys.
class YTextShort {
public:
    static constexpr int32_t Capacity = 64;

    YTextShort();
    YTextShort(const char* source);
    YTextShort(const YTextShort&) = default;
    YTextShort& operator=(const YTextShort&) = default;
    YTextShort& operator=(const char* source);

    const char* c_str() const { return m_text; }
    operator const char*() const { return m_text; }
    // Raw storage for C routines that fill a text; they must write at most
    // Capacity bytes including the terminator.
    char* Buffer() { return m_text; }

    int32_t Length() const;
    bool IsEmpty() const { return m_text[0] == '\0'; }

    YTextShort& Append(const char* source);
    YTextShort& AppendInt(int32_t value);
    YTextShort& AppendFloat2(float value);
    YTextShort operator+(const char* source) const;
    YTextShort Concat(const char* source) const { return *this + source; }

    // Removes every occurrence of c.
    void RemoveChar(char c);
    // Removes the characters first..last (both included); indexes are clamped
    // to the text.
    void EraseRange(int32_t first, int32_t last);
    // Returns the first position characters and keeps the rest; when the text
    // is shorter than position returns an empty text and keeps the text.
    YTextShort SplitAt(int32_t position);
    // Part before position, then text, then the rest. A position past the end
    // appends; a negative one inserts at the start.
    void InsertAt(const char* text, int32_t position);
    // Only the first occurrence of the pattern's first character is tried.
    // Returns the index just past the match, or -1.
    int32_t Find(const char* pattern) const;
    // Replaces the match that Find would report; true when replaced.
    bool Replace(const char* pattern, const char* replacement);
    // Characters before the first delimiter go to before, everything after it
    // to after. False, with neither output written, when there is no
    // delimiter. before or after may be this text.
    bool Split(char delimiter, YTextShort& before, YTextShort& after) const;

private:
    char m_text[Capacity];
};

// 1024 bytes, at most 1023 characters. Messages, paths, lines, long names.
class YTextLong {
public:
    static constexpr int32_t Capacity = 1024;

    YTextLong();
    YTextLong(const char* source);
    YTextLong(const YTextLong&) = default;
    YTextLong& operator=(const YTextLong&) = default;
    YTextLong& operator=(const char* source);

    const char* c_str() const { return m_text; }
    operator const char*() const { return m_text; }
    // Raw storage for C routines that fill a text; they must write at most
    // Capacity bytes including the terminator.
    char* Buffer() { return m_text; }

    int32_t Length() const;
    bool IsEmpty() const { return m_text[0] == '\0'; }

    YTextLong& Append(const char* source);
    // Ignored when the text is full.
    YTextLong& AppendChar(char c);
    YTextLong& AppendInt(int32_t value);
    YTextLong& AppendFloat2(float value);
    YTextLong operator+(const char* source) const;
    // destination = this text followed by source; destination may be this text.
    void Concat(const char* source, YTextLong& destination) const;

    void ToLower();
    // As YTextShort::Split.
    bool Split(char delimiter, YTextLong& before, YTextLong& after) const;

private:
    char m_text[Capacity];
};

static_assert(sizeof(YTextShort) == 64, "YTextShort is 64 bytes");
static_assert(sizeof(YTextLong) == 1024, "YTextLong is 1024 bytes");
static_assert(std::is_trivially_copyable<YTextShort>::value, "YTextShort is copied bytewise");
static_assert(std::is_trivially_copyable<YTextLong>::value, "YTextLong is copied bytewise");

// Comparing two texts with == would compare pointers; use TextEqualsNoCase or
// strcmp instead.
bool operator==(const YTextShort&, const YTextShort&) = delete;
bool operator!=(const YTextShort&, const YTextShort&) = delete;
bool operator==(const YTextLong&, const YTextLong&) = delete;
bool operator!=(const YTextLong&, const YTextLong&) = delete;

// A path split as the C library's path splitter fills it.
struct YSplitPath {
    char drive[3];
    char folder[256];
    char fileName[256];
    char extension[256];
};

// Interface rectangle.
struct YRectF {
    float left;
    float top;
    float right;
    float bottom;
};

// Insert into text at position: part before, inserted, rest; cut at 1023.
void TextInsertAt(YTextLong& text, const char* inserted, int32_t position);
void TextInsertAt(YTextLong& text, int32_t position, const char* inserted);

// Removes the characters first..last (both included), the rest moving
// left; indexes are clamped to the text, and nothing goes when last is
// before first.
void TextEraseRange(YTextLong& text, int32_t first, int32_t last);
// The part of text from its last line break on (the break included); empty
// when there is no line break after the first character.
YTextLong TextLastLine(const char* text);

// Case-insensitive equality; false when b is null. A null a counts as empty.
bool TextEqualsNoCase(const char* a, const char* b);
// True when the two differ ignoring case, or when b is null.
bool TextDiffersNoCase(const char* a, const char* b);

// First character a digit or '-', every further one a digit or '.'; one '.'
// anywhere and a second only as the last character. "-" alone is a number,
// the empty text is not.
bool IsNumberText(const char* text);

// True when text is not null and not empty.
bool HasText(const char* text);

// Copies source into destination of destinationSize bytes, cut to fit and
// always terminated (when destinationSize > 0). Returns destination.
char* TextCopy(char* destination, size_t destinationSize, const char* source);
template <size_t N>
char* TextCopy(char (&destination)[N], const char* source)
{
    return TextCopy(destination, N, source);
}

// Writes value with "%.2f".
void FormatFloat2(char* destination, size_t destinationSize, float value);
template <size_t N>
void FormatFloat2(char (&destination)[N], float value)
{
    FormatFloat2(destination, N, value);
}
void FormatFloat2(YTextShort& destination, float value);
void FormatFloat2(YTextLong& destination, float value);

// drive + folder + file name + extension, cut at 1023.
void MakePath(const YSplitPath& path, YTextLong& destination);
// The reverse of MakePath: "C:" drive, folder up to its last '\\' or '/',
// the name, and the extension from the name's last '.'. Each part is cut to
// its field.
void SplitPath(const char* path, YSplitPath& parts);

void SetRectFromSize(YRectF& rectangle, float top, float left, float height, float width);

// Frees a buffer allocated with new[] and sets the owner to null.
template <typename T>
void ReleaseBuffer(T*& owner)
{
    delete[] owner;
    owner = nullptr;
}

// True when text is not empty and holds only ASCII letters, digits and
// underscores: the allow-list for names from files or the server that
// become part of a file name.
bool IsPlainName(const char* text);
