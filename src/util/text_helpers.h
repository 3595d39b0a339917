// Text and number helpers shared by every room.
#pragma once

#include <cstdint>
#include <string>

// Every text of the program is a byte string (code page 437) of at most this length.
constexpr std::size_t MaxTextLength = 240;

extern std::string SpaceFill;  // 240 blanks, built at start-up; padding comes from here

// SpaceFill full of blanks again.
void ResetTextHelpers();

// s cut to at most max characters.
std::string CutText(const std::string& s, std::size_t max = MaxTextLength);

// dir ending with "\", cut first where needed so that the "\" still fits (directories).
std::string WithTrailingBackslash(const std::string& dir);

void UpperCaseText(std::string& s);
void RemoveBlanks(std::string& s);
void CleanName(std::string& s);
void SwapInts(int16_t& a, int16_t& b);
void OrderPair(int16_t& a, int16_t& b);
std::string IntToText(int16_t n);
std::string DropFirstChar(const std::string& s);
std::string ColumnLetters(int column);
// "B7", or with a "$" before the column or the row or both: "$B$7". The one cell name of
// the program, the cell listings and the workbook's formulas alike.
std::string CellName(int row, int column, bool absoluteColumn = false, bool absoluteRow = false);
// A cell name from text[pos] on: one or two letters, then up to maxRowDigits digits of a row
// from 1; pos moves past it. The 0-based row and column, whether or not they lie on a sheet.
bool ReadCellName(const std::string& text, std::size_t& pos, int& row, int& column,
                  int maxRowDigits = 5);
// CellName's characters into out, which has room for MaxCellNameChars; returns how many.
// For the texts built by the hundred thousand (progress display, cell listings).
constexpr std::size_t MaxCellNameChars = 8;  // two letters, a sign and five digits
std::size_t CellNameChars(int16_t row, int column, char* out);
std::string RepeatChar(char ch, int n);
std::string PadText(const std::string& s, int width);
int LastNotChar(const std::string& s, char ch);
std::string RealToText(double x);
int16_t SafeRound(double r);
