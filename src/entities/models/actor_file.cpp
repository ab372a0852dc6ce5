/*
 * Turns the text of a character description into an ActorDescription record. ParseActorDescription
 * wraps a byte buffer as a file and hands it to ReadActorDescription, which takes the header in
 * groups of 4, 1, 3 and 3 items and then loops over three-item part entries. Both parts go through
 * one item reader that rejects a group with a gap, so the record is filled in file order and a
 * false result can leave it partly filled.
 */
#include "entities/models/actor_file.h"

#include "core/files/file_reader.h"
#include "core/files/memory_file.h"

#include <cstdlib>
#include <cstring>

namespace {

// The characters that count in a description number: the conversion stops
// at the first other one.
int32_t ReadInt(const YTextLong& item) { return static_cast<int32_t>(std::strtol(item.c_str(), nullptr, 10)); }
float ReadFloat(const YTextLong& item) { return std::strtof(item.c_str(), nullptr); }

// Reads count items through ReadLines; false unless all are present.
bool ReadItems(YFileReader& reader, int32_t count, YTextLong* out)
{
    // The same array serves one group after another, so old text is cleared first; otherwise an
    // item the reader left unset would pass the empty check below.
    for (int32_t i = 0; i < count; ++i)
        out[i] = "";
    if (!reader.ReadLines(count, out))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (out[i].IsEmpty())
            return false;
    }
    return true;
}

// The index in this table is the slot number, so the order must stay as it is.
constexpr const char* PartNames[] = {"head",  "neck",   "torso",  "upperarms", "forearms", "hands",
                                     "pelvis", "thighs", "calves", "feet",      "eyes"};

} // namespace

bool ReadActorDescription(YFileReader& reader, ActorDescription& out)
{
    out = ActorDescription();
    YTextLong items[4];
    if (!ReadItems(reader, 4, items))
        return false;
    out.animationSet = ReadInt(items[0]);
    out.alternateAnimationSet = ReadInt(items[1]);
    out.skeletonName = items[2].c_str();
    out.tween = ReadInt(items[3]) != 0 ? 1 : 0;
    if (!ReadItems(reader, 1, items))
        return false;
    out.placementFlag = ReadInt(items[0]) != 0 ? 1 : 0;
    if (!ReadItems(reader, 3, items))
        return false;
    out.boundsMinimum = YVector3(ReadFloat(items[0]), ReadFloat(items[1]), ReadFloat(items[2]));
    if (!ReadItems(reader, 3, items))
        return false;
    out.boundsMaximum = YVector3(ReadFloat(items[0]), ReadFloat(items[1]), ReadFloat(items[2]));

    while (ReadItems(reader, 3, items)) {
        ActorPartEntry entry;
        entry.slot = CharacterPartSlotFromName(items[0].c_str());
        // The entry's three items are already consumed, so skipping an unknown part keeps the
        // reader aligned on the next entry.
        if (entry.slot < 0)
            continue;
        entry.meshName = items[1].c_str();
        entry.textureName = items[2].c_str();
        out.parts.push_back(entry);
    }
    return true;
}

bool ParseActorDescription(const uint8_t* data, size_t size, ActorDescription& out)
{
    // A larger size would not fit the int32_t cast below.
    if (data == nullptr || size > 0x7FFFFFFF) {
        out = ActorDescription();
        return false;
    }
    YMemoryFile file("description", data, static_cast<int32_t>(size), false);
    return ReadActorDescription(file, out);
}

int32_t CharacterPartSlotFromName(const char* name)
{
    if (name == nullptr)
        return -1;
    YTextLong lower(name);
    lower.ToLower();
    for (int32_t slot = 0; slot < static_cast<int32_t>(sizeof PartNames / sizeof PartNames[0]); ++slot) {
        if (std::strcmp(lower.c_str(), PartNames[slot]) == 0)
            return slot;
    }
    return -1;
}

YTextShort ActorFileName(const char* modelName, int32_t gender)
{
    // 48 characters plus "_" and ".actor" make 55, which leaves eight of the 63 that fit in the
    // text for the number.
    if (!IsPlainName(modelName) || std::strlen(modelName) > 48)
        return YTextShort();
    YTextShort name(modelName);
    name.Append("_");
    name.AppendInt(gender);
    name.Append(".actor");
    return name;
}
