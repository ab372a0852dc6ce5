// How the steps refuse: the text on the alert list for 3000 ms and, for the
// construction refusals, a System line in the chat and the client log.
#pragma once

#include <cstdint>

class YorvuWorld;

constexpr int32_t StepRefusalMs = 3000;

void ShowStepRefusal(YorvuWorld& world, const char* text, bool toChat);
