// A FORMULA record's code (reverse Polish bytes) as the formula text of today's spreadsheets.
//
// The code is read into an expression tree (one node per operand, operator and function,
// bounded reads of the record's bytes), then written with today's precedence: parentheses
// go wherever today's spreadsheets would group the written text otherwise, so a tree the
// worksheet built with its own precedence (a sign binding looser than ^) keeps its meaning.
// The worksheet's value rules are written out where today's differ: a label cell counts
// as 0 in arithmetic (N()), and a truth value is the number 1 or 0 (IF(truth,1,0)).
#include "workbook/formula_translator.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

#include "util/cp437.h"
#include "util/little_endian.h"
#include "util/lmbcs.h"
#include "util/packed_number.h"
#include "util/real80.h"
#include "util/text_helpers.h"
#include "workbook/formula_constants.h"
#include "workbook/formula_database.h"
#include "workbook/formula_functions.h"
#include "workbook/release3_functions.h"
#include "workbook/sheet_names.h"

namespace {

using namespace formula_binding;

constexpr int SheetColumns = 256;
// Far deeper than the 2048 bytes of code the format allows can build with any sense; it
// bounds the writer's recursion on hostile code.
constexpr int MaxTreeDepth = 1024;

// Control and operand opcodes of the code.
constexpr uint8_t ConstantOp = 0x00;
constexpr uint8_t CellOp = 0x01;
constexpr uint8_t RangeOp = 0x02;
constexpr uint8_t ReturnOp = 0x03;
constexpr uint8_t ParenthesesOp = 0x04;
constexpr uint8_t IntegerOp = 0x05;
constexpr uint8_t TextOp = 0x06;
constexpr uint8_t UnaryPlusOp = 0x17;

// Release 3 and later: operands that stand for what the workbook does not hold, and the
// renumbered unary plus.
constexpr uint8_t RelativeNameOp = 0x07;
constexpr uint8_t AbsoluteNameOp = 0x08;
constexpr uint8_t ErrorRangeOp = 0x09;
constexpr uint8_t ErrorCellOp = 0x0A;
constexpr uint8_t ErrorConstantOp = 0x0B;
constexpr uint8_t Release3UnaryPlusOp = 0x1D;
constexpr uint8_t FunctionByNameOp = 0x7A;
// The database functions and @INDEX take a count byte in these files.
constexpr uint8_t FirstCountedFunction = 0x5B;
constexpr uint8_t LastCountedFunction = 0x62;

// A release-3 reference's flag byte: which parts of a corner are relative; a range's
// second corner has its flags three bits up.
constexpr uint8_t ColumnRelative = 0x01;
constexpr uint8_t RowRelative = 0x02;
constexpr int SecondCornerShift = 3;
constexpr int Release3CornerBytes = 4;  // row word, sheet byte, column byte

// Reference words: bit 15 marks an offset from the formula's own cell, bits 13-0 hold it
// as a 14-bit two's complement number.
constexpr uint16_t RelativeFlag = 0x8000;
constexpr uint16_t OffsetBits = 0x3FFF;
constexpr uint16_t OffsetSign = 0x2000;
constexpr int OffsetRange = 0x4000;
constexpr uint16_t IndexBits = 0x7FFF;

enum class OperatorKind { Sign, Arithmetic, Comparison, Join, Logic };

struct FormulaOperator {
  uint8_t Opcode;
  int Operands;
  OperatorKind Kind;
  const char* Text;  // the operator, or the function of today for Logic
  int Binding;
};

constexpr FormulaOperator Operators[] = {
    {0x08, 1, OperatorKind::Sign, "-", Sign},
    {0x09, 2, OperatorKind::Arithmetic, "+", Additive},
    {0x0A, 2, OperatorKind::Arithmetic, "-", Additive},
    {0x0B, 2, OperatorKind::Arithmetic, "*", Multiplicative},
    {0x0C, 2, OperatorKind::Arithmetic, "/", Multiplicative},
    {0x0D, 2, OperatorKind::Arithmetic, "^", Power},
    {0x0E, 2, OperatorKind::Comparison, "=", Comparison},
    {0x0F, 2, OperatorKind::Comparison, "<>", Comparison},
    {0x10, 2, OperatorKind::Comparison, "<=", Comparison},
    {0x11, 2, OperatorKind::Comparison, ">=", Comparison},
    {0x12, 2, OperatorKind::Comparison, "<", Comparison},
    {0x13, 2, OperatorKind::Comparison, ">", Comparison},
    {0x14, 2, OperatorKind::Logic, "AND", Atom},
    {0x15, 2, OperatorKind::Logic, "OR", Atom},
    {0x16, 1, OperatorKind::Logic, "NOT", Atom},
    {0x18, 2, OperatorKind::Join, "&", formula_binding::Join},
};

// The same operators, renumbered from 0Eh up, in the files of release 3 and later.
constexpr FormulaOperator Release3Operators[] = {
    {0x0E, 1, OperatorKind::Sign, "-", Sign},
    {0x0F, 2, OperatorKind::Arithmetic, "+", Additive},
    {0x10, 2, OperatorKind::Arithmetic, "-", Additive},
    {0x11, 2, OperatorKind::Arithmetic, "*", Multiplicative},
    {0x12, 2, OperatorKind::Arithmetic, "/", Multiplicative},
    {0x13, 2, OperatorKind::Arithmetic, "^", Power},
    {0x14, 2, OperatorKind::Comparison, "=", Comparison},
    {0x15, 2, OperatorKind::Comparison, "<>", Comparison},
    {0x16, 2, OperatorKind::Comparison, "<=", Comparison},
    {0x17, 2, OperatorKind::Comparison, ">=", Comparison},
    {0x18, 2, OperatorKind::Comparison, "<", Comparison},
    {0x19, 2, OperatorKind::Comparison, ">", Comparison},
    {0x1A, 2, OperatorKind::Logic, "AND", Atom},
    {0x1B, 2, OperatorKind::Logic, "OR", Atom},
    {0x1C, 1, OperatorKind::Logic, "NOT", Atom},
    {0x1E, 2, OperatorKind::Join, "&", formula_binding::Join},
};

template <std::size_t N>
const FormulaOperator* FindIn(const FormulaOperator (&table)[N], uint8_t opcode) {
  for (const FormulaOperator& op : table) {
    if (op.Opcode == opcode) return &op;
  }
  return nullptr;
}

const FormulaOperator* FindOperator(uint8_t opcode, bool release3) {
  return release3 ? FindIn(Release3Operators, opcode) : FindIn(Operators, opcode);
}

bool IsRelease3(const FormulaInput& in) { return in.Layout != FormulaLayout::Release2; }

struct Corner {
  int Column = 0;
  int Row = 0;
  bool AbsoluteColumn = false;
  bool AbsoluteRow = false;
  int Sheet = 0;  // files of several sheets: the sheet it lies on
};

// Records: a criterion's cell read for every record, a column of cells.
enum class NodeKind { Number, Text, Cell, Range, Records, Operator, Function, Parentheses };

struct Node {
  NodeKind Kind = NodeKind::Number;
  double Number = 0;
  std::string Text;    // Text: UTF-8
  Corner First, Last;  // Cell (First) and Range
  const FormulaOperator* Operator = nullptr;
  const FormulaFunction* Function = nullptr;
  std::vector<int> Operands;  // nodes, in the order of the text
  int Depth = 1;
  bool Volatile = false;  // @RAND or @TODAY below
};

// How a part is to be written where it stands.
constexpr int TextAsZero = 1;     // a label cell counts as 0 (arithmetic, conditions)
constexpr int TruthAsNumber = 2;  // a truth value must be the number 1 or 0
constexpr int RangeAllowed = 4;   // a range may stand here
constexpr int ThreeDAllowed = 8;  // a range across sheets may stand here (list items)

struct Piece {
  std::string Text;
  int Binding = Atom;
};

// The code read into nodes: every read of the record's bytes goes through Take.
class Reader {
 public:
  explicit Reader(const FormulaInput& input) : in_(input) {}

  // The root node, or -1 with problem set.
  int Read(std::vector<FormulaReference>& references) {
    while (problem.empty()) {
      const uint8_t* op = Take(1);
      if (op == nullptr) return Fail("the formula code ends before its return opcode");
      if (*op == ReturnOp) break;
      Step(*op, references);
    }
    if (!problem.empty()) return -1;
    if (stack_.size() != 1) return Fail("the formula code leaves no single value");
    return stack_.back();
  }

  std::vector<Node> nodes;
  std::string problem;

 private:
  int Fail(const std::string& why) {
    if (problem.empty()) problem = why;
    return -1;
  }

  const uint8_t* Take(std::size_t n) {
    if (in_.Code == nullptr || n > in_.Size - pos_) return nullptr;
    const uint8_t* p = in_.Code + pos_;
    pos_ += n;
    return p;
  }

  static uint16_t WordAt(const uint8_t* p) { return LittleEndianWord(p); }

  void Step(uint8_t op, std::vector<FormulaReference>& references) {
    if (IsRelease3(in_)) return StepRelease3(op, references);
    switch (op) {
      case ConstantOp: return ReadConstant();
      case IntegerOp: return ReadInteger();
      case TextOp: return ReadText();
      case CellOp: return ReadReference(false, references);
      case RangeOp: return ReadReference(true, references);
      case ParenthesesOp: return Wrap(NodeKind::Parentheses);
      case UnaryPlusOp:
        if (stack_.empty()) Fail("the formula code is damaged (a sign without its operand)");
        return;
      default: break;
    }
    StepOperatorOrFunction(op);
  }

  // Operands of release 3 and later: references by sheet, row and column, constants as the
  // record kind holds them; the operators renumbered.
  void StepRelease3(uint8_t op, std::vector<FormulaReference>& references) {
    const bool extended = in_.Layout == FormulaLayout::Release3Extended;
    switch (op) {
      case ConstantOp: return extended ? ReadExtendedConstant() : ReadConstant();
      case IntegerOp: return extended ? ReadSmallPacked() : ReadPacked();
      case TextOp: return ReadText();
      case CellOp: return ReadSheetReference(false, references);
      case RangeOp: return ReadSheetReference(true, references);
      case ParenthesesOp: return Wrap(NodeKind::Parentheses);
      case Release3UnaryPlusOp:
        if (stack_.empty()) Fail("the formula code is damaged (a sign without its operand)");
        return;
      case RelativeNameOp:
      case AbsoluteNameOp: Fail("the formula refers to a named range"); return;
      case ErrorRangeOp:
      case ErrorCellOp:
      case ErrorConstantOp: Fail("the formula holds a reference or constant in error"); return;
      case FunctionByNameOp: return ReadFunctionByName();
      default: break;
    }
    StepOperatorOrFunction(op);
  }

  // The argument count, the name's length and the name: a function today's spreadsheets
  // have by that name or another, or the value stays.
  void ReadFunctionByName() {
    const uint8_t* head = Take(3);
    if (head == nullptr) return static_cast<void>(Fail("the formula code ends inside a function"));
    const uint8_t* name = Take(WordAt(head + 1));
    if (name == nullptr) return static_cast<void>(Fail("the formula code ends inside a function"));
    std::string text(reinterpret_cast<const char*>(name), WordAt(head + 1));
    const FormulaFunction* f = FindRelease3FunctionByName(text, head[0]);
    if (f == nullptr) {
      Fail("@" + CalledFunctionName(text) + " is called by its name and has no equal here");
      return;
    }
    Combine(nullptr, f, head[0]);
  }

  void StepOperatorOrFunction(uint8_t op) {
    if (const FormulaOperator* o = FindOperator(op, IsRelease3(in_))) {
      return Combine(o, nullptr, o->Operands);
    }
    const FormulaFunction* f = IsRelease3(in_) ? FindRelease3Function(op) : FindFormulaFunction(op);
    if (f == nullptr) {
      static const char* const Hex = "0123456789ABCDEF";
      Fail(std::string("the formula code holds an unknown opcode ") + Hex[op >> 4] + Hex[op & 15] +
           "h");
      return;
    }
    int count = f->Arguments;
    if (IsRelease3(in_) && op >= FirstCountedFunction && op <= LastCountedFunction) {
      const uint8_t* n = Take(1);
      if (n == nullptr)
        return static_cast<void>(Fail("the formula code ends inside " + std::string(f->Name)));
      if (*n != count) {
        Fail(std::string(f->Name) + " is given " + std::to_string(*n) + " arguments");
        return;
      }
    } else if (count == ListArguments) {
      const uint8_t* n = Take(1);
      if (n == nullptr) {
        Fail("the formula code ends inside " + std::string(f->Name));
        return;
      }
      count = *n;
      if (count < static_cast<int>(std::strlen(f->Kinds))) {
        Fail(std::string(f->Name) + " is given too few arguments");
        return;
      }
    }
    Combine(nullptr, f, count);
  }

  void Push(Node node) {
    stack_.push_back(static_cast<int>(nodes.size()));
    nodes.push_back(std::move(node));
  }

  void ReadConstant() {
    const uint8_t* p = Take(8);
    if (p == nullptr) {
      Fail("the formula code ends inside a number");
      return;
    }
    Node n;
    std::memcpy(&n.Number, p, sizeof n.Number);
    if (!std::isfinite(n.Number)) {
      Fail("the formula holds a constant that is not a finite number");
      return;
    }
    Push(std::move(n));
  }

  void PushNumber(double value) {
    if (!std::isfinite(value)) {
      Fail("the formula holds a constant that is not a finite number");
      return;
    }
    Node n;
    n.Number = value;
    Push(std::move(n));
  }

  void ReadExtendedConstant() {
    const uint8_t* p = Take(Real80Bytes);
    if (p == nullptr) return static_cast<void>(Fail("the formula code ends inside a number"));
    PushNumber(Real80ToDouble(p));
  }

  void ReadSmallPacked() {
    const uint8_t* p = Take(2);
    if (p == nullptr) return static_cast<void>(Fail("the formula code ends inside a number"));
    PushNumber(SmallPackedToDouble(WordAt(p)));
  }

  void ReadPacked() {
    const uint8_t* p = Take(4);
    if (p == nullptr) return static_cast<void>(Fail("the formula code ends inside a number"));
    PushNumber(PackedToDouble(WordAt(p) | static_cast<uint32_t>(WordAt(p + 2)) << 16));
  }

  void ReadInteger() {
    const uint8_t* p = Take(2);
    if (p == nullptr) {
      Fail("the formula code ends inside a number");
      return;
    }
    Node n;
    n.Number = static_cast<int16_t>(WordAt(p));
    Push(std::move(n));
  }

  void ReadText() {
    std::string bytes;
    for (;;) {
      const uint8_t* p = Take(1);
      if (p == nullptr) {
        Fail("the formula code ends inside a text");
        return;
      }
      if (*p == 0) break;
      bytes.push_back(static_cast<char>(*p));
    }
    if (bytes.size() > MaxTextConstant) {
      Fail("a text of the formula is longer than today's 255 characters");
      return;
    }
    Node n;
    n.Kind = NodeKind::Text;
    if (IsRelease3(in_)) {
      n.Text =
          LmbcsToUtf8(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), in_.TextGroup)
              .Utf8;
      // A formula of today holds no control character in its texts.
      if (std::any_of(n.Text.begin(), n.Text.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
        Fail("a text of the formula holds a control character");
        return;
      }
    } else {
      n.Text = Cp437ToUtf8(bytes);
    }
    Push(std::move(n));
  }

  // A column or row word: its absolute index, or the offset added to the formula's own
  // coordinate and wrapped around the sheet, as copying a formula past an edge does.
  bool Coordinate(uint16_t word, int own, int count, int& value, bool& absolute) {
    absolute = (word & RelativeFlag) == 0;
    if (absolute) {
      value = word & IndexBits;
      return value < count;
    }
    int offset = word & OffsetBits;
    if (offset & OffsetSign) offset -= OffsetRange;
    value = ((own + offset) % count + count) % count;
    return true;
  }

  bool ReadCorner(Corner& c) {
    const uint8_t* p = Take(4);
    if (p == nullptr) {
      Fail("the formula code ends inside a reference");
      return false;
    }
    int rows = in_.SheetRows > 0 ? in_.SheetRows : 1;
    if (!Coordinate(WordAt(p), in_.Column, SheetColumns, c.Column, c.AbsoluteColumn) ||
        !Coordinate(WordAt(p + 2), in_.Row, rows, c.Row, c.AbsoluteRow)) {
      Fail("the formula refers to a cell outside the sheet");
      return false;
    }
    return true;
  }

  int SheetCount() const {
    return in_.SheetNames != nullptr ? static_cast<int>(in_.SheetNames->size()) : in_.Sheet + 1;
  }

  // A corner of release 3: the position it names, its flags saying which parts are
  // relative (written without "$").
  bool ReadSheetCorner(Corner& c, uint8_t flags) {
    const uint8_t* p = Take(Release3CornerBytes);
    if (p == nullptr) {
      Fail("the formula code ends inside a reference");
      return false;
    }
    c.Row = WordAt(p);
    c.Sheet = p[2];
    c.Column = p[3];
    c.AbsoluteColumn = (flags & ColumnRelative) == 0;
    c.AbsoluteRow = (flags & RowRelative) == 0;
    if (c.Sheet >= SheetCount()) {
      Fail("the formula refers to a sheet the file does not hold");
      return false;
    }
    return true;
  }

  void ReadSheetReference(bool range, std::vector<FormulaReference>& references) {
    const uint8_t* flags = Take(1);
    if (flags == nullptr)
      return static_cast<void>(Fail("the formula code ends inside a reference"));
    Node n;
    n.Kind = range ? NodeKind::Range : NodeKind::Cell;
    if (!ReadSheetCorner(n.First, *flags)) return;
    n.Last = n.First;
    if (range && !ReadSheetCorner(n.Last, static_cast<uint8_t>(*flags >> SecondCornerShift)))
      return;
    if (n.First.Sheet > n.Last.Sheet) std::swap(n.First.Sheet, n.Last.Sheet);
    AddReference(std::move(n), references);
  }

  void ReadReference(bool range, std::vector<FormulaReference>& references) {
    Node n;
    n.Kind = range ? NodeKind::Range : NodeKind::Cell;
    if (!ReadCorner(n.First)) return;
    n.Last = n.First;
    if (range && !ReadCorner(n.Last)) return;
    AddReference(std::move(n), references);
  }

  void AddReference(Node n, std::vector<FormulaReference>& references) {
    if (n.First.Column > n.Last.Column) {
      std::swap(n.First.Column, n.Last.Column);
      std::swap(n.First.AbsoluteColumn, n.Last.AbsoluteColumn);
    }
    if (n.First.Row > n.Last.Row) {
      std::swap(n.First.Row, n.Last.Row);
      std::swap(n.First.AbsoluteRow, n.Last.AbsoluteRow);
    }
    if (!RecordReference(n)) return;
    references.push_back(
        {n.First.Column, n.First.Row, n.Last.Column, n.Last.Row, n.First.Sheet, n.Last.Sheet});
    Push(std::move(n));
  }

  // In a criterion, a cell of a relative row reads the records' rows from it down.
  bool RecordReference(Node& n) {
    if (in_.RecordRows <= 0 || n.First.AbsoluteRow) return true;
    if (n.Kind == NodeKind::Range) {
      Fail("a range of the criterion would move with the records");
      return false;
    }
    n.Last.Row = n.First.Row + in_.RecordRows - 1;
    if (n.Last.Row >= in_.SheetRows) {
      Fail("the criterion's records would reach past the sheet's last row");
      return false;
    }
    n.Kind = NodeKind::Records;
    return true;
  }

  void Wrap(NodeKind kind) {
    if (stack_.empty()) {
      Fail("the formula code is damaged (parentheses around nothing)");
      return;
    }
    Node n;
    n.Kind = kind;
    n.Operands = {stack_.back()};
    stack_.pop_back();
    Finish(std::move(n));
  }

  void Combine(const FormulaOperator* o, const FormulaFunction* f, int count) {
    if (static_cast<int>(stack_.size()) < count) {
      Fail("the formula code is damaged (an operator without its operands)");
      return;
    }
    Node n;
    n.Kind = o != nullptr ? NodeKind::Operator : NodeKind::Function;
    n.Operator = o;
    n.Function = f;
    n.Operands.assign(stack_.end() - count, stack_.end());
    stack_.resize(stack_.size() - count);
    n.Volatile = f != nullptr && f->Volatile;
    Finish(std::move(n));
  }

  void Finish(Node n) {
    for (int child : n.Operands) {
      n.Depth = std::max(n.Depth, nodes[child].Depth + 1);
      n.Volatile = n.Volatile || nodes[child].Volatile;
    }
    if (n.Depth + in_.DepthAround > MaxTreeDepth) {
      Fail("the formula is nested too deeply");
      return;
    }
    Push(std::move(n));
  }

  const FormulaInput& in_;
  std::size_t pos_ = 0;
  std::vector<int> stack_;
};

// The glyphs of bytes 1 to 255, in their order: position n holds byte n.
const std::string& GlyphConstant() {
  static const std::string glyphs = [] {
    std::string bytes;
    for (int b = 1; b <= 255; ++b) bytes.push_back(static_cast<char>(b));
    return Quoted(Cp437ToUtf8(bytes));
  }();
  return glyphs;
}

std::string InParentheses(const Piece& p, int binding) {
  return p.Binding < binding ? "(" + p.Text + ")" : p.Text;
}

// The tree written as today's formula text.
class Writer {
 public:
  Writer(const FormulaInput& input, const std::vector<Node>& nodes) : in_(input), nodes_(nodes) {}

  Piece Write(int index, int context) {
    if (!problem.empty()) return {};
    ++level_;
    Piece p = WriteNode(nodes_[index], context);
    --level_;
    // Patterns that repeat an argument could otherwise double the text at every level.
    if (p.Text.size() > MaxFormulaBytes) return Fail(FormulaTooLong);
    return p;
  }

  std::string problem;
  bool array = false;                        // a database function's array of records is written
  bool live = false;                         // a criterion of it draws on the clock or on chance
  std::vector<FormulaReference> references;  // the cells its criteria's formulas read

 private:
  Piece WriteNode(const Node& n, int context) {
    switch (n.Kind) {
      case NodeKind::Number: return {NumberText(n.Number), n.Number < 0 ? Sign : Atom};
      case NodeKind::Text: return {Quoted(n.Text), Atom};
      case NodeKind::Cell: return WriteCell(n, context);
      case NodeKind::Records: return WriteRecords(n, context);
      case NodeKind::Range:
        if (!(context & RangeAllowed))
          return Fail("the formula uses a range where a value is expected");
        if (n.First.Sheet != n.Last.Sheet && !(context & ThreeDAllowed)) {
          return Fail("the formula uses a range across sheets where today's take none");
        }
        return {SheetPrefix(n.First.Sheet, n.Last.Sheet) + Name(n.First) + ":" + Name(n.Last),
                Atom};
      case NodeKind::Parentheses: return WriteParentheses(n, context);
      case NodeKind::Operator: return WriteOperator(n, context);
      case NodeKind::Function: return WriteFunction(n, context);
    }
    return {};
  }

  Piece Fail(const std::string& why) {
    if (problem.empty()) problem = why;
    return {};
  }

  static std::string Name(const Corner& c) {
    return CellName(c.Row, c.Column, c.AbsoluteColumn, c.AbsoluteRow);
  }

  // "SALES!" or "'Q1 SALES'!" before a reference to another sheet, "A:C!" across sheets;
  // nothing on the formula's own sheet.
  std::string SheetPrefix(int first, int last) const {
    if (first == last && first == in_.Sheet) return "";
    if (in_.SheetNames == nullptr) return "";
    const std::vector<std::string>& names = *in_.SheetNames;
    std::string text = names[first];
    if (last != first) text += ":" + names[last];
    return SheetReferencePrefix(text);
  }

  std::string CellText(const Corner& c) const { return SheetPrefix(c.Sheet, c.Sheet) + Name(c); }

  // (a=b) as a number is IF((a=b),1,0), the parentheses as typed.
  Piece WriteParentheses(const Node& n, int context) {
    bool truth = (context & TruthAsNumber) && Gives(n.Operands[0]) == FormulaValue::Truth;
    Piece inner = Write(n.Operands[0], truth ? context & ~TruthAsNumber : context);
    Piece p{"(" + inner.Text + ")", Atom};
    return truth ? AsNumber(p) : p;
  }

  bool HoldsText(const Node& n) const {
    if (n.Kind != NodeKind::Cell) return false;
    if (in_.SheetHoldsText) return in_.SheetHoldsText(n.First.Sheet, n.First.Column, n.First.Row);
    return in_.HoldsText && in_.HoldsText(n.First.Column, n.First.Row);
  }

  Piece WriteCell(const Node& n, int context) {
    if ((context & TextAsZero) && HoldsText(n)) return {"N(" + CellText(n.First) + ")", Atom};
    return {CellText(n.First), Atom};
  }

  bool AnyText(const Node& n) const {
    for (int row = n.First.Row; in_.HoldsText && row <= n.Last.Row; ++row) {
      if (in_.HoldsText(n.First.Column, row)) return true;
    }
    return false;
  }

  // N() of a range gives its first cell only: the labels are made 0 cell by cell.
  Piece WriteRecords(const Node& n, int context) {
    if (context & RangeAllowed) return Fail("a function of the criterion takes a whole range");
    std::string range = Name(n.First) + ":" + Name(n.Last);
    if ((context & TextAsZero) && AnyText(n)) {
      return {"IF(ISNUMBER(" + range + ")," + range + ",0)", Atom};
    }
    return {range, Atom};
  }

  // What a part gives as far as the code tells: Text for texts and text functions, Truth
  // for comparisons and logic, Number otherwise; Branch is resolved through its branches.
  FormulaValue Gives(int index) const {
    const Node& n = nodes_[index];
    switch (n.Kind) {
      case NodeKind::Text: return FormulaValue::Text;
      case NodeKind::Parentheses: return Gives(n.Operands[0]);
      case NodeKind::Operator:
        if (n.Operator->Kind == OperatorKind::Join) return FormulaValue::Text;
        if (n.Operator->Kind == OperatorKind::Comparison ||
            n.Operator->Kind == OperatorKind::Logic) {
          return FormulaValue::Truth;
        }
        return FormulaValue::Number;
      case NodeKind::Function: {
        if (n.Function->Gives != FormulaValue::Branch) return n.Function->Gives;
        bool text = false;
        for (std::size_t k = 0; k < n.Operands.size(); ++k) {
          if (BranchArgument(*n.Function, k) && Gives(n.Operands[k]) == FormulaValue::Text)
            text = true;
        }
        return text ? FormulaValue::Text : FormulaValue::Number;
      }
      default: return FormulaValue::Number;
    }
  }

  static char KindOf(const FormulaFunction& f, std::size_t k) {
    std::size_t letters = std::strlen(f.Kinds);
    return letters == 0 ? 'v' : f.Kinds[std::min(k, letters - 1)];
  }

  static bool BranchArgument(const FormulaFunction& f, std::size_t k) {
    return KindOf(f, k) == 'b';
  }

  static int ContextOf(char kind, int parent) {
    switch (kind) {
      case 'n':
      case 'c': return TextAsZero;
      case 'r': return RangeAllowed;
      case 'i': return RangeAllowed | ThreeDAllowed;
      case 'b': return parent & ~RangeAllowed;
      default: return 0;
    }
  }

  // IF rather than --(): one program of today keeps a truth format through a sign and
  // saves the cell as TRUE or FALSE.
  static Piece AsNumber(const Piece& truth) { return {"IF(" + truth.Text + ",1,0)", Atom}; }

  Piece Truth(Piece p, int context) { return (context & TruthAsNumber) ? AsNumber(p) : p; }

  // Texts compare as texts when either side is a text by the code, or both sides are
  // cells holding texts; otherwise the comparison is of numbers, labels counting as 0.
  int ComparisonContext(int a, int b) const {
    FormulaValue ga = Gives(a), gb = Gives(b);
    if (ga == FormulaValue::Text || gb == FormulaValue::Text) return 0;
    if (HoldsText(nodes_[a]) && HoldsText(nodes_[b])) return 0;
    return TextAsZero | TruthAsNumber;
  }

  Piece WriteOperator(const Node& n, int context) {
    const FormulaOperator& o = *n.Operator;
    switch (o.Kind) {
      case OperatorKind::Sign: {
        Piece a = Write(n.Operands[0], TextAsZero);
        return {"-" + InParentheses(a, Sign), Sign};
      }
      case OperatorKind::Arithmetic: return Infix(n, o, TextAsZero);
      case OperatorKind::Join: return Infix(n, o, 0);
      case OperatorKind::Comparison:
        return Truth(Infix(n, o, ComparisonContext(n.Operands[0], n.Operands[1])), context);
      case OperatorKind::Logic: {
        std::vector<int> operands;
        Flatten(n, operands);
        if (in_.RecordRows > 0) return RecordLogic(o, operands);
        std::string text = std::string(o.Text) + "(";
        for (std::size_t k = 0; k < operands.size(); ++k) {
          if (k > 0) text += ",";
          text += Write(operands[k], TextAsZero).Text;
        }
        return Truth({text + ")", Atom}, context);
      }
    }
    return {};
  }

  // AND() and OR() of arrays give one truth for all the records: each record's truth is
  // a chain of IFs instead, 1 or 0.
  Piece RecordLogic(const FormulaOperator& o, const std::vector<int>& operands) {
    bool isAnd = std::strcmp(o.Text, "AND") == 0;
    if (std::strcmp(o.Text, "NOT") == 0) {
      return {"IF(" + Write(operands[0], TextAsZero).Text + ",0,1)", Atom};
    }
    std::string text = isAnd ? "1" : "0";
    for (auto k = operands.rbegin(); k != operands.rend(); ++k) {
      std::string test = Write(*k, TextAsZero).Text;
      text = isAnd ? "IF(" + test + "," + text + ",0)" : "IF(" + test + ",1," + text + ")";
    }
    return {text, Atom};
  }

  // A run of the same #AND# or #OR# as one call: AND(a,b,c), not AND(AND(a,b),c).
  void Flatten(const Node& n, std::vector<int>& operands) const {
    for (int child : n.Operands) {
      const Node& c = nodes_[child];
      if (n.Operands.size() == 2 && c.Kind == NodeKind::Operator && c.Operator == n.Operator) {
        Flatten(c, operands);
      } else {
        operands.push_back(child);
      }
    }
  }

  // Both sides group to the left, as today's operators do.
  Piece Infix(const Node& n, const FormulaOperator& o, int operandContext) {
    Piece a = Write(n.Operands[0], operandContext);
    Piece b = Write(n.Operands[1], operandContext);
    std::string right = b.Binding <= o.Binding ? "(" + b.Text + ")" : b.Text;
    return {InParentheses(a, o.Binding) + o.Text + right, o.Binding};
  }

  // The first argument in lower case when it is one of the function's choices, else empty.
  std::string Choice(const FormulaFunction& f, int index) const {
    const Node& n = nodes_[index];
    if (n.Kind != NodeKind::Text) return "";
    std::string word;
    for (char ch : n.Text) word += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string choices = std::string(" ") + f.FirstArgumentChoices + " ";
    bool known = !word.empty() && word.find(' ') == std::string::npos &&
                 choices.find(" " + word + " ") != std::string::npos;
    return known ? word : "";
  }

  static const char* PatternOf(const FormulaFunction& f, const std::string& choice, bool release2) {
    for (const FormulaChoicePattern* c = f.ChoicePatterns; c != nullptr && c->Choice; ++c) {
      if (choice == c->Choice) return c->Pattern;
    }
    return release2 && f.Release2Pattern ? f.Release2Pattern : f.Pattern;
  }

  Piece WriteFunction(const Node& n, int context) {
    const FormulaFunction& f = *n.Function;
    std::string choice = f.FirstArgumentChoices ? Choice(f, n.Operands[0]) : "";
    const char* pattern = PatternOf(f, choice, in_.Release2 || IsRelease3(in_));
    if (pattern == nullptr)
      return Fail(std::string(f.Name) + " has no equal in today's spreadsheets");
    if (f.FirstArgumentChoices && choice.empty()) {
      return Fail(std::string(f.Name) +
                  " asks for an attribute today's spreadsheets answer otherwise");
    }
    std::vector<Piece> args;
    for (std::size_t k = 0; k < n.Operands.size(); ++k) {
      args.push_back(Write(n.Operands[k], ContextOf(KindOf(f, k), context)));
    }
    Piece out = Expand(n, pattern, args);
    if (f.Gives == FormulaValue::Truth) return Truth(out, context);
    return out;
  }

  // Fills the pattern's braces (formula_functions.h) with the written arguments.
  Piece Expand(const Node& n, const char* pattern, const std::vector<Piece>& args) {
    std::string text;
    std::vector<int> uses(args.size(), 0);
    for (const char* p = pattern; *p != 0 && problem.empty(); ++p) {
      if (*p != '{') {
        text += *p;
        continue;
      }
      const char* end = std::strchr(p, '}');
      std::string token(p + 1, end);
      p = end;
      text += Token(n, token, args, uses);
    }
    for (std::size_t k = 0; k < uses.size(); ++k) {
      if (uses[k] > 1 && nodes_[n.Operands[k]].Volatile) {
        return Fail(std::string(n.Function->Name) +
                    " would compute its argument twice, and it draws a random number or the date");
      }
    }
    return {text, n.Function->Binding};
  }

  std::string Token(const Node& n, const std::string& token, const std::vector<Piece>& args,
                    std::vector<int>& uses) {
    if (token == "glyphs") return GlyphConstant();
    if (token == "matched") return Matched(n);
    bool negate = token[0] == '-';
    std::size_t digits = negate ? 1 : 0;
    std::size_t k = 0;
    while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits]))) {
      k = k * 10 + (token[digits++] - '0');
    }
    std::string suffix = token.substr(digits);
    if (suffix == "*") {
      std::string list;
      for (std::size_t j = k; j < args.size(); ++j) {
        list += (j > k ? "," : "") + args[j].Text;
        ++uses[j];
      }
      return list;
    }
    ++uses[k];
    const Node& arg = nodes_[n.Operands[k]];
    if (negate) {
      if (arg.Kind == NodeKind::Number) return NumberText(-arg.Number);
      return "-" + InParentheses(args[k], Sign);
    }
    if (suffix.size() > 1 && suffix[0] == '+') {
      if (arg.Kind == NodeKind::Number) return NumberText(arg.Number + std::stod(suffix.substr(1)));
      return InParentheses(args[k], Additive) + suffix;
    }
    if (suffix == "a") return InParentheses(args[k], Sign);
    // INDEX gives one program of today the value, not the cell ISBLANK asks about.
    if (suffix == "corner") {
      if (arg.Kind == NodeKind::Cell || arg.Kind == NodeKind::Range) return Name(arg.First);
      return "INDEX(" + args[k].Text + ",1,1)";
    }
    return args[k].Text;
  }

  // A corner pair as a reference; false when the node is no cell or range.
  static bool Area(const Node& n, FormulaReference& r) {
    if (n.Kind != NodeKind::Cell && n.Kind != NodeKind::Range) return false;
    r = {n.First.Column, n.First.Row, n.Last.Column, n.Last.Row};
    return true;
  }

  std::string Matched(const Node& n) {
    DatabaseCall call;
    const Node& field = nodes_[n.Operands[1]];
    if (!Area(nodes_[n.Operands[0]], call.Input) || !Area(nodes_[n.Operands[2]], call.Criteria)) {
      Fail(std::string(n.Function->Name) + " is given no range where it needs one");
      return "";
    }
    if (field.Kind != NodeKind::Number || field.Number != std::floor(field.Number) ||
        std::fabs(field.Number) > SheetColumns) {
      Fail(std::string(n.Function->Name) + "'s field is not a constant column offset");
      return "";
    }
    call.Field = static_cast<int>(field.Number);
    call.DepthAround = in_.DepthAround + level_;
    DatabaseMatch match = MatchedValues(call, in_);
    if (!match.Translated) {
      Fail(match.Reason);
      return "";
    }
    array = true;
    live = live || match.Live;
    references.insert(references.end(), match.References.begin(), match.References.end());
    return match.Text;
  }

  const FormulaInput& in_;
  const std::vector<Node>& nodes_;
  int level_ = 0;  // of Write's recursion
};

std::size_t Characters(const std::string& utf8) {
  std::size_t n = 0;
  for (char ch : utf8) {
    if (!IsUtf8Continuation(ch)) ++n;
  }
  return n;
}

// Levels of parentheses outside text constants.
int Nesting(const std::string& text) {
  int depth = 0, deepest = 0;
  bool quoted = false;
  for (char ch : text) {
    if (ch == '"') quoted = !quoted;
    if (quoted) continue;
    if (ch == '(') deepest = std::max(deepest, ++depth);
    if (ch == ')') --depth;
  }
  return deepest;
}

}  // namespace

FormulaTranslation TranslateFormula(const FormulaInput& input) {
  FormulaTranslation out;
  Reader reader(input);
  int root = reader.Read(out.References);
  if (root < 0) {
    out.Reason = reader.problem;
    return out;
  }
  Writer writer(input, reader.nodes);
  int context = input.TextResult ? 0 : TextAsZero | TruthAsNumber;
  std::string text = writer.Write(root, context).Text;
  if (!writer.problem.empty()) {
    out.Reason = writer.problem;
  } else if (Characters(text) + 1 > MaxFormulaText) {
    out.Reason = FormulaTooLong;
  } else if (Nesting(text) > MaxFormulaNesting) {
    out.Reason = "the formula would nest deeper than today's 64 levels";
  } else {
    out.Translated = true;
    out.Text = std::move(text);
    out.Live = reader.nodes[root].Volatile || writer.live;
    out.Array = writer.array;
    out.References.insert(out.References.end(), writer.references.begin(), writer.references.end());
  }
  return out;
}
