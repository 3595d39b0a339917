// Keyboard input: the key wait that keeps the clock and indicators current, and key translation.
#pragma once

#include <cstdint>
#include <string>

#include "tui/key_codes.h"

// 24 pairs as two parallel strings: key codes, and the scan codes of the extended keys.
extern const std::string KeyCodeTable;
extern const std::string KeyScanCodes;

// Up, Down, Left, Right, PgUp, PgDn, Tab, Shift-Tab, Home, End, Ctrl-PgUp, Ctrl-PgDn.
bool IsNavigationKey(uint8_t key);

// The key code of an extended key's scan code; 0 when the table has none.
uint8_t TranslateScanCode(uint8_t scan);

// Sets the cursor for the line editor: normal in insert mode, a tall block in overwrite mode.
void CursorForEditing();

// Waits for a key while the clock and the keyboard indicators stay current, then returns its
// key code (0 for a key without one). Leaves CurrentAttr at NormalAttr.
void GetKey(uint8_t& ch);
