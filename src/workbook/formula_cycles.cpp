// Which formulas of a sheet lie on a cycle of references (today's spreadsheets refuse them),
// and which draw on the clock or on chance, themselves or through the formulas they read.
//
// Tarjan's strongly connected components, without recursion, over links found as they are
// followed: a range links to every formula inside it, found by a binary search per column.
// A component closes after every component it links to, so liveness is complete by then.
#include "workbook/formula_cycles.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int Columns = 256;

// The formulas of each column, by row.
using ColumnIndex = std::vector<std::vector<std::pair<int, int>>>;  // (row, formula)

// Where the search of one formula's links stands.
struct Cursor {
  std::size_t Reference = 0;  // the reference being followed
  int Column = -1;            // its column being searched, -1 before the first
  std::size_t Position = 0;   // next entry of that column
};

class CycleSearch {
 public:
  CycleSearch(const std::vector<FormulaNode>& formulas, long maxSteps)
      : formulas_(formulas), steps_(maxSteps), columns_(Columns) {
    for (std::size_t i = 0; i < formulas.size(); ++i) {
      const FormulaNode& f = formulas[i];
      if (f.Column >= 0 && f.Column < Columns)
        columns_[f.Column].push_back({f.Row, static_cast<int>(i)});
    }
    for (auto& column : columns_) std::sort(column.begin(), column.end());
  }

  std::optional<FormulaLinks> Run() {
    std::size_t n = formulas_.size();
    live_.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) live_[i] = formulas_[i].Live;
    index_.assign(n, -1);
    low_.assign(n, 0);
    onStack_.assign(n, false);
    selfLink_.assign(n, false);
    cursors_.assign(n, Cursor{});
    onCycle_.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
      if (index_[i] < 0 && !Visit(static_cast<int>(i))) return std::nullopt;
    }
    return FormulaLinks{onCycle_, live_};
  }

 private:
  // The next formula the formula links to, or -1 when there is none left.
  int NextLink(int node) {
    Cursor& c = cursors_[node];
    const std::vector<FormulaReference>& refs = *formulas_[node].References;
    while (c.Reference < refs.size()) {
      const FormulaReference& r = refs[c.Reference];
      if (c.Column < 0) Enter(c, r, r.FirstColumn);
      while (c.Column <= r.LastColumn && c.Column < Columns) {
        const auto& column = columns_[c.Column];
        if (c.Position < column.size() && column[c.Position].first <= r.LastRow) {
          return column[c.Position++].second;
        }
        Enter(c, r, c.Column + 1);
      }
      ++c.Reference;
      c.Column = -1;
    }
    return -1;
  }

  void Enter(Cursor& c, const FormulaReference& r, int column) {
    c.Column = std::max(column, 0);
    if (c.Column >= Columns) return;
    const auto& entries = columns_[c.Column];
    c.Position = std::lower_bound(entries.begin(), entries.end(), std::make_pair(r.FirstRow, -1)) -
                 entries.begin();
  }

  bool Visit(int start) {
    std::vector<int> path = {start};
    Open(start);
    while (!path.empty()) {
      int node = path.back();
      int next = NextLink(node);
      if (next >= 0) {
        if (--steps_ < 0) return false;
        if (next == node) selfLink_[node] = true;
        if (index_[next] < 0) {
          Open(next);
          path.push_back(next);
        } else if (onStack_[next]) {
          low_[node] = std::min(low_[node], index_[next]);
        } else if (live_[next]) {
          live_[node] = true;  // a closed component: its liveness is final
        }
        continue;
      }
      path.pop_back();
      if (!path.empty()) {
        low_[path.back()] = std::min(low_[path.back()], low_[node]);
        if (live_[node]) live_[path.back()] = true;
      }
      if (low_[node] == index_[node]) Close(node);
    }
    return true;
  }

  void Open(int node) {
    index_[node] = low_[node] = counter_++;
    stack_.push_back(node);
    onStack_[node] = true;
  }

  // Pops the component whose root is node; its formulas are on a cycle when it holds
  // more than one, or the one refers to itself.
  void Close(int node) {
    auto first = stack_.end();
    while (*(first - 1) != node) --first;
    --first;
    bool cycle = stack_.end() - first > 1 || selfLink_[node];
    bool live = false;
    for (auto it = first; it != stack_.end(); ++it) live = live || live_[*it];
    for (auto it = first; it != stack_.end(); ++it) {
      onStack_[*it] = false;
      onCycle_[*it] = cycle;
      live_[*it] = live;
    }
    stack_.erase(first, stack_.end());
  }

  const std::vector<FormulaNode>& formulas_;
  long steps_;
  ColumnIndex columns_;
  std::vector<int> index_, low_, stack_;
  std::vector<bool> onStack_, selfLink_, onCycle_, live_;
  std::vector<Cursor> cursors_;
  int counter_ = 0;
};

}  // namespace

std::optional<FormulaLinks> FollowFormulaLinks(const std::vector<FormulaNode>& formulas,
                                               long maxSteps) {
  return CycleSearch(formulas, maxSteps).Run();
}

std::optional<std::vector<bool>> FormulasOnCycles(const std::vector<FormulaNode>& formulas,
                                                  long maxSteps) {
  std::optional<FormulaLinks> links = FollowFormulaLinks(formulas, maxSteps);
  if (!links) return std::nullopt;
  return std::move(links->OnCycle);
}
