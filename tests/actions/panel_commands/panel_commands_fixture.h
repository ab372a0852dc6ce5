// The panel commands on an interface of test windows, with a recorder in
// place of the engine's panel operations: every operation of the windows
// of subsystems 13-15 ends in NotBuilt, which the recorder logs and answers.
// The frame timer stands at a time past every repeat filter. Windows only.
#pragma once

#include "ui/engine_interface_fixture.h"

#include "actions/panel_commands/panel_operations.h"
#include "core/time/frame_timer.h"

#include <ostream>
#include <string>
#include <vector>

struct OperationCall {
    std::string name;
    int32_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
    bool operator==(const OperationCall& other) const
    {
        return name == other.name && first == other.first && second == other.second && third == other.third;
    }
};

inline std::ostream& operator<<(std::ostream& out, const OperationCall& call)
{
    return out << call.name << "(" << call.first << ", " << call.second << ", " << call.third << ")";
}

using Calls = std::vector<OperationCall>;

class RecordingOperations : public YPanelOperations {
public:
    bool NotBuilt(const char* operation, int32_t first, int32_t second, int32_t third) override
    {
        calls.push_back({operation, first, second, third});
        return answer;
    }
    Calls calls;
    bool answer = true;
};

class PanelCommandsTest : public EngineInterfaceTest {
protected:
    void SetUp() override
    {
        EngineInterfaceTest::SetUp();
        YorvuEngine& e = Engine();
        if (e.frameTimer == nullptr) {
            e.frameTimer = new YFrameTimer(0u);
            ownTimer = true;
        }
        e.frameTimer->totalMilliseconds = 100000;
        e.panelOperations = &operations;
        e.player->unconscious = 0;
        e.alertList->ClearAlerts();
    }
    void TearDown() override
    {
        YorvuEngine& e = Engine();
        e.panelOperations = nullptr;
        if (ownTimer) {
            delete e.frameTimer;
            e.frameTimer = nullptr;
        }
        EngineInterfaceTest::TearDown();
    }

    // Runs the command once; its result, the calls it made into answer.
    bool RunRecorded(YAction& command, Calls& made)
    {
        operations.calls.clear();
        const bool result = command.Run();
        made = operations.calls;
        return result;
    }
    static void AdvanceClock(uint32_t ms) { Engine().frameTimer->totalMilliseconds += ms; }

    RecordingOperations operations;
    bool ownTimer = false;
};
