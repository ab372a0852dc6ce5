// A character's looks as the server sends them (21 values, copied whole),
// and what the client derives from them: body shape, skin colour and the
// mesh and texture names of head, hair, beard and eyes.
#pragma once

#include "core/material.h"
#include "core/text.h"

#include <cstdint>
#include <cstring>

// Places in CharacterAppearance::values.
constexpr int32_t AppearanceBodyModel = 0;   // above 15: a non-human body
constexpr int32_t AppearanceGender = 2;      // 1 female, else male
constexpr int32_t AppearanceBodyVariant = 3;
constexpr int32_t AppearanceSkinColour = 5;  // packed ARGB
constexpr int32_t AppearanceHead = 6;
constexpr int32_t AppearanceEyes = 7;
constexpr int32_t AppearanceHairStyle = 8;   // 0 none
constexpr int32_t AppearanceHairColour = 9;
constexpr int32_t AppearanceBeardStyle = 10; // 0 none; never for gender 1
constexpr int32_t AppearanceBeardColour = 11;
constexpr int32_t AppearanceHeight = 16;     // centimetres
constexpr int32_t AppearanceWeight = 17;     // kilograms
constexpr int32_t AppearanceSkinHue = 18;    // float, degrees
constexpr int32_t AppearanceSkinTone = 19;   // float, percent
constexpr int32_t AppearanceMelanin = 20;    // float, percent

// A character's looks: 21 values (skin, hair, face, height ...).
struct CharacterAppearance {
    static constexpr int32_t ValueCount = 21;
    int32_t values[ValueCount] = {};

    CharacterAppearance() { Reset(); }
    // Hair and beard colour 1, value 13 1, height 176 cm, weight 68 kg, skin
    // hue 0.0, tone 10.0 and melanin 75.0 (the last three floats); the rest 0.
    void Reset()
    {
        for (int32_t& value : values)
            value = 0;
        values[9] = 1;
        values[11] = 1;
        values[13] = 1;
        values[16] = 176;
        values[17] = 68;
        SetFloat(18, 0.0f);
        SetFloat(19, 10.0f);
        SetFloat(20, 75.0f);
    }
    float Float(int32_t index) const
    {
        float value;
        std::memcpy(&value, &values[index], sizeof value);
        return value;
    }
    void SetFloat(int32_t index, float value) { std::memcpy(&values[index], &value, sizeof value); }
};

static_assert(sizeof(CharacterAppearance) == 84, "the appearance is 84 bytes");

// What the body's tween meshes blend by, from height, weight and strength.
struct CharacterBodyShape {
    float scale = 1.0f;          // height in metres
    float bodyMassIndex = 0.0f;  // weight / height^2
    float bodyWidth = 0.0f;      // (index - 16) x 0.125
    float muscle = 0.0f;         // (strength - 60) / 40, not below 0
};
CharacterBodyShape ComputeBodyShape(const CharacterAppearance& appearance, float strength);

// Hue in degrees (wrapping every 360, 0 when negative), saturation and
// value 0 to 1, into red, green and blue 0 to 255.
void HsvToRgb(float hue, float saturation, float value, float& red, float& green, float& blue);

// The skin colour of hue, tone and melanin, packed 0xFFRRGGBB (each
// component truncated).
uint32_t SkinColourOf(const CharacterAppearance& appearance);
// Diffuse the colour's bytes / 255 (alpha from its top byte), ambient 0.75
// of the diffuse colour with the same alpha, specular white.
void SetSkinMaterial(YMaterial& material, uint32_t packedColour);

// Mesh and texture-set names built from the looks. "NN" is the number with
// a leading 0 below 10. Revenants (class 50004 and 50005) take "revenant_"
// for the head, every other class "human_".
YTextShort HeadMeshName(const CharacterAppearance& appearance, int32_t classId);
YTextShort HairMeshName(const CharacterAppearance& appearance);
YTextShort FlatHairMeshName(const CharacterAppearance& appearance);
YTextShort HairTextureName(const CharacterAppearance& appearance);
YTextShort BeardMeshName(const CharacterAppearance& appearance);
YTextShort BeardTextureName(const CharacterAppearance& appearance);
YTextShort EyeTextureName(const CharacterAppearance& appearance);
YTextShort EyeMaskTextureName(const CharacterAppearance& appearance);
