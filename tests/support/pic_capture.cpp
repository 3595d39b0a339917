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

#include "pc/dos.h"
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

constexpr uint8_t PicHeaderBytes[] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44,
                                      0x00, 0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06};

// Reads PIC records front to back; every read says whether the bytes were there.
struct PicReader {
  const std::vector<uint8_t>& Bytes;
  std::size_t At = 0;

  bool Byte(uint8_t& b) {
    if (At >= Bytes.size()) return false;
    b = Bytes[At++];
    return true;
  }
  bool Word(int& w) {
    uint8_t high = 0, low = 0;
    if (!Byte(high) || !Byte(low)) return false;
    w = static_cast<int16_t>(static_cast<uint16_t>(high << 8 | low));
    return true;
  }
  bool Point(std::string& text) {
    int x = 0, y = 0;
    if (!Word(x) || !Word(y)) return false;
    text += std::to_string(x) + " " + std::to_string(y);
    return true;
  }
};

// One record after its opcode; false when the bytes end inside it.
bool DescribeRecord(PicReader& in, uint8_t op, std::string& line) {
  char hex[8];
  if (op >= 0xB0 && op <= 0xBF) {
    line = "colour " + std::to_string(op - 0xB0);
    return true;
  }
  switch (op) {
    case 0xA7: {
      uint8_t b = 0;
      if (!in.Byte(b)) return false;
      std::snprintf(hex, sizeof hex, "%02X", b);
      line = std::string("fixed A7 ") + hex;
      return true;
    }
    case 0xAC: {
      int w = 0, h = 0;
      if (!in.Word(w) || !in.Word(h)) return false;
      line = "size " + std::to_string(w) + " " + std::to_string(h);
      return true;
    }
    case 0xA0:
      line = "move ";
      return in.Point(line);
    case 0xA2:
      line = "draw ";
      return in.Point(line);
    case 0xA8: {
      uint8_t direction = 0, c = 0;
      if (!in.Byte(direction)) return false;
      std::snprintf(hex, sizeof hex, "%02X", direction);
      line = std::string("text ") + hex + " \"";
      while (in.Byte(c) && c != 0) line += static_cast<char>(c);
      line += "\"";
      return c == 0;
    }
    case 0xD0: {
      uint8_t count = 0;
      if (!in.Byte(count)) return false;
      line = "polygon " + std::to_string(count + 1) + ":";
      for (int i = 0; i <= count; ++i) {
        line += i == 0 ? " " : ", ";
        if (!in.Point(line)) return false;
      }
      return true;
    }
    case 0x60:
      line = "end";
      return true;
    default:
      std::snprintf(hex, sizeof hex, "%02X", op);
      line = std::string("byte ") + hex;
      return true;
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
  PicReader in{bytes};
  std::string text;
  if (bytes.size() >= sizeof PicHeaderBytes &&
      std::equal(std::begin(PicHeaderBytes), std::end(PicHeaderBytes), bytes.begin())) {
    text += "header\n";
    in.At = sizeof PicHeaderBytes;
  }
  uint8_t op = 0;
  while (in.Byte(op)) {
    std::string line;
    if (!DescribeRecord(in, op, line)) {
      text += "truncated\n";
      break;
    }
    text += line + "\n";
  }
  return text;
}

std::string HexDiff(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected) {
  if (actual == expected) return "";
  auto differs = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first;
  std::size_t first = static_cast<std::size_t>(differs - actual.begin());
  char head[128];
  std::snprintf(head, sizeof head, "first difference at offset %zu (0x%zX); actual %zu bytes, expected %zu bytes\n",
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
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
