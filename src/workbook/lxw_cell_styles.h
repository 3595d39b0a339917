// The cells' formats as libxlsxwriter formats, made while the workbook is open, and their
// style indices, which the streamed sheet part gives its cells after the workbook is closed.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "xlsxwriter.h"

enum class Alignment : uint8_t { None, Left, Right, Centre, Fill };

class LxwCellStyles {
 public:
  explicit LxwCellStyles(std::optional<uint8_t> defaultFormat);

  // Makes the format of a cell's format byte and alignment, once for each number format
  // code and alignment, and registers it in the workbook's styles.
  void Register(lxw_workbook* workbook, uint8_t formatByte, Alignment alignment);
  // Its style index: 0 (the default style) when it needs none or was never registered.
  int Of(uint8_t formatByte, Alignment alignment) const;

 private:
  static constexpr int Alignments = 5;
  static constexpr int16_t Unregistered = -1;

  std::optional<uint8_t> default_;
  std::map<std::pair<std::string, Alignment>, int> byCode_;
  std::array<std::array<int16_t, Alignments>, 256> index_;
};
