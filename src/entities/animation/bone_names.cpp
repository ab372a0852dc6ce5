/*
 * Converts between bone names and fixed ids through one constant array in which a name's position
 * is its id. Going from name to id scans the array without regard to case, and going from id to
 * name is a range-checked index. Neither direction keeps state, and the returned names are string
 * literals, so they stay valid for the whole run and must not be freed.
 */
#include "entities/animation/bone_names.h"

namespace {

// The order is a contract: BoneIdRoot, BoneIdUpperBody and BoneIdHead are the positions 0, 41 and
// 90 here, so a name inserted in the middle shifts the ids after it. A list shorter than
// BoneNameCount would still compile and leave null pointers at its end for BoneIdFromName to
// compare against.
const char* const kBoneNames[BoneNameCount] = {
    "Bip01", "Bip01 Pelvis", "Bip01 Spine", "Bip01 L Thigh", "Bip01 L Calf", "Bip01 L HorseLink",
    "Bip01 L Foot", "Bip01 L Toe0", "Bip01 L Toe01", "Bip01 L Toe02", "Bip01 L Toe1",
    "Bip01 L Toe11", "Bip01 L Toe12", "Bip01 L Toe2", "Bip01 L Toe21", "Bip01 L Toe22",
    "Bip01 L Toe3", "Bip01 L Toe31", "Bip01 L Toe32", "Bip01 L Toe4", "Bip01 L Toe41",
    "Bip01 L Toe42", "Bip01 R Thigh", "Bip01 R Calf", "Bip01 R HorseLink", "Bip01 R Foot",
    "Bip01 R Toe0", "Bip01 R Toe01", "Bip01 R Toe02", "Bip01 R Toe1", "Bip01 R Toe11",
    "Bip01 R Toe12", "Bip01 R Toe2", "Bip01 R Toe21", "Bip01 R Toe22", "Bip01 R Toe3",
    "Bip01 R Toe31", "Bip01 R Toe32", "Bip01 R Toe4", "Bip01 R Toe41", "Bip01 R Toe42",
    "Bip01 Spine1", "Bip01 Spine2", "Bip01 Spine3", "Bip01 Spine4", "Bip01 Neck",
    "Bip01 L Clavicle", "Bip01 L UpperArm", "Bip01 L Forearm", "Bip01 L ForeTwist", "Bip01 L Hand",
    "Bip01 L Finger0", "Bip01 L Finger01", "Bip01 L Finger02", "Bip01 L Finger1",
    "Bip01 L Finger11", "Bip01 L Finger12", "Bip01 L Finger2", "Bip01 L Finger21",
    "Bip01 L Finger22", "Bip01 L Finger3", "Bip01 L Finger31", "Bip01 L Finger32",
    "Bip01 L Finger4", "Bip01 L Finger41", "Bip01 L Finger42", "Bip01 R Clavicle",
    "Bip01 R UpperArm", "Bip01 R Forearm", "Bip01 R ForeTwist", "Bip01 R Hand", "Bip01 R Finger0",
    "Bip01 R Finger01", "Bip01 R Finger02", "Bip01 R Finger1", "Bip01 R Finger11",
    "Bip01 R Finger12", "Bip01 R Finger2", "Bip01 R Finger21", "Bip01 R Finger22",
    "Bip01 R Finger3", "Bip01 R Finger31", "Bip01 R Finger32", "Bip01 R Finger4",
    "Bip01 R Finger41", "Bip01 R Finger42", "Bip01 Neck1", "Bip01 Neck2", "Bip01 Neck3",
    "Bip01 Neck4", "Bip01 Head", "Bip01 Ponytail1", "Bip01 Ponytail11", "Bip01 Ponytail12",
    "Bip01 Ponytail13", "Bip01 Ponytail14", "Bip01 Ponytail2", "Bip01 Ponytail21",
    "Bip01 Ponytail22", "Bip01 Ponytail23", "Bip01 Ponytail24", "Bip01 Tail", "Bip01 Tail1",
    "Bip01 Tail2", "Bip01 Tail3", "Bip01 Tail4", "Bip01 Tail5", "Bip01 HeadNub",
    "Bip01 L Finger0Nub", "Bip01 L Finger1Nub", "Bip01 L Finger2Nub", "Bip01 L Finger3Nub",
    "Bip01 L Finger4Nub", "Bip01 R Finger0Nub", "Bip01 R Finger1Nub", "Bip01 R Finger2Nub",
    "Bip01 R Finger3Nub", "Bip01 R Finger4Nub", "Bip01 L Toe0Nub", "Bip01 L Toe1Nub",
    "Bip01 L Toe2Nub", "Bip01 L Toe3Nub", "Bip01 L Toe4Nub", "Bip01 R Toe0Nub", "Bip01 R Toe1Nub",
    "Bip01 R Toe2Nub", "Bip01 R Toe3Nub", "Bip01 R Toe4Nub", "Bip01 Ponytail1Nub",
    "Bip01 Ponytail2Nub", "Bip01 TailNub", "BoneEarR01", "BoneEarR02", "BoneEarREnd", "BoneEarL01",
    "BoneEarL02", "BoneEarLEnd",
};

} // namespace

int32_t BoneIdFromName(const YTextShort& name)
{
    // Searches upward from id 0 and stops at the first match, so "bip01 head" gives 90 just as
    // "Bip01 Head" does.
    for (int32_t id = 0; id < BoneNameCount; ++id) {
        if (TextEqualsNoCase(name.c_str(), kBoneNames[id]))
            return id;
    }
    return -1;
}

const char* BoneNameFromId(int32_t id)
{
    // Both ends are checked, so the -1 of a failed BoneIdFromName can be passed straight in and
    // comes back as null.
    return id >= 0 && id < BoneNameCount ? kBoneNames[id] : nullptr;
}
