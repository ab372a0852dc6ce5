// The control bar's level-up and stat-up buttons. The level-up and stat-up
// windows belong to the character's advancement, not built yet: their Run is
// the base's.
#pragma once

#include "actions/action.h"

class YorvuAction_LevelUp : public YAction, public CommandNotBuilt {};

class YorvuAction_StatUpRequest : public YAction, public CommandNotBuilt {};
