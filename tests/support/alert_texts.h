// The texts the alert list shows now, first to last.
#pragma once

#include "core/alert_list.h"

#include <string>
#include <vector>

inline std::vector<std::string> AlertTexts(const AlertList& alerts)
{
    AlertLine lines[AlertList::LineCount];
    const int32_t live = alerts.Snapshot(lines);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < live; ++i)
        texts.push_back(lines[i].text);
    return texts;
}
