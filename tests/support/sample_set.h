// The sample world's set as its generator builds it, for tests that compare
// files with it.
#pragma once

#include "sample_world/sample_world.h"

// Built once per program; a failed build is a test failure and leaves the
// set empty.
const SampleSet& BuiltSampleSet();
