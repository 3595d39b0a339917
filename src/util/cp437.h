// Code page 437, the PC's character set, to Unicode and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The glyph the PC shows for a byte; 0 and 255 show as blanks.
char32_t Cp437ToUnicode(uint8_t byte);
// A byte string of code page 437 as UTF-8, every byte as its glyph.
std::string Cp437ToUtf8(const std::string& text);
// A label's text as UTF-8: a CR LF pair is a line break ("\n"), as later Windows programs
// wrote them into labels; every other byte its glyph, as Cp437ToUtf8 gives it.
std::string Cp437LinesToUtf8(const std::string& text);
// True when the text holds a CR LF pair, which Cp437LinesToUtf8 makes a line break.
bool HasCrLf(const std::string& text);
// The byte that shows a Unicode character, or -1 when code page 437 has none.
int UnicodeToCp437(char32_t ch);
// UTF-8 text in code page 437, for the screen: a character it has no byte for, and a byte
// that begins no UTF-8 character, shows as "?".
std::string Utf8ToCp437(const std::string& text);
// Appends the UTF-8 encoding of ch.
void AppendUtf8(std::string& out, char32_t ch);
// The length of the UTF-8 sequence at text[at], or 0 when none starts there: a continuation
// byte, a cut sequence, an overlong form, a surrogate or a code point past U+10FFFF.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at);
// Whether a byte continues a UTF-8 sequence rather than starting a character.
bool IsUtf8Continuation(char byte);
