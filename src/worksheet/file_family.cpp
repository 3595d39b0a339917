// The worksheet file families, told apart by the first record of a file.
#include "worksheet/file_family.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "util/little_endian.h"

#include "worksheet/wks_records.h"

namespace {

using namespace wks;

// BOF version words.
constexpr uint16_t Release1AVersion = 0x0404;
constexpr uint16_t SymphonyVersion = 0x0405;
constexpr uint16_t Release2Version = 0x0406;
constexpr uint16_t QuattroDosVersion = 0x5120;
constexpr uint16_t QuattroDosPagesVersion = 0x5121;
constexpr uint16_t Release2FormatVersion = 0x8006;
constexpr uint16_t Release3FormatVersion = 0x8007;
constexpr uint16_t QuattroWindowsVersions[] = {0x1001, 0x1002, 0x1007};
constexpr uint16_t Release3Version = 0x1000;
constexpr uint16_t Release3_1Version = 0x1001;
constexpr uint16_t Release4Version = 0x1002;
constexpr uint16_t LastWorkbookVersion = 0x1005;  // 1003h to 1005h: 1-2-3 97 and later

// The signature that opens an OLE2 compound document.
constexpr uint8_t CompoundDocumentStart[] = {0xD0, 0xCF, 0x11, 0xE0};

// A text file, an empty one, a record of no family: nothing the reader reads.
FamilyTest NotAWorksheet() { return {FileFamily::NoBof, "", false, 0}; }

bool IsCompoundDocument(const uint8_t* bytes, std::size_t count) {
  return count >= sizeof CompoundDocumentStart &&
         std::equal(std::begin(CompoundDocumentStart), std::end(CompoundDocumentStart), bytes);
}

FamilyTest Family(FileFamily family, const char* kind, bool read, uint16_t version) {
  return {family, kind, read, version};
}

FamilyTest FromWorkbookBof(uint16_t version) {
  if (version == Release3FormatVersion) {
    return Family(FileFamily::Release3Format, "a 1-2-3 release 3 format file", false, version);
  }
  const char* kind = "a 1-2-3 release 3 or later file";
  if (version == Release3Version || version == Release3_1Version) {
    kind = "a 1-2-3 release 3 workbook";
  } else if (version == Release4Version) {
    kind = "a 1-2-3 release 4 or 5 workbook";
  } else if (version > Release4Version && version <= LastWorkbookVersion) {
    kind = "a 1-2-3 97 or later workbook";
  }
  return Family(FileFamily::Release3, kind, false, version);
}

FamilyTest FromWorksheetBof(uint16_t version) {
  switch (version) {
    case Release1AVersion:
      return Family(FileFamily::Release1A, "a 1-2-3 release 1A worksheet", true, version);
    case SymphonyVersion:
      return Family(FileFamily::Symphony, "a Symphony worksheet", true, version);
    case Release2Version:
      return Family(FileFamily::Release2, "a 1-2-3 release 2 worksheet", true, version);
    case QuattroDosVersion:
      return Family(FileFamily::QuattroDos, "a Quattro Pro worksheet", true, version);
    case QuattroDosPagesVersion:
      return Family(FileFamily::QuattroDosPages, "a Quattro Pro notebook", true, version);
    case Release2FormatVersion:
      return Family(FileFamily::Release2Format, "a 1-2-3 release 2 format file", false, version);
    default: break;
  }
  for (uint16_t windows : QuattroWindowsVersions) {
    if (version == windows) {
      return Family(FileFamily::QuattroWindows, "a Quattro Pro for Windows notebook", false,
                    version);
    }
  }
  return Family(FileFamily::OtherVersion, "a worksheet of an unknown version", true, version);
}

}  // namespace

FamilyTest TellFileFamily(const uint8_t* bytes, std::size_t count) {
  if (IsCompoundDocument(bytes, count)) {
    return Family(FileFamily::CompoundDocument, "an OLE2 compound file (Quattro Pro 9 or later)",
                  false, 0);
  }
  if (count < OpcodeBytes) return NotAWorksheet();
  uint16_t opcode = LittleEndianWord(bytes);
  if (opcode == WorksFirstRecord) {
    return Family(FileFamily::WorksSpreadsheet, "a Works spreadsheet", false, 0);
  }
  if (opcode == WorksDatabaseRecord || opcode == WorksWindowsDatabaseRecord) {
    return Family(FileFamily::WorksDatabase, "a Works database", false, 0);
  }
  if (opcode != BofRecord || count < FamilyTestBytes) return NotAWorksheet();
  uint16_t length = LittleEndianWord(bytes + 2);
  uint16_t version = LittleEndianWord(bytes + 4);
  if (length == WorkbookBofBytes) return FromWorkbookBof(version);
  if (length != BofBytes) return NotAWorksheet();
  return FromWorksheetBof(version);
}

std::string RefusalMessage(const FamilyTest& test) {
  if (test.Kind.empty()) return "Not a worksheet";
  return "Not a 1-2-3 worksheet (" + test.Kind + ")";
}

std::string ScreenRefusalMessage(const FamilyTest& test) {
  if (test.Kind.empty()) return RefusalMessage(test);
  std::string message = "Can't read " + test.Kind;
  // A kind with words in brackets loses them before the line loses its end.
  std::size_t bracket = message.find(" (");
  if (message.size() > ScreenRefusalLength && bracket != std::string::npos) message.resize(bracket);
  return message;
}

std::string VersionWordText(uint16_t version) {
  char text[8];
  std::snprintf(text, sizeof text, "%04Xh", version);
  return text;
}
