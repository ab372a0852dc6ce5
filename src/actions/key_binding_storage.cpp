// The key-binding file of the working folder: read once at start-up,
// written by the key-binding window's Apply, which puts the keys to use. A save goes through a
// temporary file, so a failed save keeps the old file; a file of another
// version is kept as well, and the defaults are used.
#include "core/engine.h"

#include "actions/keys/key_binding_file.h"
#include "core/error_reporter.h"
#include "core/files/file.h"
#include "core/files/file_replace.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* SaveFolder = "Save";
constexpr const char* KeyFilePath = "Save\\Keybind.sav";

} // namespace

bool YorvuEngine::LoadKeyBindings()
{
    std::vector<uint8_t> bytes(KeyFileSize);
    {
        YFile file(KeyFilePath, YFile::ReadBinary);
        if (!file.IsOpen()) {
            ReportWarning("No Saved Key Bindings: Using Defaults");
            return false;
        }
        file.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        const int32_t size = file.Tell();
        bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    }
    std::vector<std::string> notes;
    if (ReadKeyFile(bytes.data(), bytes.size(), keyBindings, notes) != KeyFileReadResult::Read) {
        LogText("Key Bindings: Save\\Keybind.sav is too short or of another version: kept, using defaults");
        return false;
    }
    for (const std::string& note : notes)
        LogText(note.c_str());
    return true;
}

bool YorvuEngine::SaveKeyBindings()
{
    std::error_code error;
    if (!std::filesystem::is_directory(SaveFolder, error))
        return false;
    const std::vector<uint8_t> bytes = WriteKeyFile(keyBindings);
    if (!WriteFileReplacing(KeyFilePath, bytes.data(), bytes.size())) {
        ReportWarning("Unable To Save Key Bindings");
        return false;
    }
    return true;
}

void YorvuEngine::ApplyKeyBindings()
{
    BuildKeyMap();
    SaveKeyBindings();
    SaveOptions();
    UpdateActionBarKeyLabels();
}
