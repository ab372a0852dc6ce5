// Shadow maps, blob shadows, the screen transition, glow and the selection
// circle: created at start-up, deleted at shutdown.
#pragma once

#include "environment/blob_shadows/simple_shadows.h"
#include "environment/glow/glow.h"
#include "environment/selection/selection.h"
#include "environment/transition/transition_effect.h"
#include "render/shadows/shadow_map.h"
