// The HDR stage's numbers and its pass list, apart from the device: the
// tone values by the hour, the sixteen target sizes, the sampling kernels,
// the coordinate rectangles of passes into bordered targets and the order
// of the passes, in which the two adapted-luminance targets change roles
// every frame.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

constexpr int32_t HdrTargetCount = 16;
constexpr int32_t HdrKernelSize = 16;

// 0 by day (08:00 to 18:00), 1 by night (20:00 to 06:00), linear between.
float HdrNightFactor(float hour);

// The tone values p0..p3 and the bright-pass threshold for a night factor:
// the day set (0.75, 0.8, 0.5, 1) with 0.75 moved toward the night set
// (0.2, 0.75, 0.075, 1) with 0.9.
struct HdrToneSet {
    float p[4];
    float threshold;
};
HdrToneSet HdrToneSetAt(float nightFactor);

enum class HdrFormat { A8R8G8B8, R32F, R16F };
struct HdrTargetSize {
    uint32_t width, height;
    HdrFormat format;
    bool bordered; // one texel of border on each side
};
// The targets for a screen of w x h; the cropped size is w and h rounded
// down to multiples of 8.
std::array<HdrTargetSize, HdrTargetCount> HdrTargetSizes(uint32_t width, uint32_t height);

// Kernels: offsets (x, y) and weights as four-float vectors, unused entries
// zero.
struct HdrKernel {
    float offsets[HdrKernelSize][4] = {};
    float weights[HdrKernelSize][4] = {};
    int32_t taps = 0;
};
HdrKernel HdrDownScale4x4(uint32_t sourceWidth, uint32_t sourceHeight);
HdrKernel HdrDownScale2x2(uint32_t sourceWidth, uint32_t sourceHeight);
// Nine taps a third of a texel apart, for the first luminance sample.
HdrKernel HdrLuminanceSample(uint32_t sourceWidth, uint32_t sourceHeight);
// The 13 taps with |x| + |y| < 3, Gaussian weights (deviation 1) summing to 1.
HdrKernel HdrGaussBlur5x5(uint32_t sourceWidth, uint32_t sourceHeight);
// 15 taps along one axis: 0, then 1..7 and -1..-7 texels of size s, weights
// m G(k, 0) in red, green and blue and 1 in alpha.
HdrKernel HdrBloomLine(uint32_t size, float multiplier, bool horizontal);
float HdrGaussian(float x, float y, float rho);

// A texel rectangle: left, top, right, bottom.
struct HdrRect {
    int32_t left, top, right, bottom;
};
// The inner rectangle of a bordered target.
HdrRect HdrInner(const HdrTargetSize& target);
// Texture coordinates (umin, vmin, umax, vmax) that map the source
// rectangle (when given) onto the destination rectangle (when given) while
// the quad covers the whole target.
std::array<float, 4> HdrCoordinateRect(const HdrRect* source, uint32_t sourceWidth, uint32_t sourceHeight,
                                       const HdrRect* destination, uint32_t destinationWidth,
                                       uint32_t destinationHeight);

// Sampling of a pass on stages 0 and 1.
enum class HdrSampling { PointMinClamp, Linear, Point, PointClamp };
// Which values a pass sets besides its kernel.
enum class HdrValues { None, LuminanceVector, Exposure, ElapsedTime, MiddleGray, BrightPass };

struct HdrPass {
    const char* technique;
    int32_t input0, input1;  // target numbers, -1 none
    int32_t target;
    bool sourceInner, targetInner; // coordinate rectangles (and scissor on the target)
    bool hasKernel;
    HdrKernel kernel;
    HdrSampling sampling;
    HdrValues values;
    // Before this pass the saved render target comes back, sampling turns
    // linear and wrapped, culling counter-clockwise.
    bool restoreBefore;
    // Before this pass roles 9 and 10 change places.
    bool swapAdaptedBefore;
    std::array<float, 4> coordinates;
    bool scissor;
};

// Which physical target plays each of the sixteen roles; roles 9 and 10
// (this frame's and the previous frame's adapted luminance) change places
// every frame.
class HdrTargetRoles {
public:
    HdrTargetRoles();
    void SwapAdapted();
    int32_t operator[](int32_t role) const { return m_physical[role]; }

private:
    std::array<int32_t, HdrTargetCount> m_physical;
};

// The 13 drawing passes of a frame, in order, with target roles (the
// caller swaps the adapted targets between the luminance and adaptation
// passes).
std::vector<HdrPass> HdrPasses(const std::array<HdrTargetSize, HdrTargetCount>& sizes);
