// The engine's operations that the world's character handlers call: the
// windows, the selections and the sounds, each by the name of the engine's
// operation it reaches. The engine implements every one
// (world_services_win32.cpp); those of subsystems not built yet reach
// their least bodies there. A test derives a recorder. Set by the engine
// before the world is used; called on the handler's thread under the locks
// its caller holds.
#pragma once

#include "core/math/vector3.h"
#include "world/position.h"

#include <cstdint>
#include <vector>

class Character;
class YorvuCreature;

class YCharacterServices {
public:
    virtual ~YCharacterServices() = default;

    // YorvuEngine::CloseContainerPanels (id, 0): the container windows
    // bound to the character close.
    virtual void CloseContainerPanels(uint32_t id) = 0;
    // The circle selection and the glow selections that point at the
    // character are cleared.
    virtual void ClearSelections(const YorvuCreature& character) = 0;
    // YorvuEngine::SendPetOrder: the pet order of the command key (its
    // checks and request).
    virtual void SendPetOrder(int32_t commandKey) = 0;
    // YorvuEngine::RefreshPetControlPanel.
    virtual void RefreshPetControlPanel() = 0;
    // The target frame (window 29) is marked for refresh when it shows the
    // id.
    virtual void RefreshTargetFrame(uint32_t id) = 0;
    // YorvuEngine::RefreshSocialPanel (-1): the social window with its list.
    virtual void RefreshSocialPanel() = 0;
    // The Revive window (95) closes when it is open.
    virtual void CloseReviveWindow() = 0;
    // YorvuEngine::RestoreOpenPanels: the windows saved at death reopen.
    virtual void RestoreOpenPanels() = 0;
    // YorvuEngine::EnterDeathPanels: combat mode left, the selections and
    // the target frame cleared, the windows that revival reopens saved and
    // the others closed, the container records cleared.
    virtual void EnterDeathPanels() = 0;
    // The select screen's character with the entity id; null when none.
    virtual YorvuCreature* FindSelectCharacter(uint32_t id) = 0;
    // Appends the models outside the world's character list that may play
    // its loaded animations (the select screen's characters).
    virtual void CollectOtherModels(std::vector<const Character*>& models) = 0;
    // YSoundManager::SoundPlayGeneral of "water_descending splash" at a
    // position with a velocity.
    virtual void PlaySplash(const YPosition& position, const YVector3& velocity) = 0;
    // YSoundManager::SoundPlayGeneral of an animation event's sound at a
    // point of the player's sector frame, without velocity.
    virtual void PlayEventSound(const char* name, const YVector3& position) = 0;
};
