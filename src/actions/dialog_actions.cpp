/*
 * Both dialog commands' Run returns false and changes no state.
 */
#include "actions/dialog_actions.h"

bool YorvuAction_DialogAction::Run() { return false; }

bool YorvuAction_Confirm::Run() { return false; }
