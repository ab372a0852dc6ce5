// The texts the client reports for Direct3D and D3DX result codes.
#pragma once

#include <cstdint>

constexpr int32_t DXErrorTextCapacity = 1024;

// Clears buffer (DXErrorTextCapacity characters) and writes the text of the
// code into it; returns buffer.
char* GetDXErrorText(char* buffer, int32_t code);
