// The looks the drawing tests give the sample set's human: male, shirt and
// trousers of variant 3, head 2, hair 1 of colour 2, beard 1, eyes 1.
#pragma once

#include "entities/character_appearance.h"

inline void SetSampleHumanLooks(CharacterAppearance& appearance)
{
    appearance.values[AppearanceGender] = 0;
    appearance.values[AppearanceBodyVariant] = 3;
    appearance.values[AppearanceHead] = 2;
    appearance.values[AppearanceHairStyle] = 1;
    appearance.values[AppearanceHairColour] = 2;
    appearance.values[AppearanceBeardStyle] = 1;
    appearance.values[AppearanceEyes] = 1;
}
