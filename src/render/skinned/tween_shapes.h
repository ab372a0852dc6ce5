// The choices of a tween skinned mesh that need no device: the files of its
// shapes, its blending effect, and which shapes a draw blends with what
// factors.
#pragma once

#include "core/text.h"

#include <cstdint>

// Shapes: 0 first variant, 1 the base (the mesh itself), 2 second variant,
// 3 third variant.
constexpr int32_t TweenShapeCount = 4;
constexpr int32_t TweenBaseShape = 1;

// The file of a shape for a mesh file name and extension: the base is
// name + "_0" + extension, shape 0 name + "_1", shape 2 name + "_2", shape 3
// name + "_3" (cut at 63 characters).
YTextShort TweenShapeFileName(const char* fileName, int32_t shape, const char* extension);

// The blending effect of a base effect file: its name (63 characters at
// most) without the last three characters (the ".fx"), then "Tween.fx".
YTextShort TweenEffectFileName(const char* baseEffectFile);

struct TweenShapeChoice {
    // Only the base (no variant to blend): drawn as a plain skinned mesh.
    bool plain = false;
    // The shape on each of the streams 0, 1 and 2; its texture in the
    // shape-texture list is the same index.
    int32_t shapes[3] = {TweenBaseShape, TweenBaseShape, TweenBaseShape};
    // "tweenFactor" x and y: towards the stream-1 shape and the stream-2
    // shape.
    float factor = 0.0f;
    float muscle = 0.0f;
};

// tween from 0 (first variant) through 1 (the base) to 2 (second variant),
// clamped to [0, 1.99999]; muscle towards the third variant, clamped to
// [0, 1] and 0 without it. A missing shape is replaced by the base.
TweenShapeChoice ChooseTweenShapes(float tween, float muscle, const bool present[TweenShapeCount]);
