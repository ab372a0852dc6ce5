/*
 * Body of the object scan command: it does nothing and reports success.
 */
#include "actions/action.h"

bool YorvuAction_ObjectScan::Run() { return true; }
