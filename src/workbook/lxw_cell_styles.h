// The cells' formats as libxlsxwriter formats, made while the workbook is open, and their
// style indices, which the streamed sheet part gives its cells after the workbook is closed.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "xlsxwriter.h"

enum class Alignment : uint8_t { None, Left, Right, Centre, Fill };

// What a cell's format holds beyond its number format.
struct CellLook {
  Alignment alignment = Alignment::None;
  bool wrap = false;  // its text wraps within the cell
};

class LxwCellStyles {
 public:
  explicit LxwCellStyles(std::optional<uint8_t> defaultFormat);

  // Makes the format of a cell's format byte and look, once for each number format code and
  // look, and registers it in the workbook's styles.
  void Register(lxw_workbook* workbook, uint8_t formatByte, CellLook look);
  // Its style index: 0 (the default style) when it needs none or was never registered.
  int Of(uint8_t formatByte, CellLook look) const;

 private:
  static constexpr int Looks = 5 * 2;  // alignments, each wrapped or not
  static constexpr int16_t Unregistered = -1;
  static int LookIndex(CellLook look) { return static_cast<int>(look.alignment) * 2 + look.wrap; }

  std::optional<uint8_t> default_;
  std::map<std::tuple<std::string, Alignment, bool>, int> byCode_;
  std::array<std::array<int16_t, Looks>, 256> index_;
};
