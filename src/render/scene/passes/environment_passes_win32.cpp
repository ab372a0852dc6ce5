// The scene's sky, sun, moon, cloud, halo and particle steps on the world's
// objects, and the fog and light values the render takes from them.
#include "render/scene/device_scene_services.h"

#include "entities/animation/character.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "environment/particles/dx_effect.h"
#include "environment/sky/celestial_body.h"
#include "environment/sky/celestial_halo.h"
#include "environment/sky/clouds.h"
#include "environment/sky/sky_dome.h"
#include "environment/ambient/world_environment.h"
#include "render/camera.h"
#include "world/world.h"
#include "world/world_object.h"

namespace {

SceneColour FromLight(const YColorValue& c) { return SceneColour{c.r, c.g, c.b, c.a}; }

// The cast gives null both for a null effect and for an effect of another type, so callers may
// pass either and nothing is drawn. A null offset means that the effect is drawn without one.
void DrawEffect(YEffect* effect, const YFrustum& frustum, const YVector3* offset)
{
    if (DXEffect* drawn = dynamic_cast<DXEffect*>(effect))
        drawn->Draw(&frustum, offset);
}

} // namespace

SceneColour DeviceSceneServices::HorizonColour()
{
    // The fallback is black with alpha 255, the same alpha that SampleEnvironment gives its
    // colour.
    if (m_world == nullptr || m_world->skyDome == nullptr || m_camera == nullptr)
        return SceneColour{0.0f, 0.0f, 0.0f, 255.0f};
    const YColorValue c = m_world->skyDome->HorizonColour(m_camera->direction);
    return SceneColour{c.r, c.g, c.b, c.a};
}

// The colour is written only after the map sample succeeds, so on false it keeps the caller's
// value. The distance and weight go straight to SampleMap, so the caller should rely on them only
// when true is returned.
bool DeviceSceneServices::SampleEnvironment(SceneColour& colour, float& fogDistance, float& weight)
{
    if (m_world == nullptr || m_world->environment == nullptr || player == nullptr)
        return false;
    const YPosition& at = player->position;
    float rgb[3] = {};
    if (!m_world->environment->SampleMap(at.sector, YVector3(at.x, at.y, at.z), rgb, fogDistance, weight))
        return false;
    colour = SceneColour{rgb[0], rgb[1], rgb[2], 255.0f};
    return true;
}

SceneLight DeviceSceneServices::CelestialLight()
{
    SceneLight out;
    YLightRecord light{};
    // Without a world or a current body, or when the body gives no light, the caller gets a
    // default SceneLight. The checks run left to right, so GetLight is reached only with a body.
    if (m_world == nullptr || m_world->currentBody == nullptr || !m_world->currentBody->GetLight(light))
        return out;
    out.ambient = FromLight(light.Ambient);
    out.specular = FromLight(light.Specular);
    out.diffuse = FromLight(light.Diffuse);
    out.direction = YVector3(light.Direction[0], light.Direction[1], light.Direction[2]);
    return out;
}

void DeviceSceneServices::SetAmbientTint(const SceneColour& colour, float weight)
{
    if (m_world == nullptr)
        return;
    // The dome and the clouds get the same colour and weight, so both fade into the same fog. The
    // alpha is dropped, as the fog takes three components.
    const float rgb[3] = {colour.r, colour.g, colour.b};
    if (m_world->skyDome != nullptr)
        m_world->skyDome->SetFog(rgb, weight);
    if (m_world->clouds != nullptr)
        m_world->clouds->SetFog(rgb, weight);
}

void DeviceSceneServices::DrawSkyDome(bool cubeMap)
{
    // The two arguments are opposites: the main view passes (true, false) and a cube map face
    // (false, true).
    if (m_world != nullptr && m_world->skyDome != nullptr)
        m_world->skyDome->Draw(!cubeMap, cubeMap);
}

void DeviceSceneServices::DrawClouds(bool mainView)
{
    if (m_world != nullptr && m_world->clouds != nullptr)
        m_world->clouds->Draw(mainView);
}

void DeviceSceneServices::DrawSunAndMoon()
{
    if (m_world == nullptr)
        return;
    if (m_world->sun != nullptr)
        m_world->sun->Draw(true);
    if (m_world->moon != nullptr)
        m_world->moon->Draw(true);
}

void DeviceSceneServices::DrawHalo()
{
    // The halo hangs on the sun, so a world without a sun draws none, even when it has a moon.
    if (m_world != nullptr && m_world->sun != nullptr && m_world->sun->halo != nullptr)
        m_world->sun->halo->Draw(m_world->clouds, *m_world->sun, 1.0f);
}

void DeviceSceneServices::DrawParticles()
{
    if (m_world == nullptr || m_device == nullptr)
        return;
    YFrustum frustum;
    // The frustum comes from the view and projection the device holds now, so both must be set
    // before this step.
    frustum.Build(DeviceViewProjection(m_device));
    if (player != nullptr) {
        // The player's own effect and those of the carried objects are drawn without an offset,
        // unlike the sector and character effects below.
        DrawEffect(player->attachedEffect.get(), frustum, nullptr);
        // The model the carried objects hang on is the creature's.
        const Character* body = static_cast<YorvuCreature*>(player)->model.get();
        if (body != nullptr) {
            for (int32_t slot : YorvuWorld::CarriedEffectSlots) {
                // A carried slot is first turned into an index of the attached array; an empty
                // slot gives null and is skipped.
                const YObject* carried = body->attached[AttachedIndexOfSlot(slot)];
                if (carried != nullptr)
                    DrawEffect(carried->particleEffect, frustum, nullptr);
            }
        }
    }
    // These effects and their offsets were gathered by the frame's culling, which therefore has to
    // run before this step.
    for (const SectorCullState::SectorEffect& entry : m_cull.effects)
        DrawEffect(entry.effect, frustum, &entry.offset);
    const float extent = static_cast<float>(m_world->cellsPerSector * m_world->cellSize);
    const YMatrix4 identity;
    for (size_t i = 0; i < m_world->characters.size(); ++i) {
        YorvuCreature* character = m_world->characters[i];
        // The in-view flags run parallel to the character list by index. A character past the end
        // of the flags counts as out of view: with 5 characters and 4 flags, index 4 is skipped.
        const bool inView = i < m_cull.characterInView.size() && m_cull.characterInView[i] != 0;
        DXEffect* effect = character != nullptr ? dynamic_cast<DXEffect*>(character->attachedEffect.get()) : nullptr;
        // The effect is also null when the character is, so this test must come first: it keeps
        // the reads of character after it from touching a null pointer.
        if (effect == nullptr || character->setUp == 0 || !character->modelLoaded || !inView)
            continue;
        YBoundingVolume bounds;
        effect->GetBounds(bounds);
        // The lights are chosen afresh for each effect from its bounds in the character's sector
        // frame. The null last argument means there is no object to record them in, and they are
        // uploaded for an identity matrix.
        Objects().SetLocalLights(bounds, character->position.sector, identity, nullptr);
        // The effect is moved from its character's sector into the player's, with the sector edge
        // length as the unit of the shift.
        const YVector3 offset =
            SectorOffset(character->position.sector, m_view.playerSector, m_world->worldWidth, extent);
        effect->Draw(&frustum, &offset);
    }
}
