#include "audio/sound_device.h"

// No sound device in the native build: the manager runs without sound.
std::unique_ptr<YSoundDevice> CreateSoundDevice() { return nullptr; }
