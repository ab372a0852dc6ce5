// Particle effects on the real device with our particle effects and the
// sample world's particle textures: the shared geometry of unnamed emitters,
// generic particles and flames found in the pixels, and a model emitter and
// a culled emitter drawing nothing.
#include "environment/particles/dx_effect.h"
#include "environment/particles/effect_script.h"
#include "environment/particles/particle_geometry.h"

#include "render/effects/effect_registry.h"
#include "render/render_device_win32.h"
#include "render/render_packs.h"
#include "render/textures/texture_pack.h"
#include "sample_world/sample_world.h"
#include "support/effect_fixture.h"
#include "support/client/pixel_checks.h"
#include "support/client/suite_render_device_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int32_t ParticleSide = 200;

// Sets up the device, textures and camera that the tests share. A test makes an effect from script
// text with Make, steps it with Update, and gets its pixels from Draw.
class ParticlesDraw : public SuiteRenderDeviceTest<ParticleSide, ParticleSide> {
protected:
    void SetUp() override
    {
        device = screen->Device();
        ASSERT_NE(device, nullptr);
        for (const char* file : {"Particles.fx", "Effectflame.fx", "Textured.fx"})
            ASSERT_TRUE(WriteCompiledEffect(file)) << file;
        pack = std::make_unique<RenderPack>("Texture", SampleParticleTextures(), true);
        ASSERT_TRUE(pack->Written());
        // Looking along +z from the origin.
        D3DXMATRIX view, projection, identity;
        D3DXMatrixIdentity(&view);
        D3DXMatrixIdentity(&identity);
        // One radian of view shows about 5.5 units either side of the centre at distance 10, so
        // 200 pixels span about 11 units, or 18 pixels a unit.
        D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 0.1f, 100.0f);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetTransform(D3DTS_WORLD, &identity);
        // View comes before projection because D3DX matrices multiply row vectors. The frustum is
        // built from the same product the device uses, so culling and drawing agree on what is in
        // view.
        D3DXMATRIX viewProjection = view * projection;
        YMatrix4 m;
        std::memcpy(m.m, &viewProjection, sizeof(m.m));
        frustum.Build(m);
    }
    // The list holds plain pointers, so the packs are deleted by hand. The effects are locals of
    // the test bodies and are already gone by now.
    void TearDown() override
    {
        for (DXTexturePack* set : textures)
            delete set;
    }

    std::unique_ptr<DXEffect> Make(const std::string& text)
    {
        YEffectScript script;
        // EXPECT is used because ASSERT cannot return from a function that has a result; a failed
        // parse is reported and the run goes on.
        EXPECT_TRUE(script.Parse((text + " ").c_str())) << text;
        auto effect = std::make_unique<DXEffect>();
        EXPECT_TRUE(effect->Create(device, &textures, at, nullptr, 1.0f, script)) << text;
        return effect;
    }

    // Draws one frame on black and returns its pixels. The read-back comes before Present, since
    // the back buffer's contents need not survive presenting. The checks take black as plain 0,
    // although the clear colour has full alpha.
    std::vector<uint32_t> Draw(DXEffect& effect, const char* png, const YFrustum* cull)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        effect.Draw(cull, nullptr);
        device->EndScene();
        std::vector<uint32_t> pixels = screen->ReadBack(png);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        return pixels;
    }

    IDirect3DDevice9* device = nullptr;
    std::unique_ptr<RenderPack> pack;
    std::vector<DXTexturePack*> textures;
    float at[3] = {0.0f, 0.0f, 10.0f};
    YFrustum frustum;
};

// Counts the pixels near a colour instead of looking at fixed places, because the particles are
// scattered at random.
size_t Lit(const std::vector<uint32_t>& pixels, uint32_t colour, int32_t tolerance)
{
    return static_cast<size_t>(
        std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return PixelNear(p, colour, tolerance); }));
}

size_t NotBlack(const std::vector<uint32_t>& pixels)
{
    return static_cast<size_t>(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0u; }));
}

} // namespace

TEST_F(ParticlesDraw, UnnamedEmittersShareOneBufferWhileAnyUsesIt)
{
    const std::string script = "EFFECT { LIFE = 1800 EMITTER { EMITRATE = 10 } }";
    ParticleGeometryEntry* entry = ParticleGeometry::Shared().Find("", 0);
    // The entry is shared by the whole process and may already have users, so the counts below are
    // compared with this starting value.
    const int32_t before = entry->referenceCount;
    std::unique_ptr<DXEffect> first = Make(script);
    std::unique_ptr<DXEffect> second = Make(script);
    ASSERT_EQ(first->geometry.size(), 1u);
    EXPECT_EQ(first->geometry[0], entry);
    EXPECT_EQ(second->geometry[0], entry);
    EXPECT_EQ(entry->referenceCount, before + 2);
    IDirect3DVertexBuffer9* buffer = entry->vertexBuffer;
    ASSERT_NE(buffer, nullptr);
    D3DVERTEXBUFFER_DESC desc = {};
    buffer->GetDesc(&desc);
    // One float for each of a hundred slots.
    EXPECT_EQ(desc.Size, 400u);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    // Destroying an effect gives back its reference: the count falls from before + 2 to before +
    // 1, and the buffer has to stay the same one.
    first.reset();
    EXPECT_EQ(entry->referenceCount, before + 1);
    EXPECT_EQ(entry->vertexBuffer, buffer) << "kept for the other effect";
    second.reset();
    EXPECT_EQ(entry->referenceCount, before);
    // The count reaches zero only if nobody held the entry at the start; otherwise the buffer
    // rightly stays and these checks do not apply.
    if (before == 0) {
        EXPECT_EQ(entry->vertexBuffer, nullptr) << "released with its last user";
        std::unique_ptr<DXEffect> third = Make(script);
        EXPECT_NE(entry->vertexBuffer, nullptr) << "made again by the next";
    }
}

TEST_F(ParticlesDraw, ParticlesAndFlamesShowWhereTheyAre)
{
    // A fixed seed makes whatever is drawn from std::rand repeat from run to run.
    std::srand(4);
    // 250 red billboards of half a unit around the point ahead.
    std::unique_ptr<DXEffect> sparks = Make(R"(EFFECT { LIFE = 1800 EMITTER {
        TEXTURE = "spark" GEOMETRY = "billboards" EMITRATE = 2500 EMITLIFE = 100 EMITSIZE = 0.5
        ORIGINRADIUS = RANGE 0 2 ORIGINYAW = RANGE 0 360 ORIGINPITCH = RANGE -90 90
        EMITCOLORR = 255 EMITCOLORG = 0 EMITCOLORB = 0 } })");
    ASSERT_EQ(sparks->shaders.size(), 1u);
    ASSERT_NE(sparks->shaders[0], nullptr);
    EXPECT_STREQ(sparks->shaders[0]->fileName.c_str(), "Particles.fx");
    // The fixture's texture list starts empty, so the first texture opened is expected at index 0.
    EXPECT_EQ(static_cast<YEmitter&>(*sparks->emitters[0]).textureIndex, 0);
    sparks->Update(0.1f, nullptr);
    // 2500 a second for 0.1 seconds gives 250, and a life of 100 means none has died yet. That is
    // more than two full batches, so the drawing also has to cope with a partly filled third.
    ASSERT_EQ(static_cast<YEmitter&>(*sparks->emitters[0]).liveCount, 250);
    const std::vector<uint32_t> red = Draw(*sparks, "particles_billboards.png", &frustum);
    // A lower bound only, since overlapping particles hide one another. The cloud's radius of 2
    // units is about 37 pixels here, which keeps it well away from the picture's corner.
    EXPECT_GT(Lit(red, PackRgb(255, 0, 0), 60), 400u);
    EXPECT_EQ(red[0], 0u) << "nothing in the corner";

    // The same as point sprites.
    std::unique_ptr<DXEffect> points = Make(R"(EFFECT { LIFE = 1800 EMITTER {
        TEXTURE = "spark" EMITRATE = 2500 EMITLIFE = 100 EMITSIZE = 0.5
        ORIGINRADIUS = RANGE 0 2 ORIGINYAW = RANGE 0 360 ORIGINPITCH = RANGE -90 90
        EMITCOLORR = 0 EMITCOLORG = 255 EMITCOLORB = 0 } })");
    // Without a GEOMETRY entry the emitter uses point sprites; green tells this picture from the
    // one before.
    points->Update(0.1f, nullptr);
    const std::vector<uint32_t> green = Draw(*points, "particles_points.png", &frustum);
    EXPECT_GT(Lit(green, PackRgb(0, 255, 0), 60), 200u);

    // Flames: the flame effect with its three textures.
    std::unique_ptr<DXEffect> fire = Make(R"(EFFECT { LIFE = 1800 EMITTER = "flame" {
        EMITRATE = 40 EMITSIZE = 1.5 ORIGINRADIUS = RANGE 0 1 } })");
    ASSERT_NE(fire->shaders[0], nullptr);
    EXPECT_STREQ(fire->shaders[0]->fileName.c_str(), "Effectflame.fx");
    fire->Update(0.1f, nullptr);
    const std::vector<uint32_t> flames = Draw(*fire, "particles_flames.png", &frustum);
    size_t warm = 0;
    // A pixel is warm when its red is above 120 and more than 40 above its blue, so white or grey
    // pixels do not count. The shift binds tighter than the mask, so each term is one whole
    // channel.
    for (uint32_t p : flames)
        warm += (p >> 16 & 0xFF) > 120 && (p >> 16 & 0xFF) > (p & 0xFF) + 40 ? 1 : 0;
    EXPECT_GT(warm, 100u) << "yellow to red flames";

    // Bounds outside the frustum (behind the camera) skip the emitter.
    sparks->Update(0.0f, nullptr);
    // Moves only the box, from around z = 10 to around z = -10. The particles themselves stay in
    // view, so a black picture can come only from the bounds check. The move follows the update so
    // that Draw sees the moved box whatever the update does to it.
    static_cast<YEmitter&>(*sparks->emitters[0]).bounds.Translate(YVector3(0.0f, 0.0f, -20.0f));
    EXPECT_EQ(NotBlack(Draw(*sparks, "particles_culled.png", &frustum)), 0u);
}

TEST_F(ParticlesDraw, AModelEmitterOpensTexturedAndDrawsNothing)
{
    std::unique_ptr<DXEffect> model = Make("EFFECT { LIFE = 1800 EMITTER { MODEL = EMITRATE = 100 EMITLIFE = 10 "
                                           "EMITSIZE = 1 } }");
    ASSERT_NE(model->shaders[0], nullptr);
    EXPECT_STREQ(model->shaders[0]->fileName.c_str(), "Textured.fx");
    model->Update(0.5f, nullptr);
    // Live particles rule out an empty emitter as the reason for the black picture, and passing no
    // frustum rules out culling.
    EXPECT_GT(static_cast<YEmitter&>(*model->emitters[0]).liveCount, 0);
    EXPECT_EQ(NotBlack(Draw(*model, "particles_model.png", nullptr)), 0u);
}
