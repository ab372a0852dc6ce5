// Small numeric helpers: random numbers, clamps, powers of two, a date text
// and the text colours by index.
#pragma once

#include <cstdint>
#include <random>

class YTextShort;

// a when a equals b, else a + r * |b - a| with r = rand() / RAND_MAX in 0..1
// (so the result lies above a even when b is below it).
float RandomFloat(float a, float b);

// A Mersenne Twister with a stored inclusive range. Not synchronised: one
// thread at a time.
class YRandomGenerator {
public:
    YRandomGenerator();  // seed 5489, range 1..32766

    void Seed(uint32_t seed);
    // Stores the range; the bounds are put in order.
    void SetRange(int32_t low, int32_t high);

    std::mt19937 engine;
    int32_t minimum = 1;
    int32_t maximum = 32766;
};

// The program's generator: seeded with 5489, then at once with the current
// time in seconds; range 1..32766.
YRandomGenerator& ProcessRandomGenerator();

// A uniform integer from the generator's minimum to its maximum inclusive.
int32_t RandomIntInRange(YRandomGenerator& generator);

// The smallest power of two strictly above x: 1 for 0, and 0 when x is
// 2^31 or more (no such 32-bit value).
uint32_t NextPowerOfTwo(uint32_t x);

// low when value is below low, else high when value is above high, else value.
float ClampF(float value, float low, float high);
int32_t Clamp(int32_t value, int32_t low, int32_t high);

// The integer formed by the decimal digits of text in order, every other
// character ignored; 0 when there are none or text is null. Saturates at
// INT32_MAX.
int32_t DigitsToInt(const char* text);

// date = (years since 1970) * 10000 + month * 100 + day. Sets text to the
// month name ("May "), then appends the day, a blank and the year:
// "May 25 2021". A month outside 1..12 keeps the text as it was before the day.
void DateText(YTextShort& text, int32_t date);

// ARGB text colour of a colour index; white for indices without a colour.
uint32_t ColourFromIndex(int32_t index);

// Colour index of an item grade code.
int32_t GradeColourIndex(int32_t grade);

// Colour index of an item quality from 0 to 1.
int32_t QualityColourIndex(float quality);
