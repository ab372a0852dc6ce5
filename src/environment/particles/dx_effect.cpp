/*
 * Builds a drawable effect in stages: the script makes the emitters, then each emitter gets a
 * shader and a geometry entry. The three lists share one index, so their order must not change
 * separately. The destructor also copes with a Create that stopped halfway.
 */
#include "environment/particles/dx_effect.h"

#include "environment/particles/particle_geometry.h"
#include "render/effects/effect_registry.h"
#include "render/textures/texture_lookup.h"

DXEffect::~DXEffect()
{
    for (ParticleGeometryEntry* entry : geometry) {
        if (entry != nullptr && device != nullptr)
            ParticleGeometry::Shared().Release(*entry);
    }
    geometry.clear();
    emitters.clear();
    for (DXShaderEffect* shader : shaders) {
        if (shader != nullptr)
            ReleaseEffectRef(shader);
    }
}

YTextShort DXEffect::ShaderFileOf(const YBaseEmitter& emitter)
{
    YTextShort file;
    // A shader name from the emitter wins even for a flame. The cast further down is valid only
    // because flames have been handled before it.
    if (emitter.shaderName.c_str()[0] != '\0') {
        file = emitter.shaderName;
        file.Append(".fx");
    } else if (emitter.IsFlame()) {
        file = "Effect";
        file.Append(emitter.name.c_str());
        file.Append(".fx");
    } else if (static_cast<const YEmitter&>(emitter).modelIndex < 0) {
        file = "Particles.fx";
    } else {
        file = "Textured.fx";
    }
    return file;
}

bool DXEffect::Create(IDirect3DDevice9* device_, std::vector<DXTexturePack*>* textureList_, const float* position,
                      const float* overridePosition, float scale_, YScript& script)
{
    // Set before the script is read, because LoadTexture uses the device and the texture list.
    device = device_;
    textureList = textureList_;
    positionSource = position;
    overridePositionSource = overridePosition;
    scale = scale_;
    if (!BuildFromScript(script))
        return false;
    for (const std::unique_ptr<YBaseEmitter>& emitter : emitters) {
        DXShaderEffect* shader = nullptr;
        OpenEffect(&shader, ShaderFileOf(*emitter).c_str(), device, "effects", nullptr);
        // Pushed even if null, to keep the index in step; a shader that does not open does not
        // fail Create.
        shaders.push_back(shader);
    }
    for (const std::unique_ptr<YBaseEmitter>& emitter : emitters) {
        ParticleGeometryEntry* entry = ParticleGeometry::Shared().Find(emitter->name.c_str(), emitter->billboards);
        if (!ParticleGeometry::Shared().Acquire(*entry, device)) {
            // Null marks a reference never obtained, so the destructor releases only the entries
            // acquired before it.
            geometry.push_back(nullptr);
            return false;
        }
        geometry.push_back(entry);
    }
    active = 1;
    started = 1;
    return true;
}

void DXEffect::GetBounds(YBoundingVolume& box) const
{
    box.Reset();
    for (const std::unique_ptr<YBaseEmitter>& emitter : emitters)
        box.Merge(emitter->bounds);
}

int32_t DXEffect::LoadScriptTexture(YScript& script)
{
    const char* text = script.NextText();
    if (text == nullptr)
        return -1;
    const YTextShort textureName(text);
    return LoadTexture(textureName.c_str());
}

int32_t DXEffect::LoadTexture(const char* textureName)
{
    if (textureList == nullptr)
        return -1;
    return GetTextureIndexPack(device, *textureList, textureName, "Texture", ".dds", true, false, 1, true);
}
