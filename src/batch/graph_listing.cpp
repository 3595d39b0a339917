// The worksheet's graphs as the batch command lists them: entry, name, type, ranges, PIC file.
#include "batch/graph_listing.h"

#include "batch/batch_run.h"
#include "util/cp437.h"
#include "util/text_helpers.h"
#include "worksheet/cell_store.h"
#include "worksheet/graph_def.h"

namespace batch {

namespace {

constexpr int EntryColumnWidth = 5;
constexpr int NameColumnWidth = 13;  // names hold at most 12 characters
constexpr int TypeColumnWidth = 7;
constexpr int RangesColumnWidth = 15;
constexpr int PicFileColumnWidth = 14;  // 8.3 names, or a name with a dot of at most 12

// Pads text of code page 437 to width columns, counting one column a character.
std::string PadColumn(const std::string& text, int width) {
  return Cp437ToUtf8(PadText(text, width));
}

}  // namespace

std::vector<GraphEntry> ListGraphs() {
  std::vector<GraphEntry> entries;
  for (int index = 0; index <= NamedGraphCount; ++index) {
    const GraphDef* def = GraphEntryDefinition(index);
    GraphEntry entry;
    entry.Index = index;
    entry.Name = GraphEntryName(index);
    if (index > 0) entry.StoredName = NamedGraphTable[index].StoredName;
    entry.PicFile = GraphFileName(entry.Name);
    if (def != nullptr) {
      entry.Type = GraphByte(*def, graph_offset::GraphType);
      for (int k = 0; k < ListedRanges; ++k) entry.Defined[k] = IsRangeDefined(def->Ranges[k]);
    }
    entries.push_back(entry);
  }
  return entries;
}

std::string RangeIndicators(const GraphEntry& entry) {
  std::string text;
  for (int k = 0; k < ListedRanges; ++k) {
    if (k > 0) text += ' ';
    text += entry.Defined[k] ? RangeLetters[k] : '.';
  }
  return text;
}

void WriteGraphTable(std::ostream& out, const std::vector<GraphEntry>& entries) {
  out << "Entry  " << PadText("Name", NameColumnWidth) << PadText("Type", TypeColumnWidth)
      << PadText("Ranges", RangesColumnWidth) << PadText("PIC file", PicFileColumnWidth)
      << "Stored name\n";
  for (const GraphEntry& entry : entries) {
    out << PadText(std::to_string(entry.Index), -EntryColumnWidth) << "  "
        << PadColumn(entry.Name, NameColumnWidth)
        << PadText(GraphTypeNameAsDrawn(entry.Type), TypeColumnWidth)
        << PadText(RangeIndicators(entry), RangesColumnWidth);
    if (entry.Index == 0) {
      out << Cp437ToUtf8(entry.PicFile) << '\n';
    } else {
      out << PadColumn(entry.PicFile, PicFileColumnWidth) << '"' << Cp437ToUtf8(entry.StoredName)
          << "\"\n";
    }
  }
}

}  // namespace batch
