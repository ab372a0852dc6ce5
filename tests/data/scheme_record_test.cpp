/*
 * Checks how a SchemeRecord is filled from its 1600-byte wire form, copied and reset. A
 * SchemeFixture holds the chosen values, WriteScheme turns them into bytes, SchemeFrom feeds those
 * to Assign, and the Expect helpers compare the record with the fixture. The layout test compares
 * the written bytes with fixed offsets, since a round trip alone would miss a mistake shared by
 * writer and reader. A name has 64 bytes on the wire, but the record keeps at most 63 characters
 * and a terminator.
 */
#include "data/records/scheme_record.h"

#include "support/writers/record_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Copies the bytes rather than casting the pointer, so alignment does not matter. There is no
// bounds check: offset + 4 must stay within bytes.
uint32_t U32At(const RecordBytes& bytes, size_t offset)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// Floats are compared exactly, because they are copied and not computed.
void ExpectNumbers(const SchemeFixture& f, const SchemeRecord& s)
{
    EXPECT_EQ(f.id, s.id);
    EXPECT_EQ(f.category, s.category);
    EXPECT_EQ(f.real1, s.real1);
    EXPECT_EQ(f.value12, s.value12);
    EXPECT_EQ(f.real16, s.real16);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(f.values[i], s.values[i]) << i;
    }
    EXPECT_EQ(f.real56, s.real56);
    EXPECT_EQ(f.value60, s.value60);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.componentA[i], s.componentA[i]) << i;
        EXPECT_EQ(f.componentB[i], s.componentB[i]) << i;
        EXPECT_EQ(f.componentC[i], s.componentC[i]) << i;
        EXPECT_EQ(f.toolA[i], s.toolA[i]) << i;
        EXPECT_EQ(f.toolB[i], s.toolB[i]) << i;
        EXPECT_EQ(f.toolC[i], s.toolC[i]) << i;
    }
    EXPECT_EQ(f.value172, s.value172);
    EXPECT_EQ(f.value176, s.value176);
    // These occupy offsets 180 to 182; the padding byte after them is left out of the comparison.
    EXPECT_EQ(0, std::memcmp(f.bytes, s.bytes, 3));
    EXPECT_EQ(f.value184, s.value184);
    EXPECT_EQ(f.value188, s.value188);
}

// Cutting the fixture's text to 63 leaves shorter names as they are, so one expectation serves
// both lengths.
void ExpectNames(const SchemeFixture& f, const SchemeRecord& s)
{
    EXPECT_EQ(f.name.substr(0, 63), s.name);
    EXPECT_EQ(f.displayName.substr(0, 63), s.displayName);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.componentNames[i].substr(0, 63), s.componentNames[i]) << i;
        EXPECT_EQ(f.componentDisplayNames[i].substr(0, 63), s.componentDisplayNames[i]) << i;
        EXPECT_EQ(f.toolNames[i].substr(0, 63), s.toolNames[i]) << i;
        EXPECT_EQ(f.toolDisplayNames[i].substr(0, 63), s.toolDisplayNames[i]) << i;
    }
}

// The wire bytes die when this returns, so the record must hold its own copy. ASSERT_TRUE cannot
// be used in a function that returns a value.
std::unique_ptr<SchemeRecord> SchemeFrom(const SchemeFixture& f)
{
    const RecordBytes bytes = WriteScheme(f);
    auto scheme = std::make_unique<SchemeRecord>();
    EXPECT_TRUE(scheme->Assign(bytes.data(), bytes.size()));
    return scheme;
}

}  // namespace

TEST(SchemeFixture, LaysOutTheWireTable)
{
    const RecordBytes bytes = WriteScheme(SampleScheme());
    ASSERT_EQ(1600u, bytes.size());
    EXPECT_EQ(640u, U32At(bytes, 64));
    // Five one-byte values start here and end at 108; three padding bytes then bring the next
    // group to 112.
    EXPECT_EQ(104, bytes[104]);
    EXPECT_EQ(1120u, U32At(bytes, 112));
    EXPECT_EQ(1524u, U32At(bytes, 168));
    EXPECT_EQ(176u, U32At(bytes, 176));
    EXPECT_EQ(0x80, bytes[181]);
    EXPECT_EQ(184u, U32At(bytes, 184));
    // From 192 on, names follow in steps of 64 bytes, and 22 of them end exactly at 1600.
    // Component names start at 320, so number 1 is at 384; the last tool display name is at 1536.
    EXPECT_EQ("stone_axe", std::string(reinterpret_cast<const char*>(bytes.data()) + 192));
    EXPECT_EQ("Stone Axe", std::string(reinterpret_cast<const char*>(bytes.data()) + 256));
    EXPECT_EQ("component_1", std::string(reinterpret_cast<const char*>(bytes.data()) + 384));
    EXPECT_EQ("Tool 4", std::string(reinterpret_cast<const char*>(bytes.data()) + 1536));
}

TEST(SchemeRecord, RoundTripFromTheWire)
{
    SchemeFixture f = SampleScheme();
    // Puts nonzero bytes in the wire's padding. The zero checks below show that they do not reach
    // the record.
    f.filler = 0xEE;
    const auto scheme = SchemeFrom(f);
    ExpectNumbers(f, *scheme);
    ExpectNames(f, *scheme);
    EXPECT_EQ(0, scheme->padding109[0]);
    EXPECT_EQ(0, scheme->padding183);
}

// A full field has no terminator, so the copy must stop by length. Reading on would run into the
// next name or, for the last one, past the source.
TEST(SchemeRecord, NamesOf64CharactersAreCutTo63)
{
    SchemeFixture f = SampleScheme();
    f.name = std::string(64, 'n');  // fills its field, no terminator
    f.displayName = std::string(63, 'd');
    f.toolDisplayNames[4] = std::string(64, 't');  // the record's last bytes
    const auto scheme = SchemeFrom(f);
    EXPECT_EQ(std::string(63, 'n'), scheme->name);
    EXPECT_EQ(std::string(63, 'd'), scheme->displayName);
    EXPECT_EQ(std::string(63, 't'), scheme->toolDisplayNames[4]);
    ExpectNumbers(f, *scheme);
}

TEST(SchemeRecord, RefusesAShortSource)
{
    const RecordBytes bytes = WriteScheme(SampleScheme());
    auto scheme = std::make_unique<SchemeRecord>();
    // One byte short is enough to refuse the whole source, and no field is filled in part.
    EXPECT_FALSE(scheme->Assign(bytes.data(), 1599));
    EXPECT_EQ(0, scheme->id);
    EXPECT_STREQ("", scheme->name);
    EXPECT_STREQ("", scheme->toolNames[0]);
    EXPECT_FALSE(scheme->Assign(nullptr, 1600));
}

// A copy terminates every name, also one that filled its field.
TEST(SchemeRecord, CopyConstructCutsUnterminatedNames)
{
    auto received = std::make_unique<SchemeRecord>();
    received->id = 5;
    received->componentC[4] = 9;
    // Written straight into the array, past Assign, so that all 64 bytes hold text and no
    // terminator is left.
    std::memset(received->name, 'x', sizeof(received->name));
    std::memset(received->componentNames[2], 'c', sizeof(received->componentNames[2]));
    const auto copy = std::make_unique<SchemeRecord>(*received);
    EXPECT_EQ(5, copy->id);
    EXPECT_EQ(9, copy->componentC[4]);
    EXPECT_EQ(std::string(63, 'x'), copy->name);
    EXPECT_EQ(std::string(63, 'c'), copy->componentNames[2]);
    EXPECT_STREQ("", copy->displayName);

    // Assignment to an existing record is a separate path from copy construction and must make the
    // same cut.
    auto assigned = std::make_unique<SchemeRecord>();
    *assigned = *received;
    EXPECT_EQ(std::string(63, 'x'), assigned->name);
}

TEST(SchemeRecord, ResetFieldsKeepsTheNamesAndResetEmptiesThem)
{
    auto scheme = SchemeFrom(SampleScheme());
    // Called before Reset, so that the names can be seen to survive while the numbers go to zero.
    scheme->ResetFields();
    EXPECT_EQ(0, scheme->id);
    EXPECT_EQ(0, scheme->toolC[4]);
    EXPECT_EQ(0, scheme->bytes[1]);
    EXPECT_EQ(0, scheme->value188);
    EXPECT_STREQ("stone_axe", scheme->name);
    EXPECT_STREQ("Tool 4", scheme->toolDisplayNames[4]);
    scheme->Reset();
    EXPECT_STREQ("", scheme->name);
    EXPECT_STREQ("", scheme->toolDisplayNames[4]);
}

// The short-source test relies on this starting state: zeros and empty names there show that
// nothing was written only because a new record begins with them.
TEST(SchemeRecord, NewRecordIsEmpty)
{
    const auto scheme = std::make_unique<SchemeRecord>();
    EXPECT_EQ(0, scheme->id);
    EXPECT_EQ(0.0f, scheme->real56);
    EXPECT_STREQ("", scheme->displayName);
    EXPECT_STREQ("", scheme->componentDisplayNames[0]);
}
