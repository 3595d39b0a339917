// The later releases' records: every sheet's cells in each encoding, names, widths, notes
// and formulas, and where damaged or hostile files stop the walk.
#include "worksheet/release3_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>

#include "support/release3_builder.h"
#include "support/release3_fixtures.h"
#include "support/test_paths.h"
#include "workbook/sheet_cells.h"
#include "workbook/sheet_formulas.h"
#include "workbook/workbook_writer.h"
#include "worksheet/record_reader.h"
#include "worksheet/worksheet_records.h"

namespace {

// Comparing the bits of two doubles tells a result one last place off, or a zero of the wrong
// sign, from the right one.
uint64_t Bits(double value) { return std::bit_cast<uint64_t>(value); }
// A value that is not available is held as negative infinity and an error as NaN. The first can be
// compared directly, the second needs isnan because NaN is unequal even to itself.
const double NotAvailable = -std::numeric_limits<double>::infinity();

// The search goes through all cells and keeps the last match, so with duplicate records the later
// one is seen. The pointer leads into r.Cells and is good only as long as r lives and its cells
// are not changed.
const SheetCell* Find(const WorksheetRecords& r, const char* name) {
  Release3Cell at(name);
  const SheetCell* found = nullptr;
  for (const SheetCell& c : r.Cells) {
    if (c.Sheet == at.Sheet && c.Column == at.Column && c.Row == at.Row) found = &c;
  }
  return found;
}

TEST(Release3Records, EveryCellKindAndNumberEncoding) {
  Release3Builder book;
  // The short encodings are worked out by hand. For B3 the word is 0x35: 3 sits above the low four
  // bits, which choose a scale of one twentieth, giving 0.15. For B4 the low digit 2 is a power of
  // ten and 0x30 brings the sign and the division, so 12345 becomes -123.45.
  book.Bof(Wk3Code, 1)
      .Label("A:A1", "'Caf\x82")
      .Label("A:A2", "^\x05\xC2")
      .Number("A:B1", 0.1)
      .Extended("A:B2", ExtendedBytes((1ULL << 63) | (1ULL << 10) | 1, 0x3FFF))
      .Small("A:B3", 0x0031 | 2 << 1)
      .Packed("A:B4", 12345u << 6 | 0x30 | 2)
      .Double("B:C5", -2.75)
      .Err("B:A1")
      .Na("B:A2")
      .Extended("B:A3", SpecialResult(0x00))
      .Eof();
  WorksheetRecords r = WalkWorksheetRecords(book.Bytes());
  EXPECT_EQ(r.Problem, "");
  EXPECT_EQ(r.Refusal, "");
  EXPECT_TRUE(r.TextsInUtf8);
  // The second argument of Bof is the index of the last sheet, so 1 means two sheets.
  ASSERT_EQ(r.Sheets.size(), 2u);
  struct Number {
    const char* Cell;
    double Value;
  };
  // clang-format off
  const Number numbers[] = {
      {"A:B1", 0.1},
      {"A:B2", std::nextafter(1.0, 2.0)},  // above half a last place: rounded up, once
      {"A:B3", 3 / 20.0}, {"A:B4", -123.45}, {"B:C5", -2.75}, {"B:A2", NotAvailable},
      {"B:A3", 0.0},
  };
  // clang-format on
  for (const Number& n : numbers) {
    const SheetCell* cell = Find(r, n.Cell);
    ASSERT_NE(cell, nullptr) << n.Cell;
    EXPECT_EQ(cell->Kind, SheetCellKind::Number) << n.Cell;
    // B2's dropped bits are the low 11 of a 64-bit significand: bit 10 alone is exactly half, and
    // bit 0 lifts it above half. Only a comparison of bits shows that the result is the next
    // double after 1.
    EXPECT_EQ(Bits(cell->Value), Bits(n.Value)) << n.Cell;
  }
  ASSERT_NE(Find(r, "B:A1"), nullptr);
  EXPECT_TRUE(std::isnan(Find(r, "B:A1")->Value));
  const SheetCell* label = Find(r, "A:A1");
  ASSERT_NE(label, nullptr);
  ASSERT_EQ(label->Kind, SheetCellKind::Label);
  // A label cell holds an index into r.Labels in Detail, a formula cell one into r.Formulas, so
  // Kind has to be checked first. Byte 0x82 becomes an accented letter by itself, while in A2 the
  // byte 0x05 selects another character set for the byte after it and leaves no character of its
  // own.
  EXPECT_EQ(r.Labels[label->Detail], "'Caf\u00e9");
  EXPECT_EQ(r.Labels[Find(r, "A:A2")->Detail], "^\u0412");
}

TEST(Release3Records, SheetNamesWidthsAndNotes) {
  Release3Builder book;
  // Sheet names come from two different record kinds, and the third sheet has none, so it falls
  // back to its letter. The text of the note mixes plain bytes with a prefixed one.
  book.Bof(Lotus97Code, 2)
      .SheetName(0, "SALES")
      .SheetName123(1, "Co\x82ts")
      .SheetLayout(1, 12)
      .ColumnWidths(0, {{0, 20}, {3, 5}})
      .Raw(release3_opcode::ColumnWidth, {1, 1, 0, 0, 2, 30})  // a second window's: not taken
      .Number("C:A1", 1)
      .Note("C:A1", "checked \x01\x82")
      .Eof();
  WorksheetRecords r = WalkWorksheetRecords(book.Bytes());
  ASSERT_EQ(r.Sheets.size(), 3u);
  EXPECT_EQ(r.Sheets[0].Name, "SALES");
  EXPECT_EQ(r.Sheets[1].Name, "Co\u00e9ts");
  EXPECT_EQ(r.Sheets[2].Name, "C");
  EXPECT_EQ(r.Sheets[1].DefaultWidth, 12);
  EXPECT_EQ(r.Sheets[0].ColumnWidths, (std::vector<std::pair<uint8_t, uint8_t>>{{0, 20}, {3, 5}}));
  EXPECT_TRUE(r.Sheets[1].ColumnWidths.empty());
  ASSERT_EQ(r.CellNotes.size(), 1u);
  EXPECT_EQ(r.CellNotes[0].Sheet, 2);
  EXPECT_EQ(r.CellNotes[0].Text, "checked \u00e9");
}

TEST(Release3Records, FormulasOfBothKindsWithTheirResults) {
  // All six formulas share one code, so differences between the cells come only from the record
  // kind and the stored result.
  std::vector<uint8_t> code = Release3Code().Cell("A:B1").Return();
  Release3Builder book;
  book.Bof(Wk4Code, 0)
      .Formula("A:A1", 2.5, code)
      .TextFormula("A:A2", code, "\x01\x82t\x82")
      .DoubleFormula("A:A3", -1.25, code)
      .Formula("A:A4", SpecialResult(NaResultByte), code)
      .Formula("A:A5", SpecialResult(ErrResultByte), code)
      .Formula("A:A6", SpecialResult(TextResultByte), code)
      .Raw(release3_opcode::FormulaString, {1, 0, 0, 0, 'x', 0})  // another cell's: not taken
      .Eof();
  WorksheetRecords r = WalkWorksheetRecords(book.Bytes());
  ASSERT_EQ(r.Formulas.size(), 6u);
  const SheetCell* a1 = Find(r, "A1");
  ASSERT_NE(a1, nullptr);
  EXPECT_EQ(a1->Kind, SheetCellKind::Formula);
  EXPECT_EQ(a1->Value, 2.5);
  // The code is kept byte for byte, and Layout records which of the two formula records it came
  // from, since the numbers inside the code are encoded differently in each.
  EXPECT_EQ(r.Formulas[a1->Detail].Code, code);
  EXPECT_EQ(r.Formulas[a1->Detail].Layout, FormulaLayout::Release3Extended);
  EXPECT_EQ(r.Formulas[Find(r, "A2")->Detail].String, "\u00e9t\u00e9");
  EXPECT_EQ(Find(r, "A3")->Value, -1.25);
  EXPECT_EQ(r.Formulas[Find(r, "A3")->Detail].Layout, FormulaLayout::Release3Double);
  EXPECT_EQ(Bits(Find(r, "A4")->Value), Bits(NotAvailable));
  EXPECT_TRUE(std::isnan(Find(r, "A5")->Value));
  // A6's stored result says that a text follows, but the record after it belongs to a different
  // cell. The string stays absent, which is not the same as an empty one.
  EXPECT_FALSE(r.Formulas[Find(r, "A6")->Detail].String.has_value());
}

TEST(Release3Records, DamagedAndHostileFilesGiveWhatLiesBeforeTheDamage) {
  struct Case {
    const char* What;
    Release3Builder Book;
    std::size_t Cells;
    std::string Problem;
    std::string Note;  // a part of one of the notes, or empty
  };
  // Each case is added with an empty book that is then filled through cases.back(), so the two
  // statements must stay together.
  std::vector<Case> cases;
  cases.push_back({"cut record", Release3Builder(), 1, ProblemCutRecord, ""});
  // The last record promises 14 bytes and only two follow. The walk stops there and keeps the cell
  // before it.
  cases.back().Book.Bof().Number("A1", 1).RawWithLength(release3_opcode::Number, 14, {0, 0});
  cases.push_back({"no end record", Release3Builder(), 1, ProblemNoEofRecord, ""});
  cases.back().Book.Bof().Number("A1", 1);
  cases.push_back({"sheet beyond the count", Release3Builder(), 1, "",
                   "1 cell record on sheets beyond the file's 2 sheets passed over"});
  // The file declares sheets A and B, so the cell on C is counted in a note and dropped, without
  // being treated as a problem.
  cases.back().Book.Bof(Wk3Code, 1).Number("B:A1", 1).Number("C:A1", 2).Eof();
  cases.push_back({"text past its end", Release3Builder(), 1, "", "runs past the text's end"});
  cases.back().Book.Bof().Label("A1", "'ab\x14\x20").Eof();
  cases.push_back({"records after the end", Release3Builder(), 1, "", "after the worksheet's"});
  cases.back().Book.Bof(Wk4Code).Number("A1", 1).Eof().Raw(0x00C3, {0}).Eof();
  cases.push_back({"short cell bodies", Release3Builder(), 0, "", ""});
  // Each body ends before the fields its record needs. Such records are skipped one at a time and
  // the walk goes on to the end record, so there is no problem to report.
  cases.back()
      .Book.Bof()
      .Raw(release3_opcode::Number, {0, 0, 0, 0, 1})
      .Raw(release3_opcode::Label, {0, 0})
      .Raw(release3_opcode::Formula, {0, 0, 0, 0})
      .Raw(release3_opcode::Note, {0})
      .Raw(release3_opcode::Style, {0xB0, 0x36, 9})
      .Eof();
  cases.push_back({"a format of no known kind", Release3Builder(), 1, "", "no reader knows"});
  cases.back().Book.Bof().Formats(0, 0, {{0x62, 1}}).Number("A1", 1).Eof();
  cases.push_back({"format records cut short", Release3Builder(), 1, "", ""});
  cases.back()
      .Book.Bof()
      .Raw(release3_opcode::Format, {0, 0, 0})
      .Raw(release3_opcode::Format, {0, 0, 0, 0, 0x02, 0, 0, 0x80})  // its repeat byte missing
      .Raw(release3_opcode::Format, {0, 2, 1, 0, 0, 0})
      .Number("A1", 1)
      .Eof();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    WorksheetRecords r = WalkWorksheetRecords(c.Book.Bytes());
    EXPECT_EQ(r.Cells.size(), c.Cells);
    EXPECT_EQ(r.Problem, c.Problem);
    // A case without an expected note passes whatever notes there are. Otherwise one note
    // containing the given part is enough.
    bool noted = c.Note.empty();
    for (const std::string& note : r.Notes) noted = noted || note.find(c.Note) != std::string::npos;
    EXPECT_TRUE(noted) << ::testing::PrintToString(r.Notes);
  }
}

// The formats of a row, in runs from column A; a row may repeat another's. The format byte
// is release 2's.
TEST(Release3Records, CellsTakeTheFormatsOfTheirRows) {
  Release3Builder book;
  // Row 1 gives A the first format, B to D the second and E the third, while F lies past the runs
  // and stays at 0xFF. Row 5 of sheet B repeats that row, so B5 gets 0x22. In row 2 the first run
  // already fills all 256 columns and the second is ignored without a note.
  book.Bof(Wk3Code, 1)
      .Formats(0, 0, {{0x02, 1}, {0x22, 3}, {0x71, 1}})
      .RepeatFormats(1, 4, 0, 0)
      .Formats(0, 1, {{0x30, 256}, {0x40, 100}})  // more columns than a sheet has
      .Number("A:A1", 1)
      .Number("A:D1", 2)
      .Number("A:E1", 3)
      .Number("A:F1", 4)
      .Number("B:B5", 5)
      .Number("A:IV2", 6)
      .Number("A:A3", 7)
      .Eof();
  WorksheetRecords r = WalkWorksheetRecords(book.Bytes());
  // clang-format off
  const std::pair<const char*, uint8_t> formats[] = {
      {"A:A1", 0x02}, {"A:D1", 0x22}, {"A:E1", 0x71}, {"A:F1", 0xFF}, {"B:B5", 0x22},
      {"A:IV2", 0x30}, {"A:A3", 0xFF},
  };
  // clang-format on
  for (auto [name, format] : formats) {
    ASSERT_NE(Find(r, name), nullptr) << name;
    EXPECT_EQ(Find(r, name)->Format, format) << name;
  }
  EXPECT_TRUE(r.Notes.empty()) << ::testing::PrintToString(r.Notes);
}

TEST(Release3Records, APasswordProtectedFileGivesOnlyItsRefusal) {
  Release3Builder book;
  // A1 comes before the password record, yet it must not be given out either: the refusal drops
  // what was already read.
  book.Bof().Number("A1", 1).Password().Number("A2", 2).Eof();
  WorksheetRecords r = WalkWorksheetRecords(book.Bytes());
  EXPECT_EQ(r.Refusal, "Not a 1-2-3 worksheet (a password-protected 1-2-3 file)");
  EXPECT_TRUE(r.Cells.empty());
  EXPECT_TRUE(r.Sheets.empty());
}

TEST(Release3Records, SheetsWithoutNamesAreLettered) {
  // clang-format off
  const std::pair<int, const char*> names[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {255, "IV"}};
  // clang-format on
  for (auto [index, name] : names) EXPECT_EQ(DefaultSheetName(index), name);
}

// Every sheet's cells and formulas planned, as the writer plans them.
void PlanEverything(const WorksheetRecords& r) {
  std::vector<std::string> names;
  std::vector<uint32_t> written;
  // The cells of all sheets go into one list, sheet after sheet, each in row order. The plan
  // itself is thrown away, as it only has to be completed without a crash.
  for (std::size_t i = 0; i < r.Sheets.size(); ++i) {
    names.push_back(r.Sheets[i].Name);
    std::vector<uint32_t> order = SheetRowOrder(r, static_cast<int>(i));
    written.insert(written.end(), order.begin(), order.end());
  }
  PlanFormulas(r, written, &names);
}

// The fixtures are the fuzzers' seeds too; each walks, plans and writes whole, and so does
// every prefix of the whole book and every byte of it overwritten: never a cell past what
// the bytes hold, never a crash.
TEST(Release3Records, FixturesPrefixesAndOverwrittenBytesWalkSafely) {
  std::vector<Release3Builder> books = DamagedRelease3Books();
  // The whole book goes first and becomes release3_0, followed by the damaged ones.
  books.insert(books.begin(), ThreeSheetBook());
  std::filesystem::path seeds = ScratchDirectory("release3_seeds");
  std::string out = ScratchDirectory("release3_fixtures");
  int n = 0;
  for (const Release3Builder& book : books) {
    std::string name = "release3_" + std::to_string(n++);
    ASSERT_TRUE(book.WriteTo((seeds / (name + ".wk3")).string()));
    WorkbookReport report = WriteWorkbook(book.Bytes(), name, {}, out + "/" + name + ".xlsx");
    // A damaged book may be written or refused, but one of the two has to be reported. Neither
    // would mean that the writer failed on it.
    EXPECT_TRUE(report.Written || report.Refused) << name << ": " << report.Error;
  }
  const std::vector<uint8_t> whole = ThreeSheetBook().Bytes();
  const std::size_t cells = WalkWorksheetRecords(whole).Cells.size();
  // The full size is left out, so every prefix lacks at least the last byte and must report a
  // problem, even the empty one. A prefix may hold fewer cells than the whole book but no more.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    std::vector<uint8_t> prefix(whole.begin(), whole.begin() + static_cast<long>(size));
    WorksheetRecords r = WalkWorksheetRecords(prefix);
    EXPECT_LE(r.Cells.size(), cells);
    EXPECT_NE(r.Problem, "") << size;
    PlanEverything(r);
  }
  // The first six bytes are left alone, so the opening record still names its family and the
  // changes reach the records behind it.
  for (std::size_t at = 6; at < whole.size(); ++at) {
    // The three values make lengths, indices and coordinates empty, full or large in turn. Nothing
    // is expected of the result except that walking and planning come to an end.
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x7F}}) {
      std::vector<uint8_t> bytes = whole;
      bytes[at] = value;
      PlanEverything(WalkWorksheetRecords(bytes));
    }
  }
}

}  // namespace
