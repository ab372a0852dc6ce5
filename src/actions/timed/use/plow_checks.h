// What the plow and terraform checks share (this folder only).
#pragma once

#include "actions/timed/use/ground_rules.h"

class YorvuPlayer;
class YorvuWorld;

// The player's terraform settings record.
TerraformSettings TerraformSettingsOf(const YorvuPlayer& player);
// The spill test on the player's spot: false, with its alerts, when the
// terrain fill would even out cells and the ring's slope or a surface
// within 9 forbids it.
bool PassesSpillTest(YorvuWorld& world, YorvuPlayer& player);
