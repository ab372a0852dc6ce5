// The sun and the moon: each turns the game's date and time and a fixed
// longitude and latitude into a direction in the sky, a colour and a
// brightness, gives the scene's directional light and draws its disc as a
// camera-facing quad far away. The sun also owns a share of the glare halo
// (celestial_halo.h).
//
// Made and created by the world's initialisation (loader thread); updated
// by the world's sky update and drawn by the scene render, both on the main
// thread under the engine lock. Colours are floats 0..255, angles degrees.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"
#include "render/device_object.h"
#include "render/lights/entity_light.h"

#include <cstdint>

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;
class CelestialHalo;
class DXShaderEffect;
class DXTexturePack;

// Where a body's disc lands on the screen for an angular radius: its centre
// (x, y) in clip units, its half sizes s (height) and sx (width), and the
// pixel rectangle around it clamped to the viewport.
struct BodyPlacement {
    float x = 0.0f;
    float y = 0.0f;
    float s = 0.0f;
    float sx = 0.0f;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    // The quad's "Transform": rows (sx, 0, 0, 0), (0, s, 0, 0), (0, 0, 1, 0),
    // (x, y, 0, 1).
    YMatrix4 Transform() const;
};

// direction is the body's light direction (it is seen at minus it); view
// and projection are the device's, the view's translation ignored; radius
// in radians. False when the body lies behind the camera or wholly off the
// viewport; the placement is filled as far as it was computed.
bool PlaceBodyOnScreen(const YVector3& direction, const YMatrix4& view, const YMatrix4& projection,
                       float viewportWidth, float viewportHeight, float radius, BodyPlacement& out);

class YorvuCelestialBody : public DXDeviceObject {
public:
    // Angular radii of the discs and of the halo, in radians.
    static constexpr float SunRadius = 0.0186168458f;
    static constexpr float MoonRadius = 0.0190168452f;
    static constexpr float HaloRadius = 0.3f;

    YorvuCelestialBody(float latitude_, float longitude_);
    // Gives back its share of the halo.
    ~YorvuCelestialBody() override;

    // Forwarded to the halo when the body has one.
    void OnLostDevice() override;
    void OnResetDevice() override;

    virtual bool Create(IDirect3DDevice9* device_) = 0;
    // time: the game time in seconds, broken down as a UTC date and time.
    virtual void Update(int64_t time) = 0;
    // A directional light along the body's direction; always true.
    virtual bool GetLight(YLightRecord& light) const = 0;
    virtual void Draw(bool keepDepth) = 0;

    // Colour (0..255) and alpha.
    void GetColor(float out[4]) const;
    // Places the quad for an angular radius (sets the effect's
    // "Transform"); false when the body is behind the camera or off the
    // screen. rect, when given, receives the pixel rectangle.
    bool ProjectToScreen(float radius, BodyPlacement* rect);

    float longitude; // degrees, east positive; only the moon reads it
    float latitude;  // degrees
    // Unit length, from the body toward the world.
    YVector3 direction;
    float colour[3] = {};
    float alpha = 0.0f;
    float brightness = 1.0f;
    DXTexturePack* texture = nullptr;      // owned
    IDirect3DVertexBuffer9* quad = nullptr; // owned
    CelestialHalo* halo = nullptr;          // shared
    IDirect3DDevice9* device = nullptr;     // not owned
    DXShaderEffect* effect = nullptr;       // "Sun.fx", one reference

protected:
    // Frees the quad, the texture and the effect reference.
    void ReleaseParts();
    // The quad, the texture (by name, ".dds", pack "Texture") and the
    // effect; false without the quad.
    bool CreateParts(IDirect3DDevice9* device_, const char* textureName);
    // Every pass of the effect's technique over the quad; the depth test
    // off for the draw unless keepDepth.
    void DrawQuad(bool keepDepth);
    // Depth test and writes on, blending off, sampler 0 wrapping.
    void RestoreStates();
};

class YorvuSun : public YorvuCelestialBody {
public:
    YorvuSun(float latitude_, float longitude_) : YorvuCelestialBody(latitude_, longitude_) {}

    // Also takes the shared halo, sized by the sun texture's width.
    bool Create(IDirect3DDevice9* device_) override;
    void Update(int64_t time) override;
    bool GetLight(YLightRecord& light) const override;
    void Draw(bool keepDepth) override;

    // Degrees above the horizon.
    float elevation = 0.0f;
    // Degrees from south, positive before noon (set with the position).
    float azimuth = 0.0f;
};

class YorvuMoon : public YorvuCelestialBody {
public:
    YorvuMoon(float latitude_, float longitude_) : YorvuCelestialBody(latitude_, longitude_) {}

    bool Create(IDirect3DDevice9* device_) override;
    // Runs in the x87's 64-bit precision where there is one (and in a type
    // at least that precise everywhere).
    void Update(int64_t time) override;
    bool GetLight(YLightRecord& light) const override;
    void Draw(bool keepDepth) override;

    // 0..1; the world sets 1.0 before the first update.
    float phase = 0.0f;
    // Copies of the sun's, set by the world each frame.
    float sunBrightness = 0.0f;
    float sunElevation = 0.0f;
    // Degrees above the horizon (set with the direction).
    float elevation = 0.0f;
};

// The sun's place for a UTC time of day in minutes and a day of the year
// (0 the 1st of January) at a latitude: elevation and azimuth in degrees,
// the declination in degrees.
struct SunPosition {
    float declination;
    float hourAngle;
    float elevation;
    float azimuth;
};
SunPosition ComputeSunPosition(double minutes, int32_t dayOfYear, float latitude);
// Elevation and azimuth (degrees) of a body at an hour angle and a
// declination (degrees) seen from a latitude; the azimuth is negative when
// the hour angle is.
void SkyElevationAzimuth(double hourAngle, double declination, float latitude, float& elevation, float& azimuth);
// The light ramp: brightness and the colour (0..255) of a sun elevation.
void SunLightOfElevation(float elevation, float& brightness, float colour[3]);

// The moon's values of a UTC date and time.
struct MoonPosition {
    double dayNumber; // days since 2000-01-01 12:00 UTC
    double elevation; // radians
    double azimuth;   // radians
    double phase;     // 0..1
};
MoonPosition ComputeMoonPosition(int64_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                 int32_t second, float latitude, float longitude);
// brightness = 0.2 below the horizon, else 0.2 + (1 - 2 |phase - 0.5|) x
// min(elevation, 0.1), elevation in radians.
float MoonBrightness(double elevation, double phase);
// "MoonPhase": (m, 0, 1 - s^0.02, 1 - 0.5 s^4), m = 2 phase below one half,
// else 2 phase - 2, s the sun's brightness.
void MoonPhaseVector(float phase, float sunBrightness, float out[4]);
