#include "entities/player.h"

#include "core/engine.h"


YorvuPlayer::YorvuPlayer(uint32_t entityId) : id(entityId), name("Player"), modelClass("human") {}

bool YorvuEngine::PlayerMovementStep() { return player != nullptr; }

bool YorvuEngine::PlayerControlStep() { return player != nullptr; }

bool YorvuEngine::CameraFollowStep() { return player != nullptr; }

bool YorvuEngine::ResetCharacterMarks()
{
    return world != nullptr && clientState.worldReady.load();
}
