// The console layer: text screen writer, colour scheme, cursor, screen frame, raw key, beep.
#include "tui/console.h"

#include <algorithm>

#include "pc/bios.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/speaker.h"
#include "state/settings.h"
#include "util/text_helpers.h"

namespace {

constexpr uint16_t MonoTextSegment = 0xB000;
constexpr uint16_t ColourTextSegment = 0xB800;
constexpr uint16_t ColourCursorShape = 0x0507;
constexpr uint16_t HiddenCursorShape = 0x2000;  // bit 5 of the start line: cursor off
constexpr int BytesPerCell = 2;
constexpr int BytesPerRow = 80 * BytesPerCell;
constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr int PageBytes = ScreenRows * BytesPerRow;
constexpr uint16_t CgaStatusPort = 0x3DA;
constexpr uint8_t VerticalRetraceBit = 0x08;
constexpr uint16_t EquipmentVideoBits = 0x30;  // both set: initial mode 80x25 monochrome
constexpr int StatusFieldColumn = 33;
constexpr int StatusFieldWidth = 9;
constexpr int BarLineBlanks = 78;
constexpr char LeftHalfBlock = '\xDD';
constexpr char RightHalfBlock = '\xDE';
constexpr char BoxTopLeft = '\xDA';
constexpr char BoxTopRight = '\xBF';
constexpr char BoxBottomLeft = '\xC0';
constexpr char BoxBottomRight = '\xD9';
constexpr char BoxHorizontal = '\xC4';
constexpr char BoxVertical = '\xB3';
constexpr uint16_t BeepHighHz = 880;
constexpr uint16_t BeepHighMs = 25;
constexpr uint16_t BeepLowHz = 440;
constexpr uint16_t BeepLowMs = 15;
constexpr uint8_t LightGrey = 7;

struct ConsoleState {
  uint8_t PendingScanCode = 0;          // scan code of an extended key, returned by the next read
  uint8_t RuntimeTextAttr = LightGrey;  // attribute of ClearScreen and WriteLineAtCursor
};

ConsoleState Console;

void WaitForRetrace() {
  while ((pc::PortIn(CgaStatusPort) & VerticalRetraceBit) == 0) {
  }
}

// The run-time writes through the BIOS's own text page, which follows the adapter fitted.
uint16_t RuntimeTextSegment() {
  bool mono = (pc::BiosEquipmentWord() & EquipmentVideoBits) == EquipmentVideoBits;
  return mono ? MonoTextSegment : ColourTextSegment;
}

void PutCell(uint16_t segment, int offset, char ch, uint8_t attr) {
  pc::Poke(segment, static_cast<uint16_t>(offset), static_cast<uint8_t>(ch));
  pc::Poke(segment, static_cast<uint16_t>(offset + 1), attr);
}

// Moves the run-time's page one row up and blanks the bottom row.
void ScrollUp(uint16_t segment) {
  for (int offset = 0; offset < PageBytes - BytesPerRow; ++offset) {
    pc::Poke(segment, static_cast<uint16_t>(offset),
             pc::Peek(segment, static_cast<uint16_t>(offset + BytesPerRow)));
  }
  for (int offset = PageBytes - BytesPerRow; offset < PageBytes; offset += BytesPerCell) {
    PutCell(segment, offset, ' ', Console.RuntimeTextAttr);
  }
}

// The cursor's line end: column 0 of the next row, scrolling at the bottom.
void NextLine(uint16_t segment, int& row, int& column) {
  column = 0;
  if (++row == ScreenRows) {
    ScrollUp(segment);
    row = ScreenRows - 1;
  }
}

}  // namespace

uint16_t CurrentAttr = LightGrey;
uint16_t TextVideoSegment = ColourTextSegment;
bool QuickVideo = false;
uint16_t NormalCursorShape = ColourCursorShape;
uint8_t LastKey = 0;

uint16_t NormalAttr = 0x07;
uint16_t HighlightAttr = 0x70;
uint16_t SelectAttr = 0x70;
uint16_t ErrorAttr = 0x70;
uint16_t BlinkAttr = 0xC0;
uint16_t StatusAttr = 0x70;
uint16_t TitleAttr = 0x70;

void ResetConsole() {
  NormalAttr = 0x07;
  HighlightAttr = 0x70;
  SelectAttr = 0x70;
  ErrorAttr = 0x70;
  BlinkAttr = 0xC0;
  StatusAttr = 0x70;
  TitleAttr = 0x70;
  CurrentAttr = NormalAttr;
  TextVideoSegment = ColourTextSegment;
  QuickVideo = false;
  NormalCursorShape = ColourCursorShape;
  LastKey = 0;
  Console = ConsoleState{};
}

void WriteAt(const std::string& text, int column, int row) {
  WriteCharsAt(text.data(), text.size(), column, row);
}

void WriteCharsAt(const char* text, std::size_t size, int column, int row) {
  if (size == 0) return;
  int offset = row * BytesPerRow + column * BytesPerCell;
  if (!QuickVideo) WaitForRetrace();
  uint8_t attr = static_cast<uint8_t>(CurrentAttr);
  // No clipping, but nothing lands outside the one text page. The cells go to memory a
  // screen row's worth at a time: the progress display of a load writes them by the million.
  uint8_t cells[BytesPerRow];
  std::size_t next = 0;
  for (; next < size && offset < 0; ++next) offset += BytesPerCell;
  while (next < size && offset < PageBytes) {
    const std::size_t room = static_cast<std::size_t>(PageBytes - offset) / BytesPerCell;
    const std::size_t count = std::min({size - next, std::size_t{ScreenColumns}, room});
    for (std::size_t i = 0; i < count; ++i) {
      cells[2 * i] = static_cast<uint8_t>(text[next + i]);
      cells[2 * i + 1] = attr;
    }
    pc::PokeBytes(TextVideoSegment, static_cast<uint16_t>(offset), cells,
                  static_cast<uint32_t>(count * BytesPerCell));
    next += count;
    offset += static_cast<int>(count) * BytesPerCell;
  }
}

void SetTextAttr(uint16_t attr) { CurrentAttr = attr; }
void UseNormalAttr() { SetTextAttr(NormalAttr); }
void UseSelectAttr() { SetTextAttr(SelectAttr); }
void UseErrorAttr() { SetTextAttr(ErrorAttr); }

void SetCursorShape(uint16_t shape) { pc::BiosSetCursorType(shape); }
void CursorNormal() { SetCursorShape(NormalCursorShape); }
void CursorHidden() { SetCursorShape(HiddenCursorShape); }

void DrawBox(int left, int top, int right, int bottom) {
  int w = right - left - 1;
  WriteAt(BoxTopLeft + RepeatChar(BoxHorizontal, w) + BoxTopRight, left, top);
  for (int r = top + 1; r < bottom; ++r) {
    WriteAt(BoxVertical + RepeatChar(' ', w) + BoxVertical, left, r);
  }
  WriteAt(BoxBottomLeft + RepeatChar(BoxHorizontal, w) + BoxBottomRight, left, bottom);
}

void ClearBarLine(int row) {
  // Built whole: GCC 12 takes char + std::string for an overflow once RepeatChar is inlined.
  std::string line(BarLineBlanks + 2, ' ');
  line.front() = LeftHalfBlock;
  line.back() = RightHalfBlock;
  WriteAt(line, 0, row);
  GotoXY(1, row);
}

void ClearPromptLines() {
  UseNormalAttr();
  ClearBarLine(MenuRow);
  ClearBarLine(PromptRow);
}

void ShowPrompt(const std::string& label) {
  WriteAt(label, 1, PromptRow);
  // Two blank columns between the label and what is typed after it.
  GotoXY(static_cast<int>(label.size()) + 3, PromptRow);
}

void ShowStatusField(uint16_t attr, const std::string& text) {
  SetTextAttr(attr);
  WriteAt(" " + PadText(text, StatusFieldWidth), StatusFieldColumn, 0);
  UseNormalAttr();
}

void ShowWait() { ShowStatusField(BlinkAttr, "# WAIT #"); }

void ShowTitleLine() {
  UseNormalAttr();
  ClearPromptLines();
  SetTextAttr(TitleAttr);
  WriteAt(Settings.TitleBanner, 0, 0);
  UseNormalAttr();
}

void ReadKeyRaw(uint8_t& ch) {
  if (Console.PendingScanCode != 0) {
    ch = Console.PendingScanCode;
    Console.PendingScanCode = 0;
    return;
  }
  uint16_t key = pc::BiosReadKey();
  ch = static_cast<uint8_t>(key & 0xFF);
  if (ch == 0) Console.PendingScanCode = static_cast<uint8_t>(key >> 8);
}

bool KeyWaiting() { return Console.PendingScanCode != 0 || pc::BiosKeyAvailable(); }

void Beep() {
  pc::SpeakerTone(BeepHighHz);
  pc::Delay(BeepHighMs);
  pc::SpeakerTone(BeepLowHz);
  pc::Delay(BeepLowMs);
  pc::SpeakerOff();
}

void SetRuntimeTextColour(uint8_t foreground, uint8_t background) {
  // Bit 7 of the foreground is the blink bit, as the run-time keeps it.
  Console.RuntimeTextAttr = static_cast<uint8_t>((foreground & 0x8F) | ((background & 0x07) << 4));
}

void ClearScreen() {
  uint16_t segment = RuntimeTextSegment();
  for (int offset = 0; offset < PageBytes; offset += BytesPerCell) {
    PutCell(segment, offset, ' ', Console.RuntimeTextAttr);
  }
  GotoXY(0, 0);
}

void GotoXY(int column, int row) {
  pc::BiosSetCursorPosition(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
}

int WhereX() {
  uint8_t row = 0;
  uint8_t column = 0;
  pc::BiosGetCursorPosition(row, column);
  return column;
}

int WhereY() {
  uint8_t row = 0;
  uint8_t column = 0;
  pc::BiosGetCursorPosition(row, column);
  return row;
}

void WriteLineAtCursor(const std::string& text) {
  uint16_t segment = RuntimeTextSegment();
  int r = std::min(WhereY(), ScreenRows - 1);
  int c = std::min(WhereX(), ScreenColumns - 1);
  for (char ch : text) {
    PutCell(segment, r * BytesPerRow + c * BytesPerCell, ch, Console.RuntimeTextAttr);
    if (++c == ScreenColumns) NextLine(segment, r, c);
  }
  NextLine(segment, r, c);
  GotoXY(c, r);
}
