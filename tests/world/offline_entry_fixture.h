// A test fixture with the process's engine prepared for an offline entry at
// (10, 20) in sector 3281, the synthetic zone's upper right sector, and put
// back afterwards. Windows only.
#pragma once

#include "core/engine.h"
#include "support/recorders/report_capture.h"
#include "world/entry_engine_scope.h"
#include "world/zones/zone_test_files.h"

#include <gtest/gtest.h>

class OfflineEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureZoneArchive());
        YorvuEngine& e = Engine();
        e.options.offlineMode = true;
        e.options.offlineSector = 3281;
        e.options.offlineX = 10.0f;
        e.options.offlineZ = 20.0f;
    }

    // Raises the loading flag as message 29 does, then runs the engine's
    // frames until the entry has finished.
    static bool LoadThroughFrames()
    {
        Engine().clientState.SetLoading(true);
        return RunFramesWhileLoading();
    }

    EntryEngineScope engineScope;
    ReportCapture reports;
};
