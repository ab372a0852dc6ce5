// The activity codes of the player's timed actions (the code the server's
// go-ahead names and the completion request sends back).
#pragma once

#include <cstdint>

namespace ActivityCode {

constexpr int32_t Farming = 51;
constexpr int32_t Fishing = 52;
constexpr int32_t Foraging = 53;
constexpr int32_t Logging = 55;
constexpr int32_t Scavenging = 57;
constexpr int32_t Hiding = 82;
constexpr int32_t Jumping = 83;
constexpr int32_t Spying = 88;
constexpr int32_t Terraforming = 92;
constexpr int32_t Gathering = 204;

} // namespace ActivityCode

// The posture the player's state report carries while a timed action runs.
namespace Posture {

constexpr int32_t PickingUp = 30;
constexpr int32_t Handling = 31;
constexpr int32_t ToolWork = 32;
constexpr int32_t Digging = 33;
constexpr int32_t Eating = 40;

} // namespace Posture
