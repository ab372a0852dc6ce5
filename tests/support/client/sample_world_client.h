// A test fixture whose suite runs the client in this process, started in a
// working folder of its own that holds the sample world (protocol.cfg only
// when the suite gives one), laid out as scripts/run lays out run/. Windows
// only.
#pragma once

#include "sample_world/sample_world.h"
#include "support/client/engine_frames.h"
#include "support/client/message_box_dismisser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Empties folder and copies the sample world into it. The set is built and
// written once for every program of a test run, beside their run folders
// (the working folder's parent), by the first program that needs it; the
// others wait for it and copy it.
bool WriteSampleWorld(const std::string& folder, std::string& error);

class SampleWorldClientTest : public ::testing::Test {
protected:
    // Writes the sample world into folder (emptied first, see
    // WriteSampleWorld) with its Log and Save folders, and protocolConfig as
    // protocol.cfg when given, makes it the working folder and starts the
    // client there. YORVU_LIGHT_CLIENT (set by the test run) makes it a light
    // client, whose options file holds the least graphics settings, which
    // more than halve the software rasteriser's time for each frame: "small"
    // in an 800x600 window, for parts whose tests look at no graphics effect
    // and at no window's place on the full screen; "full-screen" for parts
    // whose tests look at no graphics effect only.
    static void StartClient(const char* folder, const char* protocolConfig = nullptr);
    // Shuts the started client down and leaves its folder.
    static void StopClient();
    void SetUp() override
    {
        ASSERT_TRUE(made) << madeError;
        ASSERT_TRUE(started);
    }

    static inline bool made = false;
    static inline std::string madeError;
    static inline bool started = false;
    // Error boxes closed while the client runs.
    static inline MessageBoxDismisser* errorBoxes = nullptr;
};

// Keeps the started client's window active while other programs come and
// go: test programs running side by side on one desktop take the activation
// from one another, and a deactivation lets the mouse buttons go and throws
// away the mouse records a test has queued. Deactivations in favour of a
// window of another thread or program (or of none) no longer reach the
// engine; one naming a window of the client's thread still does. Called by
// StartClient; again after a test starts the engine anew.
void KeepClientWindowActive();

// The lines of the client's log in the Log folder of the client's folder
// (the working folder by default), without their time stamps.
std::vector<std::string> ClientLogTexts(const std::string& folder = ".");
// Whether a log line reports an error or a warning that a sound first
// start does not give (it gives only that no key bindings are saved yet).
bool IsUnexpectedReport(const std::string& line);

// The started client's offline world of the sample, entered when there is
// none; true when the world is ready.
bool EnsureOfflineWorld();
// One frame of the engine, paced like the main loop.
void PacedFrame();
// The started client's scene in the world, interface included, drawn with
// the engine's services and read back before it is presented (saved as png
// in the folder above the working folder when named); width gets the
// picture's width.
std::vector<uint32_t> CaptureEngineFrame(const char* png, int32_t& width);
// The sample's grove (SampleTrees) set down as the server's tree messages,
// one batch a sector, through the engine's dispatcher.
void PlantSampleGrove();
