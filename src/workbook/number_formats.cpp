// Worksheet format bytes as the number format codes of today's spreadsheets.
#include "workbook/number_formats.h"

namespace {

constexpr uint8_t ClassMask = 0x70;
constexpr uint8_t DigitsMask = 0x0F;
constexpr uint8_t SpecialClass = 0x70;
constexpr uint8_t DefaultCode = 15;
constexpr uint8_t GeneralFormat = SpecialClass | 1;

// "0", "0.0", "0.00" ...
std::string Decimals(int d) {
  std::string text = "0";
  if (d > 0) text += "." + std::string(static_cast<std::size_t>(d), '0');
  return text;
}

// Negative values in parentheses, as the program writes its comma and currency texts.
std::string Grouped(const std::string& sign, int d) {
  std::string positive = sign + "#,##" + Decimals(d);
  return positive + "_);(" + positive + ")";
}

// Dates read as the program reads them (9 month first, 10 day first); the times that the
// spreadsheet's later codes name.
std::string SpecialCode(int d) {
  switch (d) {
    case 2: return "d-mmm-yy";
    case 3: return "d-mmm";
    case 4: return "mmm-yy";
    case 5: return "@";
    case 6: return ";;;";
    case 7: return "h:mm:ss AM/PM";
    case 8: return "h:mm AM/PM";
    case 9: return "m/d/yy";
    case 10: return "d/m/yy";
    case 11: return "hh:mm:ss";
    case 12: return "hh:mm";
    default: return "";  // 0 (+/- bars: no code draws them), 1 general, 13-15
  }
}

}  // namespace

uint8_t EffectiveFormat(uint8_t cellFormat, std::optional<uint8_t> defaultFormat) {
  auto isDefault = [](uint8_t f) {
    return (f & (ClassMask | DigitsMask)) == (SpecialClass | DefaultCode);
  };
  if (!isDefault(cellFormat)) return cellFormat;
  if (defaultFormat && !isDefault(*defaultFormat)) return *defaultFormat;
  return GeneralFormat;
}

std::string NumberFormatCode(uint8_t format) {
  int d = format & DigitsMask;
  switch (format & ClassMask) {
    case 0x00: return Decimals(d);
    case 0x10: return Decimals(d) + "E+00";
    case 0x20: return Grouped("$", d);
    case 0x30: return Decimals(d) + "%";
    case 0x40: return Grouped("", d);
    case SpecialClass: return SpecialCode(d);
    default: return "";  // 0x50, 0x60: general
  }
}
