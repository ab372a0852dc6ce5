// Screen rectangles in the managed pool, drawn into the real back buffer,
// and the back buffer saved as a screenshot.
#include "render/device/test_renderer_win32.h"

#include "render/device/dx_tool.h"
#include "render/device/screenshot_name.h"
#include "render/render_device_win32.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Draws rectangles through the renderer and checks them at three places: in the vertex buffer, in
// the back buffer and in the saved screenshot files. Vertices are copied out of a locked buffer,
// and image files are decoded into a scratch surface so that single pixels can be compared. This
// colour is the one looked for; its top byte is zero like that of the pixels read back, and the
// texture adds the opaque alpha itself.
constexpr D3DCOLOR kRed = 0x00E03010;

// The four vertices of a rectangle buffer.
bool ReadVertices(IDirect3DVertexBuffer9* buffer, ScreenVertex out[4])
{
    void* data = nullptr;
    // Zero offset and zero size lock the whole buffer, and read-only tells the driver that nothing
    // has to be uploaded again.
    if (FAILED(buffer->Lock(0, 0, &data, D3DLOCK_READONLY)))
        return false;
    std::memcpy(out, data, ScreenRectBytes);
    buffer->Unlock();
    return true;
}

// Loads the file unscaled into a surface of the window's size and returns one pixel. On failure
// the result is 0xDEADBEEF, which cannot equal an expected colour because those have a zero top
// byte.
D3DCOLOR FilePixel(IDirect3DDevice9* device, const char* file, int x, int y)
{
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(device->CreateOffscreenPlainSurface(RendererTest::Width, RendererTest::Height,
                                                   D3DFMT_X8R8G8B8, D3DPOOL_SCRATCH, &surface, nullptr)))
        return 0xDEADBEEF;
    D3DCOLOR value = 0xDEADBEEF;
    if (SUCCEEDED(D3DXLoadSurfaceFromFileA(surface, nullptr, nullptr, file, nullptr, D3DX_FILTER_NONE, 0,
                                           nullptr)))
        value = RendererTest::SurfacePixel(surface, x, y);
    surface->Release();
    return value;
}

} // namespace

TEST_F(RendererTest, RectangleBuffersHoldTheirVertices)
{
    DXTool& tool = *renderer->tool;
    // The last four numbers are top, left, bottom and right, so this rectangle is 40 wide and 20
    // high.
    IDirect3DVertexBuffer9* buffer = tool.CreateRectVB(0.0f, false, 0.0f, 0.0f, 20.0f, 40.0f);
    ASSERT_NE(buffer, nullptr);
    D3DVERTEXBUFFER_DESC desc = {};
    buffer->GetDesc(&desc);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    // Four vertices of five floats, three for the position and two for the texture, make 4 * 20 =
    // 80 bytes.
    EXPECT_EQ(desc.Size, 80u);
    EXPECT_EQ(desc.FVF, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_TEX1));
    ScreenVertex v[4];
    ASSERT_TRUE(ReadVertices(buffer, v));
    // The top-left corner of a 320 x 240 window.
    EXPECT_FLOAT_EQ(v[1].x, -160.0f);
    EXPECT_FLOAT_EQ(v[1].y, 120.0f);
    // 40 - 160 = -120 across, and 120 - 20 = 100 with y pointing up.
    EXPECT_FLOAT_EQ(v[3].x, -120.0f);
    EXPECT_FLOAT_EQ(v[3].y, 100.0f);
    EXPECT_FLOAT_EQ(v[3].u, 1.0f);

    // Rewritten in place, an empty rectangle included.
    ASSERT_TRUE(tool.ResetRectVB(buffer, 50.0f, 60.0f, 50.0f, 60.0f));
    ASSERT_TRUE(ReadVertices(buffer, v));
    // With zero width and height, a plain division by the size would give infinite or undefined
    // coordinates. The position still follows the left edge: 60 - 160 = -100.
    for (const ScreenVertex& vertex : v) {
        EXPECT_TRUE(std::isfinite(vertex.u));
        EXPECT_TRUE(std::isfinite(vertex.v));
        EXPECT_FLOAT_EQ(vertex.x, -100.0f);
    }
    buffer->Release();

    IDirect3DVertexBuffer9* offset = tool.CreateRectVBOffset(16.0f, 0.0f, 64.0f, 0.0f, 0.0f, 64.0f, 64.0f);
    ASSERT_NE(offset, nullptr);
    ASSERT_TRUE(ReadVertices(offset, v));
    // The offset of 16 takes 16 pixels off the 64-pixel width, and the texture starts at 16 / 64 =
    // 0.25.
    EXPECT_FLOAT_EQ(v[2].x - v[1].x, 48.0f);
    EXPECT_FLOAT_EQ(v[1].u, 0.25f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    offset->Release();

    // Empties the earlier reports, so the next list holds just what the null buffer caused.
    reports.Take();
    EXPECT_FALSE(tool.ResetRectVB(nullptr, 0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(reports.Take(), std::vector<std::string>{"Error ResetRectVB Buffer"});
}

TEST_F(RendererTest, TexturedRectangleIsDrawnAndTheScreenshotKeepsIt)
{
    IDirect3DDevice9* device = renderer->device;
    IDirect3DTexture9* texture = SolidTexture(device, 0xFF000000 | kRed);
    ASSERT_NE(texture, nullptr);
    // 80 x 60 pixels from (40, 30).
    IDirect3DVertexBuffer9* buffer = renderer->tool->CreateRectVB(0.0f, false, 30.0f, 40.0f, 90.0f, 120.0f);
    ASSERT_NE(buffer, nullptr);

    // A missing buffer or texture is refused, and this is tried before the frame begins.
    EXPECT_FALSE(renderer->DrawTexturedRect(nullptr, texture));
    EXPECT_FALSE(renderer->DrawTexturedRect(buffer, nullptr));

    ASSERT_TRUE(renderer->BeginFrame(true));
    renderer->SetOrthoProjection();
    renderer->Begin2D();
    EXPECT_TRUE(renderer->DrawTexturedRect(buffer, texture));
    renderer->End2D();
    IDirect3DBaseTexture9* bound = nullptr;
    device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr) << "the texture is unbound after the draw";
    // The scene is ended without a present, because the discard swap effect would leave the back
    // buffer undefined for the reads below.
    device->EndScene();

    // The rectangle's middle, then a point just inside its top-left corner, then two points
    // outside, one of them two pixels left of the edge.
    EXPECT_EQ(BackBufferPixel(80, 60), kRed);
    EXPECT_EQ(BackBufferPixel(41, 31), kRed);
    EXPECT_EQ(BackBufferPixel(200, 150), 0u) << "cleared to black outside";
    EXPECT_EQ(BackBufferPixel(38, 60), 0u);

    // Saved under its name with ".png"; a second shot in the same second
    // gets the next number and leaves the first one as it was.
    fs::remove_all("Screenshots");
    const YTextLong name = ScreenshotFileName(2024, 3, 7, 9, 5, 2);
    ASSERT_TRUE(renderer->SaveScreenshot(name));
    const char* first = "Screenshots\\Screenshot_202437_9_5_2.png";
    ASSERT_TRUE(fs::exists("Screenshots/Screenshot_202437_9_5_2.png"));
    EXPECT_FALSE(fs::exists("Screenshots/Screenshot_202437_9_5_2.bmp"));
    EXPECT_EQ(FilePixel(device, first, 80, 60), kRed);
    EXPECT_EQ(FilePixel(device, first, 200, 150), 0u);
    // Size and pixel are both compared again later to show that the second shot did not overwrite
    // this file.
    const auto firstSize = fs::file_size("Screenshots/Screenshot_202437_9_5_2.png");

    // The second frame is cleared to another colour.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0x40, 0xC0), 1.0f, 0);
    ASSERT_TRUE(renderer->SaveScreenshot(name));
    ASSERT_TRUE(fs::exists("Screenshots/Screenshot_202437_9_5_2_2.png"));
    EXPECT_EQ(FilePixel(device, "Screenshots\\Screenshot_202437_9_5_2_2.png", 80, 60), 0x000040C0u);
    EXPECT_EQ(FilePixel(device, first, 80, 60), kRed);
    EXPECT_EQ(fs::file_size("Screenshots/Screenshot_202437_9_5_2.png"), firstSize);

    // The test owns the buffer and the texture, so it gives up its references itself.
    buffer->Release();
    texture->Release();
}
