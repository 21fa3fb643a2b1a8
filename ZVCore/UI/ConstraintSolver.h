#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zv {

/// A linear constraint solver for layout: equalities and inequalities over real variables,
/// each either required or wanted with a strength. Required constraints always hold; among the
/// rest the solver minimises the sum of each violation times its strength, so a stronger
/// constraint wins over any reasonable number of weaker ones. Edit variables take suggested
/// values (a container's size) and re-solve incrementally, which keeps a resize cheap.
///
/// The method is the incremental simplex used by layout engines since the nineties: a
/// tableau of restricted slack and error variables, a dual pass after each suggestion.
class ConstraintSolver {
 public:
  using Variable = int;
  struct Term {
    Variable variable;
    double coefficient;
  };
  /// constant + Σ coefficient × variable.
  struct Expression {
    std::vector<Term> terms;
    double constant = 0;
  };
  enum class Relation { lessOrEqual, equal, greaterOrEqual };

  static constexpr double required = 1e15;
  /// The strength of a layout priority: 1000 is required; below it each 125 steps are ten
  /// times stronger (750 outweighs 250 by 10⁴).
  static double strengthOf(int priority);

  ConstraintSolver();
  ~ConstraintSolver();
  ConstraintSolver(ConstraintSolver&&) noexcept;
  ConstraintSolver& operator=(ConstraintSolver&&) noexcept;

  Variable newVariable();
  /// expression `relation` 0. A required constraint that cannot hold together with the
  /// required ones already added is refused (false) and leaves the system as it was.
  bool addConstraint(const Expression& expression, Relation relation, double strength = required);
  /// A variable whose value is suggested from outside, held with the given (non-required)
  /// strength.
  void addEditVariable(Variable variable, double strength);
  void suggestValue(Variable variable, double value);
  /// Reads the solution into the variables' values.
  void updateVariables();
  double value(Variable variable) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zv
