/*
 * Builds the fixed-size messages the player sends and paces the two periodic ones. Each message
 * starts zero-filled, gets a header with its id and full size, and then its fields, so reserved
 * bytes leave as zero. SyncToServer takes the frame time, adds it to one timer per report, and
 * when a report is due copies the player's fields into a stack message and hands that to the
 * socket.
 */
#include "entities/player/player_reports.h"

#include "core/client_state.h"
#include "entities/player.h"
#include "net/socket.h"

#include <cmath>
#include <cstring>

void InitQuitRequest(QuitRequest& request)
{
    request = QuitRequest{};
    request.header = MakeMessageHeader(QuitRequestId, sizeof(QuitRequest));
    request.reason = 7;
    request.flag = 0;
    request.value = -1.0f;
}

QuitRequest MakePlayerQuitRequest(const char* text, uint8_t flag)
{
    QuitRequest request;
    InitQuitRequest(request);
    // A null text leaves the field empty. The copy stops one byte short of the array, and that
    // last byte is still zero from InitQuitRequest, so a long text stays terminated.
    if (text != nullptr)
        std::strncpy(request.text, text, sizeof request.text - 1);
    request.flag = flag;
    return request;
}

ReviveRequest MakeReviveRequest(uint32_t playerId)
{
    ReviveRequest request{};
    request.header = MakeMessageHeader(ReviveRequestId, sizeof(ReviveRequest));
    request.playerId = playerId;
    return request;
}

void InitPlayerPositionMessage(PositionReport& report)
{
    report = PositionReport{};
    report.header = MakeMessageHeader(PositionReportId, sizeof(PositionReport));
    report.kind = 5;
}

namespace {

// Float sums of the frame seconds fall short of a period by a few
// millionths (ten frames of 0.01 sum to 0.09999999): they count as reaching
// it, so that at 100 frames a second the reports go out every 10 and 20
// frames.
constexpr float ReportTolerance = 0.00001f;

StateReport BuildStateReport(const YorvuPlayer& player)
{
    StateReport report{};
    report.header = MakeMessageHeader(StateReportId, sizeof(StateReport));
    // UpdateMoveMode gives values from 0 to 60, which fit the byte.
    report.moveMode = static_cast<uint8_t>(player.actionState);
    report.combatMode = player.combatMode;
    report.swimming = player.swimming;
    report.wading = player.wading;
    report.touchedFlag = player.touchedFlag;
    report.groundSurface = player.groundSurface;
    report.sectorCrossed = player.sectorCrossed != 0 ? 1 : 0;
    for (int32_t k = 0; k < 4; ++k)
        report.touchedIds[k] = player.touchedIds[k];
    return report;
}

PositionReport BuildPositionReport(const YorvuPlayer& player)
{
    PositionReport report;
    InitPlayerPositionMessage(report);
    report.playerId = player.id;
    report.sector = static_cast<uint32_t>(player.position.sector);
    report.x = player.position.x;
    report.y = player.position.y;
    report.z = player.position.z;
    report.yaw = player.position.yaw;
    report.headPitch = player.headPitch;
    report.animation = static_cast<uint16_t>(player.wantedAnimation);
    report.speed = player.speed;
    // Replaces the 5 that InitPlayerPositionMessage has just set.
    report.kind = 10;
    return report;
}

} // namespace

bool YorvuPlayer::SyncToServer(float dt)
{
    YNetSocket* socket = links.socket;
    const YClientState* state = links.clientState;
    if (socket == nullptr)
        return false;
    // Returning before the timers advance means held time does not count: both periods go on from
    // where they stopped.
    if (state != nullptr && (state->teleportHold.load() || state->GetWorldLoadRequest() != 0))
        return false;
    if (!std::isfinite(position.y))
        return false;

    stateReportTime += dt;
    if (stateReportTime >= StateReportSeconds - ReportTolerance) {
        const StateReport report = BuildStateReport(*this);
        // Cleared only after the report has copied it, so a crossing between two reports is
        // carried by the next one.
        sectorCrossed = 0;
        socket->Send(&report);
        // The timer restarts at zero and drops the overshoot, so a long frame causes one report,
        // not a burst.
        stateReportTime = 0.0f;
    }
    positionReportTime += dt;
    // A changed animation sends the report at once and restarts the period. Otherwise, with frames
    // of 0.03 s, it goes out on the fourth, at 0.12 s.
    if (positionReportTime >= PositionReportSeconds - ReportTolerance || animationChanged != 0) {
        const PositionReport report = BuildPositionReport(*this);
        socket->Send(&report);
        positionReportTime = 0.0f;
    }
    return true;
}
