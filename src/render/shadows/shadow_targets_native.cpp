#include "render/shadows/shadow_targets.h"

SavedShadowTargets SaveShadowTargets(IDirect3DDevice9*) { return SavedShadowTargets(); }
void RestoreShadowTargets(IDirect3DDevice9*, SavedShadowTargets&) {}
void ReleaseShadowSurface(IDirect3DSurface9*& surface) { surface = nullptr; }
