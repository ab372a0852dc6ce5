// The crafts bars (windows 21 and 22): one slot per craft or construction
// skill the player has, each with the key command 62-72 bound to it.
#include "core/engine.h"

#include "actions/dialog_actions.h"
#include "data/game_data.h"
#include "entities/player.h"
#include "panels/hud/skills/skill_rows.h"
#include "render/renderer.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

namespace {

constexpr int32_t CraftsFirstCraftsCommand = 62;

// A missing command is skipped, so callers need not test for one.
void CraftsSetSkillArguments(YAction* command, const CraftsBarSkill& skill)
{
    if (command == nullptr)
        return;
    command->argument1 = skill.group;
    command->argument2 = skill.skillId;
}

} // namespace

// Skill number k takes slot k in both bars and key command 62 + k: the fourth skill, k = 3, has
// slot 3 and command 65. Nothing is filled unless both bars and the player exist.
void YorvuEngine::FillCraftsBars()
{
    RefreshSkillsList();
    DXInterface* ui = renderer != nullptr ? renderer->ui : nullptr;
    DXPanel* bars[2] = {ui != nullptr ? ui->FindPanel(CraftsBarHorizontal) : nullptr,
                        ui != nullptr ? ui->FindPanel(CraftsBarVertical) : nullptr};
    if (bars[0] == nullptr || bars[1] == nullptr || player == nullptr)
        return;
    const std::vector<CraftsBarSkill> skills = CraftsBarSkills(player->skills, YorvuPlayer::SkillCount, GameData());
    for (size_t k = 0; k < skills.size(); ++k) {
        const CraftsBarSkill& skill = skills[k];
        const int32_t command = CraftsFirstCraftsCommand + static_cast<int32_t>(k);
        int32_t key = keyBindings.FindKey(command);
        // A negative result means no key is bound; key 0's name is then shown instead.
        if (key < 0)
            key = 0;
        const YTextShort keyName = keyNames.GetName(static_cast<uint32_t>(key));
        for (DXPanel* bar : bars) {
            // A bar with too few slots is passed over, while the other bar and the key command are
            // still set.
            if (k >= bar->iconSlots.size())
                continue;
            DXButton& slot = *bar->iconSlots[k];
            ui->SetIconTextures(slot, skill.name.c_str(), skill.icon.c_str(), bar->id, false);
            CraftsSetSkillArguments(slot.secondAction, skill);
            slot.SetSubText(keyName.c_str(), SubTextTopRight);
            slot.visible = 1;
        }
        // The key command gets the same group and skill as the slots, so the key and the slot's
        // second action name the same skill.
        CraftsSetSkillArguments(commandTable[command], skill);
    }
}
