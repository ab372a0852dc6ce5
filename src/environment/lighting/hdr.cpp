/*
 * Turns the option and the stage's readiness into a 1 or 0 flag.
 */
#include "environment/lighting/hdr.h"

uint8_t HdrEnabledFor(bool option, bool ready) { return option && ready ? 1 : 0; }
