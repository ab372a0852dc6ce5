/*
 * Derives a character's visible traits from its appearance values: body proportions, skin colour,
 * and the names of head, hair, beard and eye assets. The skin colour passes through HsvToRgb into
 * a packed 32-bit value, which SetSkinMaterial can unpack into a material. The name functions
 * build on each other, so a change to a mesh name also changes the texture names made from it.
 * Nothing is stored between calls.
 */
#include "entities/character_appearance.h"

#include <cmath>

namespace {

const char* GenderPrefix(const CharacterAppearance& appearance)
{
    // Any value other than 1 counts as "m_", so a name always has a gender part.
    return appearance.values[AppearanceGender] == 1 ? "f_" : "m_";
}

// The number in decimal, with a leading 0 below 10.
void AppendTwoDigits(YTextShort& text, int32_t number)
{
    // 7 becomes "07" and 12 stays "12". Negative numbers get no padding.
    if (number >= 0 && number < 10)
        text.Append("0");
    text.AppendInt(number);
}

} // namespace

CharacterBodyShape ComputeBodyShape(const CharacterAppearance& appearance, float strength)
{
    CharacterBodyShape shape;
    // Height is scaled by 0.01 before use, so 180 becomes 1.8. With a weight of 72 the index is 72
    // / 3.24, about 22.2, and bodyWidth about 0.78.
    const float h = static_cast<float>(appearance.values[AppearanceHeight]) * 0.01f;
    shape.scale = h;
    // The test avoids a division by zero. A height of 0 gives index 0 and a bodyWidth of -2, as
    // the width is not clamped.
    shape.bodyMassIndex = h > 0.0f ? static_cast<float>(appearance.values[AppearanceWeight]) / (h * h) : 0.0f;
    shape.bodyWidth = (shape.bodyMassIndex - 16.0f) * 0.125f;
    // Strength 80 gives 0.5. Values below 60 are raised to 0, but there is no upper limit, so 140
    // gives 2.
    shape.muscle = (strength - 60.0f) / 40.0f;
    if (shape.muscle < 0.0f)
        shape.muscle = 0.0f;
    return shape;
}

void HsvToRgb(float hue, float saturation, float value, float& red, float& green, float& blue)
{
    // Written as a negation so that NaN is caught together with negative hues; both give black.
    if (!(hue >= 0.0f)) {
        red = green = blue = 0.0f;
        return;
    }
    const float h = hue / 60.0f;
    const float whole = std::floor(h);
    const float f = h - whole;
    // The remainder wraps hues of 360 and above: 420 has whole 7 and lands in sector 1, like 60.
    const int32_t sector = static_cast<int32_t>(std::fmod(whole, 6.0f));
    // Results run on a 0 to 255 scale. Hue 30, saturation 0.5 and value 0.8 give v 204, t 153 and
    // p 102, which is red 204, green 153, blue 102.
    const float v = value * 255.0f;
    const float p = v * (1.0f - saturation);
    const float q = v * (1.0f - saturation * f);
    const float t = v * (1.0f - saturation * (1.0f - f));
    switch (sector) {
    case 0: red = v; green = t; blue = p; break;
    case 1: red = q; green = v; blue = p; break;
    case 2: red = p; green = v; blue = t; break;
    case 3: red = p; green = q; blue = v; break;
    case 4: red = t; green = p; blue = v; break;
    default: red = v; green = p; blue = q; break;
    }
}

uint32_t SkinColourOf(const CharacterAppearance& appearance)
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
    HsvToRgb(appearance.Float(AppearanceSkinHue), appearance.Float(AppearanceSkinTone) * 0.01f,
             appearance.Float(AppearanceMelanin) * 0.01f, r, g, b);
    // Fractions are cut off, not rounded, and the mask keeps a channel from spilling into its
    // neighbours.
    const auto byte = [](float c) { return static_cast<uint32_t>(static_cast<int32_t>(c)) & 0xFFu; };
    return 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

void SetSkinMaterial(YMaterial& material, uint32_t packedColour)
{
    // The layout matches SkinColourOf, with alpha in the top byte, then red, green and blue.
    // 0xFFCC9966 gives a diffuse colour of 0.8, 0.6, 0.4 and an ambient one of 0.6, 0.45, 0.3.
    const float alpha = static_cast<float>(packedColour >> 24) / 255.0f;
    YColorValue& d = material.material.Diffuse;
    d.r = static_cast<float>(packedColour >> 16 & 0xFFu) / 255.0f;
    d.g = static_cast<float>(packedColour >> 8 & 0xFFu) / 255.0f;
    d.b = static_cast<float>(packedColour & 0xFFu) / 255.0f;
    d.a = alpha;
    material.material.Ambient = YColorValue{0.75f * d.r, 0.75f * d.g, 0.75f * d.b, alpha};
    material.material.Specular = YColorValue{1.0f, 1.0f, 1.0f, 1.0f};
}

YTextShort HeadMeshName(const CharacterAppearance& appearance, int32_t classId)
{
    // These two classes change only the head's prefix; hair and beard names use the human one for
    // every class. Gender 1 with head 7 gives "creature_human_f_head_07" for other classes.
    YTextShort name(classId == 50004 || classId == 50005 ? "creature_revenant_" : "creature_human_");
    name.Append(GenderPrefix(appearance));
    name.Append("head_");
    AppendTwoDigits(name, appearance.values[AppearanceHead]);
    return name;
}

YTextShort HairMeshName(const CharacterAppearance& appearance)
{
    YTextShort name("creature_human_");
    name.Append(GenderPrefix(appearance));
    name.Append("hair_");
    AppendTwoDigits(name, appearance.values[AppearanceHairStyle]);
    return name;
}

YTextShort FlatHairMeshName(const CharacterAppearance& appearance) { return HairMeshName(appearance) + "_flat"; }

YTextShort HairTextureName(const CharacterAppearance& appearance)
{
    YTextShort name = HairMeshName(appearance) + "_";
    // The colour number is not padded, unlike the style: style 3 with colour 2 ends in
    // "hair_03_2".
    name.AppendInt(appearance.values[AppearanceHairColour]);
    return name;
}

YTextShort BeardMeshName(const CharacterAppearance& appearance)
{
    // The prefix is fixed to "m_" whatever the gender value says.
    YTextShort name("creature_human_m_beard_");
    AppendTwoDigits(name, appearance.values[AppearanceBeardStyle]);
    return name;
}

YTextShort BeardTextureName(const CharacterAppearance& appearance)
{
    YTextShort name = BeardMeshName(appearance) + "_";
    // Beards have no colour value of their own here and follow the hair colour.
    name.AppendInt(appearance.values[AppearanceHairColour]);
    return name;
}

YTextShort EyeTextureName(const CharacterAppearance& appearance)
{
    YTextShort name("eyes_");
    AppendTwoDigits(name, appearance.values[AppearanceEyes]);
    return name;
}

YTextShort EyeMaskTextureName(const CharacterAppearance& appearance) { return EyeTextureName(appearance) + "_mask"; }
