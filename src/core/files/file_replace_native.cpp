/*
 * Relies on POSIX rename replacing an existing target in one step.
 */
#include "core/files/file_replace.h"

#include <cstdio>

bool ReplaceFileWith(const char* temporary, const char* target) { return std::rename(temporary, target) == 0; }
