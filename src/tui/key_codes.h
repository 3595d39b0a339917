// The one-byte key codes that GetKey hands to the menus, pickers and the line editor.
#pragma once

#include <cstdint>

constexpr uint8_t KeyCtrlEnd = 0x01;
constexpr uint8_t KeyShiftTab = 0x02;  // also Ctrl-Left
constexpr uint8_t KeyF9 = 0x03;
constexpr uint8_t KeyRight = 0x04;
constexpr uint8_t KeyF2 = 0x05;
constexpr uint8_t KeyF5 = 0x06;
constexpr uint8_t KeyHome = 0x07;
constexpr uint8_t KeyBackspace = 0x08;
constexpr uint8_t KeyTab = 0x09;  // also Ctrl-Right
constexpr uint8_t KeyLeft = 0x0B;
constexpr uint8_t KeyEnter = 0x0D;
constexpr uint8_t KeyPgUp = 0x0E;
constexpr uint8_t KeyEnd = 0x0F;
constexpr uint8_t KeyDown = 0x10;
constexpr uint8_t KeyPgDn = 0x11;
constexpr uint8_t KeyIns = 0x12;
constexpr uint8_t KeyDel = 0x13;
constexpr uint8_t KeyF3 = 0x17;
constexpr uint8_t KeyF4 = 0x18;
constexpr uint8_t KeyUp = 0x19;
constexpr uint8_t KeyF6 = 0x1A;
constexpr uint8_t KeyEsc = 0x1B;
constexpr uint8_t KeySpace = 0x20;
constexpr uint8_t KeyF1 = 0x1C;
constexpr uint8_t KeyF10 = 0x1D;
constexpr uint8_t KeyCtrlPgUp = 0x1E;
constexpr uint8_t KeyCtrlPgDn = 0x1F;
