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
int NewStyle(lxw_workbook* workbook, const std::string& code, CellLook look) {
  lxw_format* format = workbook_add_format(workbook);
  if (format == nullptr) return 0;
  if (!code.empty()) format_set_num_format(format, code.c_str());
  if (look.alignment != Alignment::None) format_set_align(format, AlignValue(look.alignment));
  if (look.wrap) format_set_text_wrap(format);
  // libxlsxwriter writes a format into the styles once it has an index: it takes one here,
  // as it would when a cell of it is written.
  int32_t index = lxw_format_get_xf_index(format);
  return index > 0 ? index : 0;
}

}  // namespace

LxwCellStyles::LxwCellStyles(std::optional<uint8_t> defaultFormat) : default_(defaultFormat) {
  for (auto& byAlignment : index_) byAlignment.fill(Unregistered);
}

void LxwCellStyles::Register(lxw_workbook* workbook, uint8_t formatByte, CellLook look) {
  int16_t& slot = index_[formatByte][LookIndex(look)];
  if (slot != Unregistered) return;
  std::string code = NumberFormatCode(EffectiveFormat(formatByte, default_));
  if (code.empty() && look.alignment == Alignment::None && !look.wrap) {
    slot = 0;
    return;
  }
  auto key = std::make_tuple(code, look.alignment, look.wrap);
  auto it = byCode_.find(key);
  if (it == byCode_.end()) it = byCode_.emplace(key, NewStyle(workbook, code, look)).first;
  slot = static_cast<int16_t>(it->second);
}

int LxwCellStyles::Of(uint8_t formatByte, CellLook look) const {
  int16_t slot = index_[formatByte][LookIndex(look)];
  return slot == Unregistered ? 0 : slot;
}
