/*
 * Implements the precipitation class with empty map, effect and drawing methods, so callers can
 * run the usual sequence of calls while only the particle state changes.
 */
#include "environment/weather/precipitation.h"

#include "render/textures/texture_pack.h"

// No device natively: the simulation and the kind work, nothing is drawn.
DXPrecipitation::DXPrecipitation(Callbacks* callbacks_)
    : rainTextures(new DXTexturePack), snowTextures(new DXTexturePack), splashTextures(new DXTexturePack),
      callbacks(callbacks_)
{
}

DXPrecipitation::~DXPrecipitation()
{
    delete rainTextures;
    delete snowTextures;
    delete splashTextures;
}

// Places the particles and marks the weather map stale whether or not a device is given; the
// result only tells if device_ was non-null.
bool DXPrecipitation::Create(IDirect3DDevice9* device_, bool refraction_)
{
    device = device_;
    refraction = refraction_;
    simulation.PlaceParticles();
    simulation.MarkWeatherMapStale();
    return device != nullptr;
}

void DXPrecipitation::LoadEffect() {}
void DXPrecipitation::OnLostDevice() {}
void DXPrecipitation::OnResetDevice() {}
void DXPrecipitation::BeginWeatherMap(const YVector3&) {}
void DXPrecipitation::EndWeatherMap() {}
void DXPrecipitation::Render() {}
void DXPrecipitation::RainPass() {}
void DXPrecipitation::SnowPass() {}
void DXPrecipitation::SplashPass(const YVector3&) {}
void DXPrecipitation::BindWeatherMap(bool) {}
void DXPrecipitation::UnbindWeatherMap() {}
