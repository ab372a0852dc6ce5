// yorvu_screen_grab <x> <y> <width> <height> <file>: what the X display shows
// in that rectangle of its root window, written to file as u32 width, u32
// height and then the pixels, X8R8G8B8 little-endian, rows top first. It is
// written beside and renamed over file when whole. For the tests that look at
// a program whose Direct3D device they do not own: Wine draws it with
// OpenGL, which the system's screen copies do not see.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: yorvu_screen_grab <x> <y> <width> <height> <file>\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return 2;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "screen grab: no X display\n");
        return 1;
    }
    // The part of the rectangle on the screen; the rest reads black.
    XWindowAttributes root = {};
    XGetWindowAttributes(display, DefaultRootWindow(display), &root);
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, root.width), bottom = std::min(y + height, root.height);
    XImage* image = nullptr;
    if (right > left && bottom > top) {
        image = XGetImage(display, DefaultRootWindow(display), left, top, static_cast<unsigned>(right - left),
                          static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    }
    if (image == nullptr) {
        std::fprintf(stderr, "screen grab: the rectangle is not on the screen\n");
        XCloseDisplay(display);
        return 1;
    }
    std::vector<uint8_t> bytes;
    auto u32 = [&bytes](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(height));
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            const bool on = column >= left && column < right && row >= top && row < bottom;
            u32(on ? static_cast<uint32_t>(XGetPixel(image, column - left, row - top)) & 0xFFFFFFu : 0u);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    const std::string part = std::string(argv[5]) + ".part";
    FILE* out = std::fopen(part.c_str(), "wb");
    if (out == nullptr)
        return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written || std::rename(part.c_str(), argv[5]) != 0)
        return 1;
    return 0;
}
