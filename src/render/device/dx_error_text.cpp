/*
 * Looks a result code up in a small fixed table and copies its text, or a general one for unlisted
 * codes, into the caller's buffer.
 */
#include "render/device/dx_error_text.h"

#include "core/text.h"

#include <cstring>

namespace {

struct ErrorText {
    uint32_t code;
    const char* text;
};

const ErrorText kErrorTexts[] = {
    {0x8007000Eu, "DX Error Out of Memory"},        // E_OUTOFMEMORY
    {0x8876017Cu, "DX Error Out of Video Memory."}, // D3DERR_OUTOFVIDEOMEMORY
    {0x8876086Au, "DX Error Not Available."},       // D3DERR_NOTAVAILABLE
    {0x8876086Cu, "DX Error Invalid Call."},        // D3DERR_INVALIDCALL
    {0x88760B59u, "DX Error Invalid Data."},        // D3DXERR_INVALIDDATA
};

} // namespace

char* GetDXErrorText(char* buffer, int32_t code)
{
    // Clears the full capacity whatever the text's length, so the buffer must really hold
    // DXErrorTextCapacity characters.
    std::memset(buffer, 0, DXErrorTextCapacity);
    const char* text = "Unknown DirectX Error";
    // The codes in the table are distinct, so running on after a match changes nothing.
    for (const ErrorText& entry : kErrorTexts)
        if (entry.code == static_cast<uint32_t>(code))
            text = entry.text;
    TextCopy(buffer, DXErrorTextCapacity, text);
    return buffer;
}
