/*
 * Turns the bytes of a skeleton file into a SkeletonFile by moving one ByteReader forward through
 * the header and the four sections. The first loop creates the bones and the later loops fill in
 * names, translations and transforms on those same entries, so the order of the loops is fixed.
 * The first failed check ends the parse with its text in failedStep. The parent links are tested
 * as a whole at the end, once for each tree.
 */
#include "entities/animation/skeleton_file.h"

#include "core/byte_reader.h"

namespace {

YMatrix4 ReadMatrix(ByteReader& in)
{
    YMatrix4 m;
    for (float& v : m.m)
        v = in.F32();
    return m;
}

// Whether following parent links from any bone returns to it, or bone 0
// has a parent: the links then do not form two trees rooted at bone 0.
bool ParentsFormTrees(const std::vector<SkeletonFileBone>& bones, bool byPosition)
{
    const size_t count = bones.size();
    if (count == 0)
        return true;
    const SkeletonFileBone& root = bones[0];
    if ((byPosition ? root.positionParent : root.rotationParent) != -1)
        return false;
    // 0 unvisited, 1 on the current walk, 2 known to end at a root.
    std::vector<uint8_t> state(count, 0);
    std::vector<size_t> walk;
    for (size_t start = 0; start < count; ++start) {
        walk.clear();
        size_t at = start;
        while (true) {
            // Reaching a bone already known to end at a root settles the whole walk, so the total
            // work stays linear in the bone count.
            if (state[at] == 2)
                break;
            // The walk is back on one of its own bones, so the links form a cycle. With parents
            // {-1, 2, 1}, a start at bone 1 marks 1, then 2, and returns to 1. A bone that is its
            // own parent is caught the same way.
            if (state[at] == 1)
                return false;
            state[at] = 1;
            walk.push_back(at);
            // The parent becomes an index without a range test here, so callers must have limited
            // it to count - 1 beforehand.
            const int32_t parent = byPosition ? bones[at].positionParent : bones[at].rotationParent;
            if (parent < 0)
                break;
            at = static_cast<size_t>(parent);
        }
        for (size_t b : walk)
            state[b] = 2;
    }
    return true;
}

} // namespace

bool ParseSkeleton(const uint8_t* data, size_t size, SkeletonFile& out, const char*& failedStep)
{
    out = SkeletonFile();
    failedStep = nullptr;
    ByteReader in(data, size);
    auto fail = [&](const char* text) {
        failedStep = text;
        return false;
    };

    out.version = in.U32();
    if (!in.Ok())
        return fail("Error reading versionNumber: ");
    const int32_t count = in.I32();
    if (!in.Ok() || count < 0)
        return fail("Error reading numBone: ");
    // Room is reserved only for a count the file can hold; a larger one
    // fails at the first missing element.
    if (in.Fits(static_cast<uint64_t>(count), SkeletonBoneRecordSize))
        out.bones.reserve(static_cast<size_t>(count));

    for (int32_t i = 0; i < count; ++i) {
        SkeletonFileBone bone;
        bone.boneId = in.I32();
        if (!in.Ok())
            return fail("Error reading boneIDs: ");
        // The limit is count and not i, so a bone may name a parent that comes later in the file.
        bone.positionParent = in.I32();
        if (!in.Ok() || bone.positionParent < -1 || bone.positionParent >= count)
            return fail("Error reading IDPositionParent: ");
        bone.rotationParent = in.I32();
        if (!in.Ok() || bone.rotationParent < -1 || bone.rotationParent >= count)
            return fail("Error reading IDRotationParent: ");
        out.bones.push_back(bone);
    }

    for (int32_t i = 0; i < count; ++i) {
        // The value is dropped, but its four bytes must be consumed to reach the length. The name
        // goes to bone i by position.
        in.I32();
        if (!in.Ok())
            return fail("Error reading boneIndex: ");
        const int32_t length = in.I32();
        if (!in.Ok() || length < 0 || length > SkeletonNameMaxLength)
            return fail("Error reading name length: ");
        const uint8_t* name = in.Take(static_cast<size_t>(length));
        if (!in.Ok())
            return fail("Error reading name: ");
        // Zero filling ends the text after the copied bytes, which are counted by length and need
        // no terminator in the file.
        char text[YTextShort::Capacity] = {};
        for (int32_t c = 0; c < length; ++c)
            text[c] = static_cast<char>(name[c]);
        out.bones[i].name = text;
    }

    for (int32_t i = 0; i < count; ++i) {
        // Entries are placed by their stored index, so they may come in any order. A repeated
        // index overwrites the earlier value and leaves some other bone at its default.
        const int32_t index = in.I32();
        if (!in.Ok() || index < 0 || index >= count)
            return fail("Error reading boneID: ");
        YVector3 t;
        t.x = in.F32();
        t.y = in.F32();
        t.z = in.F32();
        if (!in.Ok())
            return fail("Error reading bone translation: ");
        out.bones[index].translation = t;
    }

    for (int32_t i = 0; i < count; ++i) {
        const int32_t index = in.I32();
        if (!in.Ok() || index < 0 || index >= count)
            return fail("Error reading boneBaseID: ");
        const YMatrix4 m = ReadMatrix(in);
        if (!in.Ok())
            return fail("Error reading bone transform: ");
        out.bones[index].transform = m;
    }

    if (!ParentsFormTrees(out.bones, true) || !ParentsFormTrees(out.bones, false))
        return fail("Error reading bone parents: ");
    return true;
}
