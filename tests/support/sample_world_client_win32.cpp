/*
 * Runs the engine inside tests: writes a sample world to a folder, starts the client there, brings
 * up an offline world, steps frames and feeds in server messages. StartClient moves the process
 * into that folder, and ClientLogTexts depends on this because it reads the relative path "Log".
 */
#include "support/sample_world_client.h"

#include "core/engine.h"
#include "net/engine_dispatch.h"
#include "protocol/server_messages.h"
#include "sample_server/sample_content.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

void SampleWorldClientTest::StartClient(const char* folder, SampleSet& set, const char* protocolConfig)
{
    fs::remove_all(folder);
    std::string error;
    made = BuildSampleSet(set, error) && WriteSampleSet(set, folder, error);
    madeError = error;
    if (!made)
        return;
    fs::create_directories(fs::path(folder) / "Log");
    fs::create_directories(fs::path(folder) / "Save");
    if (protocolConfig != nullptr)
        std::ofstream(fs::path(folder) / "protocol.cfg", std::ios::binary) << protocolConfig;
    fs::current_path(folder);
    // Created before Initialize and deleted after Shutdown, so it covers both.
    errorBoxes = new MessageBoxDismisser("Error");
    started = Engine().Initialize(GetModuleHandleA(nullptr));
}

void SampleWorldClientTest::StopClient()
{
    if (started)
        Engine().Shutdown();
    delete errorBoxes;
    errorBoxes = nullptr;
    // The folder was only entered when the set was made. One step up leads back to the start only
    // if folder was a single relative name.
    if (made)
        fs::current_path("..");
}

std::vector<std::string> ClientLogTexts()
{
    std::vector<std::string> texts;
    for (const fs::directory_entry& entry : fs::directory_iterator("Log")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Cuts the first 25 characters when the last of them is a space; shorter lines and
            // others are kept whole.
            texts.push_back(line.size() > 25 && line[24] == ' ' ? line.substr(25) : line);
        }
    }
    return texts;
}

bool EnsureOfflineWorld()
{
    YorvuEngine& e = Engine();
    if (e.world != nullptr && e.clientState.IsWorldReady())
        return true;
    e.options.offlineMode = true;
    if (!e.Play())
        return false;
    // Gives up after 2000 frames, at least 10 seconds of sleeping at 5 ms each.
    for (int i = 0; i < 2000 && e.clientState.IsLoading(); ++i) {
        e.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    e.options.offlineMode = false;
    return e.world != nullptr && e.clientState.IsWorldReady();
}

void PacedFrame()
{
    Engine().Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
}

void PlantSampleGrove()
{
    for (const auto& [sector, trees] : SampleGrove()) {
        // Each sector's trees take the path of a received server message, without a socket.
        const MessageBytes message = TreeBatchMessage(sector, trees);
        DispatchToEngine(Engine(), message.data(), static_cast<uint32_t>(message.size()));
    }
}
