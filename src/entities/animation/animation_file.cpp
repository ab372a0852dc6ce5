/*
 * Reads animations and their event scripts from a pack into a CharacterAnimation. LoadAnimation
 * opens the pack, fetches the binary entry and hands its bytes to ParseAnimation, which fills the
 * bone names, frame matrices and root translations in file order. Only after that succeeds does it
 * look for the optional script, whose groups ParseAnimationScript turns into events. A malformed
 * animation is reported through Fail and ends the load, while a missing script does not change the
 * result.
 */
#include "entities/animation/animation_file.h"

#include "core/byte_reader.h"
#include "core/error_reporter.h"
#include "core/files/memory_file.h"
#include "core/files/packer.h"
#include "entities/animation/bone_names.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

constexpr char kAnimationPack[] = "Anim";

// Returns false so that a parse step can report and leave in one statement.
bool Fail(const char* text, const char* fileName)
{
    YTextLong report(text);
    report.Append(fileName);
    ReportError(nullptr, report);
    return false;
}

// As the C library reads a decimal integer: blanks, a sign, the digits up to
// the first other character; 0 without digits; clamped to 32 bits.
int32_t DecimalValue(const char* text)
{
    // The clamps matter where long has 64 bits: "3000000000" becomes 2147483647 instead of
    // wrapping in the cast.
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

// Fields are read strictly in sequence, so every unused one must still be consumed or all later
// reads shift. The counts are stored as soon as they are read, before the tables they describe are
// filled.
bool ParseAnimation(CharacterAnimation& animation, const uint8_t* data, size_t size,
                    const char* fileName, int32_t id)
{
    ByteReader in(data, size);
    animation.id = id;
    animation.frameBoneIds.clear();
    animation.matrices.clear();
    animation.quaternions.clear();
    animation.rootTranslations.clear();
    animation.boneIdList.clear();

    // The version is consumed only to reach the bone count.
    in.U32();
    if (!in.Ok())
        return Fail("Error reading versionNumber: ", fileName);
    const int32_t boneCount = in.I32();
    if (!in.Ok() || boneCount < 0)
        return Fail("Error reading numBone: ", fileName);
    animation.boneCount = boneCount;
    const int32_t frameCount = in.I32();
    if (!in.Ok() || frameCount < 0)
        return Fail("Error reading numFrame: ", fileName);
    animation.frameCount = frameCount;
    animation.hasRootTranslation = in.U8() != 0 ? 1 : 0;
    if (!in.Ok())
        return Fail("Error reading full flag: ", fileName);

    for (int32_t i = 0; i < boneCount; ++i) {
        in.I32();
        if (!in.Ok())
            return Fail("Error reading boneIndex: ", fileName);
        // Checking the length before the cast keeps a negative value from becoming a huge size,
        // and the upper limit bounds the copy into text.
        const int32_t length = in.I32();
        if (!in.Ok() || length < 0 || length > AnimationNameMaxLength)
            return Fail("Error reading name length: ", fileName);
        const uint8_t* name = in.Take(static_cast<size_t>(length));
        if (!in.Ok())
            return Fail("Error reading name: ", fileName);
        // Name bytes are copied without a terminator, so the zero fill supplies it. This needs a
        // Capacity of at least 64 for the longest name of 63.
        char text[YTextShort::Capacity] = {};
        for (int32_t c = 0; c < length; ++c)
            text[c] = static_cast<char>(name[c]);
        // A name the table lacks keeps its place, so later matrices stay on
        // their bones.
        animation.boneIdList.push_back(BoneIdFromName(YTextShort(text)));
    }

    const bool withRoot = animation.hasRootTranslation != 0;
    // Such frames take no bytes, so reads could never fail and a huge frame count would spin
    // through the loop below for nothing.
    if (boneCount == 0 && !withRoot)
        return true;  // frames of nothing
    // The tables are sized up front only for counts the file can hold; a
    // larger count fails at the first missing entry.
    const size_t frameBytes = AnimationBoneEntrySize * static_cast<size_t>(boneCount) +
                              (withRoot ? AnimationRootEntrySize : 0);
    // Two bones with a root take 2 * 68 + 20 = 156 bytes a frame, so 10 frames need 1560 bytes
    // left. Without this test a damaged count could ask for an enormous allocation.
    if (in.Fits(static_cast<uint64_t>(frameCount), frameBytes)) {
        const size_t entries = static_cast<size_t>(frameCount) * static_cast<size_t>(boneCount);
        animation.matrices.reserve(entries);
        animation.frameBoneIds.reserve(entries);
        if (withRoot)
            animation.rootTranslations.reserve(static_cast<size_t>(frameCount));
    }
    for (int32_t f = 0; f < frameCount; ++f) {
        for (int32_t k = 0; k < boneCount; ++k) {
            const int32_t boneId = in.I32();
            if (!in.Ok())
                return Fail("Error reading boneIDs: ", fileName);
            YMatrix4 m;
            // The single check after the loop relies on Ok staying false once a read has failed.
            for (float& v : m.m)
                v = in.F32();
            if (!in.Ok())
                return Fail("Error reading bones: ", fileName);
            // Ids and matrices grow together, so bone k of frame f is at f * boneCount + k in
            // both: with 20 bones, bone 2 of frame 3 is entry 62.
            animation.frameBoneIds.push_back(boneId);
            animation.matrices.push_back(m);
        }
        if (withRoot) {
            in.I32();
            if (!in.Ok())
                return Fail("Error reading rootID: ", fileName);
            YVector3 t;
            t.x = in.F32();
            t.y = in.F32();
            t.z = in.F32();
            if (!in.Ok())
                return Fail("Error reading translations: ", fileName);
            animation.rootTranslations.push_back(t);
            in.Skip(4);
            if (!in.Ok())
                return Fail("Error reading translations: ", fileName);
        }
    }
    // Runs last because it works on the finished animation; a failed parse leaves the quaternions
    // empty.
    FillBoneQuaternions(animation);
    return true;
}

void ParseAnimationScript(const uint8_t* data, size_t size, const char* fileName,
                          std::vector<AnimationEvent>& events)
{
    // The memory file takes a 32-bit size, so a larger one must be turned away before the cast.
    if (data == nullptr || size > static_cast<size_t>(INT32_MAX))
        return;
    YMemoryFile file(fileName, data, static_cast<int32_t>(size), false);
    std::vector<YTextLong> group;
    while (file.ReadLineList(3, group)) {
        // Text without leading digits also reads as 0, so a heading or remark in the type position
        // drops its whole group.
        const int32_t type = DecimalValue(group[0]);
        if (type == 0)
            continue;
        AnimationEvent event;
        event.type = type;
        event.text = group[1].c_str();
        event.frame = DecimalValue(group[2]);
        events.push_back(event);
    }
}

bool LoadAnimation(CharacterAnimation& animation, const YTextLong& name, int32_t id)
{
    animation.name = name;
    // The pointer owns the opened pack and releases it on every return, after the load has
    // finished with it.
    std::unique_ptr<YPacker> pack(OpenPack(kAnimationPack));
    return pack != nullptr && LoadAnimation(animation, *pack, name, id);
}

bool LoadAnimation(CharacterAnimation& animation, YPacker& pack, const YTextLong& name, int32_t id)
{
    animation.name = name;
    const YTextLong entry = name + ".anim";
    uint8_t* raw = nullptr;
    uint32_t size = 0;
    pack.Load(entry, raw, size);
    // Ownership is taken at once, so the buffer is freed on the failing returns too. A null buffer
    // is how a missing entry shows.
    std::unique_ptr<uint8_t[]> data(raw);
    if (data == nullptr)
        return false;
    if (!ParseAnimation(animation, data.get(), size, entry, id))
        return false;

    const YTextLong scriptEntry = name + ".script";
    // raw still points at the buffer owned by data. Clearing it keeps a missing script from
    // handing the same buffer to a second owner.
    raw = nullptr;
    size = 0;
    pack.Load(scriptEntry, raw, size);
    std::unique_ptr<uint8_t[]> script(raw);
    if (script != nullptr)
        ParseAnimationScript(script.get(), size, scriptEntry, animation.events);
    return true;
}
