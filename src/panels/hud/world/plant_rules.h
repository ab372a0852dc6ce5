// The plant overlay's texts and order: the state line of a crop and the
// farthest-first order of the overlays.
#pragma once

#include "core/text.h"
#include "ui/interface.h"

#include <cstdint>
#include <vector>

constexpr int32_t CropKind = 10;
constexpr int32_t CropWilted = 30;
constexpr int32_t CropDead = 40;
constexpr int32_t CropRipeMaturity = 75;
// While the skill-action window is open, crops nearer than this get
// overlays.
constexpr float CropOverlayRange = 10.0f;

// "Dead"; "Wilted: " + days; else "Ready to Harvest: " (maturity 75 and
// more) or "Growing: ", the days and " / Maturity n%"; the days are the
// ceiling of the days left with two decimals and " Days Left". Cut at 63.
YTextShort CropStateText(int32_t state, float daysLeft, int32_t maturity);
// Farthest first; equal distances keep their order.
void SortPlantEntries(std::vector<PlantEntry>& entries);
