#include "actions/dialog_actions.h"

bool YorvuAction_Action::Run() { return false; }
