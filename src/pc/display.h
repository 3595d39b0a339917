// What the emulated PC shows: a snapshot of its display that a host can present.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pc {

enum class VideoMode {
  Text80x25,        // mode 3 (or 7 on a monochrome adapter)
  Cga640x200,       // mode 6
  Hercules720x348,  // Hercules graphics, via the mode control port
  Att640x400,       // mode 48h
  Ega640x350,       // mode 10h
  Planar640x480,    // AX=0070h, BX=0
  Planar752x400,    // AX=0070h, BX=1
};

constexpr int TextColumns = 80;
constexpr int TextRows = 25;

struct Display {
  VideoMode Mode = VideoMode::Text80x25;
  bool Monochrome = false;  // attributes are read as monochrome attributes
  // Text mode: character in the low byte, attribute in the high byte, row by row.
  std::array<uint16_t, TextColumns * TextRows> Cells{};
  uint16_t CursorShape = 0x0607;  // start line in the high byte, end line in the low byte
  uint8_t CursorRow = 0;
  uint8_t CursorColumn = 0;
  // Graphics modes: one colour index 0..15 per pixel, row by row.
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;

  bool CursorVisible() const { return (CursorShape & 0x2000) == 0; }
  uint8_t CharAt(int row, int column) const { return Cells[row * TextColumns + column] & 0xFF; }
  uint8_t AttrAt(int row, int column) const { return Cells[row * TextColumns + column] >> 8; }
};

// The display as the program has left it in memory and registers right now.
Display CaptureDisplay();

}  // namespace pc
