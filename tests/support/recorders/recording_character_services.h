// The world's character services recorded: every call as a line of text
// ("splash", "sound <name>", "revive window", ...), with the splash and
// sound counts and the ids whose selections were cleared; the select
// screen's characters and models are what the test puts there.
#pragma once

#include "entities/creature.h"
#include "world/character_services.h"

#include <cstdint>
#include <string>
#include <vector>

class RecordingCharacterServices : public YCharacterServices {
public:
    void CloseContainerPanels(uint32_t id) override { calls.push_back("containers " + std::to_string(id)); }
    void ClearSelections(const YorvuCreature& character) override
    {
        clearedIds.push_back(character.setUp != 0 ? character.id : 0);
    }
    void SendPetOrder(int32_t key) override { calls.push_back("pet order " + std::to_string(key)); }
    void RefreshPetControlPanel() override { calls.push_back("pet control"); }
    void RefreshTargetFrame(uint32_t id) override { calls.push_back("target frame " + std::to_string(id)); }
    void RefreshSocialPanel() override { calls.push_back("social"); }
    void CloseReviveWindow() override { calls.push_back("revive window"); }
    void RestoreOpenPanels() override { calls.push_back("restore panels"); }
    void EnterDeathPanels() override { calls.push_back("death panels"); }
    YorvuCreature* FindSelectCharacter(uint32_t id) override
    {
        for (YorvuCreature* c : selectCharacters)
            if (c->id == id)
                return c;
        return nullptr;
    }
    void CollectOtherModels(std::vector<const Character*>& models) override
    {
        models.insert(models.end(), otherModels.begin(), otherModels.end());
    }
    void PlaySplash(const YPosition&, const YVector3&) override
    {
        ++splashes;
        calls.push_back("splash");
    }
    void PlayEventSound(const char* name, const YVector3& at) override
    {
        sounds.push_back({name, at});
        calls.push_back(std::string("sound ") + name);
    }

    // Calls with exactly this text.
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    struct Sound {
        std::string name;
        YVector3 at;
    };
    std::vector<std::string> calls;
    std::vector<uint32_t> clearedIds;
    std::vector<Sound> sounds;
    int splashes = 0;
    // What the select screen would hold.
    std::vector<YorvuCreature*> selectCharacters;
    std::vector<const Character*> otherModels;
};
