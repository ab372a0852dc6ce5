// The confirm dialog and the key-binding capture.
// Not built yet: each handler does nothing.
#include "core/engine.h"

void YorvuEngine::ShowConfirmDialog(int32_t, int32_t, int32_t, int32_t, const YTextLong&, int32_t) {}
bool YorvuEngine::UpdateConfirmPanel() { return false; }
bool YorvuEngine::PollKeybindCapture() { return false; }
// The key-binding window's rows are not built yet.
void YorvuEngine::RefreshKeybindRows() {}
