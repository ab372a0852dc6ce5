#include "world/world.h"

#include "entities/creature.h"
#include "world/trees/falling_tree.h"
#include "world/trees/forest_sector.h"

YorvuWorld::YorvuWorld() : sectorsCS("YorvuWorld::sectorsCS", 32)
{
    for (int32_t& index : surfaceTextures)
        index = -1;
}

YorvuWorld::~YorvuWorld()
{
    ReleasePatches();
    // The sectors' trees leave the forest's list (the forest outlives them).
    YForestHold forestHold(forest);
    YWriteHold hold(sectorsCS);
    for (YorvuSector*& sector : sectors) {
        delete sector;
        sector = nullptr;
    }
    for (YorvuSector*& sector : moveSectors) {
        delete sector;
        sector = nullptr;
    }
    // The characters and the motion controllers the world owns; the queue
    // and the trees that name them go with their members.
    for (YorvuCreature* character : characters)
        delete character;
    characters.clear();
    for (YorvuMoticController* controller : motionControllers)
        delete controller;
    motionControllers.clear();
}
