// The sorted name table of a directory scan, the boxed list picker and the file picker.
#include "tui/file_picker.h"

#include <algorithm>
#include <cstdlib>

#include "pc/dos.h"
#include "state/io_error.h"
#include "state/settings.h"
#include "tui/console.h"
#include "tui/disk_names.h"
#include "tui/keyboard.h"
#include "tui/line_editor.h"
#include "util/text_helpers.h"

namespace {

constexpr std::size_t MaxEntryLength = 12;
constexpr uint8_t DirectoryOnlyAttribute = 0x10;

// The list box: 4 entries of 15 columns a row, up to 12 rows.
constexpr int BoxLeft = 10;
constexpr int BoxRight = 70;
constexpr int BoxTop = 7;
constexpr int LowestBoxBottom = 20;
constexpr int TitleRow = 6;
constexpr int TitleWidth = 54;
constexpr int CountWidth = 7;
constexpr int EntriesPerRow = 4;
constexpr int EntryWidth = 15;
constexpr int FirstEntryColumn = 12;
constexpr int FirstEntryRow = 8;
constexpr uint16_t PlainSelectAttr = 0x07;

constexpr int NoneFoundWidth = 15;  // the name prompt starts this far right of the notice
constexpr int DiskNameColumn = 1;
constexpr int DiskNameWidth = 78;

struct ListGeometry {
  int Bottom = 0;    // box bottom row
  int PageSize = 0;  // entries a page
};

ListGeometry GeometryFor(int n) {
  ListGeometry g;
  g.Bottom = std::min(LowestBoxBottom, FirstEntryRow + 1 + (n - 1) / EntriesPerRow);
  g.PageSize = EntriesPerRow * (g.Bottom - FirstEntryRow);
  return g;
}

// Entry i of the page that starts after entry top; the cursor is left on its first character.
void DrawEntry(const std::array<std::string, MaxPickerNames + 1>& names, int i, int top) {
  const int column = FirstEntryColumn + EntryWidth * ((i - 1 - top) % EntriesPerRow);
  const int row = FirstEntryRow + (i - 1 - top) / EntriesPerRow;
  WriteAt(PadText(names[static_cast<std::size_t>(i)], static_cast<int>(MaxEntryLength)), column,
          row);
  GotoXY(column, row);
}

void DrawList(const std::array<std::string, MaxPickerNames + 1>& names, int n,
              const std::string& title, const ListGeometry& g, int top) {
  SetTextAttr(HighlightAttr);
  DrawBox(BoxLeft, BoxTop, BoxRight, g.Bottom);
  WriteAt(
      PadText(title, TitleWidth) + PadText("#" + IntToText(static_cast<int16_t>(n)), CountWidth),
      BoxLeft, TitleRow);
  for (int i = top + 1; i <= std::min(top + g.PageSize, n); ++i) DrawEntry(names, i, top);
}

// The disk name of a name just put into NameTable at position, the later ones moved up.
void InsertDiskName(const std::string& diskName, int position, int count) {
  for (int i = count; i > position; --i) {
    DiskNameTable[static_cast<std::size_t>(i)] = DiskNameTable[static_cast<std::size_t>(i - 1)];
  }
  DiskNameTable[static_cast<std::size_t>(position)] = diskName;
}

bool DiskNameShown = false;  // the menu line holds a disk name of the list

void WriteDiskName(const std::string& disk) {
  UseNormalAttr();
  WriteAt(PadText(disk, DiskNameWidth), DiskNameColumn, MenuRow);
  DiskNameShown = !disk.empty();
}

// The selected entry's name as the disk holds it, on the menu line while the list is up; the
// line is only written when a name says more than its 8.3 form, so lists of short names
// look as they always did.
void ShowDiskName(const std::array<std::string, MaxPickerNames + 1>* diskNames,
                  const std::string& name, int s) {
  if (diskNames == nullptr) return;
  std::string disk = ScreenDiskName(name, (*diskNames)[static_cast<std::size_t>(s)], DiskNameWidth);
  if (!disk.empty() || DiskNameShown) WriteDiskName(disk);
}

// Typing a name after the list: the disk name of an entry no longer chosen goes.
void HideDiskName() {
  if (DiskNameShown) WriteDiskName("");
}

// The subdirectories, then the files matching the mask, into the one sorted table.
int ScanPickerDirectory(const std::string& pattern, const std::string& mask) {
  int count = 0;
  ScanDirectory(pattern, count, true);
  ScanDirectory(CutText(pattern + "." + mask), count, false);
  return count;
}

}  // namespace

std::array<std::string, MaxPickerNames + 1> NameTable;
std::array<std::string, MaxPickerNames + 1> DiskNameTable;

void ScanDirectory(const std::string& pattern, int& count, bool directoriesOnly) {
  IOError = false;
  const pc::DiskTransferArea& dta = pc::DosGetDta();
  bool found = pc::DosFindFirst(pattern, PickerSearchAttributes);
  while (found && count < MaxPickerNames) {
    std::string name = dta.Name;
    std::string diskName = dta.DiskName;
    if (!directoriesOnly || dta.Attribute == DirectoryOnlyAttribute) {
      if (directoriesOnly) {
        name += "\\";
        diskName += "\\";
      }
      name = CutText(name, MaxEntryLength);
      const int p = FindNamePosition(name, 1, count);
      const int before = count;
      InsertSortedName(name, std::abs(p), count);
      if (count > before) InsertDiskName(diskName, std::abs(p), count);
    }
    found = pc::DosFindNext();
  }
  // The search's end code is read here; it is no I/O failure for the next CheckIO.
  pc::TakeIOResult();
}

int FindNamePosition(const std::string& name, int low, int high) {
  while (low <= high) {
    const int m = (low + high) / 2;
    const std::string& entry = NameTable[static_cast<std::size_t>(m)];
    if (name == entry) return m;
    if (name < entry) {
      high = m - 1;
    } else {
      low = m + 1;
    }
  }
  return -low;
}

void InsertSortedName(const std::string& name, int position, int& count) {
  if (count >= MaxPickerNames || position < 1 || position > count + 1) return;
  ++count;
  for (int i = count; i > position; --i)
    NameTable[static_cast<std::size_t>(i)] = NameTable[static_cast<std::size_t>(i - 1)];
  NameTable[static_cast<std::size_t>(position)] = CutText(name, MaxEntryLength);
}

int ListPicker(const std::array<std::string, MaxPickerNames + 1>& names, int n,
               const std::string& title,
               const std::array<std::string, MaxPickerNames + 1>* diskNames) {
  if (n <= 0) return -1;
  n = std::min(n, MaxPickerNames);
  const ListGeometry g = GeometryFor(n);
  int s = 1;
  int top = 0;
  int previous = 0;  // 0: none drawn selected since the list was drawn
  DiskNameShown = false;
  DrawList(names, n, title, g, top);
  CursorNormal();
  const uint16_t selected = SelectAttr == HighlightAttr ? PlainSelectAttr : SelectAttr;
  for (;;) {
    if (s <= top || s > top + g.PageSize) {
      top = (s - 1) / g.PageSize * g.PageSize;
      DrawList(names, n, title, g, top);
      previous = 0;
    }
    ShowDiskName(diskNames, names[static_cast<std::size_t>(s)], s);
    SetTextAttr(HighlightAttr);
    if (previous != 0) DrawEntry(names, previous, top);
    SetTextAttr(selected);
    DrawEntry(names, s, top);
    previous = s;
    GetKey(LastKey);
    switch (LastKey) {
      case KeyRight:
      case KeySpace: ++s; break;
      case KeyLeft: --s; break;
      case KeyDown: s += EntriesPerRow; break;
      case KeyUp: s -= EntriesPerRow; break;
      case KeyPgDn: s += g.PageSize; break;
      case KeyPgUp: s -= g.PageSize; break;
      case KeyHome: s = 1; break;
      case KeyEnd: s = n; break;
      case KeyEnter: return s;
      case KeyEsc: return -2;
      default: return -1;
    }
    if (s > n) {
      s = 1;
    } else if (s < 1) {
      s = n;
    }
  }
}

void FilePicker(std::string& name, const std::string& mask) {
  Settings.PickSubdir.clear();
  std::string text = name;
  int x = WhereX();
  const int x0 = x;
  for (;;) {
    const std::string pattern = CutText(Settings.DataDirectory + Settings.PickSubdir + "*");
    const int count = ScanPickerDirectory(pattern, mask);
    if (count == 0) {
      WriteAt("<None Found>    ", x, PromptRow);
      x = x0 + NoneFoundWidth;
      LastKey = 0;
      break;
    }
    const int s = ListPicker(NameTable, count, CutText(" " + pattern + "." + mask), &DiskNameTable);
    text = s > 0 ? NameTable[static_cast<std::size_t>(s)] : std::string();
    // Another key: it stays in LastKey and becomes the first key typed into the name.
    if (s == -1) {
      HideDiskName();
      break;
    }
    if (text.find('\\') != std::string::npos) {
      Settings.PickSubdir = CutText(Settings.PickSubdir + text);
      continue;
    }
    name = text;
    return;
  }
  GotoXY(x, PromptRow);
  PromptLine("", text);
  CleanName(text);
  name = text;
}
