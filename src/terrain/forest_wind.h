// The wind of the tree forest; least bodies until the forest exists.
#pragma once

#include "terrain/arbor_forest.h"

inline void SetForestWindStrength(DXArborForest&, float) {}
// Advances the trees' sway by the frame's seconds.
inline void UpdateForestWind(DXArborForest&, float) {}
