/*
 * Checks the tribe and town records: their defaults, reading from wire bytes, bounded text copies,
 * stepping through fixed choices, and figures derived from stock levels. The byte tests fill a
 * record, pass it through a support writer and read it back with Assign, then try again one byte
 * short and expect the defaults to return. The steppers and stock figures are driven by tables of
 * cases that include both ends of their ranges.
 */
#include "data/records/town_record.h"

#include "support/writers/record_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

TEST(TribeHeader, NewHeader)
{
    TribeHeader header;
    EXPECT_EQ(0, header.alignment);
    EXPECT_EQ(0, header.banner);
    EXPECT_EQ(0xFFF8F8FFu, header.colour1);
    EXPECT_EQ(0xFFF8F8FFu, header.colour2);
    EXPECT_EQ(0, header.flag);
}

TEST(TribeHeader, RoundTripAndShortSource)
{
    TribeHeader sent;
    sent.alignment = 3;
    sent.banner = 7;
    sent.colour1 = 0xFF0047ABu;
    sent.colour2 = 0xFFDC143Cu;
    sent.value1 = -4;
    sent.value2 = 90;
    sent.flag = 1;
    // The writer is given 0xEE as its second argument, yet padding[0] must read 0 below, so that
    // byte may not turn up in the padding of a parsed header.
    const RecordBytes bytes = WriteTribeHeader(sent, 0xEE);
    ASSERT_EQ(28u, bytes.size());
    TribeHeader header;
    ASSERT_TRUE(header.Assign(bytes.data(), bytes.size()));
    EXPECT_EQ(3, header.alignment);
    EXPECT_EQ(7, header.banner);
    EXPECT_EQ(0xFF0047ABu, header.colour1);
    EXPECT_EQ(0xFFDC143Cu, header.colour2);
    EXPECT_EQ(-4, header.value1);
    EXPECT_EQ(90, header.value2);
    EXPECT_EQ(1, header.flag);
    EXPECT_EQ(0, header.padding[0]);

    // One byte short of 28 is refused, and the failure also drops what the earlier read left:
    // alignment goes from 3 back to 0 and colour1 from 0xFF0047AB back to the default.
    EXPECT_FALSE(header.Assign(bytes.data(), 27));
    EXPECT_EQ(0, header.alignment);
    EXPECT_EQ(0xFFF8F8FFu, header.colour1);
}

TEST(TribeInfo, NewAndFromHeader)
{
    auto tribe = std::make_unique<TribeInfo>();
    EXPECT_EQ(0xFFF8F8FFu, tribe->GetColor1());
    EXPECT_EQ(0xFFF8F8FFu, tribe->GetColor2());
    EXPECT_STREQ("", tribe->name);
    EXPECT_STREQ("", tribe->texts[4]);

    TribeHeader header;
    header.banner = 4;
    header.colour2 = 0xFF228B22u;
    header.flag = 1;
    const auto fromHeader = std::make_unique<TribeInfo>(header);
    EXPECT_EQ(4, fromHeader->header.banner);
    EXPECT_EQ(0xFF228B22u, fromHeader->GetColor2());
    EXPECT_EQ(1, fromHeader->GetFlag());
    EXPECT_STREQ("", fromHeader->texts[0]);
}

TEST(TribeInfo, TextsAreCutAtTheirFields)
{
    auto tribe = std::make_unique<TribeInfo>();
    const std::string long1100(1100, 'L');
    // A null text is stored as an empty string, and the 1100 characters are cut to 1023, which
    // leaves room in the field for the terminator.
    tribe->SetTexts("one", nullptr, "three", long1100.c_str(), "five");
    EXPECT_STREQ("one", tribe->texts[0]);
    EXPECT_STREQ("", tribe->texts[1]);
    EXPECT_EQ(std::string(1023, 'L'), tribe->texts[3]);
    YTextLong text;
    // The getters count from 1 and the array from 0, so GetText3 copies texts[2] and GetText5
    // copies texts[4].
    tribe->GetText3(text);
    EXPECT_STREQ("three", text);
    tribe->GetText5(text);
    EXPECT_STREQ("five", text);

    // A source whose fields lack terminators is cut on copy.
    auto source = std::make_unique<TribeInfo>();
    // The fill covers the terminator's place too, so the copy has to stop by field size: 63
    // characters of the name and 1023 of the text are kept.
    std::memset(source->name, 'n', sizeof(source->name));
    std::memset(source->texts[2], 't', sizeof(source->texts[2]));
    source->header.alignment = 2;
    tribe->Assign(*source);
    EXPECT_EQ(2, tribe->header.alignment);
    EXPECT_EQ(std::string(63, 'n'), tribe->name);
    EXPECT_EQ(std::string(1023, 't'), tribe->texts[2]);
    // This slot held "one" from SetTexts; the source's empty text replaces it, so Assign
    // overwrites rather than merges.
    EXPECT_STREQ("", tribe->texts[0]);
}

struct ColourStep {
    uint32_t from;
    bool next;  // else previous
    uint32_t to;
    bool changed;
};

class TribeColourStepping : public ::testing::TestWithParam<ColourStep> {};

TEST_P(TribeColourStepping, BothColoursStepAlongTheTable)
{
    const ColourStep& c = GetParam();
    TribeInfo tribe;
    tribe.header.colour1 = c.from;
    tribe.header.colour2 = c.from;
    // The return value tells whether the colour moved. Each colour has its own pair of steppers,
    // so both are driven from the same start and must agree.
    EXPECT_EQ(c.changed, c.next ? tribe.NextColor1() : tribe.PreviousColor1());
    EXPECT_EQ(c.changed, c.next ? tribe.NextColor2() : tribe.PreviousColor2());
    EXPECT_EQ(c.to, tribe.GetColor1());
    EXPECT_EQ(c.to, tribe.GetColor2());
}

// The table doesn't wrap: stepping back from 0xFF505050 or on from 0xFFF8F8FF changes nothing. A
// middle entry such as 0xFF909090 goes on to 0xFFFADA5E and back to 0xFF228B22. A colour missing
// from the table, such as 0xFF123456, has no neighbours and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, TribeColourStepping,
    ::testing::Values(ColourStep{0xFF505050u, true, 0xFFEE82EEu, true},
                      ColourStep{0xFF505050u, false, 0xFF505050u, false},
                      ColourStep{0xFFEE82EEu, false, 0xFF505050u, true},
                      ColourStep{0xFF909090u, true, 0xFFFADA5Eu, true},
                      ColourStep{0xFF909090u, false, 0xFF228B22u, true},
                      ColourStep{0xFFE75480u, true, 0xFFF8F8FFu, true},
                      ColourStep{0xFFF8F8FFu, true, 0xFFF8F8FFu, false},
                      ColourStep{0xFFF8F8FFu, false, 0xFFE75480u, true},
                      ColourStep{0xFF123456u, true, 0xFF123456u, false},
                      ColourStep{0xFF123456u, false, 0xFF123456u, false},
                      ColourStep{0u, true, 0u, false}));

TEST(TribeColours, TheTwelveInOrder)
{
    const uint32_t expected[12] = {0xFF505050u, 0xFFEE82EEu, 0xFF0047ABu, 0xFF007BA7u,
                                   0xFF228B22u, 0xFF909090u, 0xFFFADA5Eu, 0xFF964B00u,
                                   0xFFFF7F00u, 0xFFDC143Cu, 0xFFE75480u, 0xFFF8F8FFu};
    TribeInfo tribe;
    tribe.header.colour1 = expected[0];
    for (int i = 1; i < 12; ++i) {
        // Eleven steps lead from the first colour to the twelfth, and the step after the loop has
        // nowhere to go. The assert ends the walk at a refused step, since the comparisons after
        // it would be one entry off.
        ASSERT_TRUE(tribe.NextColor1());
        EXPECT_EQ(expected[i], tribe.GetColor1()) << i;
    }
    EXPECT_FALSE(tribe.NextColor1());
}

TEST(TribeInfo, BannerSteps)
{
    struct Row {
        int32_t from;
        bool next;
        int32_t to;
        bool changed;
    };
    // Banners run from 0 to 10 and stop at either end instead of wrapping.
    for (const Row& row : {Row{0, false, 0, false}, Row{0, true, 1, true}, Row{1, false, 0, true},
                           Row{9, true, 10, true}, Row{10, true, 10, false},
                           Row{10, false, 9, true}}) {
        TribeInfo tribe;
        tribe.header.banner = row.from;
        EXPECT_EQ(row.changed, row.next ? tribe.NextBanner() : tribe.PreviousBanner()) << row.from;
        EXPECT_EQ(row.to, tribe.header.banner) << row.from;
    }
}

TEST(TribeSizeName, Table)
{
    struct Row {
        int32_t size;
        const char* name;
    };
    // Besides 4 itself, the sizes outside 1 to 4 (0, 5 and -1) also come out as "Tribe", so the
    // name alone doesn't prove a valid size.
    for (const Row& row : {Row{1, "Homestead"}, Row{2, "Band"}, Row{3, "Clan"}, Row{4, "Tribe"},
                           Row{0, "Tribe"}, Row{5, "Tribe"}, Row{-1, "Tribe"}}) {
        YTextShort text("old");
        GetTribeSizeName(row.size, text);
        EXPECT_STREQ(row.name, text) << row.size;
    }
}

TEST(TownDetails, NewDetails)
{
    TownDetails details;
    EXPECT_EQ(2155, details.GetClassId(0));
    EXPECT_EQ(0, details.GetClassId(1));
    EXPECT_EQ(0.0f, details.stocks[0].amount);
    EXPECT_EQ(0, details.GetBonusType(0));
}

TEST(TownDetails, RoundTripAndShortSource)
{
    TownDetails sent;
    for (int k = 0; k < 3; ++k) {
        sent.stocks[k].classId = 3000 + k;
        sent.stocks[k].amount = 10.5f * (k + 1);
        sent.stocks[k].capacity = 100.0f;
        sent.stocks[k].bonusType = k + 1;
        sent.stocks[k].value = -k;
    }
    const RecordBytes bytes = WriteTownDetails(sent);
    // Three stocks of 20 bytes each, so the class id at byte 20 is the second stock's, 3001.
    ASSERT_EQ(60u, bytes.size());
    uint32_t classAt20 = 0;
    std::memcpy(&classAt20, bytes.data() + 20, 4);
    EXPECT_EQ(3001u, classAt20);

    TownDetails details;
    ASSERT_TRUE(details.Assign(bytes.data(), bytes.size()));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(3000 + k, details.GetClassId(k));
        EXPECT_EQ(10.5f * (k + 1), details.stocks[k].amount);
        EXPECT_EQ(k + 1, details.GetBonusType(k));
        EXPECT_EQ(-k, details.GetValue(k));
    }
    EXPECT_FALSE(details.Assign(bytes.data(), 59));
    EXPECT_EQ(2155, details.GetClassId(0));
    EXPECT_EQ(0, details.GetClassId(2));
}

struct StockCase {
    float amount, capacity;
    int32_t roundedAmount, roundedCapacity;
    float ratio;
    bool full;
    float bonus;  // as the upkeep stock
};

class TownStockFigures : public ::testing::TestWithParam<StockCase> {};

TEST_P(TownStockFigures, EveryStock)
{
    const StockCase& c = GetParam();
    for (int k = 0; k < 3; ++k) {
        TownDetails details;
        details.stocks[k].amount = c.amount;
        details.stocks[k].capacity = c.capacity;
        EXPECT_EQ(c.roundedAmount, details.GetAmount(k));
        EXPECT_EQ(c.roundedCapacity, details.GetCapacity(k));
        EXPECT_FLOAT_EQ(c.ratio, details.GetFillRatio(k));
        EXPECT_EQ(c.full, details.IsFull(k));
        // GetBonusFraction takes no index and works from the first stock, so its result means
        // something only on the pass that filled stock 0.
        if (k == 0) {
            EXPECT_FLOAT_EQ(c.bonus, details.GetBonusFraction());
        }
    }
}

// Amounts and capacities round up: 0.25 gives 1 and 2.25 gives 3. The ratio uses the unrounded
// values and may pass 1, as 150 of 100 gives 1.5. Without capacity the ratio is 0, yet the stock
// counts as full. The bonus rows fit a straight line from 0 at a ratio of 0.2 to 1 at 0.7, held
// flat beyond both: 0.45 gives (0.45 - 0.2) / 0.5 = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Figures, TownStockFigures,
    ::testing::Values(StockCase{45.0f, 100.0f, 45, 100, 0.45f, false, 0.5f},
                      StockCase{10.0f, 100.0f, 10, 100, 0.1f, false, 0.0f},
                      StockCase{20.0f, 100.0f, 20, 100, 0.2f, false, 0.0f},
                      StockCase{70.0f, 100.0f, 70, 100, 0.7f, false, 1.0f},
                      StockCase{100.0f, 100.0f, 100, 100, 1.0f, true, 1.0f},
                      StockCase{150.0f, 100.0f, 150, 100, 1.5f, true, 1.0f},
                      StockCase{0.25f, 2.25f, 1, 3, 0.25f / 2.25f, false, 0.0f},
                      StockCase{5.0f, 0.0f, 5, 0, 0.0f, true, 0.0f},
                      StockCase{0.0f, 0.0f, 0, 0, 0.0f, true, 0.0f}));

TEST(TownDetails, StockIndexOutsideTheThree)
{
    TownDetails details;
    details.stocks[0].amount = 5.0f;
    for (int32_t k : {-1, 3, 100}) {
        // A stock with no amount and no capacity counts as full, but an index outside the three
        // does not.
        EXPECT_FALSE(details.IsFull(k)) << k;
        EXPECT_EQ(0, details.GetClassId(k)) << k;
        EXPECT_EQ(0, details.GetAmount(k)) << k;
        EXPECT_EQ(0.0f, details.GetFillRatio(k)) << k;
    }
}

TEST(TownDetails, AmountsFromOutsideStayWithinRange)
{
    TownDetails details;
    // Converting a NaN or a float beyond the integer range is undefined in C++, so the getters
    // must catch both first: 1e20 becomes the largest int32_t and NaN becomes 0.
    details.stocks[0].amount = 1e20f;
    details.stocks[0].capacity = std::nanf("");
    EXPECT_EQ(2147483647, details.GetAmount(0));
    EXPECT_EQ(0, details.GetCapacity(0));
    // A NaN amount would carry through the division into the ratio; the bonus has to settle on 0
    // instead.
    details.stocks[0].amount = std::nanf("");
    details.stocks[0].capacity = 10.0f;
    EXPECT_EQ(0.0f, details.GetBonusFraction());
}

TEST(TownRecord, NewRecord)
{
    auto town = std::make_unique<TownRecord>();
    EXPECT_EQ(1, town->flag1);
    EXPECT_EQ(1, town->flag2);
    EXPECT_EQ(0, town->lastValue);
    EXPECT_EQ(0, town->values1[4]);
    EXPECT_STREQ("", town->name);
    // The nested tribe and stocks bring their own defaults into a new town.
    EXPECT_EQ(0xFFF8F8FFu, town->tribe.GetColor1());
    EXPECT_EQ(2155, town->stocks.GetClassId(0));
    EXPECT_TRUE(town->rows.empty());
    EXPECT_TRUE(town->members.empty());
    EXPECT_TRUE(town->entries.empty());
}
