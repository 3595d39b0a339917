// Formula code into today's formula text: operands, references, precedence, every
// @function, the worksheet's value rules, and code that must stay a value.
#include "workbook/formula_translator.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/formula_checks.h"
#include "support/formula_code.h"
#include "support/wks_builder.h"

namespace {

// The formula of most cases stands in C10; A1 and B2 hold labels.
const WksCell Own("C10");
// Column first, then row, both from 0: {0, 0} is A1 and {1, 1} is B2. InputFor asks this set only
// about cells the test's own sheet does not hold.
const std::set<std::pair<int, int>> TextCells = {{0, 0}, {1, 1}};

// The cells a database function's criteria read, by column and row.
using SheetMap = std::map<std::pair<int, int>, FormulaSheetCell>;

// A sheet put together by chained calls and read through the callbacks that InputFor makes.
// Setting a cell twice keeps one cell whose kind is the later one, which is how the criteria cases
// change the default database.
class TestSheet {
 public:
  TestSheet& Label(const char* name, const std::string& text) {
    FormulaSheetCell& c = At(name);
    c.What = FormulaSheetCell::Kind::Label;
    c.Label = text;
    return *this;
  }
  TestSheet& Number(const char* name, double value) {
    FormulaSheetCell& c = At(name);
    c.What = FormulaSheetCell::Kind::Number;
    c.Number = value;
    return *this;
  }
  TestSheet& Blank(const char* name) {
    // Records a blank cell, which is not the same as an absent one: it is found in the map with
    // the kind Blank. Only the kind changes, so a number set earlier stays in its field unused.
    At(name).What = FormulaSheetCell::Kind::Blank;
    return *this;
  }
  // The formula's code is relative to its own cell, name.
  TestSheet& Formula(const char* name, const FormulaCode& code, bool textResult = false) {
    // The cell points into the bytes stored here instead of holding them. A copied sheet would
    // still point into the original's bytes, so formulas have to be added to the very sheet that
    // is translated.
    codes_.push_back(code.Bytes());
    FormulaSheetCell& c = At(name);
    c.What = FormulaSheetCell::Kind::Formula;
    c.Code = codes_.back().data();
    c.Size = codes_.back().size();
    c.TextResult = textResult;
    return *this;
  }
  // Handed out by reference because InputFor keeps a pointer to this map; the sheet must outlive
  // the input made from it.
  const SheetMap& Cells() const { return cells_; }

 private:
  // Creates the cell when it is absent, so each setter works on new and existing cells alike.
  FormulaSheetCell& At(const char* name) {
    WksCell cell(name);
    return cells_[{cell.Column, cell.Row}];
  }
  SheetMap cells_;
  // A deque because push_back leaves the elements already in it where they are, and the formula
  // cells point at their bytes.
  std::deque<std::vector<uint8_t>> codes_;
};

// A small database in D20:F24 (NAME, AGE, PAY; B's age a label, C's pay blank, D's a label)
// with criteria by AGE in H20:H21.
TestSheet Database() {
  // Row 20 holds the field names and rows 21 to 24 the records. With AGE 30 the records ann and
  // dee match; their PAY is 100 and a label counted as 0, which would make the sum 100, the count
  // 2 and the average 50.
  TestSheet sheet;
  sheet.Label("D20", "NAME").Label("E20", "AGE").Label("F20", "PAY");
  sheet.Label("D21", "ann").Number("E21", 30).Number("F21", 100);
  sheet.Label("D22", "bob").Label("E22", "n/a").Number("F22", 200);
  // No F23 is set, so this record has no PAY and must not be counted even when its AGE matches.
  sheet.Label("D23", "cy").Number("E23", 45);
  sheet.Label("D24", "dee").Number("E24", 30).Label("F24", "x");
  sheet.Label("H20", "AGE").Number("H21", 30);
  return sheet;
}

// Built once and kept for the whole run, so inputs that point into it never outlive it.
const TestSheet& DefaultSheet() {
  static const TestSheet sheet = Database();
  return sheet;
}

// The input borrows the code bytes and the sheet's cells. Both must live until TranslateFormula
// has returned, which is why the callers keep the code in a named variable or a table of cases.
FormulaInput InputFor(const std::vector<uint8_t>& code, WksCell own = Own,
                      const TestSheet& sheet = DefaultSheet()) {
  FormulaInput in;
  in.Code = code.data();
  in.Size = code.size();
  in.Column = own.Column;
  in.Row = own.Row;
  // The lambdas outlive this function, so they capture a pointer by value; capturing the local
  // variable by reference would leave them dangling.
  const SheetMap* cells = &sheet.Cells();
  in.HoldsText = [cells](int column, int row) {
    auto it = cells->find({column, row});
    // What the sheet says of a cell comes first, and TextCells is asked only when the sheet has no
    // such cell. A formula counts as text when its stored result is one.
    if (it != cells->end()) {
      return it->second.What == FormulaSheetCell::Kind::Label || it->second.TextResult;
    }
    return TextCells.count({column, row}) > 0;
  };
  in.CellAt = [cells](int column, int row) {
    auto it = cells->find({column, row});
    // An absent cell is answered with a default FormulaSheetCell, so the translator gets an answer
    // for any position it asks about.
    return it == cells->end() ? FormulaSheetCell{} : it->second;
  };
  return in;
}

// Translates as a formula standing in C10 over the default database. textResult says that the
// stored value is a text, which decides whether a lone reference to a label stays a text or
// becomes a number.
FormulaTranslation Translate(const std::vector<uint8_t>& code, bool textResult = false) {
  std::vector<uint8_t> bytes = code;
  FormulaInput in = InputFor(bytes);
  in.TextResult = textResult;
  return TranslateFormula(in);
}

// The code of a formula in C10.
FormulaCode C() { return FormulaCode("C10"); }

struct TextCase {
  const char* Name;
  std::vector<uint8_t> Code;
  std::string Expected;
  // Has to be true where the worksheet's result is a text; with false, a bare reference to A1
  // would be expected as N(A1).
  bool TextResult = false;
};

// Both checks let the loop go on, so one run names every case that differs.
void ExpectTexts(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    FormulaTranslation t = Translate(c.Code, c.TextResult);
    EXPECT_TRUE(t.Translated) << c.Name << ": " << t.Reason;
    EXPECT_EQ(t.Text, c.Expected) << c.Name;
  }
}

// The glyphs of bytes 1 to 255 as the PC shows them, the quote doubled: 1-31, 127 and 255
// as the PC's screen shows them, the rest as code page 437's standard table.
const std::string Glyphs =
    "\"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ !\"\"#$%&'()*+,-./0123456789:;<=>?@"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂"
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨"
    "╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ \"";

// The PAY of the records whose AGE is 30, blank ones left out, labels as 0.
const std::string Pay = "$F$21:$F$24";
// The product is 1 only for a record that matches and whose PAY is not blank. The outer IF has no
// third argument, so other records give FALSE, which SUM, COUNT, MIN and the like pass over in an
// array; a 0 there would spoil counts, averages and minimums.
const std::string Matched =
    "IF(($E$21:$E$24=30)*(1-ISBLANK(" + Pay + ")),IF(ISNUMBER(" + Pay + ")," + Pay + ",0))";

// Passes A5 as the own cell in place of C10, because the code was written for a formula standing
// there.
TEST(FormulaTranslator, LotusWorkedExampleGivesA3MinusA4) {
  // Cell A5 holds +A3-A4: the code bytes of the format's own dump.
  const std::vector<uint8_t> code = {0x01, 0x00, 0x80, 0xFE, 0xBF, 0x01,
                                     0x00, 0x80, 0xFF, 0xBF, 0x0A, 0x03};
  FormulaTranslation t = TranslateFormula(InputFor(code, WksCell("A5")));
  ASSERT_TRUE(t.Translated) << t.Reason;
  EXPECT_EQ(t.Text, "A3-A4");
  ASSERT_EQ(t.References.size(), 2u);
  // Rows are counted from 0 in References, so A3 is row 2 and A4 is row 3.
  EXPECT_EQ(t.References[0].FirstRow, 2);
  EXPECT_EQ(t.References[1].FirstRow, 3);
}

// The numbers probe where plain digits give way to an exponent: 123456789012345 and 0.00012 are
// still written out, while 1e20 becomes 1E+20 and -2.5e-7 becomes -2.5E-07, with at least two
// digits in the exponent.
TEST(FormulaTranslator, ConstantsAndTexts) {
  // The code page text is split in two literals because a hex escape takes in every hex digit that
  // follows: \x9C followed by 5 would be read as one longer escape.
  ExpectTexts({
      {"number", FormulaCode().Number(1.5).Bytes(), "1.5"},
      {"a tenth stays a tenth", FormulaCode().Number(0.1).Bytes(), "0.1"},
      {"large number", FormulaCode().Number(1e20).Bytes(), "1E+20"},
      {"small number", FormulaCode().Number(-2.5e-7).Bytes(), "-2.5E-07"},
      {"integer", FormulaCode().Integer(-3).Bytes(), "-3"},
      {"round thousands", FormulaCode().Number(300000).Bytes(), "300000"},
      {"large but plain", FormulaCode().Number(123456789012345).Bytes(), "123456789012345"},
      {"small but plain", FormulaCode().Number(0.00012).Bytes(), "0.00012"},
      {"text", FormulaCode().Text("abc").Bytes(), "\"abc\"", true},
      {"quotes doubled", FormulaCode().Text("say \"hi\"").Bytes(), "\"say \"\"hi\"\"\"", true},
      {"code page 437",
       FormulaCode()
           .Text("\x82t\x82 \x9C"
                 "5")
           .Bytes(),
       "\"été £5\"", true},
      {"empty text", FormulaCode().Text("").Bytes(), "\"\"", true},
  });
}

// Relative parts are offsets from C10 and absolute ones get a dollar sign, each axis by itself. A
// row offset of -5 from row 10 gives $E5, and a column offset of 1 from C gives D$1.
TEST(FormulaTranslator, ReferencesInEveryDirection) {
  // Ranges stand inside a SUM because a range alone is no value and would be refused. Corners
  // given in reverse come out with the first cell first.
  ExpectTexts({
      {"above left", C().Ref("B9").Bytes(), "B9"},
      {"below right", C().Ref("D11").Bytes(), "D11"},
      {"far above", C().Ref("C1").Bytes(), "C1"},
      {"far right", C().Ref("IV10").Bytes(), "IV10"},
      {"own cell", C().Ref("C10").Bytes(), "C10"},
      {"absolute", FormulaCode().Absolute("E5").Bytes(), "$E$5"},
      {"absolute column", FormulaCode().Cell(AbsoluteWord(4), RelativeWord(-5)).Bytes(), "$E5"},
      {"absolute row", FormulaCode().Cell(RelativeWord(1), AbsoluteWord(0)).Bytes(), "D$1"},
      {"range", C().RangeRef("D1", "E3").List(0x50, 1).Bytes(), "SUM(D1:E3)"},
      {"absolute range", FormulaCode().Range("D1", "E3").List(0x50, 1).Bytes(), "SUM($D$1:$E$3)"},
      {"corners given last first", C().RangeRef("E3", "D1").List(0x50, 1).Bytes(), "SUM(D1:E3)"},
  });
}

// A position that leaves the sheet comes back in at the other side, modulo 256 columns and modulo
// the sheet's rows.
TEST(FormulaTranslator, RelativeReferencesWrapAroundTheSheetsEdges) {
  struct Case {
    const char* Own;
    int ColumnOffset, RowOffset;
    const char* Expected;
  };
  // From B3, two columns left is 1 - 2 = -1, which wraps to 255 or IV, and four rows up is 2 - 4 =
  // -2, which wraps to 2046 or row 2047. Offsets of several sheet widths wrap too: from C, 2 +
  // 8191 = 8193 leaves 1 modulo 256, column B.
  const Case cases[] = {
      {"A1", -1, 0, "IV1"},        {"A1", 0, -1, "A2048"},  {"A1", -1, -1, "IV2048"},
      {"IV2048", 1, 1, "A1"},      {"IV2048", 0, 1, "IV1"}, {"B3", -2, -4, "IV2047"},
      {"A1", 255, 2047, "IV2048"}, {"A1", -8192, 0, "A1"},  {"C10", 8191, -8192, "B10"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> code = FormulaCode().Relative(c.ColumnOffset, c.RowOffset).Bytes();
    FormulaInput in = InputFor(code, WksCell(c.Own));
    // Without this a reference that lands on A1 would be written N(A1), since A1 holds a label. It
    // also shows that the callback may be left unset.
    in.HoldsText = nullptr;
    FormulaTranslation t = TranslateFormula(in);
    EXPECT_EQ(t.Text, c.Expected) << c.Own << " " << c.ColumnOffset << "," << c.RowOffset;
  }
  // A release-2 sheet has more rows to wrap around.
  std::vector<uint8_t> code = FormulaCode().Relative(0, -1).Bytes();
  FormulaInput in = InputFor(code, WksCell("A1"));
  // The same step up from A1 now lands on row 8192 instead of 2048.
  in.SheetRows = 8192;
  EXPECT_EQ(TranslateFormula(in).Text, "A8192");
}

// The code is postfix: operands come first and the operator takes them off the stack, so grouping
// is lost unless parentheses were typed. The translator has to add parentheses wherever today's
// precedence would group the text differently, as in 1-(2-3), and leave them out where it would
// not, as in 1-2-3.
TEST(FormulaTranslator, OperatorsAndPrecedence) {
  // The worksheet's truths are the numbers 1 and 0, so a comparison that ends up as a value is
  // wrapped in IF(...,1,0). It stays bare where a condition is expected, as within NOT or the
  // first argument of IF, and under a sign, which makes it a number anyway. Compared with a number
  // it must be wrapped: today's spreadsheets do not count FALSE as equal to 0, so (1>2)=0 would
  // come out false where the worksheet says true.
  ExpectTexts({
      {"add", C().Integer(1).Integer(2).Op(op::Add).Bytes(), "1+2"},
      {"subtract", C().Integer(1).Integer(2).Op(op::Subtract).Bytes(), "1-2"},
      {"multiply", C().Integer(1).Integer(2).Op(op::Multiply).Bytes(), "1*2"},
      {"divide", C().Integer(1).Integer(2).Op(op::Divide).Bytes(), "1/2"},
      {"power", C().Integer(1).Integer(2).Op(op::Power).Bytes(), "1^2"},
      {"equal", C().Integer(1).Integer(2).Op(op::Equal).Bytes(), "IF(1=2,1,0)"},
      {"not equal", C().Integer(1).Integer(2).Op(op::NotEqual).Bytes(), "IF(1<>2,1,0)"},
      {"less or equal", C().Integer(1).Integer(2).Op(op::LessOrEqual).Bytes(), "IF(1<=2,1,0)"},
      {"greater or equal", C().Integer(1).Integer(2).Op(op::GreaterOrEqual).Bytes(),
       "IF(1>=2,1,0)"},
      {"less", C().Integer(1).Integer(2).Op(op::Less).Bytes(), "IF(1<2,1,0)"},
      {"greater", C().Integer(1).Integer(2).Op(op::Greater).Bytes(), "IF(1>2,1,0)"},
      {"and", C().Integer(1).Integer(0).Op(op::And).Bytes(), "IF(AND(1,0),1,0)"},
      {"or", C().Integer(1).Integer(0).Op(op::Or).Bytes(), "IF(OR(1,0),1,0)"},
      {"not", C().Integer(1).Op(op::Not).Bytes(), "IF(NOT(1),1,0)"},
      {"join", C().Text("a").Text("b").Op(op::Join).Bytes(), "\"a\"&\"b\"", true},
      {"negate", C().Ref("B9").Op(op::Negate).Bytes(), "-B9"},
      {"unary plus leaves no trace", C().Ref("B9").Op(op::Plus).Bytes(), "B9"},
      {"typed parentheses kept",
       C().Integer(1)
           .Integer(2)
           .Op(op::Add)
           .Op(op::Parentheses)
           .Integer(3)
           .Op(op::Multiply)
           .Bytes(),
       "(1+2)*3"},
      // The worksheet's sign binds looser than ^: -2^2 is -(2^2); today's binds tighter.
      {"sign of a power", C().Integer(2).Integer(2).Op(op::Power).Op(op::Negate).Bytes(), "-(2^2)"},
      {"power of a sign", C().Integer(2).Op(op::Negate).Integer(2).Op(op::Power).Bytes(), "-2^2"},
      {"power of a negative constant", C().Number(-2).Integer(2).Op(op::Power).Bytes(), "-2^2"},
      {"power to a sign", C().Integer(2).Integer(2).Op(op::Negate).Op(op::Power).Bytes(), "2^-2"},
      {"grouped right",
       C().Integer(1).Integer(2).Integer(3).Op(op::Subtract).Op(op::Subtract).Bytes(), "1-(2-3)"},
      {"grouped left",
       C().Integer(1).Integer(2).Op(op::Subtract).Integer(3).Op(op::Subtract).Bytes(), "1-2-3"},
      {"sum times", C().Integer(1).Integer(2).Op(op::Add).Integer(3).Op(op::Multiply).Bytes(),
       "(1+2)*3"},
      {"power of a power", C().Integer(2).Integer(3).Integer(2).Op(op::Power).Op(op::Power).Bytes(),
       "2^(3^2)"},
      {"sum in a join", C().Text("a").Integer(1).Integer(2).Op(op::Add).Op(op::Join).Bytes(),
       "\"a\"&1+2", true},
      {"join in a comparison",
       C().Text("a").Text("b").Op(op::Join).Text("ab").Op(op::Equal).Bytes(),
       "IF(\"a\"&\"b\"=\"ab\",1,0)"},
      {"sign of a comparison", C().Integer(1).Integer(2).Op(op::Equal).Op(op::Negate).Bytes(),
       "-(1=2)"},
      {"comparison of sums", C().Integer(1).Integer(2).Op(op::Add).Integer(3).Op(op::Equal).Bytes(),
       "IF(1+2=3,1,0)"},
      {"truth compared as a number",
       C().Integer(1).Integer(2).Op(op::Greater).Integer(0).Op(op::Equal).Bytes(),
       "IF(IF(1>2,1,0)=0,1,0)"},
      {"typed parentheses round a truth",
       C().Integer(1).Integer(2).Op(op::Equal).Op(op::Parentheses).Bytes(), "IF((1=2),1,0)"},
      {"not of a comparison", C().Ref("B9").Integer(1).Op(op::Equal).Op(op::Not).Bytes(),
       "IF(NOT(B9=1),1,0)"},
      {"a run of ands is one call",
       C().Integer(1).Integer(0).Op(op::And).Integer(1).Op(op::And).Bytes(), "IF(AND(1,0,1),1,0)"},
      {"truth in a branch",
       C().Ref("B9")
           .Integer(1)
           .Op(op::Greater)
           .Ref("B9")
           .Integer(2)
           .Op(op::Equal)
           .Integer(0)
           .Op(0x3B)
           .Bytes(),
       "IF(B9>1,IF(B9=2,1,0),0)"},
  });
}

// Many functions differ in more than their name. Positions counted from 0 gain 1, folded into
// constants (CHOOSE(2,...)) and written out for cells (B9+1). Years count from 1900, so 85 becomes
// 1985. @INT cuts toward zero, so -2.5 gives -2 where today's INT gives -3. @MOD keeps the sign of
// the dividend: for -7 and 3 the text gives -7-3*(-2) = -1, where today's MOD gives 2. @PMT, @PV
// and @FV put the amount last and negate it, since today's functions count money paid and received
// with opposite signs.
TEST(FormulaTranslator, EveryFunction) {
  // Some texts carry a division that exists only to raise an error. In @CHAR, 1/(B9<256) divides
  // by zero for a code such as 300; in @CODE, dividing by LEN(B9)>0 does so for an empty text,
  // where FIND alone would answer 1. The statistics functions take the forms ending in A because
  // labels inside a range count as 0 in the worksheet. The database cases share one set of
  // arguments and differ only in the function put round the matched values.
  ExpectTexts({
      {"@NA", C().Op(0x1F).Bytes(), "NA()"},
      {"@ERR", C().Op(0x20).Bytes(), "#VALUE!"},
      {"@ABS", C().Ref("B9").Op(0x21).Bytes(), "ABS(B9)"},
      {"@INT toward zero", C().Ref("B9").Op(0x22).Bytes(), "TRUNC(B9)"},
      {"@SQRT", C().Ref("B9").Op(0x23).Bytes(), "SQRT(B9)"},
      {"@LOG base 10", C().Ref("B9").Op(0x24).Bytes(), "LOG10(B9)"},
      {"@LN", C().Ref("B9").Op(0x25).Bytes(), "LN(B9)"},
      {"@PI", C().Op(0x26).Bytes(), "PI()"},
      {"@SIN", C().Ref("B9").Op(0x27).Bytes(), "SIN(B9)"},
      {"@COS", C().Ref("B9").Op(0x28).Bytes(), "COS(B9)"},
      {"@TAN", C().Ref("B9").Op(0x29).Bytes(), "TAN(B9)"},
      {"@ATAN2", C().Ref("B9").Ref("B8").Op(0x2A).Bytes(), "ATAN2(B9,B8)"},
      {"@ATAN", C().Ref("B9").Op(0x2B).Bytes(), "ATAN(B9)"},
      {"@ASIN", C().Ref("B9").Op(0x2C).Bytes(), "ASIN(B9)"},
      {"@ACOS", C().Ref("B9").Op(0x2D).Bytes(), "ACOS(B9)"},
      {"@EXP", C().Ref("B9").Op(0x2E).Bytes(), "EXP(B9)"},
      {"@MOD sign of the dividend", C().Ref("B9").Integer(3).Op(0x2F).Bytes(), "B9-3*TRUNC(B9/3)"},
      {"@MOD of sums", C().Ref("B9").Integer(1).Op(op::Add).Integer(-2).Op(0x2F).Bytes(),
       "(B9+1)--2*TRUNC((B9+1)/-2)"},
      {"@CHOOSE from 0", C().Ref("B9").Integer(10).Integer(20).Integer(30).List(0x30, 4).Bytes(),
       "CHOOSE(B9+1,10,20,30)"},
      {"@CHOOSE constant", C().Integer(1).Integer(10).Integer(20).List(0x30, 3).Bytes(),
       "CHOOSE(2,10,20)"},
      {"@ISNA", C().Ref("B9").Op(0x31).Bytes(), "IF(ISNA(B9),1,0)"},
      {"@ISERR", C().Ref("B9").Op(0x32).Bytes(), "IF(ISERR(B9),1,0)"},
      {"@FALSE", C().Op(0x33).Bytes(), "0"},
      {"@TRUE", C().Op(0x34).Bytes(), "1"},
      {"@TRUE compared", C().Ref("B9").Op(0x34).Op(op::Equal).Bytes(), "IF(B9=1,1,0)"},
      {"@RAND", C().Op(0x35).Bytes(), "RAND()"},
      {"@DATE years from 1900", C().Integer(85).Integer(3).Integer(1).Op(0x36).Bytes(),
       "DATE(1985,3,1)"},
      {"@DATE of cells", C().Ref("B9").Ref("B8").Ref("B7").Op(0x36).Bytes(), "DATE(B9+1900,B8,B7)"},
      {"@TODAY", C().Op(0x37).Bytes(), "TODAY()"},
      {"@PMT reordered", C().Integer(1000).Number(0.01).Integer(12).Op(0x38).Bytes(),
       "PMT(0.01,12,-1000)"},
      {"@PMT of cells", C().Ref("B9").Ref("B8").Ref("B7").Op(0x38).Bytes(), "PMT(B8,B7,-B9)"},
      {"@PV", C().Ref("B9").Ref("B8").Ref("B7").Op(0x39).Bytes(), "PV(B8,B7,-B9)"},
      {"@FV", C().Ref("B9").Ref("B8").Ref("B7").Op(0x3A).Bytes(), "FV(B8,B7,-B9)"},
      {"@IF", C().Ref("B9").Integer(1).Op(op::Greater).Integer(1).Integer(0).Op(0x3B).Bytes(),
       "IF(B9>1,1,0)"},
      {"@DAY", C().Ref("B9").Op(0x3C).Bytes(), "DAY(B9)"},
      {"@MONTH", C().Ref("B9").Op(0x3D).Bytes(), "MONTH(B9)"},
      {"@YEAR since 1900", C().Ref("B9").Op(0x3E).Bytes(), "YEAR(B9)-1900"},
      {"@YEAR in a product", C().Ref("B9").Op(0x3E).Integer(2).Op(op::Multiply).Bytes(),
       "(YEAR(B9)-1900)*2"},
      {"@ROUND", C().Ref("B9").Integer(2).Op(0x3F).Bytes(), "ROUND(B9,2)"},
      {"@TIME", C().Ref("B9").Ref("B8").Ref("B7").Op(0x40).Bytes(), "TIME(B9,B8,B7)"},
      {"@HOUR", C().Ref("B9").Op(0x41).Bytes(), "HOUR(B9)"},
      {"@MINUTE", C().Ref("B9").Op(0x42).Bytes(), "MINUTE(B9)"},
      {"@SECOND", C().Ref("B9").Op(0x43).Bytes(), "SECOND(B9)"},
      {"@ISNUMBER blank too", C().Ref("B9").Op(0x44).Bytes(), "IF(ISNONTEXT(B9),1,0)"},
      {"@ISSTRING", C().Ref("B9").Op(0x45).Bytes(), "IF(ISTEXT(B9),1,0)"},
      {"@LENGTH", C().Ref("B9").Op(0x46).Bytes(), "LEN(B9)"},
      {"@VALUE", C().Ref("B9").Op(0x47).Bytes(), "VALUE(B9)"},
      {"@STRING", C().Ref("B9").Integer(2).Op(0x48).Bytes(), "FIXED(B9,2,TRUE)", true},
      {"@MID from 0", C().Ref("B9").Ref("B8").Ref("B7").Op(0x49).Bytes(), "MID(B9,B8+1,B7)", true},
      {"@MID constant", C().Text("abc").Integer(1).Integer(1).Op(0x49).Bytes(), "MID(\"abc\",2,1)",
       true},
      {"@CHAR as code page 437", C().Ref("B9").Op(0x4A).Bytes(),
       "MID(" + Glyphs + ",B9,1/(B9<256))", true},
      {"@CODE as code page 437", C().Ref("B9").Op(0x4B).Bytes(),
       "FIND(LEFT(B9,1)," + Glyphs + ")/(LEN(B9)>0)"},
      {"@FIND from 0", C().Ref("B9").Ref("B8").Integer(0).Op(0x4C).Bytes(), "FIND(B9,B8,1)-1"},
      {"@DATEVALUE", C().Ref("B9").Op(0x4D).Bytes(), "DATEVALUE(B9)"},
      {"@TIMEVALUE", C().Ref("B9").Op(0x4E).Bytes(), "TIMEVALUE(B9)"},
      {"@SUM", C().RangeRef("B1", "B3").Ref("B9").Integer(5).List(0x50, 3).Bytes(),
       "SUM(B1:B3,B9,5)"},
      {"@AVG counts labels", C().RangeRef("B1", "B3").List(0x51, 1).Bytes(), "AVERAGEA(B1:B3)"},
      {"@COUNT counts labels", C().RangeRef("B1", "B3").List(0x52, 1).Bytes(), "COUNTA(B1:B3)"},
      {"@MIN", C().RangeRef("B1", "B3").List(0x53, 1).Bytes(), "MINA(B1:B3)"},
      {"@MAX", C().RangeRef("B1", "B3").List(0x54, 1).Bytes(), "MAXA(B1:B3)"},
      {"@VLOOKUP offset from 0", C().Ref("B9").RangeRef("D1", "F5").Integer(1).Op(0x55).Bytes(),
       "VLOOKUP(B9,D1:F5,2)"},
      {"@NPV", C().Ref("B9").RangeRef("D1", "D5").Op(0x56).Bytes(), "NPV(B9,D1:D5)"},
      {"@VAR population", C().RangeRef("B1", "B3").List(0x57, 1).Bytes(), "VARPA(B1:B3)"},
      {"@STD population", C().RangeRef("B1", "B3").List(0x58, 1).Bytes(), "STDEVPA(B1:B3)"},
      {"@IRR swapped", C().Ref("B9").RangeRef("D1", "D5").Op(0x59).Bytes(), "IRR(D1:D5,B9)"},
      {"@HLOOKUP offset from 0", C().Ref("B9").RangeRef("D1", "F5").Ref("B8").Op(0x5A).Bytes(),
       "HLOOKUP(B9,D1:F5,B8+1)"},
      // Criteria H20:H21 (AGE 30) over the records of D20:F24, the field PAY.
      {"@DSUM", C().RangeRef("D20", "F24").Integer(2).RangeRef("H20", "H21").Op(0x5B).Bytes(),
       "SUM(" + Matched + ")"},
      {"@DAVG", C().RangeRef("D20", "F24").Integer(2).RangeRef("H20", "H21").Op(0x5C).Bytes(),
       "AVERAGE(" + Matched + ")"},
      {"@DCOUNT", C().RangeRef("D20", "F24").Integer(2).RangeRef("H20", "H21").Op(0x5D).Bytes(),
       "COUNT(" + Matched + ")"},
      {"@DMIN", C().RangeRef("D20", "F24").Integer(2).RangeRef("H20", "H21").Op(0x5E).Bytes(),
       "MIN(" + Matched + ")"},
      {"@DMAX", C().RangeRef("D20", "F24").Integer(2).RangeRef("H20", "H21").Op(0x5F).Bytes(),
       "MAX(" + Matched + ")"},
      {"@DVAR", C().RangeRef("D20", "F24").Integer(2).RangeRef("H20", "H21").Op(0x60).Bytes(),
       "VARP(" + Matched + ")"},
      {"@DSTD", C().RangeRef("D20", "F24").Integer(2).RangeRef("H20", "H21").Op(0x61).Bytes(),
       "STDEVP(" + Matched + ")"},
      {"@INDEX column first", C().RangeRef("D1", "F5").Integer(1).Integer(3).Op(0x62).Bytes(),
       "INDEX(D1:F5,4,2)"},
      {"@COLS", C().RangeRef("D1", "F5").Op(0x63).Bytes(), "COLUMNS(D1:F5)"},
      {"@ROWS", C().RangeRef("D1", "F5").Op(0x64).Bytes(), "ROWS(D1:F5)"},
      {"@REPEAT", C().Text("-").Integer(3).Op(0x65).Bytes(), "REPT(\"-\",3)", true},
      {"@UPPER", C().Ref("B9").Op(0x66).Bytes(), "UPPER(B9)", true},
      {"@LOWER", C().Ref("B9").Op(0x67).Bytes(), "LOWER(B9)", true},
      {"@LEFT", C().Ref("B9").Integer(2).Op(0x68).Bytes(), "LEFT(B9,2)", true},
      {"@RIGHT", C().Ref("B9").Integer(2).Op(0x69).Bytes(), "RIGHT(B9,2)", true},
      {"@REPLACE from 0", C().Text("abc").Integer(1).Integer(1).Text("x").Op(0x6A).Bytes(),
       "REPLACE(\"abc\",2,1,\"x\")", true},
      {"@PROPER", C().Ref("B9").Op(0x6B).Bytes(), "PROPER(B9)", true},
      {"@CELL", C().Text("address").RangeRef("D1", "D1").Op(0x6C).Bytes(),
       "CELL(\"address\",D1:D1)", true},
      {"@CELL in capitals", C().Text("ROW").RangeRef("D1", "D1").Op(0x6C).Bytes(),
       "CELL(\"ROW\",D1:D1)"},
      {"@TRIM", C().Ref("B9").Op(0x6D).Bytes(), "TRIM(B9)", true},
      {"@CLEAN", C().Ref("B9").Op(0x6E).Bytes(), "CLEAN(B9)", true},
      {"@S first cell", C().RangeRef("D1", "D3").Op(0x6F).Bytes(), "T(INDEX(D1:D3,1,1))", true},
      {"@N first cell", C().RangeRef("D1", "D3").Op(0x70).Bytes(), "N(INDEX(D1:D3,1,1))"},
      {"@EXACT", C().Ref("B9").Ref("B8").Op(0x71).Bytes(), "IF(EXACT(B9,B8),1,0)"},
      {"@@", C().Text("D1").Op(0x73).Bytes(), "INDIRECT(\"D1\")"},
      {"@RATE growth", C().Ref("B9").Ref("B8").Ref("B7").Op(0x74).Bytes(), "(B9/B8)^(1/B7)-1"},
      {"@TERM", C().Ref("B9").Ref("B8").Ref("B7").Op(0x75).Bytes(), "NPER(B8,-B9,0,B7)"},
      {"@CTERM", C().Ref("B9").Ref("B8").Ref("B7").Op(0x76).Bytes(), "NPER(B9,0,-B7,B8)"},
      {"@SLN", C().Ref("B9").Ref("B8").Ref("B7").Op(0x77).Bytes(), "SLN(B9,B8,B7)"},
      {"@SYD", C().Ref("B9").Ref("B8").Ref("B7").Ref("B6").Op(0x78).Bytes(), "SYD(B9,B8,B7,B6)"},
      {"@DDB", C().Ref("B9").Ref("B8").Ref("B7").Ref("B6").Op(0x79).Bytes(), "DDB(B9,B8,B7,B6)"},
  });
}

// The same opcode gives TODAY() when Release2 is left at its default, so the caller has to say
// which release wrote the sheet.
TEST(FormulaTranslator, ReleaseTwoMeansNowBy37h) {
  std::vector<uint8_t> code = C().Op(0x37).Bytes();
  FormulaInput in = InputFor(code);
  in.Release2 = true;
  EXPECT_EQ(TranslateFormula(in).Text, "NOW()");
}

// @DSUM over the database with the criteria of each case: the records are tested one by one.
struct CriteriaCase {
  const char* Name;
  std::function<void(TestSheet&)> Criteria;  // changes the default criteria (AGE 30 in H21)
  const char* Range;                         // the criteria range
  std::string Match;                         // the test of each record, or a reason part
};

// The code of @DSUM(D20..F24, field, criteria), criteria such as "H20..H21".
std::vector<uint8_t> DsumCode(const std::string& criteria, int field = 2) {
  // For "H20..H21" the dots are at 3, so the corners are the text before them and the text from 5
  // onwards.
  std::size_t dots = criteria.find("..");
  std::string first = criteria.substr(0, dots), last = criteria.substr(dots + 2);
  // The operands go in the order input range, field, criteria range. The field counts columns from
  // 0, so the default 2 is PAY. The ranges are relative to C10, where the cases place the formula.
  return C()
      .RangeRef("D20", "F24")
      .Integer(static_cast<int16_t>(field))
      .RangeRef(first.c_str(), last.c_str())
      .Op(0x5B)
      .Bytes();
}

// Builds the text expected for a record test. With no test at all only the check for a blank PAY
// is left, so every record with a PAY is summed.
std::string Dsum(const std::string& match) {
  std::string counted = "(1-ISBLANK(" + Pay + "))";
  return "SUM(IF(" + (match.empty() ? counted : match + "*" + counted) + ",IF(ISNUMBER(" + Pay +
         ")," + Pay + ",0)))";
}

// The NAME of each record.
const std::string Names = "$D$21:$D$24";

// The AGE of each record, its label as 0.
const std::string Age = "IF(ISNUMBER(E21:E24),E21:E24,0)";

// A criterion's references are relative to the cell the criterion stands in, not to the formula
// that uses it, so its code must be built from that cell.
FormulaCode At(const char* own) { return FormulaCode(own); }

// Each criterion becomes an array expression with one result per record. Tests in one row are
// multiplied, so all must hold; rows are added and compared with 0, so one is enough. A blank
// criterion adds no test, and a row without any test makes the whole condition drop out, whatever
// the other rows say.
TEST(FormulaTranslator, DatabaseCriteriaTestEveryRecord) {
  // Leaves the default criterion, AGE 30 in H21, as it is.
  auto none = [](TestSheet&) {};
  // A label pattern becomes tests of length and letters: "b*" needs a length of at least 1 and a
  // first letter b, "?o?" a length of exactly 3 with o in second place, and a leading ~ turns the
  // result round for texts. In a criterion formula, a relative reference to the first record's row
  // widens to the column of all records (E21 to E21:E24), while $J$1 stays a single cell.
  const std::vector<CriteriaCase> cases = {
      {"a number", none, "H20..H21", "($E$21:$E$24=30)"},
      {"a label, in any case", [](TestSheet& s) { s.Label("H20", "NAME").Label("H21", "BOB"); },
       "H20..H21", "($D$21:$D$24=\"BOB\")"},
      {"a field name in another case", [](TestSheet& s) { s.Label("H20", "age"); }, "H20..H21",
       "($E$21:$E$24=30)"},
      {"a label's first letters", [](TestSheet& s) { s.Label("H20", "NAME").Label("H21", "b*"); },
       "H20..H21",
       "(ISTEXT(" + Names + ")*(LEN(" + Names + ")>=1)*(MID(" + Names + ",1,1)=\"b\"))"},
      {"any one character", [](TestSheet& s) { s.Label("H20", "NAME").Label("H21", "?o?"); },
       "H20..H21", "(ISTEXT(" + Names + ")*(LEN(" + Names + ")=3)*(MID(" + Names + ",2,1)=\"o\"))"},
      {"every label but", [](TestSheet& s) { s.Label("H20", "NAME").Label("H21", "~bob"); },
       "H20..H21",
       "(ISTEXT(" + Names + ")*(1-(LEN(" + Names + ")=3)*(MID(" + Names + ",1,3)=\"bob\")))"},
      {"a formula, its row moving with the record",
       [](TestSheet& s) { s.Formula("H21", At("H21").Ref("E21").Integer(40).Op(op::Greater)); },
       "H20..H21", "(IF(" + Age + ">40,1,0)<>0)"},
      {"a formula with an absolute cell",
       [](TestSheet& s) { s.Formula("H21", At("H21").Ref("E21").Absolute("J1").Op(op::Greater)); },
       "H20..H21", "(IF(" + Age + ">$J$1,1,0)<>0)"},
      {"a formula's value, not 0",
       [](TestSheet& s) { s.Formula("H21", At("H21").Ref("F21").Integer(100).Op(op::Subtract)); },
       "H20..H21", "(IF(ISNUMBER(F21:F24),F21:F24,0)-100<>0)"},
      {"#AND# record by record",
       [](TestSheet& s) {
         // AND would fold the array into a single truth for all records, so the text nests one IF
         // in another. An AGE of 30 passes both and gives 1; 45 passes the first and gives 0 in
         // the second.
         s.Formula("H21", At("H21")
                              .Ref("E21")
                              .Integer(20)
                              .Op(op::Greater)
                              .Ref("E21")
                              .Integer(40)
                              .Op(op::Less)
                              .Op(op::And));
       },
       "H20..H21", "(IF(" + Age + ">20,IF(" + Age + "<40,1,0),0)<>0)"},
      {"#OR# record by record",
       [](TestSheet& s) {
         // OR folds an array just as AND does. Here the first test that holds gives 1 at once, and
         // the second is reached only when the first fails.
         s.Formula("H21", At("H21")
                              .Ref("E21")
                              .Integer(20)
                              .Op(op::Less)
                              .Ref("E21")
                              .Integer(40)
                              .Op(op::Greater)
                              .Op(op::Or));
       },
       "H20..H21", "(IF(" + Age + "<20,1,IF(" + Age + ">40,1,0))<>0)"},
      {"#NOT# record by record",
       [](TestSheet& s) {
         // The negation is made by swapping the outcomes: an AGE of 30 gives 0, any other gives 1.
         s.Formula("H21", At("H21").Ref("E21").Integer(30).Op(op::Equal).Op(op::Not));
       },
       "H20..H21", "(IF(" + Age + "=30,0,1)<>0)"},
      {"rows are alternatives", [](TestSheet& s) { s.Number("H22", 45); }, "H20..H22",
       "(($E$21:$E$24=30)+($E$21:$E$24=45)>0)"},
      {"a row's cells must all hold",
       [](TestSheet& s) { s.Label("I20", "NAME").Label("I21", "dee"); }, "H20..I21",
       "($E$21:$E$24=30)*($D$21:$D$24=\"dee\")"},
      {"a blank criterion holds for every record",
       [](TestSheet& s) { s.Blank("H21").Label("I20", "NAME").Label("I21", "dee"); }, "H20..I21",
       "($D$21:$D$24=\"dee\")"},
      {"a row of blanks matches every record", [](TestSheet& s) { s.Blank("H21"); }, "H20..H21",
       ""},
      {"a row of absent cells matches every record", none, "H20..H22", ""},
  };
  for (const CriteriaCase& c : cases) {
    // A fresh database for each case, because Criteria changes the sheet and the change must not
    // reach the next case.
    TestSheet sheet = Database();
    c.Criteria(sheet);
    std::vector<uint8_t> code = DsumCode(c.Range);
    FormulaTranslation t = TranslateFormula(InputFor(code, Own, sheet));
    ASSERT_TRUE(t.Translated) << c.Name << ": " << t.Reason;
    EXPECT_EQ(t.Text, Dsum(c.Match)) << c.Name;
    // The text works on whole columns, so it has to be entered as an array formula to be evaluated
    // for every record.
    EXPECT_TRUE(t.Array) << c.Name;
  }
}

// A criterion that cannot be put as a test of each record makes the whole formula stay a value,
// since dropping it would quietly select other records.
TEST(FormulaTranslator, DatabaseCriteriaThatStayAValue) {
  auto none = [](TestSheet&) {};
  // Match is part of the refusal's reason here, not a record test. The parts name the cell where
  // that matters, so that a user can find the criterion.
  const std::vector<CriteriaCase> cases = {
      {"a * before the end", [](TestSheet& s) { s.Label("H20", "NAME").Label("H21", "b*b"); },
       "H20..H21", "in H21 is a label pattern of another kind"},
      {"a ~ alone", [](TestSheet& s) { s.Label("H20", "NAME").Label("H21", "~"); }, "H20..H21",
       "a label pattern of another kind"},
      {"an empty label", [](TestSheet& s) { s.Label("H21", ""); }, "H20..H21", "empty label"},
      {"a field name the input lacks", [](TestSheet& s) { s.Label("H20", "SIZE"); }, "H20..H21",
       "in H21 stands under no field name"},
      {"names without criteria", none, "H20..H20", "no row of criteria"},
      {"a formula giving a text",
       [](TestSheet& s) { s.Formula("H21", At("H21").Ref("D21"), true); }, "H20..H21",
       "gives a text"},
      {"a range moving with the records",
       [](TestSheet& s) {
         // For the second record this range would be E22:E23, for the third E23:E24. One array
         // expression cannot give each record its own range.
         s.Formula("H21",
                   At("H21").RangeRef("E21", "E22").List(0x50, 1).Integer(0).Op(op::Greater));
       },
       "H20..H21", "would move with the records"},
      {"a record's cell as a whole range",
       [](TestSheet& s) {
         // E21 would widen to E21:E24 and the function would then count the whole column instead
         // of the one record's cell.
         s.Formula("H21", At("H21").Ref("E21").List(0x52, 1).Integer(0).Op(op::Greater));
       },
       "H20..H21", "takes a whole range"},
      {"criteria past today's length",
       [](TestSheet& s) {
         // Fills H21 to H2000 with numbers, 1,980 alternatives in all. Each test such as
         // ($E$21:$E$24=20) takes 16 characters or more, so the text would pass 30,000.
         for (uint16_t row = 20; row < 2000; ++row) {
           std::string name = "H" + std::to_string(row + 1);
           s.Number(name.c_str(), row);
         }
       },
       "H20..H2000", "8,192 characters"},
      {"damaged criterion code", [](TestSheet& s) { s.Formula("H21", At("H21").Op(op::Add)); },
       "H20..H21", "the criterion in H21 cannot be tested for every record (the formula code"},
  };
  for (const CriteriaCase& c : cases) {
    TestSheet sheet = Database();
    c.Criteria(sheet);
    std::vector<uint8_t> code = DsumCode(c.Range);
    FormulaTranslation t = TranslateFormula(InputFor(code, Own, sheet));
    EXPECT_FALSE(t.Translated) << c.Name << ": " << t.Text;
    EXPECT_NE(t.Reason.find(c.Match), std::string::npos) << c.Name << ": " << t.Reason;
  }
  // The field and the input range themselves.
  struct Shape {
    const char* Name;
    std::vector<uint8_t> Code;
    const char* ReasonPart;
  };
  // D20:F24 has the field offsets 0 to 2, so 3 is the first one outside. A field read from a cell
  // could change later, while the column is fixed in the text when it is translated. D20:F20 has
  // only the row of names.
  const Shape shapes[] = {
      {"a field beyond the input", DsumCode("H20..H21", 3), "field lies outside"},
      {"a field from a cell",
       C().RangeRef("D20", "F24").Ref("B9").RangeRef("H20", "H21").Op(0x5B).Bytes(),
       "not a constant column offset"},
      {"an input of names only",
       C().RangeRef("D20", "F20").Integer(1).RangeRef("H20", "H21").Op(0x5B).Bytes(),
       "holds no record"},
  };
  for (const Shape& c : shapes) {
    FormulaTranslation t = Translate(c.Code);
    EXPECT_FALSE(t.Translated) << c.Name;
    EXPECT_NE(t.Reason.find(c.ReasonPart), std::string::npos) << c.Name << ": " << t.Reason;
  }
  // Without the sheet's cells there are no criteria to read.
  std::vector<uint8_t> code = DsumCode("H20..H21");
  FormulaInput in = InputFor(code);
  // Unset on purpose: the translator must refuse with a reason instead of calling an empty
  // function.
  in.CellAt = nullptr;
  EXPECT_NE(TranslateFormula(in).Reason.find("criteria cannot be read"), std::string::npos);
}

// Cells read through a criterion count as references of the formula as well; if they were not
// listed, a loop running through a criterion would go unnoticed by the cycle search.
TEST(FormulaTranslator, DatabaseCriteriaListTheCellsTheyRead) {
  TestSheet sheet = Database();
  sheet.Formula("H21", At("H21").Ref("E21").Absolute("J1").Op(op::Greater));
  std::vector<uint8_t> code = DsumCode("H20..H21");
  FormulaTranslation t = TranslateFormula(InputFor(code, Own, sheet));
  ASSERT_TRUE(t.Translated) << t.Reason;
  std::vector<std::vector<int>> listed;
  // Plain vectors of ints can be compared in one step, order included, and gtest prints them when
  // they differ.
  for (const FormulaReference& r : t.References) {
    listed.push_back({r.FirstColumn, r.FirstRow, r.LastColumn, r.LastRow});
  }
  // The input and criteria ranges, then the criterion's column of records and its J1.
  const std::vector<std::vector<int>> expected = {
      {3, 19, 5, 23}, {7, 19, 7, 20}, {4, 20, 4, 23}, {9, 0, 9, 0}};
  EXPECT_EQ(listed, expected);
}

// Live marks results that change without any cell changing. It has to come through from any depth:
// from an argument, from a term of a sum, and from a criterion the formula only reads.
TEST(FormulaTranslator, ClockAndChanceMakeAFormulaLive) {
  struct Case {
    const char* Name;
    std::vector<uint8_t> Code;
    bool Live;
  };
  TestSheet sheet = Database();
  // This criterion draws a random number, though the code of the @DSUM that uses it does not.
  sheet.Formula("H21", At("H21").Op(0x35).Number(0.5).Op(op::Less));
  const Case cases[] = {
      {"@TODAY", C().Op(0x37).Bytes(), true},
      {"@RAND in a sum", C().Op(0x35).Integer(1).Op(op::Add).Bytes(), true},
      {"@TODAY as an argument", C().Op(0x37).Op(0x3C).Bytes(), true},
      {"a criterion of @RAND", DsumCode("H20..H21"), true},
      {"arithmetic", C().Integer(1).Integer(1).Op(op::Add).Bytes(), false},
      {"@DSUM of a number criterion", DsumCode("H20..H21"), false},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    // Case 3, the criterion of @RAND, is the only one to use the changed sheet. It is picked by
    // its index, so a case added before it has to move this number as well.
    FormulaTranslation t = TranslateFormula(InputFor(c.Code, Own, k == 3 ? sheet : DefaultSheet()));
    ASSERT_TRUE(t.Translated) << c.Name << ": " << t.Reason;
    EXPECT_EQ(t.Live, c.Live) << c.Name;
  }
}

// Only the attribute "contents", in any case of letters, gets the guard that turns a blank cell
// into 0; the other attributes go through unchanged.
TEST(FormulaTranslator, CellContentsOfAnAbsentCellAreZero) {
  // For a range the guard tests the first cell alone, as in ISBLANK(D1) for D1:E3, because the
  // contents asked for are that cell's.
  ExpectTexts({
      {"contents", C().Text("contents").RangeRef("D1", "D1").Op(0x6C).Bytes(),
       "IF(ISBLANK(D1),0,CELL(\"contents\",D1:D1))"},
      {"contents in capitals", C().Text("CONTENTS").Ref("B9").Op(0x6C).Bytes(),
       "IF(ISBLANK(B9),0,CELL(\"CONTENTS\",B9))"},
      {"contents of a range's first cell",
       C().Text("contents").RangeRef("D1", "E3").Op(0x6C).Bytes(),
       "IF(ISBLANK(D1),0,CELL(\"contents\",D1:E3))"},
      {"other attributes as they are", C().Text("row").Ref("B9").Op(0x6C).Bytes(),
       "CELL(\"row\",B9)"},
  });
}

// Adding 1 to a label is an error in today's spreadsheets, while the worksheet counts the label as
// 0, which is what N() gives. The translator writes N() only where a number is wanted and the cell
// holds a text. Comparisons with a text, text arguments, lists such as SUM's and tests for the
// kind of a value keep the bare reference, since N() there would throw the label away.
TEST(FormulaTranslator, LabelCellsCountAsZeroWhereTheWorksheetSaysSo) {
  // A1 and B2 hold labels; B9 does not.
  ExpectTexts({
      {"in arithmetic", C().Ref("A1").Integer(1).Op(op::Add).Bytes(), "N(A1)+1"},
      {"alone, the value a number", C().Ref("A1").Bytes(), "N(A1)"},
      {"alone, the value a text", C().Ref("A1").Bytes(), "A1", true},
      {"other cells as they are", C().Ref("B9").Integer(1).Op(op::Add).Bytes(), "B9+1"},
      {"compared with a text", C().Ref("A1").Text("yes").Op(op::Equal).Bytes(),
       "IF(A1=\"yes\",1,0)"},
      {"two labels compared", C().Ref("A1").Ref("B2").Op(op::Equal).Bytes(), "IF(A1=B2,1,0)"},
      {"compared with a number", C().Ref("A1").Integer(5).Op(op::Equal).Bytes(), "IF(N(A1)=5,1,0)"},
      {"in a sum's list", C().Ref("A1").RangeRef("A1", "A3").List(0x50, 2).Bytes(),
       "SUM(A1,A1:A3)"},
      {"a number argument", C().Ref("A1").Op(0x21).Bytes(), "ABS(N(A1))"},
      {"a text argument", C().Ref("A1").Op(0x66).Bytes(), "UPPER(A1)", true},
      {"a condition", C().Ref("A1").Integer(1).Integer(2).Op(0x3B).Bytes(), "IF(N(A1),1,2)"},
      {"a branch of a number", C().Integer(1).Ref("A1").Integer(2).Op(0x3B).Bytes(),
       "IF(1,N(A1),2)"},
      {"a branch of a text", C().Integer(1).Ref("A1").Text("b").Op(0x3B).Bytes(), "IF(1,A1,\"b\")",
       true},
      {"tested for a text", C().Ref("A1").Op(0x45).Bytes(), "IF(ISTEXT(A1),1,0)"},
      {"joined", C().Ref("A1").Text("!").Op(op::Join).Bytes(), "A1&\"!\"", true},
  });
}

TEST(FormulaTranslator, ReferencesAreListedForTheCycleSearch) {
  std::vector<uint8_t> code = C().RangeRef("A1", "B3")
                                  .List(0x50, 1)
                                  .Ref("C5")
                                  .Op(op::Add)
                                  .Absolute("IV2048")
                                  .Op(op::Add)
                                  .Bytes();
  FormulaTranslation t = Translate(code);
  ASSERT_TRUE(t.Translated) << t.Reason;
  // Asserted before the loop indexes the three entries.
  ASSERT_EQ(t.References.size(), 3u);
  // Each row is first column, first row, last column and last row, from 0: A1:B3 is 0, 0, 1, 2,
  // and a single cell such as C5 repeats its corner. The entries follow the order of the code.
  const int expected[3][4] = {{0, 0, 1, 2}, {2, 4, 2, 4}, {255, 2047, 255, 2047}};
  for (int k = 0; k < 3; ++k) {
    const FormulaReference& r = t.References[k];
    // The parentheses keep the commas inside the braces from being taken as separators between the
    // macro's arguments.
    EXPECT_EQ((std::vector<int>{r.FirstColumn, r.FirstRow, r.LastColumn, r.LastRow}),
              (std::vector<int>(expected[k], expected[k] + 4)))
        << "reference " << k;
  }
}

// Wraps B9 in the same function again and again: with @ABS (21h) and two levels, ABS(ABS(B9)).
std::vector<uint8_t> Nested(uint8_t function, int levels) {
  FormulaCode code = C();
  code.Ref("B9");
  for (int k = 0; k < levels; ++k) code.Op(function);
  return code.Bytes();
}

// The count is stored in one byte, so it must not pass 255. In the formula each text takes its
// length plus two quotes, with a comma between neighbours.
std::vector<uint8_t> ManyTexts(int count, int length) {
  FormulaCode code = C();
  for (int k = 0; k < count; ++k) code.Text(std::string(length, 'x'));
  return code.List(0x52, static_cast<uint8_t>(count)).Bytes();
}

// Whatever cannot be carried over faithfully is refused with a reason, so that the worksheet's
// stored value can stand in the cell instead. The cases run from functions without an equal,
// through code that is cut short or leaves the wrong number of values, to limits of today's
// formulas.
TEST(FormulaTranslator, WhatStaysAValue) {
  struct Case {
    const char* Name;
    std::vector<uint8_t> Code;
    std::string ReasonPart;
  };
  // Unfinished gives the bytes without the closing return, so the translator reaches the end of
  // the code while still expecting more.
  std::vector<uint8_t> noReturn = C().Integer(1).Unfinished();
  // This array and the three after it stop inside an operand, so the bytes left have to be checked
  // before each read and not only before each opcode.
  std::vector<uint8_t> cutNumber = {0x00, 0x00, 0x00, 0x00};
  std::vector<uint8_t> cutText = {0x06, 'a', 'b'};
  std::vector<uint8_t> cutReference = {0x01, 0x00, 0x80, 0x00};
  std::vector<uint8_t> cutCount = {0x05, 0x01, 0x00, 0x50};
  // No formula text can write a NaN, so the constant is refused instead of being printed as
  // something a spreadsheet would take for a name.
  std::vector<uint8_t> nanConstant = {0x00, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F, 0x03};
  // @RAND within @MOD is refused because the text of @MOD repeats its dividend, and two draws
  // would differ. The 65 levels are one past the limit. The 167 texts of 47 characters need 167 *
  // 49 + 166 commas + 8 for COUNTA() = 8,357 characters.
  const std::vector<Case> cases = {
      {"@CELLPOINTER", C().Text("row").Op(0x4F).Bytes(), "@CELLPOINTER has no equal"},
      {"@CALL", C().Integer(1).Op(0x72).Bytes(), "@CALL has no equal"},
      {"@CELL of a format", C().Text("format").RangeRef("D1", "D1").Op(0x6C).Bytes(),
       "@CELL asks for an attribute"},
      {"@CELL of a computed attribute", C().Ref("B9").RangeRef("D1", "D1").Op(0x6C).Bytes(),
       "@CELL asks for an attribute"},
      {"unused opcode 07h", C().Integer(1).Op(0x07).Bytes(), "unknown opcode 07h"},
      {"unused opcode 19h", C().Integer(1).Op(0x19).Bytes(), "unknown opcode 19h"},
      {"a later format's function", C().Integer(1).Op(0x7A).Bytes(), "unknown opcode 7Ah"},
      {"no return", noReturn, "ends before its return"},
      {"empty code", {}, "ends before its return"},
      {"a number cut short", cutNumber, "ends inside a number"},
      {"a text without its end", cutText, "ends inside a text"},
      {"a reference cut short", cutReference, "ends inside a reference"},
      {"a count byte missing", cutCount, "ends inside @SUM"},
      {"an operator without operands", C().Integer(1).Op(op::Add).Bytes(), "without its operands"},
      {"parentheses round nothing", C().Op(op::Parentheses).Bytes(), "parentheses around nothing"},
      {"two values left", C().Integer(1).Integer(2).Bytes(), "no single value"},
      {"nothing left", C().Bytes(), "no single value"},
      {"a column beyond IV", C().Cell(AbsoluteWord(256), AbsoluteWord(0)).Bytes(),
       "outside the sheet"},
      {"a row beyond 2048", C().Cell(AbsoluteWord(0), AbsoluteWord(2048)).Bytes(),
       "outside the sheet"},
      {"a range in arithmetic", C().RangeRef("A1", "A3").Integer(1).Op(op::Add).Bytes(),
       "a range where a value is expected"},
      {"a range alone", C().RangeRef("A1", "A3").Bytes(), "a range where a value"},
      {"a range as a number argument", C().RangeRef("A1", "A3").Op(0x21).Bytes(), "a range where"},
      {"a constant that is no number", nanConstant, "not a finite number"},
      {"a text past 255 characters", C().Text(std::string(256, 'x')).Bytes(), "255 characters"},
      {"@RAND computed twice by @MOD", C().Op(0x35).Integer(2).Op(0x2F).Bytes(), "twice"},
      {"@SUM of nothing", C().List(0x50, 0).Bytes(), "too few arguments"},
      {"@CHOOSE of nothing to choose", C().Integer(0).List(0x30, 1).Bytes(), "too few arguments"},
      {"65 levels", Nested(0x21, 65), "64 levels"},
      {"past 8,192 characters", ManyTexts(167, 47), "8,192 characters"},
  };
  for (const Case& c : cases) {
    FormulaTranslation t = Translate(c.Code);
    EXPECT_FALSE(t.Translated) << c.Name << ": " << t.Text;
    EXPECT_NE(t.Reason.find(c.ReasonPart), std::string::npos) << c.Name << ": " << t.Reason;
    // A refusal must leave no half-built text behind that a caller could write by mistake.
    EXPECT_TRUE(t.Text.empty()) << c.Name;
  }
}

// The counterpart of the refusals above: the largest sizes that must still pass, so that a limit
// set one too low is noticed as well.
TEST(FormulaTranslator, LimitsAreTodays) {
  FormulaTranslation deepest = Translate(Nested(0x21, 64));
  EXPECT_TRUE(deepest.Translated) << deepest.Reason;
  // COUNTA( and 167 texts of 46 characters: 8,191 characters with the "=".
  FormulaTranslation longest = Translate(ManyTexts(167, 46));
  EXPECT_TRUE(longest.Translated) << longest.Reason;
  // 167 texts of 46 characters and two quotes make 8,016, the commas 166 and COUNTA() 8, together
  // 8,190; the "=" is the last one that fits below 8,192.
  EXPECT_EQ(longest.Text.size() + 1, 8191u);
  EXPECT_TRUE(Translate(C().Text(std::string(255, 'x')).Bytes()).Translated);
}

// The limit has to be applied while the text grows. Checked only at the end, the doubling would
// have used up the memory long before.
TEST(FormulaTranslator, NestedModsStopBeforeTheirTextGrowsPastTheLimit) {
  // Each @MOD writes its dividend twice: 40 levels would be 2^40 copies of B9.
  FormulaCode code = C();
  code.Ref("B9");
  // Each round takes the whole text so far as the dividend, so the text at least doubles while the
  // code grows by only a few bytes.
  for (int k = 0; k < 40; ++k) code.Integer(7).Op(0x2F);
  FormulaTranslation t = Translate(code.Bytes());
  EXPECT_FALSE(t.Translated);
  EXPECT_NE(t.Reason.find("8,192"), std::string::npos) << t.Reason;
}

TEST(FormulaTranslator, HostileCodeIsRefusedWithoutACrash) {
  // Deep stacks of signs, a long list of parentheses, and random bytes.
  std::vector<uint8_t> deep = C().Integer(1).Unfinished();
  // Each sign adds a level without adding an operand, so the depth grows while the stack holds one
  // value. The translator has to stop at a limit of its own before recursion could exhaust the
  // call stack.
  deep.insert(deep.end(), 5000, op::Negate);
  deep.push_back(0x03);
  EXPECT_NE(Translate(deep).Reason.find("nested too deeply"), std::string::npos);
  // A fixed seed gives the same bytes in each run, so a failure can be repeated.
  uint32_t seed = 12345;
  for (int k = 0; k < 20000; ++k) {
    // Lengths go from 1 to 64 and start over, which gives short codes that are cut off as well as
    // longer ones.
    std::vector<uint8_t> bytes(1 + k % 64);
    for (uint8_t& b : bytes) {
      // Unsigned arithmetic wraps modulo 2^32 by definition, which this generator counts on.
      seed = seed * 1103515245u + 12345u;
      // Takes a middle byte because the lowest bits of such a generator repeat after very few
      // steps.
      b = static_cast<uint8_t>(seed >> 16);
    }
    FormulaTranslation t = Translate(bytes);
    // Random code may be translated or refused, so no particular outcome is expected. The check
    // looks for a problem in whatever came back, for a sheet of 2048 rows, and an empty answer
    // means it found none.
    EXPECT_EQ(FormulaTranslationProblem(t, 2048), "") << t.Text;
  }
}

}  // namespace
