// The particle effect the client draws: built from its script, with a
// shader effect and a shared piece of static geometry per emitter and the
// emitters' textures in the world's shared texture list; drawn by uploading
// the particles as shader constants, 100 a batch, one draw a batch.
//
// Made by the world's effect creation (under the engine lock) and deleted
// by its owner; drawn on the main thread inside the scene render.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/frustum.h"
#include "environment/particles/effect.h"

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
class DXShaderEffect;
class DXTexturePack;
struct ParticleGeometryEntry;

class DXEffect : public YEffect {
public:
    DXEffect() = default;
    // Each emitter's geometry loses its reference (when the effect has a
    // device), the emitters go, then the shader references. Texture sets
    // stay in the shared list.
    ~DXEffect() override;

    // Builds the effect (false when the script does not build; no
    // emitters then), opens each emitter's shader in the pool "effects"
    // (its SHADER + ".fx"; "Effect" + its name + ".fx" for flames, that is
    // Effectflame.fx; else "Particles.fx", or "Textured.fx" for a model
    // emitter) and takes its geometry (false when the geometry cannot be
    // made). position points to three floats the effect follows, override
    // (may be null) to three that replace them.
    bool Create(IDirect3DDevice9* device_, std::vector<DXTexturePack*>* textureList_, const float* position,
                const float* overridePosition, float scale_, YScript& script);

    // Draws every emitter (flames and generic particles; a model emitter
    // nothing) moved by offset (null: none), skipping those whose bounds
    // lie outside the frustum (null: no culling).
    void Draw(const YFrustum* frustum, const YVector3* offset);
    // The box around every emitter's bounds (emptied first).
    void GetBounds(YBoundingVolume& box) const;

    // The script's next text (cut at 63 characters) as a texture name.
    int32_t LoadScriptTexture(YScript& script) override;
    // "Texture" pack, ".dds", no report; -1 when it does not load.
    int32_t LoadTexture(const char* textureName) override;

    // The shader file an emitter opens.
    static YTextShort ShaderFileOf(const YBaseEmitter& emitter);

    IDirect3DDevice9* device = nullptr; // not owned
    std::vector<DXTexturePack*>* textureList = nullptr; // not owned
    // Per emitter in order: its shader reference and its geometry entry
    // (with one reference while not null).
    std::vector<DXShaderEffect*> shaders;
    std::vector<ParticleGeometryEntry*> geometry;
};
