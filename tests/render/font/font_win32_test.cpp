// The font on the real device: the texture made from the "Font" pack at the
// size the point size asks for, and the vertex buffer of unit quads.
#include <d3d9.h>

#include "render/font/font.h"

#include "render/render_packs.h"
#include "support/writers/font_writer.h"
#include "world/test_device_win32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Supplies a device and a "Font" pack holding two complete fonts and two defective ones. The
// members are destroyed in reverse order, so the pack goes before the fixture and the device.
class FontOnDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(device.Device(), nullptr);
        // The whole file list is gathered first because the pack takes it in its constructor.
        std::vector<PackFixtureFile> files = fixture.Files("Arial 16");
        const std::vector<PackFixtureFile> large = fixture.Files("Tempus 48");
        files.insert(files.end(), large.begin(), large.end());
        files.push_back({"Broken 16.texcoord", fixture.Texcoord()});
        // A hundred equal bytes stand in for an image that cannot be decoded, whereas "NoImage 16"
        // gets glyph cells but no image at all. This keeps the two ways of failing apart.
        files.push_back({"Broken 16.tga", std::vector<uint8_t>(100, 0x33)});
        files.push_back({"NoImage 16.texcoord", fixture.Texcoord()});
        pack.reset(new RenderPack("Font", files, true));
        ASSERT_TRUE(pack->Written());
    }

    WorldTestDevice device;
    const FontFixture fixture;
    std::unique_ptr<RenderPack> pack;
};

D3DSURFACE_DESC TopLevel(IDirect3DTexture9* texture)
{
    // Zeroed first, so a failed query yields a width of 0 and not stray memory.
    D3DSURFACE_DESC desc = {};
    texture->GetLevelDesc(0, &desc);
    return desc;
}

} // namespace

TEST_F(FontOnDevice, LoadMakesTheTextureAtTheSizeOfThePointSize)
{
    DXFont normal("Arial 16", 16, 1.0f);
    ASSERT_TRUE(normal.Load(device.Device()));
    // Fatal, since TopLevel calls through the pointer.
    ASSERT_NE(normal.texture, nullptr);
    D3DSURFACE_DESC desc = TopLevel(normal.texture);
    EXPECT_EQ(desc.Width, 256u);
    EXPECT_EQ(desc.Height, 256u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(normal.texture->GetLevelCount(), 1u);
    // The advance is the cell width less one texel of trim on each side.
    EXPECT_FLOAT_EQ(normal.Advance('A'), static_cast<float>(FontFixture::CellWidth('A')) - 2.0f);

    DXFont large("Tempus 48", 48, 1.0f);
    ASSERT_TRUE(large.Load(device.Device()));
    EXPECT_EQ(TopLevel(large.texture).Width, 1024u);
    // Cells are stored as fractions of the texture: 64 of 1024 is a sixteenth, which would be 16
    // texels in a 256 texture.
    EXPECT_FLOAT_EQ(large.CellHeight(' '), 64.0f) << "cells scale with the texture size";

    DXFont broken("Broken 16", 16, 1.0f);
    EXPECT_FALSE(broken.Load(device.Device()));
    // A failed load must leave the pointer null.
    EXPECT_EQ(broken.texture, nullptr);
    DXFont noImage("NoImage 16", 16, 1.0f);
    EXPECT_FALSE(noImage.Load(device.Device()));
    DXFont absent("Absent 16", 16, 1.0f);
    EXPECT_FALSE(absent.Load(device.Device()));
}

TEST_F(FontOnDevice, TheVertexBufferHoldsAHundredUnitQuads)
{
    DXFont font("Arial 16", 16, 1.0f);
    ASSERT_TRUE(font.Load(device.Device()));
    ASSERT_NE(font.vertexBuffer, nullptr);
    D3DVERTEXBUFFER_DESC desc = {};
    font.vertexBuffer->GetDesc(&desc);
    // 100 quads x 6 vertices x 3 floats x 4 bytes = 7200.
    EXPECT_EQ(desc.Size, 7200u);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    // Masked, so other usage bits do not matter.
    EXPECT_EQ(desc.Usage & D3DUSAGE_WRITEONLY, static_cast<DWORD>(D3DUSAGE_WRITEONLY));
    // An FVF of 0 means that the buffer itself does not fix a vertex format.
    EXPECT_EQ(desc.FVF, 0u);

    std::vector<float> expected(FontVertexCount * 3);
    WriteFontQuadVertices(reinterpret_cast<float(*)[3]>(expected.data()));
    void* locked = nullptr;
    // Offset and size 0 lock the whole buffer, which is then compared byte for byte with freshly
    // written quads.
    ASSERT_EQ(font.vertexBuffer->Lock(0, 0, &locked, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(locked, expected.data(), 7200), 0);
    font.vertexBuffer->Unlock();
}
