// The worksheet file families, told apart by the first record of a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class FileFamily {
  NoBof,             // no first record of any family: not a worksheet
  Release1A,         // 0404h (WKS)
  Symphony,          // 0405h (WRK)
  Release2,          // 0406h (WK1, and later Symphony files, WR1)
  OtherVersion,      // a 2-byte BOF of another version word: read as a 1-2-3 worksheet
  QuattroDos,        // 5120h (WQ1): 1-2-3 cell headers, Quattro labels and formulas
  QuattroDosPages,   // 5121h (WQ2): pages, and a cell header of its own
  Release3,          // a 26-byte BOF (WK3, WK4, .123)
  Release3Format,    // a 26-byte BOF of 8007h (FM3)
  Release2Format,    // 8006h (FMT)
  QuattroWindows,    // 1001h, 1002h, 1007h (WB1, WB2, WB3)
  WorksSpreadsheet,  // first record 00FFh
  WorksDatabase,     // first record 5420h or 54FFh (WDB)
  CompoundDocument,  // an OLE2 compound document (Quattro Pro 9 and later notebooks)
};

struct FamilyTest {
  FileFamily Family = FileFamily::NoBof;
  std::string Kind;      // "a 1-2-3 release 3 workbook": what the file is, for messages
  bool Read = true;      // the record reader reads its records
  uint16_t Version = 0;  // the first record's version word (0 without a BOF)
};

// The bytes of a file's start that TellFileFamily looks at.
constexpr std::size_t FamilyTestBytes = 6;

// The family of a file whose first count bytes are bytes (fewer than FamilyTestBytes when
// the file is that short).
FamilyTest TellFileFamily(const uint8_t* bytes, std::size_t count);

// "Not a 1-2-3 worksheet (a KIND)": the refusal of a family the reader does not read, as
// the batch commands say it; "Not a worksheet" for a file that begins with the first record
// of no family.
std::string RefusalMessage(const FamilyTest& test);

// "Can't read a KIND": the same refusal as the error line shows it, at most
// ScreenRefusalLength characters, so that the line holds it whole with its Esc hint.
constexpr std::size_t ScreenRefusalLength = 45;
std::string ScreenRefusalMessage(const FamilyTest& test);

// "1234h": a version word as messages name it.
std::string VersionWordText(uint16_t version);
