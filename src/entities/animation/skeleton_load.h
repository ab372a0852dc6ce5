// Loading a model's skeleton from the "Character" pack.
#pragma once

#include "core/text.h"

class Character;
struct SkeletonFile;

// Joins the four parts of the path (MakePath), reads that entry of the pack
// "Character" and gives the model its bones, fixed ids, trees, upper body,
// bind pose and blend records. On any failure, reported in the file's own
// words, the model is left without a skeleton (no bones, nothing to pose).
bool LoadSkeleton(Character& model, const char* drive, const char* folder, const char* fileName,
                  const char* extension);

// The model's skeleton from a read file: bones in file order (a default
// root when the file has none), trees, upper-body list, bind pose and its
// inverse, one blend record per bone. Replaces any skeleton the model had.
bool ApplySkeleton(Character& model, const SkeletonFile& file);
