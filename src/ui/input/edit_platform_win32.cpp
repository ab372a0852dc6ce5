// Modifier keys and the text clipboard of the system.
#include "ui/input/edit_platform.h"

#include <windows.h>

#include <cstring>

namespace {

class SystemPlatform : public EditPlatform {
public:
    // The high bit says the key is down at this moment; the low bit is masked off because it does
    // not tell whether the key is held.
    bool ShiftDown() override { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }
    bool ControlDown() override { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }

    bool CopyText(const char* text, int32_t length) override
    {
        if (text == nullptr || length < 0)
            return false;
        // The clipboard takes movable global memory, and CF_TEXT ends with a zero, hence the extra
        // byte: 5 characters need a block of 6.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length) + 1);
        if (block == nullptr)
            return false;
        char* copy = static_cast<char*>(GlobalLock(block));
        if (copy == nullptr) {
            GlobalFree(block);
            return false;
        }
        std::memcpy(copy, text, static_cast<size_t>(length));
        copy[length] = '\0';
        GlobalUnlock(block);
        if (!OpenClipboard(nullptr)) {
            GlobalFree(block);
            return false;
        }
        EmptyClipboard();
        // On success the system owns the block and it must not be freed or written again; only
        // after a failure is it still ours to free.
        const bool set = SetClipboardData(CF_TEXT, block) != nullptr;
        CloseClipboard();
        if (!set)
            GlobalFree(block);
        return set;
    }

    YTextLong PasteText(void* ownerWindow) override
    {
        YTextLong text;
        // A clipboard that cannot be opened gives the same empty text as one without text, and
        // must not be closed here.
        if (!OpenClipboard(static_cast<HWND>(ownerWindow)))
            return text;
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const char* locked = static_cast<const char*>(GlobalLock(data))) {
                const SIZE_T size = GlobalSize(data);
                size_t length = 0;
                // The block's size limits the scan in case the text has no terminator, and the
                // capacity leaves room in buffer for the closing zero.
                while (length < size && length < YTextLong::Capacity - 1 && locked[length] != '\0')
                    ++length;
                char buffer[YTextLong::Capacity];
                std::memcpy(buffer, locked, length);
                buffer[length] = '\0';
                text = buffer;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }
};

} // namespace

EditPlatform& SystemEditPlatform()
{
    // Made on the first call and shared by all callers, who must not delete it.
    static SystemPlatform platform;
    return platform;
}
