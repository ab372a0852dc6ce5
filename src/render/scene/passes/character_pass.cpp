/*
 * Sorts the characters of the sectors in view into opaque and translucent lists, then draws the
 * opaque ones first and the translucent ones over them. The lists are built under the world's read
 * lock, which is released before drawing, so each opaque character's state is read again just
 * before its draw.
 */
#include "render/scene/passes/character_pass.h"

#include "entities/creature.h"
#include "render/scene/scene_services.h"
#include "world/read_write_lock.h"
#include "world/sectors/sector.h"
#include "world/world.h"

namespace {

constexpr float AllOpaqueTranslucentMinimum = 0.9f;

} // namespace

CharacterPassState ReadCharacterPassState(const YorvuCreature& c)
{
    CharacterPassState state;
    state.loaded = c.setUp != 0 && c.modelLoaded;
    state.hasModel = c.model != nullptr;
    state.visible = c.hidden == 0;
    state.hidden = c.hidden != 0;
    state.opacity = c.skinMaterial.material.Diffuse.a;
    state.down = c.unconscious != 0;
    // A dead character is drawn until its body time has run out.
    state.downValue = c.bodyTime;
    state.body.centre = c.worldBox.centre;
    state.body.position = YVector3(c.position.x, c.position.y, c.position.z);
    state.body.yaw = c.position.yaw;
    // Half sizes from the unplaced box: a minimum of -0.4 and a maximum of 0.6 give 0.5.
    state.body.extentX = (c.box.maximum.x - c.box.minimum.x) * 0.5f;
    state.body.extentZ = (c.box.maximum.z - c.box.minimum.z) * 0.5f;
    state.body.halfHeight = (c.box.maximum.y - c.box.minimum.y) * 0.5f;
    state.body.radius1 = c.radiusX;
    state.body.radius2 = c.radiusZ;
    state.body.bounds = c.box;
    return state;
}

void CollectCharacterDrawLists(YorvuWorld& world, const CharacterPassFlags& flags, const CharacterPassReader& read,
                               std::vector<YorvuCreature*>& opaque, std::vector<YorvuCreature*>& translucent)
{
    // Held for the whole walk, so that sectors and the character table are read under one lock.
    YReadHold hold(world.sectorsCS);
    for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
        const SectorDrawLists& lists = world.slotObjects[slot].draw;
        if (!(flags.useShadowLists ? lists.shadowView : lists.inView))
            continue;
        YorvuSector* sector = world.sectors[slot];
        if (sector == nullptr)
            continue;
        YSectorAccess access(*sector, slot);
        for (int32_t index : flags.useShadowLists ? lists.characterShadows : lists.characters) {
            // The lists hold indices, not pointers, so an index past the end of the table or an
            // emptied entry is skipped.
            if (index < 0 || static_cast<size_t>(index) >= world.characters.size())
                continue;
            YorvuCreature* character = world.characters[static_cast<size_t>(index)];
            if (character == nullptr)
                continue;
            const CharacterPassState state = read(*character);
            if (!state.loaded || !state.hasModel || !state.visible || state.hidden)
                continue;
            // Exactly 1 counts as opaque; 0.99 is already translucent. With allOpaque set,
            // everything goes into the first list.
            if (flags.allOpaque || state.opacity == 1.0f)
                opaque.push_back(character);
            else
                translucent.push_back(character);
        }
    }
}

void DrawCharacters(YorvuWorld& world, SceneServices& services, const CharacterPassFlags& flags,
                    const CharacterPassReader& read)
{
    std::vector<YorvuCreature*> opaque, translucent;
    CollectCharacterDrawLists(world, flags, read, opaque, translucent);

    for (YorvuCreature* character : opaque) {
        const CharacterPassState state = read(*character);
        // A dead character whose body time has reached 0 is left out before its debug shapes are
        // queued.
        if (!state.loaded || !state.visible || (state.down && state.downValue <= 0.0f))
            continue;
        if (world.playerCollisionDisplay)
            services.QueueCharacterDebugShapes(state.body, true, world.boundingBoxDisplay);
        // The depth pass issues the occlusion queries and the main view reads them, so the depth
        // pass has to run earlier in the frame for the queries to help.
        services.DrawWorldCharacter(character, false, flags.depthPass, flags.mainView, flags.shadowPass);
    }
    if (translucent.empty())
        return;
    // Selected once for the whole list and restored after it; the early return above avoids the
    // switch when nothing is translucent.
    services.SelectTechniqueForAll(SceneTechnique::Hidden);
    for (YorvuCreature* character : translucent) {
        if (flags.allOpaque && read(*character).opacity < AllOpaqueTranslucentMinimum)
            continue;
        // The fourth argument is false, so translucent characters are never skipped by an
        // occlusion result.
        services.DrawWorldCharacter(character, true, flags.depthPass, false, flags.shadowPass);
    }
    services.RestoreTechniques();
}
