// The name plates over nearby characters: which creatures get one and what
// each plate shows. The plates are entries of the interface's list, drawn
// farthest first so that nearer plates cover farther ones.
#pragma once

#include "ui/interface.h"

#include <vector>

class YorvuCreature;
class YorvuPlayer;

// In combat mode the creatures nearer than this (horizontally) get plates.
constexpr float CombatPlateRange = 25.0f;

// The target or the hovered creature: model loaded, not dead, not hiding.
bool MarkerGetsPlate(const YorvuCreature& creature);
// A creature of the world in combat mode: active, not dead, not hiding,
// model loaded, conscious or with unconscious time left, nearer than 25
// units (the cheap flags are tested first, the distance last).
bool NearbyGetsPlate(const YorvuCreature& creature, const YorvuPlayer& player);
// The height above the feet where a plate stands: just over the head.
float PlateHeight(const YorvuCreature& creature);
// The entry of a creature, without its screen point.
NearbyCharacterEntry PlateEntry(const YorvuCreature& creature, const YorvuPlayer& player);
// Farthest first; equal distances keep their order.
void SortPlates(std::vector<NearbyCharacterEntry>& entries);
