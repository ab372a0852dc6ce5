// The scene's sky and particle steps noted by name, for the recorders the
// scene's tests derive from: no sky colour or light, nothing drawn.
#pragma once

#include "render/scene/scene_services.h"

struct SkyAndParticleNotes : SceneServices {
    SceneColour HorizonColour() override
    {
        Note("DXSkyDome::GetHorizonColour");
        return SceneColour{0, 0, 0, 255};
    }
    void CelestialLight(SceneColour& ambient, SceneColour& specular, SceneColour& diffuse) override
    {
        Note("YorvuCelestialBody::Light");
        ambient = specular = diffuse = SceneColour{0, 0, 0, 1};
    }
    void SetAmbientTint(const SceneColour&, float) override { Note("SetAmbientTint"); }
    void DrawSkyDome(bool cubeMap) override { Note(cubeMap ? "DXSkyDome::Draw(cube)" : "DXSkyDome::Draw"); }
    void DrawClouds(bool mainView) override { Note(mainView ? "DXClouds::Draw(update)" : "DXClouds::Draw"); }
    void DrawSunAndMoon() override { Note("YorvuCelestialBody::Draw"); }
    void DrawHalo() override { Note("CelestialHalo::Draw"); }
    void DrawParticles() override { Note("DrawParticles"); }
};
