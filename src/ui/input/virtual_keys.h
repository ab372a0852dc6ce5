// Virtual-key codes the interface's rules name, with the values the
// platform's keyboard messages carry, so that the rules build without the
// platform headers.
#pragma once

#include <cstdint>

namespace VirtualKey {
constexpr uint32_t Back = 0x08;
constexpr uint32_t Tab = 0x09;
constexpr uint32_t Clear = 0x0C;
constexpr uint32_t Return = 0x0D;
constexpr uint32_t Shift = 0x10;
constexpr uint32_t Control = 0x11;
constexpr uint32_t Menu = 0x12;
constexpr uint32_t Capital = 0x14;
constexpr uint32_t Escape = 0x1B;
constexpr uint32_t Space = 0x20;
constexpr uint32_t Prior = 0x21;
constexpr uint32_t Next = 0x22;
constexpr uint32_t End = 0x23;
constexpr uint32_t Home = 0x24;
constexpr uint32_t Left = 0x25;
constexpr uint32_t Up = 0x26;
constexpr uint32_t Right = 0x27;
constexpr uint32_t Down = 0x28;
constexpr uint32_t Snapshot = 0x2C;
constexpr uint32_t Insert = 0x2D;
constexpr uint32_t Delete = 0x2E;
// The numeric pad's Enter, a code of the client's own.
constexpr uint32_t NumpadEnter = 0x3A;
constexpr uint32_t Numpad0 = 0x60;
constexpr uint32_t Numpad1 = 0x61;
constexpr uint32_t Numpad2 = 0x62;
constexpr uint32_t Numpad3 = 0x63;
constexpr uint32_t Numpad4 = 0x64;
constexpr uint32_t Numpad5 = 0x65;
constexpr uint32_t Numpad6 = 0x66;
constexpr uint32_t Numpad7 = 0x67;
constexpr uint32_t Numpad8 = 0x68;
constexpr uint32_t Numpad9 = 0x69;
constexpr uint32_t Multiply = 0x6A;
constexpr uint32_t Add = 0x6B;
constexpr uint32_t Subtract = 0x6D;
constexpr uint32_t Decimal = 0x6E;
constexpr uint32_t Divide = 0x6F;
constexpr uint32_t F1 = 0x70;
constexpr uint32_t F12 = 0x7B;
constexpr uint32_t F15 = 0x7E;
constexpr uint32_t LeftShift = 0xA0;
constexpr uint32_t RightShift = 0xA1;
constexpr uint32_t LeftControl = 0xA2;
constexpr uint32_t RightControl = 0xA3;
constexpr uint32_t LeftMenu = 0xA4;
constexpr uint32_t RightMenu = 0xA5;
} // namespace VirtualKey
