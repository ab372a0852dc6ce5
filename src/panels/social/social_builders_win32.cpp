// Window builders of the tribe, town, social and quest panels: not built yet, each adds its
// windows with the least body (panels/stand_in_window.h).
#include "core/engine.h"
#include "panels/stand_in_window.h"

// The helper gets a bare pointer, so the count passed with it must match the array's length. Both
// windows share one caption and differ by id.
bool YorvuEngine::BuildTribePanel()
{
    const int32_t ids[] = {28, 85};
    return AddStandInWindows(*this, "Tribe", ids, 2);
}

// A single window: the helper's index, or -1 on failure, is turned into the builder's success
// flag.
bool YorvuEngine::BuildTribeNameSelectPanel() { return AddStandInWindow(*this, "Tribe_Name_Select", 86) >= 0; }

bool YorvuEngine::BuildSocialPanel()
{
    const int32_t ids[] = {61, 62};
    return AddStandInWindows(*this, "Social", ids, 2);
}

bool YorvuEngine::BuildTownPanel()
{
    // The ids have gaps: 64..70, 72..76, then 87 and 88, which makes 7 + 5 + 2 = 14. A new id
    // needs the count raised too.
    const int32_t ids[] = {64, 65, 66, 67, 68, 69, 70, 72, 73, 74, 75, 76, 87, 88};
    return AddStandInWindows(*this, "Town", ids, 14);
}

bool YorvuEngine::BuildQuestPanel()
{
    const int32_t ids[] = {77, 78, 79, 80, 81, 82, 83, 84};
    return AddStandInWindows(*this, "Quest", ids, 8);
}

bool YorvuEngine::BuildPermitsPanel()
{
    const int32_t ids[] = {108, 110};
    return AddStandInWindows(*this, "Permits", ids, 2);
}

bool YorvuEngine::BuildLocksPanel()
{
    const int32_t ids[] = {109, 111};
    return AddStandInWindows(*this, "Locks", ids, 2);
}

bool YorvuEngine::BuildWelcomeStationPanel()
{
    const int32_t ids[] = {96, 97, 98};
    return AddStandInWindows(*this, "WelcomeStation", ids, 3);
}
