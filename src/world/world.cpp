#include "world/world.h"

YorvuWorld::YorvuWorld() : sectorsCS("YorvuWorld::sectorsCS", 32) {}

YorvuWorld::~YorvuWorld()
{
    ReleasePatchGrid();
    YWriteHold hold(sectorsCS);
    for (YorvuSector*& sector : sectors) {
        delete sector;
        sector = nullptr;
    }
    for (YorvuSector*& sector : moveSectors) {
        delete sector;
        sector = nullptr;
    }
}
