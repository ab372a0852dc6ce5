// Small synthetic skeletons and animations for the character tests, written
// with the writers of formats/character_file_writer.h.
#pragma once

#include "formats/character_file_writer.h"

#include <cstdint>
#include <string>
#include <vector>

// A small synthetic skeleton of six bones in a chain and a branch:
//   0 "Bip01" (root) -> 1 "Bip01 Pelvis" -> 2 "Bip01 Spine"
//   -> 3 "Bip01 Spine1" -> 4 "Bip01 Head", and 3 -> 5 "Bip01 L UpperArm",
// each one unit above its parent (the arm one unit along x), transforms
// identity; position and rotation parents the same.
SkeletonFixture SmallSkeleton();

// A skeleton shaped like a full biped of the name table: root, pelvis,
// spine chain, neck, head, both legs with toes and both arms with five
// fingers of three joints (about 70 bones).
SkeletonFixture BipedSkeleton();

// An animation of frameCount frames over the named bones where bone k turns
// about Z by (frame + 1) * step * (k + 1) radians.
AnimationFixture TurningAnimation(const std::vector<std::string>& boneNames, int32_t frameCount,
                                  float step);

// The bone names of a skeleton fixture in order.
std::vector<std::string> BoneNamesOf(const SkeletonFixture& skeleton);
