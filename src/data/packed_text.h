// Reading the texts that records pack one after another, without
// terminators, into a fixed text area; the lengths travel separately.
// Private to the record files of this folder.
#pragma once

#include <cstddef>
#include <cstdint>

class ByteReader;
struct YPosition;

// A read position over one text area. Each text takes its length's
// characters in turn; a character that no longer fits its destination is
// passed over, and the position never leaves the area: a text that runs past
// the end takes what is left, and every later text takes nothing.
class PackedTextReader {
public:
    PackedTextReader(const uint8_t* area, size_t size) : m_area(area), m_size(size) {}

    // Appends to the zero-terminated text in destination (capacity bytes),
    // keeping at most capacity - 1 characters.
    void Append(char* destination, size_t capacity, size_t length);
    template <size_t N>
    void Append(char (&destination)[N], size_t length)
    {
        Append(destination, N, length);
    }
    // Passes over a text without keeping it.
    void Skip(size_t length);

    size_t Position() const { return m_position; }

private:
    const uint8_t* m_area;
    size_t m_size;
    size_t m_position = 0;
};

// Sum of the lengths, at most limit: the text bytes a record carries.
size_t PackedTextCount(const uint8_t* lengths, size_t count, size_t limit);

// The 28 bytes of a position.
void ReadPosition(ByteReader& reader, YPosition& position);

// Copies a text, cut at capacity - 1 characters and always terminated; the
// source is read no further than sourceSize bytes.
void CopyFieldText(char* destination, size_t capacity, const char* source, size_t sourceSize);
template <size_t N, size_t M>
void CopyFieldText(char (&destination)[N], const char (&source)[M])
{
    CopyFieldText(destination, N, source, M);
}
