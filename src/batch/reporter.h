// What a batch command's run of one worksheet has to say: files written on standard output,
// problems on standard error, prefixed with the command and the worksheet, and both kept
// in the worksheet's result.
#pragma once

#include <ostream>
#include <string>

#include "batch/worksheet_result.h"

namespace batch {

class Reporter {
 public:
  Reporter(std::ostream& out, std::ostream& err, std::string command, WorksheetResult& result)
      : out_(out), err_(err), command_(std::move(command)), result_(result) {}

  // A problem of the worksheet, also kept in its result for the run's page.
  void Problem(const std::string& text) {
    Say(text);
    result_.Problems.push_back(text);
  }
  // Why the worksheet could not be read: nothing of it goes on.
  void Unreadable(const std::string& text) {
    Problem(text);
    result_.Unread = text;
  }
  // A problem of one graph (text in UTF-8), also kept as its reason.
  void GraphProblem(GraphResult& graph, const std::string& text) {
    Say("graph " + graph.Name + ": " + text);
    graph.Reason += (graph.Reason.empty() ? "" : "; ") + text;
  }
  // A file written for a graph, as the command prints it.
  void Written(GraphResult& graph, const std::string& shown) {
    WrittenFile(shown);
    graph.Files.push_back(shown);
  }
  // A file written for the worksheet, as the command prints it.
  void WrittenFile(const std::string& shown) {
    out_ << shown << '\n';
    result_.Wrote = true;
  }

 private:
  void Say(const std::string& text) {
    err_ << command_ << ": " << result_.Worksheet << ": " << text << '\n';
  }
  std::ostream& out_;
  std::ostream& err_;
  std::string command_;
  WorksheetResult& result_;
};

}  // namespace batch
