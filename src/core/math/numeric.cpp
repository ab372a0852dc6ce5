/*
 * Draws random numbers, limits values, reads digits and turns codes into date text and colours. A
 * YRandomGenerator carries both its engine and its range, so users of ProcessRandomGenerator also
 * share the range set last. RandomFloat draws from std::rand instead and is untouched by that
 * generator's seed. The grade and quality functions give indices that ColourFromIndex turns into
 * ARGB values.
 */
#include "core/math/numeric.h"

#include "core/text.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

float RandomFloat(float a, float b)
{
    // Equal bounds return early and take no number from rand().
    if (a == b) {
        return a;
    }
    const float r = static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
    return a + r * std::fabs(b - a);
}

YRandomGenerator::YRandomGenerator() : engine(5489u) {}

void YRandomGenerator::Seed(uint32_t seed)
{
    engine.seed(seed);
}

void YRandomGenerator::SetRange(int32_t low, int32_t high)
{
    minimum = low < high ? low : high;
    maximum = low < high ? high : low;
}

YRandomGenerator& ProcessRandomGenerator()
{
    // Built once, on the first call; later calls return the same object with its engine advanced.
    static YRandomGenerator generator = [] {
        YRandomGenerator g;
        g.Seed(static_cast<uint32_t>(std::time(nullptr)));
        return g;
    }();
    return generator;
}

int32_t RandomIntInRange(YRandomGenerator& generator)
{
    // The fields are public; an inverted range gives the minimum.
    if (generator.maximum <= generator.minimum) {
        return generator.minimum;
    }
    // The distribution requires minimum <= maximum, which the early return above ensures.
    std::uniform_int_distribution<int32_t> distribution(generator.minimum, generator.maximum);
    return distribution(generator.engine);
}

uint32_t NextPowerOfTwo(uint32_t x)
{
    // Without this exit power would wrap to 0 after 2^31 and the loop would not end.
    if (x >= 0x80000000u) {
        return 0;
    }
    uint32_t power = 1;
    // <= makes the result strictly greater: 5 gives 8, and 8 gives 16.
    while (power <= x) {
        power <<= 1;
    }
    return power;
}

// A NaN value fails both comparisons and is returned as it is.
float ClampF(float value, float low, float high)
{
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return value;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return value;
}

int32_t DigitsToInt(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    int32_t value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') {
            continue;
        }
        const int32_t digit = *p - '0';
        // Tested before multiplying, so value cannot overflow: at 214748364 a digit 7 still gives
        // 2147483647, while a digit 8 returns kMax.
        if (value > (kMax - digit) / 10) {
            return kMax;
        }
        value = value * 10 + digit;
    }
    return value;
}

void DateText(YTextShort& text, int32_t date)
{
    static const char* const kMonths[12] = {
        "January ", "February ", "March ", "April ", "May ", "June ",
        "July ", "August ", "September ", "October ", "November ", "December "};

    // 510525 gives year 51 + 1970 = 2021, month 5105 % 100 = 5 and day 25.
    const int32_t year = date / 10000 + 1970;
    const int32_t month = date / 100 % 100;
    const int32_t day = date % 100;
    if (month >= 1 && month <= 12) {
        text = kMonths[month - 1];
    }
    text.AppendInt(day);
    text.Append(" ");
    text.AppendInt(year);
}

uint32_t ColourFromIndex(int32_t index)
{
    static const uint32_t kColours[31] = {
        0xFFFFFFFF,  // 0: no colour
        0xFF8DB600, 0xFF4FC4E1, 0xFFADC2D1, 0xFFEAD732, 0xFFB99FBA,
        0xFFE86B49, 0xFFE59A19, 0xFFE59A19, 0xFFC5ED7F, 0xFF98D2C4,
        0xFFF8F8FF, 0xFFB2BEB5, 0xFFDC143C, 0xFF0047AB, 0xFF03C03C,
        0xFFC23B22, 0xFFB2BEB5, 0xFF03C03C, 0xFFEAD732, 0xFF0047AB,
        0xFFF8F8FF, 0xFFF8F8FF, 0xFF54BF43, 0xFF4366BF, 0xFF7143BF,
        0xFFBF5443, 0xFFDC143C, 0xFF228B22, 0xFF0047AB, 0xFFFADA5E};
    if (index < 0 || index > 30) {
        return 0xFFFFFFFF;
    }
    return kColours[index];
}

int32_t GradeColourIndex(int32_t grade)
{
    switch (grade) {
    case 0:
        return 21;
    case 2:
        return 23;
    case 3:
        return 24;
    case 4:
        return 25;
    case 5:
        return 26;
    default:
        return 22;
    }
}

// The thresholds are tested from the top, so the first one reached decides: 0.8 gives 24. Values
// below 0.25, negative ones included, give 21.
int32_t QualityColourIndex(float quality)
{
    if (quality >= 1.0f) {
        return 25;
    }
    if (quality >= 0.75f) {
        return 24;
    }
    if (quality >= 0.5f) {
        return 23;
    }
    if (quality >= 0.25f) {
        return 22;
    }
    return 21;
}
