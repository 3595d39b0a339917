// PIC output for tests: read written files back as bytes, hex texts, golden comparisons.
#include "support/pic_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "gfx/pic_writer.h"
#include "pc/dos.h"
#include "pictures/pic_reader.h"
#include "support/test_paths.h"

namespace {

constexpr std::size_t HexRowBytes = 16;
constexpr std::size_t DiffContextRows = 2;  // rows shown before and after the first difference

std::string HexRow(const std::vector<uint8_t>& bytes, std::size_t start) {
  char offset[16];
  std::snprintf(offset, sizeof offset, "%06zX:", start);
  std::string row = offset;
  for (std::size_t i = start; i < std::min(bytes.size(), start + HexRowBytes); ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, " %02X", bytes[i]);
    row += byte;
  }
  return row;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string HexByte(uint8_t b) {
  char hex[4];
  std::snprintf(hex, sizeof hex, "%02X", b);
  return hex;
}

std::string PointText(const PicPoint& p) { return std::to_string(p.X) + " " + std::to_string(p.Y); }

// One record read whole; start is its offset in bytes.
std::string DescribeRecord(const std::vector<uint8_t>& bytes, std::size_t start,
                           const PicRecord& r) {
  if (r.Colour >= 0) return "colour " + std::to_string(r.Colour);
  switch (r.Opcode) {
    case 0xA7: return "fixed A7 " + HexByte(bytes[start + 1]);
    case PicSizeRecord: return "size " + PointText(r.Points.front());
    case PicMoveRecord: return "move " + PointText(r.Points.front());
    case PicDrawRecord: return "draw " + PointText(r.Points.front());
    case PicTextRecord: return "text " + HexByte(r.Direction) + " \"" + r.Text + "\"";
    case PicEndRecord: return "end";
    default: {
      std::string line = "polygon " + std::to_string(r.Points.size()) + ":";
      for (std::size_t i = 0; i < r.Points.size(); ++i)
        line += (i == 0 ? " " : ", ") + PointText(r.Points[i]);
      return line;
    }
  }
}

bool WantsGoldenUpdate() {
  const char* update = std::getenv("PLOTGEN_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

}  // namespace

std::vector<uint8_t> ReadHostFileBytes(const std::string& hostPath, bool* found) {
  std::ifstream in(hostPath, std::ios::binary);
  if (found != nullptr) *found = static_cast<bool>(in);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> ReadDosFileBytes(const std::string& dosPath, bool* found) {
  return ReadHostFileBytes(pc::DosPathToHost(dosPath), found);
}

std::string HexText(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%s%02X", text.empty() ? "" : " ", b);
    text += byte;
  }
  return text;
}

std::vector<uint8_t> HexBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  int high = -1;
  for (char c : hex) {
    if (c == ' ' || c == ',' || c == '\n' || c == '\r' || c == '\t') continue;
    int value = HexDigitValue(c);
    if (value < 0) throw std::invalid_argument("not a hex digit in \"" + hex + "\"");
    if (high < 0) {
      high = value;
    } else {
      bytes.push_back(static_cast<uint8_t>(high * 16 + value));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd number of hex digits in \"" + hex + "\"");
  return bytes;
}

std::string PicRecordsText(const std::vector<uint8_t>& bytes) {
  std::string text;
  std::size_t at = 0;
  if (bytes.size() >= PicHeader.size() &&
      std::equal(PicHeader.begin(), PicHeader.end(), bytes.begin())) {
    text += "header\n";
    at = PicHeader.size();
  }
  while (at < bytes.size()) {
    const std::size_t start = at;
    PicRecord record;
    const PicRecordResult result = ReadPicRecord(bytes, at, record);
    if (result == PicRecordResult::CutShort) {
      text += "truncated\n";
      break;
    }
    text += (result == PicRecordResult::Unknown ? "byte " + HexByte(bytes[start])
                                                : DescribeRecord(bytes, start, record)) +
            "\n";
  }
  return text;
}

std::string HexDiff(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected) {
  if (actual == expected) return "";
  auto differs =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first;
  std::size_t first = static_cast<std::size_t>(differs - actual.begin());
  char head[128];
  std::snprintf(head, sizeof head,
                "first difference at offset %zu (0x%zX); actual %zu bytes, expected %zu bytes\n",
                first, first, actual.size(), expected.size());
  std::string text = head;
  std::size_t firstRow = first / HexRowBytes;
  std::size_t fromRow = firstRow > DiffContextRows ? firstRow - DiffContextRows : 0;
  std::size_t toRow = firstRow + DiffContextRows;
  for (std::size_t row = fromRow; row <= toRow; ++row) {
    std::size_t start = row * HexRowBytes;
    if (start >= actual.size() && start >= expected.size()) break;
    text += "  actual   " + HexRow(actual, start) + "\n";
    text += "  expected " + HexRow(expected, start) + "\n";
  }
  return text;
}

void ExpectBytesMatchGolden(const std::vector<uint8_t>& bytes, const std::string& goldenRelative) {
  std::string path = SourcePath(goldenRelative);
  bool found = false;
  std::vector<uint8_t> golden = ReadHostFileBytes(path, &found);
  if (!found || WantsGoldenUpdate()) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A fresh golden file fails once, so a missing file never passes unseen.
    if (!found) {
      ADD_FAILURE() << "golden file " << goldenRelative << " was missing and has been written ("
                    << bytes.size() << " bytes); look at it, then run the test again";
    } else {
      std::printf("golden file %s rewritten (%zu bytes)\n", goldenRelative.c_str(), bytes.size());
    }
    return;
  }
  std::string diff = HexDiff(bytes, golden);
  EXPECT_TRUE(diff.empty()) << "bytes differ from " << goldenRelative << ":\n" << diff;
}
