// Our compiled effects where the client opens them: a stand-in source in the
// effect scripts folder with the compiled file for the macros the registry
// combines now, a minute newer, so the registry takes the compiled one.
#pragma once

// False when the effect set has no such effect or a file cannot be written.
bool WriteCompiledEffect(const char* fileName);
