/*
 * Works out a frame's passes as plain data, without touching a device. HdrPasses takes the sizes
 * from HdrTargetSizes, gives passes their kernels and coordinate rectangles, and names targets by
 * role; HdrTargetRoles turns a role into a physical target when the pass runs. The chain shrinks
 * the frame copy in 1 to 2, reduces its luminance through 15, 14, 13 and 12, adapts it into 9,
 * then filters and blurs the bright parts into 5. The order matters because passes read what
 * earlier ones wrote.
 */
#include "environment/lighting/hdr_plan.h"

#include <cmath>
#include <utility>

namespace {

constexpr float DaySet[4] = {0.75f, 0.8f, 0.5f, 1.0f};
constexpr float DayThreshold = 0.75f;
constexpr float NightSet[4] = {0.2f, 0.75f, 0.075f, 1.0f};
constexpr float NightThreshold = 0.9f;

} // namespace

// The ramps meet the flat parts without a jump: 7 gives 1 - 1/2 = 0.5 and 19 gives 1/2 = 0.5.
// Hours that match no test, such as 3 or 23, fall through to full night.
float HdrNightFactor(float h)
{
    if (h >= 6.0f && h <= 8.0f)
        return 1.0f - (h - 6.0f) / 2.0f;
    if (h > 8.0f && h < 18.0f)
        return 0.0f;
    if (h >= 18.0f && h <= 20.0f)
        return (h - 18.0f) / 2.0f;
    return 1.0f;
}

HdrToneSet HdrToneSetAt(float f)
{
    HdrToneSet set{};
    for (int i = 0; i < 4; ++i)
        set.p[i] = DaySet[i] + (NightSet[i] - DaySet[i]) * f;
    set.threshold = DayThreshold + (NightThreshold - DayThreshold) * f;
    return set;
}

std::array<HdrTargetSize, HdrTargetCount> HdrTargetSizes(uint32_t w, uint32_t h)
{
    // Integer division crops the size. A 1366 x 768 screen becomes 1360 x 768, so a bordered
    // quarter target is 342 x 194 and a bordered eighth target 172 x 98.
    const uint32_t cw = w / 8 * 8, ch = h / 8 * 8;
    const HdrTargetSize quarter{cw / 4 + 2, ch / 4 + 2, HdrFormat::A8R8G8B8, true};
    const HdrTargetSize eighth{cw / 8 + 2, ch / 8 + 2, HdrFormat::A8R8G8B8, true};
    // The position in this list is the target number used by HdrPasses and the renderer, so
    // entries must not be reordered.
    return {{
        {w, h, HdrFormat::A8R8G8B8, false},
        {w, h, HdrFormat::A8R8G8B8, false},
        {cw / 4, ch / 4, HdrFormat::A8R8G8B8, false},
        quarter,
        eighth,
        {cw / 8, ch / 8, HdrFormat::A8R8G8B8, false},
        eighth,
        eighth,
        quarter,
        {1, 1, HdrFormat::R32F, false},
        {1, 1, HdrFormat::R32F, false},
        {1, 1, HdrFormat::R32F, false},
        {1, 1, HdrFormat::R16F, false},
        {4, 4, HdrFormat::R16F, false},
        {16, 16, HdrFormat::R16F, false},
        {64, 64, HdrFormat::R16F, false},
    }};
}

// With rho 1 the centre gives about 0.399 and a distance of one about 0.242. HdrGaussBlur5x5
// divides the scale out again, while HdrBloomLine relies on it.
float HdrGaussian(float x, float y, float rho)
{
    const float pi = 3.14159265358979f;
    return std::exp(-(x * x + y * y) / (2.0f * rho * rho)) / std::sqrt(2.0f * pi * rho * rho);
}

HdrKernel HdrDownScale4x4(uint32_t sw, uint32_t sh)
{
    HdrKernel k;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            // The offsets are -1.5, -0.5, 0.5 and 1.5 texels, which reach the texel centres of a 4
            // x 4 block from its middle. The sixteen taps fill the kernel exactly, and the weights
            // stay zero.
            k.offsets[k.taps][0] = (static_cast<float>(i) - 1.5f) / static_cast<float>(sw);
            k.offsets[k.taps][1] = (static_cast<float>(j) - 1.5f) / static_cast<float>(sh);
            ++k.taps;
        }
    }
    return k;
}

HdrKernel HdrDownScale2x2(uint32_t sw, uint32_t sh)
{
    HdrKernel k;
    // Half a texel each way from the shared corner of a 2 x 2 block lands on its four texel
    // centres.
    const float x = 0.5f / static_cast<float>(sw), y = 0.5f / static_cast<float>(sh);
    const float taps[4][2] = {{-x, -y}, {x, -y}, {-x, y}, {x, y}};
    for (const auto& t : taps) {
        k.offsets[k.taps][0] = t[0];
        k.offsets[k.taps][1] = t[1];
        ++k.taps;
    }
    return k;
}

HdrKernel HdrLuminanceSample(uint32_t sw, uint32_t sh)
{
    HdrKernel k;
    for (int a = -1; a <= 1; ++a) {
        for (int b = -1; b <= 1; ++b) {
            k.offsets[k.taps][0] = static_cast<float>(a) / (3.0f * static_cast<float>(sw));
            k.offsets[k.taps][1] = static_cast<float>(b) / (3.0f * static_cast<float>(sh));
            ++k.taps;
        }
    }
    return k;
}

HdrKernel HdrGaussBlur5x5(uint32_t sw, uint32_t sh)
{
    HdrKernel k;
    float total = 0.0f;
    for (int x = -2; x <= 2; ++x) {
        for (int y = -2; y <= 2; ++y) {
            // Dropping the corners leaves 13 of 25 positions; all 25 would overrun the 16 kernel
            // entries.
            if (std::abs(x) + std::abs(y) >= 3)
                continue;
            k.offsets[k.taps][0] = static_cast<float>(x) / static_cast<float>(sw);
            k.offsets[k.taps][1] = static_cast<float>(y) / static_cast<float>(sh);
            const float g = HdrGaussian(static_cast<float>(x), static_cast<float>(y), 1.0f);
            for (float& w : k.weights[k.taps])
                w = g;
            total += g;
            ++k.taps;
        }
    }
    // The raw weights add up to about 2.17. Dividing by that keeps the overall brightness
    // unchanged and leaves the centre at about 0.18.
    for (int i = 0; i < k.taps; ++i)
        for (float& w : k.weights[i])
            w /= total;
    return k;
}

// The Gaussian values of the 15 taps add up to about 1, so the colour weights add up to about m:
// the multiplier sets how much the line brightens.
HdrKernel HdrBloomLine(uint32_t size, float m, bool horizontal)
{
    HdrKernel k;
    const int axis = horizontal ? 0 : 1;
    auto tap = [&](int index, float offset, float g) {
        k.offsets[index][axis] = offset;
        k.weights[index][0] = k.weights[index][1] = k.weights[index][2] = m * g;
        k.weights[index][3] = 1.0f;
    };
    tap(0, 0.0f, HdrGaussian(0.0f, 0.0f, 1.0f));
    for (int i = 1; i <= 7; ++i) {
        const float offset = static_cast<float>(i) / static_cast<float>(size);
        const float g = HdrGaussian(static_cast<float>(i), 0.0f, 1.0f);
        tap(i, offset, g);
        // The mirrored tap sits seven entries later: i = 3 fills entries 3 and 10.
        tap(i + 7, -offset, g);
    }
    k.taps = 15;
    return k;
}

// Right and bottom are exclusive: a 342 x 194 target gives 1, 1, 341, 193, which is 340 x 192
// texels.
HdrRect HdrInner(const HdrTargetSize& t)
{
    return {1, 1, static_cast<int32_t>(t.width) - 1, static_cast<int32_t>(t.height) - 1};
}

// Source margins narrow the range and destination margins widen it, since the quad also covers the
// destination's border. From inner 342 to inner 172 texels wide, u runs from 1/342 - 1/172, about
// -0.0029, to about 1.0029. A null rectangle means the whole texture and adds no correction.
std::array<float, 4> HdrCoordinateRect(const HdrRect* s, uint32_t sw, uint32_t sh, const HdrRect* d, uint32_t dw,
                                       uint32_t dh)
{
    std::array<float, 4> c = {0.0f, 0.0f, 1.0f, 1.0f};
    if (s != nullptr) {
        const float w = static_cast<float>(sw), h = static_cast<float>(sh);
        c[0] += static_cast<float>(s->left) / w;
        c[1] += static_cast<float>(s->top) / h;
        c[2] -= (w - static_cast<float>(s->right)) / w;
        c[3] -= (h - static_cast<float>(s->bottom)) / h;
    }
    if (d != nullptr) {
        const float w = static_cast<float>(dw), h = static_cast<float>(dh);
        c[0] -= static_cast<float>(d->left) / w;
        c[1] -= static_cast<float>(d->top) / h;
        c[2] += (w - static_cast<float>(d->right)) / w;
        c[3] += (h - static_cast<float>(d->bottom)) / h;
    }
    return c;
}

HdrTargetRoles::HdrTargetRoles()
{
    for (int32_t i = 0; i < HdrTargetCount; ++i)
        m_physical[i] = i;
}

// Exchanges numbers, not texture contents: the last result becomes the input in role 10, and the
// older texture becomes role 9, ready to be overwritten.
void HdrTargetRoles::SwapAdapted() { std::swap(m_physical[9], m_physical[10]); }

namespace {

HdrPass MakePass(const char* technique, int32_t input0, int32_t input1, int32_t target, HdrSampling sampling,
                 HdrValues values = HdrValues::None)
{
    // Zeroing the pass leaves kernel, border, scissor, restore and swap off until a caller turns
    // them on.
    HdrPass pass{};
    pass.technique = technique;
    pass.input0 = input0;
    pass.input1 = input1;
    pass.target = target;
    pass.sampling = sampling;
    pass.values = values;
    pass.coordinates = {0.0f, 0.0f, 1.0f, 1.0f};
    return pass;
}

void WithKernel(HdrPass& pass, const HdrKernel& kernel)
{
    pass.hasKernel = true;
    pass.kernel = kernel;
}

// Source and destination rectangles: the inner one of each flagged target.
void Bordered(HdrPass& pass, const std::array<HdrTargetSize, HdrTargetCount>& t, int32_t source, bool sourceInner,
              int32_t target, bool targetInner)
{
    pass.sourceInner = sourceInner;
    pass.targetInner = targetInner;
    // The quad covers the whole target, so the scissor is what keeps a pass from writing the
    // border texels.
    pass.scissor = targetInner;
    const HdrRect s = HdrInner(t[source]), d = HdrInner(t[target]);
    pass.coordinates = HdrCoordinateRect(sourceInner ? &s : nullptr, t[source].width, t[source].height,
                                         targetInner ? &d : nullptr, t[target].width, t[target].height);
}

} // namespace

std::vector<HdrPass> HdrPasses(const std::array<HdrTargetSize, HdrTargetCount>& t)
{
    std::vector<HdrPass> passes;
    HdrPass p = MakePass("DownScale4x4", 1, -1, 2, HdrSampling::PointMinClamp);
    WithKernel(p, HdrDownScale4x4(t[1].width, t[1].height));
    passes.push_back(p);

    p = MakePass("SampleAvgLum", 2, -1, 15, HdrSampling::Linear, HdrValues::LuminanceVector);
    WithKernel(p, HdrLuminanceSample(t[2].width, t[2].height));
    passes.push_back(p);

    // 64 x 64 -> 16 x 16 -> 4 x 4 -> 1 x 1.
    for (int32_t source : {15, 14, 13}) {
        // Target numbers fall with size, so source - 1 is the next smaller target. The pass that
        // reads 13 writes the single texel of 12 and takes the exposure values.
        const bool last = source == 13;
        p = MakePass(last ? "ResampleAvgLumExp" : "ResampleAvgLum", source, -1, source - 1, HdrSampling::Point,
                     last ? HdrValues::Exposure : HdrValues::None);
        WithKernel(p, HdrDownScale4x4(t[source].width, t[source].height));
        passes.push_back(p);
    }

    // The swap comes first, so input 10 is the previous frame's adaptation, input 12 this frame's
    // measurement and 9 the new result.
    p = MakePass("CalculateAdaptedLum", 10, 12, 9, HdrSampling::Point, HdrValues::ElapsedTime);
    p.swapAdaptedBefore = true;
    passes.push_back(p);
    passes.push_back(MakePass("CalculateAdaptedLum2", 9, -1, 11, HdrSampling::Point, HdrValues::MiddleGray));

    p = MakePass("BrightPassFilter", 2, 11, 3, HdrSampling::Point, HdrValues::BrightPass);
    p.restoreBefore = true;
    Bordered(p, t, 2, true, 3, true);
    passes.push_back(p);

    p = MakePass("GaussBlur5x5", 3, -1, 8, HdrSampling::PointClamp);
    WithKernel(p, HdrGaussBlur5x5(t[3].width, t[3].height));
    // The whole source, border included, is fitted into the inner part of the target.
    Bordered(p, t, 3, false, 8, true);
    passes.push_back(p);

    p = MakePass("DownScale2x2", 8, -1, 4, HdrSampling::PointClamp);
    WithKernel(p, HdrDownScale2x2(t[8].width, t[8].height));
    Bordered(p, t, 8, true, 4, true);
    passes.push_back(p);

    p = MakePass("GaussBlur5x5", 4, -1, 7, HdrSampling::PointClamp);
    WithKernel(p, HdrGaussBlur5x5(t[4].width, t[4].height));
    Bordered(p, t, 4, true, 7, true);
    passes.push_back(p);

    p = MakePass("Bloom", 7, -1, 6, HdrSampling::Point);
    WithKernel(p, HdrBloomLine(t[7].width, 2.0f, true));
    // Targets 4, 6 and 7 have the same size, so these rectangles also fit the actual input 7 and
    // target 6.
    Bordered(p, t, 4, true, 7, true); // the rectangles of the blur before it
    passes.push_back(p);

    p = MakePass("Bloom", 6, -1, 5, HdrSampling::Point);
    WithKernel(p, HdrBloomLine(t[6].height, 3.0f, false));
    // Target 5 has no border and matches the inner size of 6, for example 170 against 172 texels
    // wide, so texels map one to one and no scissor is needed.
    Bordered(p, t, 6, true, 5, false);
    passes.push_back(p);
    return passes;
}
