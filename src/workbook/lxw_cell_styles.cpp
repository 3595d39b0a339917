// The cells' formats as libxlsxwriter formats, and their style indices.
#include "workbook/lxw_cell_styles.h"

#include "workbook/number_formats.h"

namespace {

uint8_t AlignValue(Alignment alignment) {
  switch (alignment) {
    case Alignment::Left: return LXW_ALIGN_LEFT;
    case Alignment::Right: return LXW_ALIGN_RIGHT;
    case Alignment::Centre: return LXW_ALIGN_CENTER;
    case Alignment::Fill: return LXW_ALIGN_FILL;
    case Alignment::None: break;
  }
  return LXW_ALIGN_NONE;
}

// A new format registered in the workbook's styles: its index, 0 when none could be made.
int NewStyle(lxw_workbook* workbook, const std::string& code, Alignment alignment) {
  lxw_format* format = workbook_add_format(workbook);
  if (format == nullptr) return 0;
  if (!code.empty()) format_set_num_format(format, code.c_str());
  if (alignment != Alignment::None) format_set_align(format, AlignValue(alignment));
  // libxlsxwriter writes a format into the styles once it has an index: it takes one here,
  // as it would when a cell of it is written.
  int32_t index = lxw_format_get_xf_index(format);
  return index > 0 ? index : 0;
}

}  // namespace

LxwCellStyles::LxwCellStyles(std::optional<uint8_t> defaultFormat) : default_(defaultFormat) {
  for (auto& byAlignment : index_) byAlignment.fill(Unregistered);
}

void LxwCellStyles::Register(lxw_workbook* workbook, uint8_t formatByte, Alignment alignment) {
  int16_t& slot = index_[formatByte][static_cast<int>(alignment)];
  if (slot != Unregistered) return;
  std::string code = NumberFormatCode(EffectiveFormat(formatByte, default_));
  if (code.empty() && alignment == Alignment::None) {
    slot = 0;
    return;
  }
  auto key = std::make_pair(code, alignment);
  auto it = byCode_.find(key);
  if (it == byCode_.end()) it = byCode_.emplace(key, NewStyle(workbook, code, alignment)).first;
  slot = static_cast<int16_t>(it->second);
}

int LxwCellStyles::Of(uint8_t formatByte, Alignment alignment) const {
  int16_t slot = index_[formatByte][static_cast<int>(alignment)];
  return slot == Unregistered ? 0 : slot;
}
