/*
 * Gets a window's client area as pixels by running a helper program and reading the raw file it
 * leaves, and writes such a picture out as PNG. The capture hands the helper a screen rectangle,
 * polls for its file and touches the caller's picture only once the file's header matches the size
 * asked for.
 */
#include "support/client/window_capture.h"

#include "core/byte_reader.h"
#include "formats/image_writer.h"
#include "support/client/client_process.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

bool CaptureWindow(void* window, const std::string& grabProgram, const std::string& scratchFile, WindowPicture& out)
{
    HWND handle = static_cast<HWND>(window);
    RECT client = {};
    if (handle == nullptr || !GetClientRect(handle, &client) || client.right <= 0 || client.bottom <= 0)
        return false;
    // The helper is given display coordinates, so the client area's own (0, 0) corner is first
    // turned into a screen position.
    POINT origin = {0, 0};
    ClientToScreen(handle, &origin);
    std::error_code ignored;
    // A file left by an earlier capture would end the wait below at once and be read as this one's
    // picture.
    fs::remove(scratchFile, ignored);
    // An 800 by 600 client area at screen position (10, 30) gives the arguments 10 30 800 600,
    // then the quoted scratch path in its host form.
    std::string command = "\"" + WindowsPath(grabProgram) + "\" " + std::to_string(origin.x) + " " +
                          std::to_string(origin.y) + " " + std::to_string(client.right) + " " +
                          std::to_string(client.bottom) + " \"" + HostPath(scratchFile) + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    // Closing the handles does not stop the helper; from here on only the file's appearance tells
    // that it has finished.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    // The helper renames its file into place when it is whole.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(scratchFile, ignored)) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(scratchFile, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ByteReader reader(bytes.data(), bytes.size());
    const uint32_t width = reader.U32(), height = reader.U32();
    // The size is checked before the buffer is made, in 64 bits so the product cannot wrap: 800 by
    // 600 needs 1,920,000 bytes after the 8 of the header.
    if (!reader.Ok() || width != static_cast<uint32_t>(client.right) || height != static_cast<uint32_t>(client.bottom) ||
        !reader.Fits(static_cast<uint64_t>(width) * height, 4))
        return false;
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    out.pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t& pixel : out.pixels)
        pixel = reader.U32();
    return reader.Ok();
}

bool SavePicture(const WindowPicture& picture, const std::string& path)
{
    ImageFixture image(static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height));
    // At() clears the top byte, so it is set to 0xFF here: 0x00123456 becomes 0xFF123456.
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            image.Set(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0xFF000000u | picture.At(x, y));
    const std::vector<uint8_t> png = image.Png();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}
