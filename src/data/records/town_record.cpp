/*
 * Keeps a tribe's description and its town's stocks, and answers the questions the tribe and town
 * windows ask of them. Received bytes are parsed into a fresh local object that replaces the
 * target only if the reader stayed within the data; otherwise the target returns to its new state.
 * Stock getters check the index first and work from the raw floats, rounding only for the
 * whole-number amounts. Colour and banner steps change the header in place and report whether
 * anything moved.
 */
#include "data/records/town_record.h"

#include "core/byte_reader.h"
#include "data/packed_text.h"

#include <cmath>
#include <cstring>
#include <limits>

const uint32_t TribeColours[TribeColourCount] = {
    0xFF505050u, 0xFFEE82EEu, 0xFF0047ABu, 0xFF007BA7u, 0xFF228B22u, 0xFF909090u,
    0xFFFADA5Eu, 0xFF964B00u, 0xFFFF7F00u, 0xFFDC143Cu, 0xFFE75480u, 0xFFF8F8FFu,
};

namespace {

// Exact match on all 32 bits, alpha included; -1 tells StepColour that the colour has no place in
// the order.
int32_t TribeColourIndex(uint32_t colour)
{
    for (int32_t i = 0; i < TribeColourCount; ++i) {
        if (TribeColours[i] == colour) {
            return i;
        }
    }
    return -1;
}

bool StepColour(uint32_t& colour, int32_t step)
{
    const int32_t index = TribeColourIndex(colour);
    // The order does not wrap. DefaultTribeColour is index 11, so a step of +1 reaches 12 and
    // fails, while -1 gives index 10, 0xFFE75480.
    if (index < 0 || index + step < 0 || index + step >= TribeColourCount) {
        return false;
    }
    colour = TribeColours[index + step];
    return true;
}

// Rounds up to a whole number; out-of-range values saturate, NaN gives 0.
int32_t CeilToInt(float value)
{
    // Computed in double because it holds both int32 limits exactly, which float does not for the
    // maximum. 12.1 becomes 13 and -0.5 becomes 0.
    const double up = std::ceil(static_cast<double>(value));
    // NaN is the one value unequal to itself. It has to be caught here, since both range tests
    // below are false for it and converting it to an integer is undefined.
    if (!(up == up)) {
        return 0;
    }
    if (up >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (up <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(up);
}

bool IsStockIndex(int32_t k)
{
    return k >= 0 && k < TownDetails::StockCount;
}

}  // namespace

TribeHeader::TribeHeader()
{
    alignment = 0;
    banner = 0;
    colour1 = DefaultTribeColour;
    colour2 = DefaultTribeColour;
    value1 = 0;
    value2 = 0;
    flag = 0;
    std::memset(padding, 0, sizeof(padding));
}

bool TribeHeader::Assign(const void* source, size_t size)
{
    ByteReader reader(source, size);
    TribeHeader read;
    read.alignment = reader.I32();
    read.banner = reader.I32();
    read.colour1 = reader.U32();
    read.colour2 = reader.U32();
    read.value1 = reader.I32();
    read.value2 = reader.I32();
    read.flag = reader.U8();
    reader.Skip(sizeof(read.padding));
    if (!reader.Ok()) {
        *this = TribeHeader();
        return false;
    }
    *this = read;
    return true;
}

TownDetails::TownDetails()
{
    std::memset(stocks, 0, sizeof(stocks));
    // Must follow the memset, which would wipe it. A failed Assign also brings this class back,
    // because it assigns a new TownDetails.
    stocks[0].classId = DefaultUpkeepClass;
}

bool TownDetails::Assign(const void* source, size_t size)
{
    ByteReader reader(source, size);
    TownDetails read;
    for (TownStock& stock : read.stocks) {
        stock.classId = reader.I32();
        stock.amount = reader.F32();
        stock.capacity = reader.F32();
        stock.bonusType = reader.I32();
        stock.value = reader.I32();
    }
    if (!reader.Ok()) {
        *this = TownDetails();
        return false;
    }
    *this = read;
    return true;
}

int32_t TownDetails::GetClassId(int32_t k) const
{
    return IsStockIndex(k) ? stocks[k].classId : 0;
}

int32_t TownDetails::GetAmount(int32_t k) const
{
    // Rounding up means a stock with any positive amount shows at least 1. It can also show 100 of
    // 100 at an amount of 99.5, when IsFull is still false.
    return IsStockIndex(k) ? CeilToInt(stocks[k].amount) : 0;
}

int32_t TownDetails::GetCapacity(int32_t k) const
{
    return IsStockIndex(k) ? CeilToInt(stocks[k].capacity) : 0;
}

float TownDetails::GetFillRatio(int32_t k) const
{
    // The index test comes first so that the capacity is read only for a valid stock. The ratio is
    // not clamped: 120 of 100 gives 1.2.
    if (!IsStockIndex(k) || stocks[k].capacity == 0.0f) {
        return 0.0f;
    }
    return stocks[k].amount / stocks[k].capacity;
}

int32_t TownDetails::GetBonusType(int32_t k) const
{
    return IsStockIndex(k) ? stocks[k].bonusType : 0;
}

int32_t TownDetails::GetValue(int32_t k) const
{
    return IsStockIndex(k) ? stocks[k].value : 0;
}

bool TownDetails::IsFull(int32_t k) const
{
    // Compares the unrounded floats. A stock with amount 0 and capacity 0 counts as full here,
    // although its fill ratio is 0.
    return IsStockIndex(k) && stocks[k].amount >= stocks[k].capacity;
}

float TownDetails::GetBonusFraction() const
{
    const TownStock& upkeep = stocks[0];
    if (upkeep.capacity == 0.0f) {
        return 0.0f;
    }
    // An upkeep of 45 out of 100 gives (0.45 - 0.2) * 2 = 0.5, half the bonus. The result is
    // clamped to 0..1 below.
    const double fraction =
        (static_cast<double>(upkeep.amount) / static_cast<double>(upkeep.capacity) - 0.2) * 2.0;
    if (!(fraction > 0.0)) {
        return 0.0f;  // also NaN
    }
    return fraction < 1.0 ? static_cast<float>(fraction) : 1.0f;
}

TribeInfo::TribeInfo()
{
    std::memset(name, 0, sizeof(name));
    std::memset(texts, 0, sizeof(texts));
}

TribeInfo::TribeInfo(const TribeHeader& source) : TribeInfo()
{
    header = source;
}

void TribeInfo::Assign(const TribeInfo& source)
{
    // Assigning an object to itself would only copy each buffer onto itself, so it stops here.
    if (&source == this) {
        return;
    }
    header = source.header;
    CopyFieldText(name, source.name);
    for (int32_t i = 0; i < TextCount; ++i) {
        CopyFieldText(texts[i], source.texts[i]);
    }
}

void TribeInfo::SetTexts(const char* t1, const char* t2, const char* t3, const char* t4,
                         const char* t5)
{
    // Argument order is storage order: t3 lands in texts[2] and t5 in texts[4], the two that
    // GetText3 and GetText5 return. All five are overwritten on each call.
    const char* sources[TextCount] = {t1, t2, t3, t4, t5};
    for (int32_t i = 0; i < TextCount; ++i) {
        TextCopy(texts[i], sources[i]);
    }
}

void TribeInfo::GetText3(YTextLong& out) const
{
    CopyFieldText(out.Buffer(), YTextLong::Capacity, texts[2], sizeof(texts[2]));
}

void TribeInfo::GetText5(YTextLong& out) const
{
    CopyFieldText(out.Buffer(), YTextLong::Capacity, texts[4], sizeof(texts[4]));
}

bool TribeInfo::NextColor1()
{
    return StepColour(header.colour1, 1);
}

bool TribeInfo::PreviousColor1()
{
    return StepColour(header.colour1, -1);
}

bool TribeInfo::NextColor2()
{
    return StepColour(header.colour2, 1);
}

bool TribeInfo::PreviousColor2()
{
    return StepColour(header.colour2, -1);
}

bool TribeInfo::PreviousBanner()
{
    // A banner below 0 can only be stepped up and one above LastTribeBanner only down, so stepping
    // leads back towards the range.
    if (header.banner <= 0) {
        return false;
    }
    --header.banner;
    return true;
}

bool TribeInfo::NextBanner()
{
    if (header.banner >= LastTribeBanner) {
        return false;
    }
    ++header.banner;
    return true;
}

void GetTribeSizeName(int32_t size, YTextShort& text)
{
    switch (size) {
    case 1:
        text = "Homestead";
        break;
    case 2:
        text = "Band";
        break;
    case 3:
        text = "Clan";
        break;
    default:
        text = "Tribe";
        break;
    }
}

// The tribe, the stocks and the vectors are set up by their own constructors before this body
// runs; only the plain fields are filled here, as memset must not touch a vector.
TownRecord::TownRecord()
{
    std::memset(values1, 0, sizeof(values1));
    value2 = 0;
    std::memset(name, 0, sizeof(name));
    std::memset(values3, 0, sizeof(values3));
    short3 = 0;
    byte3 = 0;
    std::memset(values4, 0, sizeof(values4));
    flag1 = 1;
    std::memset(values5, 0, sizeof(values5));
    flag2 = 1;
    lastValue = 0;
}
