#include "world/world.h"

YorvuWorld::YorvuWorld() = default;
YorvuWorld::~YorvuWorld() = default;

void YorvuWorld::Update(float, YGameClock&) {}

void YorvuWorld::MoveSectors() {}
