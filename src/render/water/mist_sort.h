// The order in which waterfall mist is drawn: back to front from the eye.
#pragma once

#include "core/math/vector3.h"
#include "world/water/water_chunk.h"

#include <vector>

// The particle's drawn height: it rises and falls with its age t (0 to 1).
float MistDisplayedHeight(const WaterParticle& particle);
// 1 when b is farther from the eye than a, -1 when a is farther, 0 when
// equal (squared distances of the drawn positions).
int CompareMistParticlesFarFirst(const YVector3& eye, const WaterParticle& a, const WaterParticle& b);
// Farthest first; particles at equal distance keep their order.
void SortMistFarFirst(const YVector3& eye, std::vector<WaterParticle>& particles);
