// LMBCS, the multi-byte character set of 1-2-3 release 3 and later files, to UTF-8.
//
// A character is an optional group byte, then one or two data bytes. The national groups
// are code pages of their own; glibc's iconv knows each of them, so they are converted one
// character at a time through it.
#include "util/lmbcs.h"

#include <iconv.h>

#include <array>

#include "util/cp437.h"

namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr uint8_t ControlGroup = 0x0F;
constexpr uint8_t UnicodeGroup = 0x14;
constexpr uint8_t UnicodeHighByteMark = 0xF6;  // F6 xx stands for U+xx00

enum class GroupKind { Single, Double, Control, Unicode };

struct Group {
  uint8_t Byte;
  GroupKind Kind;
  const char* CodePage;  // iconv's name for the group's code page
};

constexpr Group Groups[] = {
    {0x01, GroupKind::Single, "IBM850"},         {0x02, GroupKind::Single, "IBM851"},
    {0x03, GroupKind::Single, "CP1255"},         {0x04, GroupKind::Single, "CP1256"},
    {0x05, GroupKind::Single, "CP1251"},         {0x06, GroupKind::Single, "IBM852"},
    {0x08, GroupKind::Single, "CP1254"},         {0x0B, GroupKind::Single, "CP874"},
    {ControlGroup, GroupKind::Control, nullptr}, {0x10, GroupKind::Double, "CP932"},
    {0x11, GroupKind::Double, "CP949"},          {0x12, GroupKind::Double, "CP950"},
    {0x13, GroupKind::Double, "CP936"},          {UnicodeGroup, GroupKind::Unicode, nullptr},
};

const Group* FindGroup(uint8_t byte) {
  for (const Group& g : Groups) {
    if (g.Byte == byte) return &g;
  }
  return nullptr;
}

// Bytes that stand for themselves whatever the group.
bool StandsAlone(uint8_t b) { return b >= 0x20 && b < 0x80; }
bool StandsAloneBelowSpace(uint8_t b) { return b == 0x09 || b == 0x0A || b == 0x0D || b == 0x19; }

// Data bytes an unknown group byte takes with it: as the groups of its range do.
std::size_t UnknownGroupBytes(uint8_t group) { return group >= 0x15 && group <= 0x17 ? 2 : 1; }

// One character of a code page through iconv: U+FFFD when the code page has none.
char32_t ThroughCodePage(const char* codePage, const uint8_t* bytes, std::size_t count) {
  iconv_t cd = iconv_open("UTF-32LE", codePage);
  if (cd == reinterpret_cast<iconv_t>(-1)) return Replacement;
  std::array<char, 4> in{};
  for (std::size_t i = 0; i < count; ++i) in[i] = static_cast<char>(bytes[i]);
  std::array<unsigned char, 8> out{};
  char* inPtr = in.data();
  std::size_t inLeft = count;
  char* outPtr = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size();
  std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  // Code pages with combining marks hold a character back until told the text ends.
  if (done != static_cast<std::size_t>(-1)) done = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1) || inLeft != 0 || outLeft != 4) return Replacement;
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

class Decoder {
 public:
  Decoder(const uint8_t* bytes, std::size_t count, uint8_t defaultGroup)
      : bytes_(bytes), count_(count), default_(FindGroup(defaultGroup) ? defaultGroup : 0x01) {}

  LmbcsText Run() {
    while (at_ < count_) Step();
    return std::move(out_);
  }

 private:
  void Put(char32_t ch) {
    if (ch == Replacement) ++out_.Unknown;
    AppendUtf8(out_.Utf8, ch);
  }

  // The next n data bytes, or nullptr (and the text marked) when they run past its end.
  const uint8_t* Take(std::size_t n) {
    if (n > count_ - at_) {
      at_ = count_;
      out_.RunsPastEnd = true;
      AppendUtf8(out_.Utf8, Replacement);
      return nullptr;
    }
    const uint8_t* p = bytes_ + at_;
    at_ += n;
    return p;
  }

  void Step() {
    uint8_t b = bytes_[at_];
    if (StandsAlone(b) || StandsAloneBelowSpace(b) || b == 0) {
      ++at_;
      Put(b);
      return;
    }
    if (b >= 0x80) return InGroup(default_, /*explicitGroup=*/false);
    ++at_;
    InGroup(b, /*explicitGroup=*/true);
  }

  void InGroup(uint8_t groupByte, bool explicitGroup) {
    const Group* g = FindGroup(groupByte);
    if (g == nullptr) {
      if (Take(UnknownGroupBytes(groupByte)) != nullptr) Put(Replacement);
      return;
    }
    switch (g->Kind) {
      case GroupKind::Single: return Single(*g);
      case GroupKind::Double: return Double(*g, explicitGroup);
      case GroupKind::Control: return Control();
      case GroupKind::Unicode: return Unicode();
    }
  }

  // Below 80h a single-byte group gives its extra symbols; those of group 1 below 20h are
  // the PC's glyphs, the rest are not known here.
  void Single(const Group& g) {
    const uint8_t* p = Take(1);
    if (p == nullptr) return;
    if (*p >= 0x80) return Put(ThroughCodePage(g.CodePage, p, 1));
    if (g.Byte == 0x01 && *p > 0 && *p < 0x20) return Put(Cp437ToUnicode(*p));
    Put(Replacement);
  }

  // A double-byte group: a lead and a trail byte, or the group byte written twice before a
  // single-byte character of its code page.
  void Double(const Group& g, bool explicitGroup) {
    if (explicitGroup && at_ < count_ && bytes_[at_] == g.Byte) {
      ++at_;
      const uint8_t* p = Take(1);
      if (p != nullptr) Put(ThroughCodePage(g.CodePage, p, 1));
      return;
    }
    const uint8_t* p = Take(2);
    if (p != nullptr) Put(ThroughCodePage(g.CodePage, p, 2));
  }

  void Control() {
    const uint8_t* p = Take(1);
    if (p == nullptr) return;
    if (*p >= 0x20 && *p < 0x40) return Put(static_cast<char32_t>(*p - 0x20));
    if (*p >= 0x80 && *p < 0xA0) return Put(*p);
    Put(Replacement);
  }

  void Unicode() {
    const uint8_t* p = Take(2);
    if (p == nullptr) return;
    char32_t unit = p[0] == UnicodeHighByteMark ? static_cast<char32_t>(p[1] << 8)
                                                : static_cast<char32_t>(p[0] << 8 | p[1]);
    // A lone surrogate half has no character of its own.
    if (unit >= 0xD800 && unit < 0xE000) unit = Replacement;
    Put(unit);
  }

  const uint8_t* bytes_;
  std::size_t count_;
  uint8_t default_;
  std::size_t at_ = 0;
  LmbcsText out_;
};

}  // namespace

LmbcsText LmbcsToUtf8(const uint8_t* bytes, std::size_t count, uint8_t defaultGroup) {
  return Decoder(bytes, count, defaultGroup).Run();
}
