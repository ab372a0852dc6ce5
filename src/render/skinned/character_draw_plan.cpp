/*
 * Turns a character's equipment, skin, hair and attachments into two flat lists that the drawing
 * code runs through in order. Mesh steps point at the character's own records instead of copying
 * them, so a plan holds good only while that character and its records stay in place. Planning the
 * meshes changes nothing in the character, while planning the attachments writes one of its
 * switches.
 */
#include "render/skinned/character_draw_plan.h"

namespace {

bool HasMesh(const CharacterPartRecord& record, int32_t meshCount)
{
    return record.mesh >= 0 && record.mesh < meshCount;
}

void Add(CharacterDrawPlan& plan, const CharacterDrawStep& step)
{
    // The array holds 39 + 2 + 20 = 61 steps, enough for a full character while the slot counts
    // agree with those numbers. A step beyond that is dropped.
    if (plan.count < CharacterDrawStepMax)
        plan.steps[plan.count++] = step;
}

CharacterDrawStep Worn(CharacterPartRecord& record, int32_t partSlot)
{
    CharacterDrawStep step;
    step.record = &record;
    step.partSlot = partSlot;
    return step;
}

// Attachment number, bone, and which switch it needs (0 none, 1 A, 2 B).
struct AttachmentRow {
    int32_t number;
    int32_t bone;
    int32_t needs;
};

// Row order is draw order, not number order: 29 comes first and 23 eighth. The numbers 23 to 37
// appear once each, so the plan's 15 draws cannot overflow.
const AttachmentRow kAttachmentOrder[CharacterAttachmentDrawMax] = {
    {29, 4, 1}, {27, 4, 0},  {28, 4, 0},  {30, 1, 0},  {31, 1, 0},  {32, 1, 0},  {33, 1, 0},   {23, 1, 0},
    {24, 1, 0}, {25, 49, 0}, {26, 54, 0}, {34, 11, 0}, {35, 31, 0}, {36, 4, 2},  {37, -1, 0},
};

} // namespace

void PlanCharacterDraw(Character& character, int32_t meshCount, bool drawParts, bool skipHead,
                       bool hairStates, CharacterDrawPlan& plan)
{
    plan.count = 0;
    if (drawParts) {
        for (int32_t s = 0; s < CharacterPartCount; ++s) {
            if (skipHead && (s == CharacterPartHead || s == CharacterPartEyes))
                continue;
            CharacterPartRecord& part = character.equipment[s];
            // An index too high skips the slot with its skin, while a negative one means nothing
            // is worn and lets the skin show. HasMesh answers false for both, so this test has to
            // come first.
            if (part.mesh >= meshCount)
                continue;
            if (HasMesh(part, meshCount)) {
                Add(plan, Worn(part, s));
                CharacterPartRecord& layer = character.equipmentLayer2[s];
                if (HasMesh(layer, meshCount))
                    Add(plan, Worn(layer, s));
            }
            CharacterPartRecord& skin = character.parts[s];
            // Head and neck skin is drawn whatever the cover count says.
            const bool uncovered = s == CharacterPartHead || s == CharacterPartNeck || character.covered[s] < 1;
            if (uncovered && HasMesh(skin, meshCount)) {
                CharacterDrawStep step = Worn(skin, s);
                step.textures = CharacterTextureSource::Shapes;
                step.tint = s == CharacterPartEyes ? CharacterTint::Own : CharacterTint::Skin;
                Add(plan, step);
            }
        }
    }
    if (!skipHead) {
        // Only -1 counts as an empty head slot. Other values select flatHair, even an index that
        // the mesh list does not have.
        CharacterPartRecord& hair =
            character.equipment[CharacterPartHead].mesh == -1 ? character.hair : character.flatHair;
        for (CharacterPartRecord* record : {&hair, &character.beard}) {
            if (!HasMesh(*record, meshCount))
                continue;
            CharacterDrawStep step = Worn(*record, -1);
            step.repeatFirstTexture = true;
            step.tint = CharacterTint::White;
            step.keepStates = !hairStates;
            step.alpha = record == &character.beard;
            Add(plan, step);
        }
    }
    // These slots have no skin and depend on neither drawParts nor skipHead.
    for (int32_t e = CharacterPartCount; e < CharacterEquipmentCount; ++e) {
        CharacterPartRecord& worn = character.equipment[e];
        if (!HasMesh(worn, meshCount))
            continue;
        Add(plan, Worn(worn, -1));
        CharacterPartRecord& layer = character.equipmentLayer2[e];
        if (HasMesh(layer, meshCount))
            Add(plan, Worn(layer, -1));
    }
}

void PlanCharacterAttachments(Character& character, int32_t boneCount, CharacterAttachmentPlan& plan)
{
    plan.count = 0;
    // Must come before the loop, which reads the switch for row 29. Attachment 36 sits at entry 36
    // - 23 = 13; when it is present, 29 is left out, even if switch B then hides 36 as well.
    character.drawAttachmentA = character.attached[36 - FirstAttachmentNumber] == nullptr ? 1 : 0;
    for (const AttachmentRow& row : kAttachmentOrder) {
        const int32_t entry = row.number - FirstAttachmentNumber;
        if (character.attached[entry] == nullptr)
            continue;
        if ((row.needs == 1 && character.drawAttachmentA == 0) || (row.needs == 2 && character.drawAttachmentB == 0))
            continue;
        CharacterAttachmentDraw& draw = plan.draws[plan.count++];
        draw.entry = entry;
        // Bone 54 on a skeleton of 50 bones becomes -1, and the -1 of row 37 passes through as it
        // is.
        draw.bone = row.bone < boneCount ? row.bone : -1;
    }
}
