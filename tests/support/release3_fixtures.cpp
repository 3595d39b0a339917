// Later releases' workbooks for the tests and the fuzzers' seeds.
#include "support/release3_fixtures.h"

namespace {

constexpr uint8_t Multiply = 0x11;
constexpr uint8_t Add = 0x0F;
constexpr uint8_t Join = 0x1E;
constexpr uint8_t Sum = 0x50;
constexpr uint8_t Upper = 0x66;
constexpr uint8_t PureAverage = 0x99;

}  // namespace

// Three sheets: two named by each kind of name record, one without a name.
Release3Builder ThreeSheetBook() {
  Release3Builder book;
  book.Bof(Wk4Code, 2)
      .SheetName(0, "SALES")
      .SheetName123(1, "COSTS 98")
      .ColumnWidths(0, {{0, 20}})
      .Formats(0, 2, {{0x71, 1}, {0x22, 1}})  // B3 in currency, 2 decimals
      .Label("A:A1", "'Caf\x82")
      .Label("A:A2", "^mid")
      .Number("A:B1", 10)
      .Small("A:B2", 0x0031 | 2 << 1)          // 3/20
      .Packed("A:B3", 12345u << 6 | 0x10 | 2)  // 123.45
      .Formula("A:B4", 10 + 3 / 20.0 + 123.45,
               Release3Code().Range("A:B1", "A:B3", 0x3F).List(Sum, 1).Return())
      .Note("A:B1", "checked")
      .Double("B:A1", 2.5)
      .Formula("B:A2", 20, Release3Code().Cell("A:B1").Extended(2).Op(Multiply).Return())
      .DoubleFormula("B:A3", 3.5, Release3Code().Cell("B:A1", 0x07).Double(1).Op(Add).Return())
      .Err("B:A4")
      .Na("B:A5")
      .TextFormula("B:A6", Release3Code().Text("x").Cell("A:A1").Op(Join).Op(Upper).Return(),
                   "XCAF\x90")
      .Formula("C:A1", 10 + 3 / 20.0, Release3Code().Range("A:B1", "B:B2").List(Sum, 1).Return())
      .Formula("C:A2", 5, Release3Code().Op(0x07).Text("X").Return())           // a named range
      .Formula("C:A3", 6, Release3Code().Cell(Release3Cell(9, 0, 0)).Return())  // no sheet J
      .Formula("C:A4", 7, Release3Code().Byte(0x01).Byte(0))                    // cut short
      .Formula("C:A5", (10 + 3 / 20.0) / 2,
               Release3Code().Range("A:A1", "A:B2").List(PureAverage, 1).Return())
      .Formula("C:A6", 1, Release3Code().Cell("B:A1").ByName(1, "@<<@123>>SIGN(").Return())
      .Note("C:A2", "by name")
      .Eof();
  return book;
}

std::vector<Release3Builder> DamagedRelease3Books() {
  std::vector<Release3Builder> books(6);
  books[0].Bof().Number("A1", 1).RawWithLength(release3_opcode::Number, 14, {0, 0});
  books[1].Bof(Wk3Code, 1).Number("B:A1", 1).Number("J:A1", 2).SheetName(9, "X").Eof();
  books[2].Bof().Label("A1", "'ab\x14\x20").Note("A1", "\x12\xA4").Eof();
  books[3].Bof(Wk4Code).Password().Number("A1", 1).Eof();
  books[4].Bof(MillenniumCode).Number("A1", 1).Eof().Raw(0x00C3, {0}).RawBytes({1, 2, 3});
  books[5]
      .Bof(Wk3Code, 2)
      .Formula("A1", 1,
               Release3Code().Range("A:A1", Release3Cell(200, 0, 0)).List(0x50, 1).Return())
      .Formula("A2", 1, Release3Code().Byte(0x00).Byte(1))
      .DoubleFormula("A3", 1, Release3Code().Byte(0x06).Byte('a'))
      .Eof();
  // Texts at the far corner of every one of 256 sheets, and a formula reading one.
  Release3Builder& spread = books.emplace_back();
  spread.Bof(Wk3Code, 255);
  for (int sheet = 0; sheet < 256; ++sheet) {
    spread.Label(Release3Cell(static_cast<uint8_t>(sheet), 255, 65535), "'far");
  }
  spread.Formula("A1", 0,
                 Release3Code().Cell(Release3Cell(255, 255, 65535)).Small(2).Op(0x0F).Return());
  spread.Eof();
  return books;
}
