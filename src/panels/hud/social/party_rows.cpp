/*
 * Plain arithmetic behind the party window's bars and height; no state is kept between calls.
 */
#include "panels/hud/social/party_rows.h"

PartyBarValues MemberBarValues(uint32_t current, uint32_t maximum)
{
    PartyBarValues bar;
    bar.shownCurrent = static_cast<float>(current);
    bar.shownMaximum = static_cast<float>(maximum);
    if (maximum == 0)
        return bar;
    const float percent = bar.shownCurrent / bar.shownMaximum * 100.0f;
    // 2147483520 is the largest float below 2 to the 31st, so the cast stays in range.
    bar.value = percent < 2147483520.0f ? static_cast<int32_t>(percent) : 2147483520;
    return bar;
}

float PartyWindowHeight(size_t entries)
{
    const float n = static_cast<float>(entries);
    return 45.0f * (n + 1.0f) + 5.0f * n;
}
