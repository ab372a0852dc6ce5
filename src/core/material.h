#pragma once

// The device's material record, laid out as the device takes it, without
// the device headers: four colours of r, g, b, a, then the specular power.
struct YColorValue {
    float r;
    float g;
    float b;
    float a;
};

static_assert(sizeof(YColorValue) == 16, "colour is four floats");

// A packed ARGB colour as floats, and the same premultiplied by its alpha
// (r x a, g x a, b x a, a).
struct YColorRecord {
    YColorValue color;
    YColorValue premultiplied;
};

static_assert(sizeof(YColorRecord) == 32, "colour record is two colours");

// r, g, b, a = the four bytes of argb / 255, then the premultiplied half.
inline void ColorFromArgb(YColorRecord& record, unsigned int argb)
{
    const float a = static_cast<float>((argb >> 24) & 0xFFu) / 255.0f;
    const float r = static_cast<float>((argb >> 16) & 0xFFu) / 255.0f;
    const float g = static_cast<float>((argb >> 8) & 0xFFu) / 255.0f;
    const float b = static_cast<float>(argb & 0xFFu) / 255.0f;
    record.color = {r, g, b, a};
    record.premultiplied = {r * a, g * a, b * a, a};
}

struct YMaterialRecord {
    YColorValue Diffuse;
    YColorValue Ambient;
    YColorValue Specular;
    YColorValue Emissive;
    float Power;
};

static_assert(sizeof(YMaterialRecord) == 68, "material record is 17 floats");

// Render material with the client's defaults, followed by one more float.
//   material  +0   the device material
//   extra     +68  0.3 by default
struct YMaterial {
    YMaterialRecord material;
    float extra;

    // Cleared, then the defaults.
    YMaterial();

    // Diffuse 0.9, 0.9, 0.9, 1.0; ambient and specular 1.0; emissive 0;
    // power 0.9; extra 0.3.
    void SetDefaults();
    // Diffuse, ambient and specular white; power 0.9; extra 0.3; emissive
    // as it was.
    void SetWhite();
    // Colour components 0 to 255: diffuse rgb = power x c / 255 (the
    // diffuse factor, 0.9 by default), ambient rgb = extra x c / 255 (the
    // ambient factor, 0.3); alphas and the rest unchanged.
    void SetColour(float red, float green, float blue);
};

static_assert(sizeof(YMaterial) == 72, "YMaterial is the material record and one float");
