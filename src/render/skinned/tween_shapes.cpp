/*
 * Builds the file names of a tween mesh's shapes and effect, and turns a tween and a muscle value
 * into three shapes with two blend factors, all without shared state.
 */
#include "render/skinned/tween_shapes.h"

#include <cmath>
#include <cstring>

YTextShort TweenShapeFileName(const char* fileName, int32_t shape, const char* extension)
{
    YTextShort name(fileName);
    switch (shape) {
    case TweenBaseShape:
        name.Append("_0");
        break;
    case 0:
        name.Append("_1");
        break;
    default:
        name.Append("_");
        name.AppendInt(shape);
        break;
    }
    name.Append(extension);
    return name;
}

YTextShort TweenEffectFileName(const char* baseEffectFile)
{
    YTextShort name(baseEffectFile);
    const int32_t length = name.Length();
    name.Buffer()[length > 3 ? length - 3 : 0] = '\0';
    name.Append("Tween.fx");
    return name;
}

TweenShapeChoice ChooseTweenShapes(float tween, float muscle, const bool present[TweenShapeCount])
{
    TweenShapeChoice choice;
    // The negated test also turns NaN into 0.
    if (!(tween >= 0.0f))
        tween = 0.0f;
    // Kept below 2 so that floor gives 1 and the factor ends near 1 instead of dropping back to 0.
    if (tween > 1.99999f)
        tween = 1.99999f;
    if (!(muscle >= 0.0f))
        muscle = 0.0f;
    if (muscle > 1.0f)
        muscle = 1.0f;
    if (!present[3])
        muscle = 0.0f;

    const int32_t second = tween < 1.0f ? 0 : 2;
    // Apart from shape 3, only the variant on tween's side counts: at 0.5 with just shape 2
    // present the result is plain.
    if (!present[second] && !present[3]) {
        choice.plain = true;
        return choice;
    }
    choice.shapes[0] = TweenBaseShape;
    choice.shapes[1] = present[second] ? second : TweenBaseShape;
    choice.shapes[2] = present[3] ? 3 : TweenBaseShape;
    // The factor is the distance from the base: tween 0.25 gives 0.75 towards shape 0, 1.25 gives
    // 0.25 towards shape 2, and 1.0 gives 0.
    float t = tween - std::floor(tween);
    if (tween < 1.0f)
        t = 1.0f - t;
    choice.factor = t;
    choice.muscle = muscle;
    return choice;
}
