/*
 * Sends one refusal text to the alert list and, when asked, to the chat, skipping a service that
 * is not set.
 */
#include "actions/timed/crafting/step_refusals.h"

#include "actions/timed/crafting/crafting_services.h"
#include "core/alert_list.h"
#include "world/world.h"

void ShowStepRefusal(YorvuWorld& world, const char* text, bool toChat)
{
    if (world.alerts != nullptr)
        world.alerts->ShowAlert(text, StepRefusalMs, false);
    if (toChat && world.craftingServices != nullptr)
        world.craftingServices->PostSystemLine(YTextLong(text));
}
