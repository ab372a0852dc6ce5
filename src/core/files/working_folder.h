// The working folder: every path of the program is relative to it.
#pragma once

// True when the last component of the path (after the last \ or /) is "bin"
// without regard to case.
bool IsBinFolder(const char* path);

// Moves to the parent folder when the last component of the working folder
// is "bin". Returns true when it moved.
bool LeaveBinFolder();
