// The skill-action (59) and terraforming (60) windows: preset action-slot
// icons for plowing and the terraforming modes.
#pragma once

class DXInterface;

// Writes the place line into window 60's title and shows it, while the
// window is marked as the terraforming window; nothing without it.
void ShowTerraformingPlace(DXInterface* ui, const char* line);
