/*
 * Solves prioritised linear constraints with an incremental simplex method, as in the Cassowary
 * algorithm. Each constraint becomes a tableau row that defines one basic symbol through non-basic
 * ones, which count as 0, and an objective sums the weighted violations. Adding a constraint picks
 * a basic symbol for its row, substitutes it everywhere and minimises the objective again.
 * Suggesting a value only shifts row constants and then repairs negative ones with dual pivots.
 * Results reach `value` only after `updateVariables` has copied them out of the tableau.
 */
#include "ZVCore/UI/ConstraintSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

namespace zv {

namespace {

using Symbol = std::uint32_t;
// Symbol 0 means "none"; `kinds` starts with an entry for it, so real symbols count from 1 and
// index `kinds` directly.
constexpr Symbol invalidSymbol = 0;
// External symbols stand for the caller's variables and may be negative. Slack and error symbols
// must stay at 0 or above, and a dummy marks a required equality.
enum class Kind : std::uint8_t { invalid, external, slack, error, dummy };

bool nearZero(double x) { return std::abs(x) < 1e-9; }

// One row of the tableau: basic symbol = constant + Σ coefficient × symbol. Cells are kept
// sorted by symbol, which keeps rows small and the pivots deterministic.
class Row {
 public:
  explicit Row(double constant = 0) : constant_(constant) {}
  double constant() const { return constant_; }
  const std::vector<std::pair<Symbol, double>>& cells() const { return cells_; }

  // Returns the new constant so that `suggestValue` can test its sign at once.
  double add(double value) { return constant_ += value; }

  // Adds to a coefficient already there and drops a cell that cancels out, so an absent cell means
  // coefficient 0.
  void insert(Symbol symbol, double coefficient) {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), symbol, [](const auto& c, Symbol s) { return c.first < s; });
    if (it != cells_.end() && it->first == symbol) {
      it->second += coefficient;
      if (nearZero(it->second)) cells_.erase(it);
    } else if (!nearZero(coefficient)) {
      cells_.insert(it, {symbol, coefficient});
    }
  }

  // One merge of the two sorted rows: rows grow long, and cell-by-cell insertion would cost
  // a move of the tail for every cell.
  void insert(const Row& other, double coefficient) {
    constant_ += other.constant_ * coefficient;
    if (other.cells_.empty()) return;
    std::vector<std::pair<Symbol, double>> merged;
    merged.reserve(cells_.size() + other.cells_.size());
    auto a = cells_.begin();
    auto b = other.cells_.begin();
    while (a != cells_.end() || b != other.cells_.end()) {
      if (b == other.cells_.end() || (a != cells_.end() && a->first < b->first)) {
        merged.push_back(*a++);
      } else if (a == cells_.end() || b->first < a->first) {
        const double c = b->second * coefficient;
        if (!nearZero(c)) merged.emplace_back(b->first, c);
        ++b;
      } else {
        const double c = a->second + b->second * coefficient;
        if (!nearZero(c)) merged.emplace_back(a->first, c);
        ++a;
        ++b;
      }
    }
    cells_.swap(merged);
  }

  void remove(Symbol symbol) {
    auto it = find(symbol);
    if (it != cells_.end()) cells_.erase(it);
  }

  void reverseSign() {
    constant_ = -constant_;
    for (auto& cell : cells_) cell.second = -cell.second;
  }

  /// Rewrites 0 = row as symbol = …; the symbol must be in the row.
  void solveFor(Symbol symbol) {
    // The iterator is used unchecked, hence the precondition. For x, 0 = 10 + 2x - 4y has factor
    // -0.5 and becomes x = -5 + 2y.
    auto it = find(symbol);
    const double coefficient = -1.0 / it->second;
    cells_.erase(it);
    constant_ *= coefficient;
    for (auto& cell : cells_) cell.second *= coefficient;
  }

  /// Rewrites lhs = row as rhs = ….
  void solveFor(Symbol lhs, Symbol rhs) {
    // Moves lhs to the right side first: s = 6 - 2x becomes 0 = 6 - 2x - s, then x = 3 - 0.5s.
    insert(lhs, -1.0);
    solveFor(rhs);
  }

  double coefficientFor(Symbol symbol) const {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), symbol, [](const auto& c, Symbol s) { return c.first < s; });
    return it != cells_.end() && it->first == symbol ? it->second : 0.0;
  }

  /// Replaces the symbol by the row that now defines it.
  void substitute(Symbol symbol, const Row& row) {
    auto it = find(symbol);
    if (it == cells_.end()) return;
    const double coefficient = it->second;
    cells_.erase(it);
    insert(row, coefficient);
  }

 private:
  std::vector<std::pair<Symbol, double>>::iterator find(Symbol symbol) {
    auto it = std::lower_bound(cells_.begin(), cells_.end(), symbol, [](const auto& c, Symbol s) { return c.first < s; });
    return it != cells_.end() && it->first == symbol ? it : cells_.end();
  }

  double constant_;
  std::vector<std::pair<Symbol, double>> cells_;
};

// The symbols a constraint added for itself; `suggestValue` uses them to find the rows an edit
// affects.
struct Tag {
  Symbol marker = invalidSymbol;
  Symbol other = invalidSymbol;
};

// `constant` is the last suggested value, so a new suggestion is applied as a difference.
struct EditInfo {
  Tag tag;
  double constant = 0;
};

}  // namespace

struct ConstraintSolver::Impl {
  std::vector<Kind> kinds{Kind::invalid};
  std::vector<Symbol> variableSymbols;
  std::vector<double> values;
  std::map<Symbol, Row> rows;
  std::map<Variable, EditInfo> edits;
  std::vector<Symbol> infeasible;
  Row objective;
  // Holds a value only while `addWithArtificialVariable` runs its own minimisation.
  std::optional<Row> artificial;

  Symbol newSymbol(Kind kind) {
    kinds.push_back(kind);
    return static_cast<Symbol>(kinds.size() - 1);
  }
  Kind kindOf(Symbol s) const { return kinds[s]; }

  // Turns "expression relation 0" into 0 = row. For a required x - 100 ≤ 0 this gives 0 = -100 + x
  // + slack, with the sign then reversed to 100 - x - slack; solved for x, it reads x = 100 -
  // slack.
  Row createRow(const Expression& expression, Relation relation, double strength, Tag& tag) {
    Row row(expression.constant);
    for (const auto& term : expression.terms) {
      if (nearZero(term.coefficient)) continue;
      const Symbol symbol = variableSymbols.at(static_cast<std::size_t>(term.variable));
      // Rows may mention only non-basic symbols, so a basic variable is replaced by its defining
      // row.
      auto basic = rows.find(symbol);
      if (basic != rows.end()) {
        row.insert(basic->second, term.coefficient);
      } else {
        row.insert(symbol, term.coefficient);
      }
    }
    const bool isRequired = strength >= required;
    if (relation != Relation::equal) {
      const double coefficient = relation == Relation::lessOrEqual ? 1.0 : -1.0;
      const Symbol slack = newSymbol(Kind::slack);
      tag.marker = slack;
      row.insert(slack, coefficient);
      if (!isRequired) {
        // The error symbol takes up a violation the slack cannot, and the objective charges
        // `strength` for each unit of it.
        const Symbol error = newSymbol(Kind::error);
        tag.other = error;
        row.insert(error, -coefficient);
        objective.insert(error, strength);
      }
    } else if (!isRequired) {
      // The expression equals plus - minus, so deviation either way costs the same.
      const Symbol plus = newSymbol(Kind::error), minus = newSymbol(Kind::error);
      tag.marker = plus;
      tag.other = minus;
      row.insert(plus, -1.0);
      row.insert(minus, 1.0);
      objective.insert(plus, strength);
      objective.insert(minus, strength);
    } else {
      // Both entering searches skip dummies, so optimisation cannot loosen a required equality.
      const Symbol dummy = newSymbol(Kind::dummy);
      tag.marker = dummy;
      row.insert(dummy, 1.0);
    }
    // With a constant of at least 0, solving for a symbol with a negative coefficient leaves that
    // symbol at 0 or above.
    if (row.constant() < 0) row.reverseSign();
    return row;
  }

  // An external symbol suits whatever its sign. Otherwise one of the constraint's own symbols will
  // do if its coefficient is negative, as it is new and appears in no other row.
  Symbol chooseSubject(const Row& row, const Tag& tag) const {
    for (const auto& [symbol, c] : row.cells()) {
      if (kindOf(symbol) == Kind::external) return symbol;
    }
    for (Symbol s : {tag.marker, tag.other}) {
      if (s == invalidSymbol) continue;
      const Kind kind = kindOf(s);
      if ((kind == Kind::slack || kind == Kind::error) && row.coefficientFor(s) < 0) return s;
    }
    return invalidSymbol;
  }

  bool allDummies(const Row& row) const {
    return std::all_of(row.cells().begin(), row.cells().end(), [&](const auto& c) { return kindOf(c.first) == Kind::dummy; });
  }

  // Removes a newly basic symbol from every row, the objective and the artificial objective.
  // Restricted rows pushed below 0 are queued for `dualOptimize`.
  void substitute(Symbol symbol, const Row& row) {
    for (auto& [basic, r] : rows) {
      r.substitute(symbol, row);
      if (kindOf(basic) != Kind::external && r.constant() < 0) infeasible.push_back(basic);
    }
    objective.substitute(symbol, row);
    if (artificial) artificial->substitute(symbol, row);
  }

  // A negative coefficient means that raising the symbol lowers the target. Taking the lowest such
  // symbol, with ties in `leavingRow` also going to the lowest, follows Bland's rule against
  // cycling.
  Symbol enteringSymbol(const Row& target) const {
    for (const auto& [symbol, c] : target.cells()) {
      if (kindOf(symbol) != Kind::dummy && c < 0) return symbol;
    }
    return invalidSymbol;
  }

  // Finds the row that first reaches 0 as the entering symbol grows. For a = 10 - 2e and b = 4 - e
  // the ratios are 5 and 4, so b leaves; choosing a would make b = -1. External rows set no limit,
  // as they may go negative.
  std::map<Symbol, Row>::iterator leavingRow(Symbol entering) {
    double ratio = std::numeric_limits<double>::max();
    auto found = rows.end();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
      if (kindOf(it->first) == Kind::external) continue;
      const double c = it->second.coefficientFor(entering);
      if (c < 0) {
        const double r = -it->second.constant() / c;
        if (r < ratio) {
          ratio = r;
          found = it;
        }
      }
    }
    return found;
  }

  void pivot(std::map<Symbol, Row>::iterator leavingIt, Symbol entering) {
    const Symbol leaving = leavingIt->first;
    Row row = std::move(leavingIt->second);
    // The row leaves the map before the substitution and returns after it, so it is not rewritten
    // by itself.
    rows.erase(leavingIt);
    row.solveFor(leaving, entering);
    substitute(entering, row);
    rows.emplace(entering, std::move(row));
  }

  // `target` must be the objective or the artificial row: `substitute` updates these in place, and
  // the loop sees its progress through the reference.
  void optimize(const Row& target) {
    for (;;) {
      const Symbol entering = enteringSymbol(target);
      if (entering == invalidSymbol) return;
      auto leaving = leavingRow(entering);
      if (leaving == rows.end()) throw std::logic_error("layout objective is unbounded");
      pivot(leaving, entering);
    }
  }

  Symbol anyPivotableSymbol(const Row& row) const {
    for (const auto& [symbol, c] : row.cells()) {
      const Kind kind = kindOf(symbol);
      if (kind == Kind::slack || kind == Kind::error) return symbol;
    }
    return invalidSymbol;
  }

  // Makes the row basic under a temporary symbol and minimises that symbol. Reaching 0 shows that
  // the constraint fits the others; the tableau is changed even when it does not.
  bool addWithArtificialVariable(const Row& row) {
    const Symbol art = newSymbol(Kind::slack);
    rows.emplace(art, row);
    artificial.emplace(row);
    optimize(*artificial);
    const bool success = nearZero(artificial->constant());
    artificial.reset();
    auto it = rows.find(art);
    // The temporary symbol can still be basic, so it is pivoted out; an empty row has nothing to
    // pivot on and is simply dropped.
    if (it != rows.end()) {
      Row basic = std::move(it->second);
      rows.erase(it);
      if (basic.cells().empty()) return success;
      const Symbol entering = anyPivotableSymbol(basic);
      if (entering == invalidSymbol) return false;
      basic.solveFor(art, entering);
      substitute(entering, basic);
      rows.emplace(entering, std::move(basic));
    }
    // Now non-basic and fixed at 0, the temporary symbol can be deleted without changing a
    // solution.
    for (auto& [symbol, r] : rows) r.remove(art);
    objective.remove(art);
    return success;
  }

  // Picks the symbol that can raise a negative row while the objective's coefficients stay at 0 or
  // above. With objective 6a + 2b and row -4 + 2a + b the ratios are 3 and 2, so b enters.
  Symbol dualEnteringSymbol(const Row& row) const {
    Symbol entering = invalidSymbol;
    double ratio = std::numeric_limits<double>::max();
    for (const auto& [symbol, c] : row.cells()) {
      if (c > 0 && kindOf(symbol) != Kind::dummy) {
        const double r = objective.coefficientFor(symbol) / c;
        if (r < ratio) {
          ratio = r;
          entering = symbol;
        }
      }
    }
    return entering;
  }

  void dualOptimize() {
    while (!infeasible.empty()) {
      const Symbol leaving = infeasible.back();
      infeasible.pop_back();
      auto it = rows.find(leaving);
      // Queue entries can be stale or repeated, since an earlier pivot may have removed or mended
      // the row.
      if (it == rows.end() || nearZero(it->second.constant()) || it->second.constant() >= 0) continue;
      const Symbol entering = dualEnteringSymbol(it->second);
      if (entering == invalidSymbol) throw std::logic_error("layout dual optimisation failed");
      pivot(it, entering);
    }
  }
};

// Every 125 steps of priority multiply the weight by ten: 250 gives 1, 500 gives 100, 750 gives
// 10000. Below 1000 the weights are summed, so many weak constraints can outweigh a stronger one.
double ConstraintSolver::strengthOf(int priority) {
  if (priority >= 1000) return required;
  return std::pow(10.0, std::max(priority, 1) / 125.0 - 2.0);
}

ConstraintSolver::ConstraintSolver() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, where `Impl` is complete, as destroying a `unique_ptr` to it requires.
ConstraintSolver::~ConstraintSolver() = default;
ConstraintSolver::ConstraintSolver(ConstraintSolver&&) noexcept = default;
ConstraintSolver& ConstraintSolver::operator=(ConstraintSolver&&) noexcept = default;

ConstraintSolver::Variable ConstraintSolver::newVariable() {
  impl_->variableSymbols.push_back(impl_->newSymbol(Kind::external));
  impl_->values.push_back(0);
  return static_cast<Variable>(impl_->variableSymbols.size() - 1);
}

bool ConstraintSolver::addConstraint(const Expression& expression, Relation relation, double strength) {
  Impl& s = *impl_;
  strength = std::min(strength, required);
  Tag tag;
  Row row = s.createRow(expression, relation, strength, tag);
  Symbol subject = s.chooseSubject(row, tag);
  if (subject == invalidSymbol && s.allDummies(row)) {
    // Dummies count as 0, so a leftover constant is a contradiction. After a required x = 5,
    // another x = 5 is redundant and accepted, while x = 6 leaves 1 and is refused.
    if (!nearZero(row.constant())) return false;
    subject = tag.marker;
  }
  // Only required constraints get here: others bring two symbols of opposite sign, one of which
  // `chooseSubject` accepts.
  if (subject == invalidSymbol) {
    // Rare (a row without a free variable of its own); a refused constraint must leave no
    // trace in the tableau, so the attempt works on a copy.
    Impl attempt = s;
    if (!attempt.addWithArtificialVariable(row)) return false;
    s = std::move(attempt);
  } else {
    row.solveFor(subject);
    s.substitute(subject, row);
    s.rows.emplace(subject, std::move(row));
  }
  s.optimize(s.objective);
  return true;
}

void ConstraintSolver::addEditVariable(Variable variable, double strength) {
  Impl& s = *impl_;
  Tag tag;
  // Kept below `required` so that `createRow` gives the edit its two error symbols, which
  // `suggestValue` needs.
  const double st = std::min(strength, required / 10);
  Row row = s.createRow(Expression{{{variable, 1.0}}, 0}, Relation::equal, st, tag);
  Symbol subject = s.chooseSubject(row, tag);
  if (subject == invalidSymbol) {
    s.addWithArtificialVariable(row);
  } else {
    row.solveFor(subject);
    s.substitute(subject, row);
    s.rows.emplace(subject, std::move(row));
  }
  s.optimize(s.objective);
  s.edits[variable] = EditInfo{tag, 0};
}

void ConstraintSolver::suggestValue(Variable variable, double value) {
  Impl& s = *impl_;
  auto editIt = s.edits.find(variable);
  if (editIt == s.edits.end()) throw std::invalid_argument("not an edit variable");
  EditInfo& info = editIt->second;
  // The tableau already holds the previous suggestion, so only the change is applied.
  const double delta = value - info.constant;
  info.constant = value;
  // The edit reads variable = value + marker - other. If either symbol is basic, only its row
  // holds the value, with sign - for the marker and + for the other.
  if (auto it = s.rows.find(info.tag.marker); it != s.rows.end()) {
    if (it->second.add(-delta) < 0) s.infeasible.push_back(it->first);
  } else if (auto other = s.rows.find(info.tag.other); other != s.rows.end()) {
    if (other->second.add(delta) < 0) s.infeasible.push_back(other->first);
  } else {
    // With neither basic, each row moves by its marker coefficient: going from 100 to 130 raises a
    // row with coefficient 1 by 30.
    for (auto& [symbol, row] : s.rows) {
      const double c = row.coefficientFor(info.tag.marker);
      if (c != 0 && row.add(delta * c) < 0 && s.kindOf(symbol) != Kind::external) s.infeasible.push_back(symbol);
    }
  }
  s.dualOptimize();
}

void ConstraintSolver::updateVariables() {
  Impl& s = *impl_;
  for (std::size_t v = 0; v < s.variableSymbols.size(); ++v) {
    auto it = s.rows.find(s.variableSymbols[v]);
    // A variable without a row is non-basic and therefore 0.
    s.values[v] = it == s.rows.end() ? 0.0 : it->second.constant();
  }
}

// Returns the value from the last `updateVariables`, or 0 before the first; an unknown index
// throws `std::out_of_range`.
double ConstraintSolver::value(Variable variable) const { return impl_->values.at(static_cast<std::size_t>(variable)); }

}  // namespace zv
