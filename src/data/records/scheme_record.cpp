/*
 * Fills, copies and clears scheme records, from another record or from received bytes. Both
 * sources end in the same Assign, which copies everything before the first name as raw memory and
 * each name as text, so a stored name is cut and terminated whichever way it came. Received bytes
 * are first read field by field into a local record; the target takes them over only if the reader
 * reports success and is emptied otherwise, so it never holds half a message.
 */
#include "data/records/scheme_record.h"

#include "core/byte_reader.h"
#include "data/packed_text.h"

#include <cstring>

namespace {

// Offset of the first name: everything before it is numbers and bytes.
constexpr size_t NamesOffset = offsetof(SchemeRecord, name);

template <size_t N>
void ReadInts(ByteReader& reader, int32_t (&values)[N])
{
    for (int32_t& v : values) {
        v = reader.I32();
    }
}

void ReadName(ByteReader& reader, char (&name)[64])
{
    reader.Text(name, sizeof(name));
}

void ReadNames(ByteReader& reader, char (&names)[SchemeRecord::SlotCount][64])
{
    for (char(&name)[64] : names) {
        ReadName(reader, name);
    }
}

void CopyNames(char (&destination)[SchemeRecord::SlotCount][64],
               const char (&source)[SchemeRecord::SlotCount][64])
{
    for (int32_t i = 0; i < SchemeRecord::SlotCount; ++i) {
        CopyFieldText(destination[i], source[i]);
    }
}

}  // namespace

SchemeRecord::SchemeRecord()
{
    Reset();
}

SchemeRecord::SchemeRecord(const SchemeRecord& source) : SchemeRecord()
{
    Assign(source);
}

SchemeRecord& SchemeRecord::operator=(const SchemeRecord& source)
{
    Assign(source);
    return *this;
}

void SchemeRecord::ResetFields()
{
    // The names begin at byte 192, so this zeroes bytes 0 to 191, padding included.
    std::memset(static_cast<void*>(this), 0, NamesOffset);
}

void SchemeRecord::Reset()
{
    std::memset(static_cast<void*>(this), 0, sizeof(SchemeRecord));
}

void SchemeRecord::Assign(const SchemeRecord& source)
{
    if (&source == this) {
        return;
    }
    // Numbers, byte arrays and padding go over in one block. The names stay out of it, as a raw
    // copy would also carry over a name that lacks its terminator.
    std::memcpy(static_cast<void*>(this), &source, NamesOffset);
    CopyFieldText(name, source.name);
    CopyFieldText(displayName, source.displayName);
    CopyNames(componentNames, source.componentNames);
    CopyNames(componentDisplayNames, source.componentDisplayNames);
    CopyNames(toolNames, source.toolNames);
    CopyNames(toolDisplayNames, source.toolDisplayNames);
}

bool SchemeRecord::Assign(const void* source, size_t size)
{
    ByteReader reader(source, size);
    SchemeRecord read;
    read.id = reader.I32();
    read.category = reader.I32();
    read.real1 = reader.F32();
    read.value12 = reader.I32();
    read.real16 = reader.F32();
    ReadInts(reader, read.values);
    read.real56 = reader.F32();
    read.value60 = reader.I32();
    ReadInts(reader, read.componentA);
    ReadInts(reader, read.componentB);
    reader.Bytes(read.componentC, sizeof(read.componentC));
    // componentC ends at byte 109; without this skip toolA would be read three bytes early instead
    // of from 112.
    reader.Skip(sizeof(read.padding109));
    ReadInts(reader, read.toolA);
    ReadInts(reader, read.toolB);
    ReadInts(reader, read.toolC);
    read.value172 = reader.I32();
    read.value176 = reader.I32();
    reader.Bytes(read.bytes, sizeof(read.bytes));
    reader.Skip(1);
    read.value184 = reader.I32();
    read.value188 = reader.I32();
    ReadName(reader, read.name);
    ReadName(reader, read.displayName);
    ReadNames(reader, read.componentNames);
    ReadNames(reader, read.componentDisplayNames);
    ReadNames(reader, read.toolNames);
    ReadNames(reader, read.toolDisplayNames);
    if (!reader.Ok()) {
        Reset();
        return false;
    }
    Assign(read);
    return true;
}
