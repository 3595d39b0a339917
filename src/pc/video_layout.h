// Where each adapter mode keeps its pixels in display memory: one place for the geometry
// that the BIOS writes and the display snapshot reads.
#pragma once

#include <cstdint>

namespace pc {

// Packed one-bit modes: bit 7 of a byte is its leftmost pixel; line y lies in bank
// (y mod banks), each bank BankBytes long, at (y div banks) x bytes-per-line.
constexpr uint16_t VideoBankBytes = 8 * 1024;
constexpr uint16_t VideoBankParagraphs = VideoBankBytes / 16;  // a bank as a segment step
constexpr uint16_t CgaGraphicsSegment = 0xB800;

constexpr int CgaWidth = 640;  // mode 6
constexpr int CgaHeight = 200;
constexpr int CgaBanks = 2;
constexpr int CgaBytesPerLine = 80;

constexpr int AttWidth = 640;  // mode 48h
constexpr int AttHeight = 400;
constexpr int AttBanks = 4;
constexpr int AttBytesPerLine = 80;

constexpr int HerculesWidth = 720;  // Hercules graphics, page 0 at B000h, page 1 at B800h
constexpr int HerculesHeight = 348;
constexpr int HerculesBanks = 4;
constexpr int HerculesBytesPerLine = 90;
constexpr uint16_t HerculesPage0Segment = 0xB000;
constexpr uint16_t HerculesPage1Segment = 0xB800;

// Planar modes at A000h: four planes, bit p of a pixel's colour in plane p, line y at
// y x bytes-per-line.
constexpr int EgaPlanes = 4;
constexpr int EgaWidth = 640;  // mode 10h
constexpr int EgaHeight = 350;
constexpr int EgaBytesPerLine = 80;
constexpr int Planar480Width = 640;  // AX=0070h, BX=0
constexpr int Planar480Height = 480;
constexpr int Planar480BytesPerLine = 80;
constexpr int Planar752Width = 752;  // AX=0070h, BX=1
constexpr int Planar752Height = 400;
constexpr int Planar752BytesPerLine = 94;

// Text mode: 80 x 25 cells of character and attribute.
constexpr uint16_t MonoTextSegment = 0xB000;
constexpr uint16_t ColourTextSegment = 0xB800;

}  // namespace pc
