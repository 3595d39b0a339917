// The console layer: text screen writer, colour scheme, cursor, screen frame, raw key, beep.
#pragma once

#include <cstdint>
#include <string>

constexpr int MenuRow = 1;
constexpr int PromptRow = 2;
constexpr int StatusRow = 24;

extern uint16_t CurrentAttr;        // attribute WriteAt stores with every character
extern uint16_t TextVideoSegment;   // B000h monochrome/Hercules, B800h colour
extern bool QuickVideo;             // write without waiting for vertical retrace
extern uint16_t NormalCursorShape;  // BIOS cursor shape of the normal cursor
extern uint8_t LastKey;             // key code last read; 0: none pending

// The colour scheme (low byte used).
extern uint16_t NormalAttr;
extern uint16_t HighlightAttr;
extern uint16_t SelectAttr;
extern uint16_t ErrorAttr;
extern uint16_t BlinkAttr;
extern uint16_t StatusAttr;
extern uint16_t TitleAttr;

// Back to the monochrome defaults and the colour adapter's segment (tests, start-up).
void ResetConsole();

void WriteAt(const std::string& text, int column, int row);
void WriteCharsAt(const char* text, std::size_t size, int column, int row);
void SetTextAttr(uint16_t attr);
void UseNormalAttr();
void UseSelectAttr();
void UseErrorAttr();
void SetCursorShape(uint16_t shape);
void CursorNormal();
void CursorHidden();
void DrawBox(int left, int top, int right, int bottom);
void ClearBarLine(int row);
void ClearPromptLines();
void ShowPrompt(const std::string& label);
void ShowStatusField(uint16_t attr, const std::string& text);
void ShowWait();
void ShowTitleLine();
void ReadKeyRaw(uint8_t& ch);
// True when ReadKeyRaw would not wait (an extended key's scan code counts); waits briefly on
// the host, so a polling loop never spins.
bool KeyWaiting();
void Beep();

// The run-time's screen services: text colour for ClearScreen, and output at the cursor.
void SetRuntimeTextColour(uint8_t foreground, uint8_t background);
void ClearScreen();
void GotoXY(int column, int row);  // 0-based
int WhereX();                      // the cursor's column, 0-based
int WhereY();                      // the cursor's row, 0-based
void WriteLineAtCursor(const std::string& text);
