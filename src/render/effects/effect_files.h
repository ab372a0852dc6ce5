// Where an effect is taken from: its compiled cache file, its source file
// (compiled, the cache file rewritten) or the "Scripts" pack.
#pragma once

#include "core/text.h"

enum class DXEffectSource { CacheFile, SourceFile, Pack };

// Folder of loose effect sources and their compiled caches.
constexpr const char* EffectScriptsFolder = "base/scripts/";
// Pack of effects for packed mode.
constexpr const char* EffectScriptsPack = "Scripts";

// The source when it can be opened for reading, the cache file only when it
// exists too and the source's last-write time is strictly earlier; the pack
// when there is no source.
DXEffectSource ChooseEffectSource(const char* sourcePath, const char* cachePath);

// EffectScriptsFolder + name.
YTextLong EffectScriptPath(const char* name);
