// What became of one worksheet of a batch run: its exit code, its messages, and each graph.
#include "batch/worksheet_result.h"

#include <cstring>

#include "util/cp437.h"

namespace batch {

namespace {

constexpr uint8_t LastOutcome = static_cast<uint8_t>(GraphOutcome::Failed);

// Fixed-size numbers and length-prefixed texts, in the host's byte order: the bytes only
// ever go from a child process to its parent on the same machine.
class Encoder {
 public:
  void Number(int64_t value) { Append(&value, sizeof value); }
  void Text(const std::string& text) {
    Number(static_cast<int64_t>(text.size()));
    bytes_ += text;
  }
  std::string Take() { return std::move(bytes_); }

 private:
  void Append(const void* data, std::size_t count) {
    bytes_.append(static_cast<const char*>(data), count);
  }
  std::string bytes_;
};

// Reads what Encoder wrote; every read past the end or of an impossible length fails, once.
class Decoder {
 public:
  explicit Decoder(const std::string& bytes) : bytes_(bytes) {}
  int64_t Number() {
    int64_t value = 0;
    if (!Has(sizeof value)) return 0;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }
  // A count of items each at least itemBytes long, which the bytes left can hold.
  std::size_t Count(std::size_t itemBytes) {
    int64_t count = Number();
    if (count < 0 || static_cast<uint64_t>(count) > (bytes_.size() - at_) / itemBytes) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::size_t>(count);
  }
  std::string Text() {
    std::size_t size = Count(1);
    if (!ok_) return "";
    std::string text = bytes_.substr(at_, size);
    at_ += size;
    return text;
  }
  bool AtEnd() const { return ok_ && at_ == bytes_.size(); }
  bool Ok() const { return ok_; }

 private:
  bool Has(std::size_t count) {
    if (ok_ && bytes_.size() - at_ >= count) return true;
    ok_ = false;
    return false;
  }
  const std::string& bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

constexpr std::size_t SmallestGraphBytes = (4 + ListedRanges) * sizeof(int64_t);

void EncodeGraph(const GraphResult& graph, Encoder& encoder) {
  encoder.Text(graph.Name);
  encoder.Number(graph.Type);
  for (bool defined : graph.Ranges) encoder.Number(defined ? 1 : 0);
  encoder.Number(static_cast<int64_t>(graph.Files.size()));
  for (const std::string& file : graph.Files) encoder.Text(file);
  encoder.Number(static_cast<int64_t>(graph.Outcome));
  encoder.Text(graph.Reason);
}

GraphResult DecodeGraph(Decoder& decoder) {
  GraphResult graph;
  graph.Name = decoder.Text();
  graph.Type = static_cast<uint8_t>(decoder.Number());
  for (bool& defined : graph.Ranges) defined = decoder.Number() != 0;
  std::size_t files = decoder.Count(sizeof(int64_t));
  for (std::size_t i = 0; i < files && decoder.Ok(); ++i) graph.Files.push_back(decoder.Text());
  int64_t outcome = decoder.Number();
  graph.Outcome = outcome >= 0 && outcome <= LastOutcome ? static_cast<GraphOutcome>(outcome)
                                                         : GraphOutcome::Failed;
  graph.Reason = decoder.Text();
  return graph;
}

}  // namespace

GraphResult GraphResultOf(const GraphEntry& entry) {
  GraphResult graph;
  graph.Name = Cp437ToUtf8(entry.Name);
  graph.Type = entry.Type;
  graph.Ranges = entry.Defined;
  return graph;
}

GraphTally TallyOf(const WorksheetResult& result) {
  GraphTally tally;
  for (const GraphResult& graph : result.Graphs) {
    switch (graph.Outcome) {
      case GraphOutcome::Written: ++tally.Written; break;
      case GraphOutcome::Skipped: break;
      case GraphOutcome::Refused: ++tally.Refused; break;
      case GraphOutcome::Failed: ++tally.Failed; break;
    }
  }
  return tally;
}

std::string EncodeResult(const WorksheetResult& result) {
  Encoder encoder;
  encoder.Text(result.Worksheet);
  encoder.Text(result.Output);
  encoder.Number(result.ExitCode);
  encoder.Text(result.Unread);
  encoder.Number(static_cast<int64_t>(result.Problems.size()));
  for (const std::string& problem : result.Problems) encoder.Text(problem);
  encoder.Number(result.Wrote ? 1 : 0);
  encoder.Number(static_cast<int64_t>(result.Graphs.size()));
  for (const GraphResult& graph : result.Graphs) EncodeGraph(graph, encoder);
  encoder.Number(result.FormulasKeptAsValues);
  encoder.Text(result.Out);
  encoder.Text(result.Err);
  return encoder.Take();
}

bool DecodeResult(const std::string& bytes, WorksheetResult& result) {
  Decoder decoder(bytes);
  WorksheetResult decoded;
  decoded.Worksheet = decoder.Text();
  decoded.Output = decoder.Text();
  decoded.ExitCode = static_cast<int>(decoder.Number());
  decoded.Unread = decoder.Text();
  std::size_t problems = decoder.Count(sizeof(int64_t));
  for (std::size_t i = 0; i < problems && decoder.Ok(); ++i) {
    decoded.Problems.push_back(decoder.Text());
  }
  decoded.Wrote = decoder.Number() != 0;
  std::size_t graphs = decoder.Count(SmallestGraphBytes);
  for (std::size_t i = 0; i < graphs && decoder.Ok(); ++i) {
    decoded.Graphs.push_back(DecodeGraph(decoder));
  }
  decoded.FormulasKeptAsValues = static_cast<int>(decoder.Number());
  decoded.Out = decoder.Text();
  decoded.Err = decoder.Text();
  if (!decoder.AtEnd()) return false;
  result = std::move(decoded);
  return true;
}

}  // namespace batch
