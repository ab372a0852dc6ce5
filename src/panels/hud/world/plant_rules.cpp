/*
 * Formats a crop's state line and sorts the overlay entries; a dead crop returns early, since its
 * line shows neither days nor maturity.
 */
#include "panels/hud/world/plant_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

YTextShort CropStateText(int32_t state, float daysLeft, int32_t maturity)
{
    if (state == CropDead)
        return YTextShort("Dead");
    char days[64];
    // Rounded up before printing, so 2.1 reads "3.00 Days Left" and the decimals are zeros.
    std::snprintf(days, sizeof days, "%.2f Days Left", static_cast<double>(std::ceil(daysLeft)));
    char text[160];
    if (state == CropWilted)
        std::snprintf(text, sizeof text, "Wilted: %s", days);
    else
        std::snprintf(text, sizeof text, "%s%s / Maturity %d%%",
                      maturity >= CropRipeMaturity ? "Ready to Harvest: " : "Growing: ", days, maturity);
    return YTextShort(text);
}

void SortPlantEntries(std::vector<PlantEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PlantEntry& a, const PlantEntry& b) { return a.distance > b.distance; });
}
