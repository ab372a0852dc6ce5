/*
 * Checks how one vendor sale travels from wire bytes to a history entry. A fixture is written out
 * as a fixed table, VendorHistoryMessage::Assign reads the table, and
 * VendorHistoryEntry::SetFromMessage splits the shared text area into two terminated texts. The
 * two length bytes drive both steps, so the cases centre on lengths that exceed a text field, the
 * area or the bytes supplied.
 */
#include "data/records/vendor_history.h"

#include "support/writers/record_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

VendorHistoryFixture SampleSale()
{
    VendorHistoryFixture sale;
    // Eight different values, 1000 to 1007, so that one read from the wrong place shows.
    for (int i = 0; i < 8; ++i) {
        sale.values[i] = 1000 + i;
    }
    return sale;
}

}  // namespace

TEST(VendorHistoryFixture, LaysOutTheWireTable)
{
    VendorHistoryFixture sale = SampleSale();
    sale.text1 = "Axe";
    sale.text2 = "Bo";
    const RecordBytes bytes = WriteVendorHistory(sale);
    // Eight 4-byte values, two length bytes and a 128-byte text area: 32 + 2 + 128 = 162.
    ASSERT_EQ(162u, bytes.size());
    uint32_t last = 0;
    std::memcpy(&last, bytes.data() + 28, 4);
    EXPECT_EQ(1007u, last);
    EXPECT_EQ(3, bytes[32]);
    EXPECT_EQ(2, bytes[33]);
    // The second text follows the first directly, with no terminator or gap, so its start depends
    // on the first length.
    EXPECT_EQ("AxeBo", std::string(reinterpret_cast<const char*>(bytes.data()) + 34, 5));
}

struct SaleCase {
    const char* label;
    size_t text1, text2;  // characters sent
};

class VendorHistoryTexts : public ::testing::TestWithParam<SaleCase> {};

TEST_P(VendorHistoryTexts, RoundTrip)
{
    const SaleCase& c = GetParam();
    VendorHistoryFixture sale = SampleSale();
    sale.text1 = std::string(c.text1, 'i');
    sale.text2 = std::string(c.text2, 'b');
    sale.filler = 'Z';
    const RecordBytes bytes = WriteVendorHistory(sale);
    VendorHistoryMessage message;
    ASSERT_TRUE(message.Assign(bytes.data(), bytes.size()));
    VendorHistoryEntry entry;
    entry.SetFromMessage(message);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(1000 + i, entry.values[i]);
    }
    // The first text takes what it needs of the 128 bytes and the second gets the rest, then each
    // is cut to 63. Sending 100 and 100 leaves 28 for the second, so the entry holds 63 and 28
    // characters. With 64 and 10, the second text still starts after all 64 bytes, not after the
    // 63 kept.
    const size_t area = 128;
    const size_t sent1 = std::min(c.text1, area);
    const size_t sent2 = std::min(c.text2, area - sent1);
    EXPECT_EQ(std::string(std::min<size_t>(sent1, 63), 'i'), entry.text1);
    EXPECT_EQ(std::string(std::min<size_t>(sent2, 63), 'b'), entry.text2);
    EXPECT_EQ(0, entry.zero[0] | entry.zero[1] | entry.zero[2]);
}

INSTANTIATE_TEST_SUITE_P(Lengths, VendorHistoryTexts,
                         ::testing::Values(SaleCase{"Empty", 0, 0}, SaleCase{"Short", 5, 7},
                                           SaleCase{"BothAt63", 63, 63},
                                           SaleCase{"FirstOver63", 64, 10},
                                           SaleCase{"FillsTheArea", 64, 64},
                                           SaleCase{"PastTheArea", 100, 100},
                                           SaleCase{"FirstTakesAll", 200, 20}),
                         [](const ::testing::TestParamInfo<SaleCase>& info) {
                             return info.param.label;
                         });

TEST(VendorHistoryMessage, AssignReadsOnlyTheTextBytesOfTheLengths)
{
    struct Row {
        uint8_t length1, length2;
        size_t size;
        bool ok;
    };
    // The size needed is 34 plus both lengths, with the text part capped at 128: lengths 10 and 5
    // need 49 bytes, while 255 and 255 need 162 rather than 544. A refused message reads as zero,
    // even where the values themselves were all present.
    for (const Row& row : {Row{0, 0, 33, false}, Row{0, 0, 34, true}, Row{10, 5, 48, false},
                           Row{10, 5, 49, true}, Row{255, 255, 161, false},
                           Row{255, 255, 162, true}}) {
        VendorHistoryFixture sale = SampleSale();
        sale.rawLengths = true;
        sale.lengths[0] = row.length1;
        sale.lengths[1] = row.length2;
        sale.text1 = std::string(128, 't');
        RecordBytes bytes = WriteVendorHistory(sale);
        bytes.resize(row.size);  // exactly the bytes given, so a read past them is caught
        VendorHistoryMessage message;
        EXPECT_EQ(row.ok, message.Assign(bytes.data(), bytes.size())) << row.size;
        const size_t copied = row.ok ? std::min<size_t>(row.length1 + row.length2, 128) : 0;
        EXPECT_EQ(row.ok ? 1000 : 0, message.values[0]);
        for (size_t i = 0; i < 128; ++i) {
            ASSERT_EQ(i < copied ? 't' : 0, message.texts[i]) << row.size << " " << i;
        }
    }
}

TEST(VendorHistoryMessage, AssignFromARecordCopiesTheLengthsWorth)
{
    VendorHistoryMessage source;
    source.values[7] = 30;
    source.text1Length = 4;
    source.text2Length = 3;
    std::memset(source.texts, 'x', sizeof(source.texts));
    VendorHistoryMessage copy;
    copy.Assign(source);
    EXPECT_EQ(30, copy.values[7]);
    EXPECT_EQ(4, copy.text1Length);
    EXPECT_EQ(3, copy.text2Length);
    // Lengths 4 and 3 make 7 bytes to copy, so index 6 is the last one taken and index 7 stays 0
    // although the source is filled throughout.
    EXPECT_EQ('x', copy.texts[6]);
    EXPECT_EQ(0, copy.texts[7]);
}

TEST(VendorHistoryEntry, NewEntryIsEmpty)
{
    VendorHistoryEntry entry;
    EXPECT_EQ(0, entry.values[0]);
    EXPECT_STREQ("", entry.text1);
    EXPECT_STREQ("", entry.text2);
}
