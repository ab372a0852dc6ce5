// The native build decodes no images: the maps stay empty.
#include "environment/ambient/world_environment.h"

bool WorldEnvironment::LoadMap(YPacker&, IDirect3DDevice9*, bool) { return false; }
