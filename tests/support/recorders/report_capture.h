// Keeps the reports made during its life (no log, no boxes); the reporter is
// reset around it.
#pragma once

#include "core/error_reporter.h"

#include <string>
#include <vector>

class ReportCapture {
public:
    ReportCapture()
    {
        ReporterInit();
        ErrorReporter().keepHistory = true;
    }
    ~ReportCapture() { ReporterInit(); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    // The texts reported since the last call, oldest first.
    std::vector<std::string> Take()
    {
        std::vector<std::string> texts;
        char text[1024];
        while (PopReportHistory(text))
            texts.insert(texts.begin(), text);
        return texts;
    }
};
