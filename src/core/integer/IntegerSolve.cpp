#include "core/integer/IntegerSolve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/exact/ExactFallback.h"
#include "core/exact/ExactNumber.h"
#include "core/integer/NodeLp.h"
#include "core/integer/WarmNodeLp.h"
#include "core/solver/StandardForm.h"

namespace tarnel {
namespace {

using Clock = std::chrono::steady_clock;

// What a search looks for.
enum class Mode {
  kOptimise,     // the best integer point; prune nodes no better than it
  kFeasibility,  // any integer point (objective 0); stop at the first
  kSecond,       // another point reaching Target; prune nodes below it
};

// A node's bound changes from the root down, shared with its ancestors: a
// waiting node costs one link, not a copy of its path.
struct ChangeLink {
  BoundChange Change;
  std::shared_ptr<const ChangeLink> Up;
};
using ChangeChain = std::shared_ptr<const ChangeLink>;

ChangeChain Extend(ChangeChain up, BoundChange change) {
  return std::make_shared<const ChangeLink>(ChangeLink{std::move(change), std::move(up)});
}

struct Node {
  int64_t Seq = 0;      // creation order, for ties
  int64_t Parent = -1;  // id of the solved parent, -1 for a root
  ChangeChain Changes;  // the last change first
  std::string Label;
  bool HasBound = false;
  mpq_class Bound;  // the parent's optimum (maximisation form)
};

// The waiting node that goes next: the best bound, the earliest on ties.
struct LaterFirst {
  bool operator()(const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) const {
    if (a->HasBound != b->HasBound) return !a->HasBound;  // (roots have none)
    const int c = cmp(a->Bound, b->Bound);
    if (c != 0) return c < 0;
    return a->Seq > b->Seq;
  }
};

std::string VarName(int32_t j) {
  std::string name(1, 'x');
  name += std::to_string(j + 1);
  return name;
}

std::string ChangeText(const BoundChange& change) {
  return VarName(change.Var) + (change.Upper ? "<=" : ">=") + change.Value.get_str();
}

mpz_class Floor(const mpq_class& value) {
  mpz_class floor;
  mpz_fdiv_q(floor.get_mpz_t(), value.get_num_mpz_t(), value.get_den_mpz_t());
  return floor;
}

// The double nearest value, moved up to the next double when it lies below.
double UpperDouble(const mpq_class& value) {
  double d = NearestDouble(value);
  if (std::isfinite(d) && cmp(mpq_class(d), value) < 0) {
    d = std::nextafter(d, std::numeric_limits<double>::infinity());
  }
  return d;
}

class Search {
 public:
  Search(const ModelStore& store, NodeLp& lp, const IntegerOptions& options,
         SolveProgress* progress)
      : store_(store), lp_(lp), options_(options), progress_(progress) {
    for (int32_t j = 0; j < store.VarCount; ++j) {
      if (IsIntegerKind(KindOf(store, j))) int_vars_.push_back(j);
    }
    // Whole-number costs on integer variables and none on the others: every
    // integer point's objective is a whole number.
    integral_objective_ = true;
    for (int32_t j = 0; j < store.VarCount; ++j) {
      const mpq_class cost = ExactFromDouble(store.CostVec[static_cast<size_t>(j)]);
      if (IsIntegerKind(KindOf(store, j)) ? cost.get_den() != 1 : sgn(cost) != 0) {
        integral_objective_ = false;
      }
    }
    pure_integer_ = static_cast<int32_t>(int_vars_.size()) == store.VarCount;
    deadline_ =
        options.TimeLimit.count() > 0 ? Clock::now() + options.TimeLimit : Clock::time_point::max();
  }

  // Runs one search from roots. Returns true when it ended by its own rules
  // (not stopped).
  bool Run(Mode mode, std::vector<Node> roots);

  // The integer point of the uniqueness proof's roots: "x != point" split
  // over the integer variables.
  [[nodiscard]] std::vector<Node> SecondRoots(const std::vector<mpq_class>& point) const;

  // Results.
  bool HasIncumbent = false;
  mpq_class IncumbentValue;
  std::vector<mpq_class> Incumbent;
  bool FoundSecond = false;
  std::vector<mpq_class> Second;
  mpq_class Target;                        // kSecond: the optimum to reach
  std::optional<NodeLpStatus> RootStatus;  // of the first node solved
  mpq_class RootValue;
  bool RootExact = true;  // RootValue is the relaxation's optimum, not only a bound
  StopReason Stop = StopReason::kNone;
  bool OpenBoundKnown = false;  // a stopped search: the best bound of the waiting nodes
  mpq_class OpenBound;
  bool CheckFailed = false;  // an integer point failed the exact check (never expected)
  int64_t Solved = 0;

 private:
  NodeBounds BoundsOf(const Node& node) const;
  [[nodiscard]] bool PointHolds(const std::vector<mpq_class>& x, const mpq_class& value,
                                bool zero_objective) const;
  // c.x (maximisation form) when x satisfies every row, sign, binary range
  // and integrality; nothing otherwise.
  [[nodiscard]] std::optional<mpq_class> CheckedObjective(const std::vector<mpq_class>& x) const;
  std::optional<StopReason> StopBeforeNode() const;
  [[nodiscard]] mpq_class ReachOf(const mpq_class& value) const {
    return integral_objective_ ? mpq_class(Floor(value)) : value;
  }
  // A node that can reach reach is of no more use.
  [[nodiscard]] bool Prunes(Mode mode, const mpq_class& reach) const {
    return (mode == Mode::kOptimise && HasIncumbent && reach <= IncumbentValue) ||
           (mode == Mode::kSecond && reach < Target);
  }
  // Every integer variable whole in x.
  [[nodiscard]] bool IsWhole(const std::vector<mpq_class>& x) const {
    for (int32_t j : int_vars_) {
      if (x[static_cast<size_t>(j)].get_den() != 1) return false;
    }
    return true;
  }
  // Whether an integer point of value objective in a node that can reach
  // reach ends the node: nothing better is left below it (kOptimise), or it
  // is the second optimum (kSecond).
  [[nodiscard]] bool Settles(Mode mode, const mpq_class& reach, const mpq_class& objective) const {
    if (mode == Mode::kOptimise) {
      return reach <= (HasIncumbent && IncumbentValue > objective ? IncumbentValue : objective);
    }
    return mode == Mode::kSecond && objective == Target;
  }
  void Publish() const;
  void Log(const NodeLogEntry& entry) const {
    if (options_.Log) options_.Log(entry);
  }

  const ModelStore& store_;
  NodeLp& lp_;
  const IntegerOptions& options_;
  SolveProgress* progress_;
  Clock::time_point deadline_;
  std::vector<int32_t> int_vars_;
  bool integral_objective_ = false;
  bool pure_integer_ = false;  // every variable integer or binary
  int64_t created_ = 0;

 public:
  int64_t NextSeq() { return created_++; }
};

NodeBounds Search::BoundsOf(const Node& node) const {
  NodeBounds bounds;
  const auto n = static_cast<size_t>(store_.VarCount);
  bounds.Lower.assign(n, std::nullopt);
  bounds.Upper.assign(n, std::nullopt);
  for (const ChangeLink* link = node.Changes.get(); link; link = link->Up.get()) {
    const BoundChange& change = link->Change;
    auto& slot = change.Upper ? bounds.Upper[static_cast<size_t>(change.Var)]
                              : bounds.Lower[static_cast<size_t>(change.Var)];
    if (!slot || (change.Upper ? change.Value < *slot : change.Value > *slot)) slot = change.Value;
  }
  return bounds;
}

bool Search::PointHolds(const std::vector<mpq_class>& x, const mpq_class& value,
                        bool zero_objective) const {
  const std::optional<mpq_class> objective = CheckedObjective(x);
  return objective && (zero_objective || *objective == value);
}

std::optional<mpq_class> Search::CheckedObjective(const std::vector<mpq_class>& x) const {
  const int32_t n = store_.VarCount;
  if (static_cast<int32_t>(x.size()) != n) return std::nullopt;
  mpq_class objective = 0;
  for (int32_t j = 0; j < n; ++j) {
    const auto at = static_cast<size_t>(j);
    const VarKind kind = KindOf(store_, j);
    if (!IsFree(store_.VarSign[at]) && sgn(x[at]) < 0) return std::nullopt;
    if (IsIntegerKind(kind) && x[at].get_den() != 1) return std::nullopt;
    if (kind == VarKind::kBinary && (sgn(x[at]) < 0 || cmp(x[at], 1) > 0)) return std::nullopt;
    mpq_class cost = ExactFromDouble(store_.CostVec[at]);
    if (IsMinimise(store_.OptType)) cost = -cost;
    objective += cost * x[at];
  }
  for (int32_t i = 0; i < store_.ConsCount; ++i) {
    const auto row = static_cast<size_t>(i);
    mpq_class sum = 0;
    for (int32_t j = 0; j < n; ++j) {
      const double a = store_.CoefMatrix[static_cast<size_t>(j)][row];
      if (a != 0.0) sum += ExactFromDouble(a) * x[static_cast<size_t>(j)];
    }
    const int c = cmp(sum, ExactFromDouble(store_.RhsVec[row]));
    const Relation rel = store_.ConsType[row];
    if (rel == Relation::kGreaterEqual ? c < 0 : rel == Relation::kEqual ? c != 0 : c > 0) {
      return std::nullopt;
    }
  }
  return objective;
}

std::optional<StopReason> Search::StopBeforeNode() const {
  if (progress_ && progress_->CancelRequested.load(std::memory_order_relaxed)) {
    return StopReason::kCancelled;
  }
  if (Solved >= options_.NodeLimit) return StopReason::kNodeLimit;
  if (Clock::now() >= deadline_) return StopReason::kTimeLimit;
  return std::nullopt;
}

void Search::Publish() const {
  if (!progress_) return;
  progress_->Pivots.store(
      static_cast<int32_t>(std::min<int64_t>(Solved, std::numeric_limits<int32_t>::max())),
      std::memory_order_relaxed);
  if (HasIncumbent) {
    progress_->Objective.store(NearestDouble(IncumbentValue), std::memory_order_relaxed);
    progress_->HasIncumbent.store(true, std::memory_order_relaxed);
  }
  // The relaxation's optimum (its floor where every integer point's
  // objective is whole) bounds every integer point, rounded outwards.
  if (RootStatus == NodeLpStatus::kOptimal) {
    const mpq_class bound = integral_objective_ ? mpq_class(Floor(RootValue)) : RootValue;
    progress_->Bound.store(UpperDouble(bound), std::memory_order_relaxed);
  }
}

std::vector<Node> Search::SecondRoots(const std::vector<mpq_class>& point) const {
  std::vector<Node> roots;
  ChangeChain fixed;
  std::string prefix;
  for (int32_t j : int_vars_) {
    const mpz_class v = point[static_cast<size_t>(j)].get_num();
    const bool binary = KindOf(store_, j) == VarKind::kBinary;
    const bool non_negative = binary || !IsFree(store_, j);
    // Below the point (not when the variable cannot go lower), then above it.
    if (!(non_negative && v <= 0)) {
      Node down;
      down.Changes = Extend(fixed, {j, true, v - 1});
      down.Label = prefix + ChangeText(down.Changes->Change);
      roots.push_back(std::move(down));
    }
    if (!(binary && v >= 1)) {
      Node up;
      up.Changes = Extend(fixed, {j, false, v + 1});
      up.Label = prefix + ChangeText(up.Changes->Change);
      roots.push_back(std::move(up));
    }
    fixed = Extend(Extend(std::move(fixed), {j, false, v}), {j, true, v});
    prefix += VarName(j) + "=" + v.get_str() + ",";
  }
  return roots;
}

bool Search::Run(Mode mode, std::vector<Node> roots) {
  std::vector<std::unique_ptr<Node>> waiting;  // a heap by LaterFirst
  const LaterFirst later;
  std::unique_ptr<Node> current;
  for (Node& root : roots) {
    root.Seq = NextSeq();
    waiting.push_back(std::make_unique<Node>(std::move(root)));
    std::push_heap(waiting.begin(), waiting.end(), later);
  }
  const bool zero_objective = mode == Mode::kFeasibility;

  auto stop_with = [&](StopReason reason) {
    Stop = reason;
    if (current) {
      waiting.push_back(std::move(current));
      std::push_heap(waiting.begin(), waiting.end(), later);
    }
    // The best bound among the waiting nodes (a root has none: unknown).
    OpenBoundKnown = !waiting.empty() && waiting.front()->HasBound;
    if (OpenBoundKnown) {
      OpenBound = waiting.front()->Bound;
      for (const auto& node : waiting) {
        if (!node->HasBound) OpenBoundKnown = false;
      }
    }
    return false;
  };

  for (;;) {
    if (!current) {
      if (waiting.empty()) return true;
      std::pop_heap(waiting.begin(), waiting.end(), later);
      current = std::move(waiting.back());
      waiting.pop_back();
    }
    // A waiting node whose bound can no longer help is dropped unsolved.
    if (current->HasBound &&
        ((mode == Mode::kOptimise && HasIncumbent && current->Bound <= IncumbentValue) ||
         (mode == Mode::kSecond && current->Bound < Target))) {
      current.reset();
      continue;
    }
    if (std::optional<StopReason> stop = StopBeforeNode()) return stop_with(*stop);

    const NodeBounds bounds = BoundsOf(*current);
    NodeLpResult lp = lp_.Solve(bounds, zero_objective, deadline_, progress_);
    // A floating guide at a whole-number point: the point, checked in
    // rationals, settles the node when the node's bound cannot beat it;
    // otherwise the node is solved exactly.
    std::optional<mpq_class> guide_objective;
    if (lp.Status == NodeLpStatus::kOptimal && !lp.Exact && IsWhole(lp.Point) &&
        !Prunes(mode, ReachOf(lp.Value))) {
      if (pure_integer_) guide_objective = CheckedObjective(lp.Point);
      if (!guide_objective || !Settles(mode, ReachOf(lp.Value), *guide_objective)) {
        guide_objective.reset();
        lp = lp_.SolveExact(bounds, zero_objective, deadline_, progress_);
      }
    }
    if (lp.Status == NodeLpStatus::kStopped) {
      return stop_with(lp.Cancelled   ? StopReason::kCancelled
                       : lp.OutOfTime ? StopReason::kTimeLimit
                                      : StopReason::kTooLarge);
    }
    NodeLogEntry entry;
    entry.Id = Solved++;
    entry.Parent = current->Parent;
    entry.Bounds = current->Label.empty() ? "-" : current->Label;
    entry.Search = mode == Mode::kOptimise      ? NodeSearch::kOptimise
                   : mode == Mode::kFeasibility ? NodeSearch::kFeasibility
                                                : NodeSearch::kUniqueness;
    if (options_.Log && current->Parent < 0) {
      // A root's bounds, all of them, in the order they were added.
      for (const ChangeLink* link = current->Changes.get(); link; link = link->Up.get()) {
        entry.Added.push_back(link->Change);
      }
      std::reverse(entry.Added.begin(), entry.Added.end());
    } else if (options_.Log && current->Changes) {
      entry.Added.push_back(current->Changes->Change);
    }
    if (!RootStatus) {
      RootStatus = lp.Status;
      RootValue = lp.Value;
      RootExact = lp.Exact;
    }
    Publish();
    if (lp.Status == NodeLpStatus::kInfeasible) {
      entry.LpStatus = NodeLogEntry::Lp::kInfeasible;
      entry.Status = "infeasible";
      entry.Fate = NodeFate::kInfeasible;
      Log(entry);
      current.reset();
      continue;
    }
    if (lp.Status == NodeLpStatus::kUnbounded) {
      // Only the relaxation itself can be unbounded: every other node of a
      // bounded relaxation is bounded, and the other modes maximise 0.
      entry.LpStatus = NodeLogEntry::Lp::kUnbounded;
      entry.Status = "unbounded";
      entry.Fate = NodeFate::kUnbounded;
      Log(entry);
      return true;
    }
    entry.Value = IsMinimise(store_.OptType) ? mpq_class(-lp.Value) : lp.Value;
    if (options_.Log) entry.Point = lp.Point;
    entry.ValueIsBound = !lp.Exact;
    entry.Minimise = IsMinimise(store_.OptType);
    // What any integer point below this node can reach: the optimum (or the
    // bound), or its floor when every integer point's objective is a whole
    // number.
    const mpq_class reach = ReachOf(lp.Value);
    if (Prunes(mode, reach)) {
      entry.Status = "pruned";
      entry.Fate = NodeFate::kPruned;
      Log(entry);
      current.reset();
      continue;
    }
    // The branching variable: fractional part nearest 1/2, lowest index on ties.
    int32_t branch = -1;
    mpq_class best_distance;
    mpq_class best_fraction;
    for (int32_t j : int_vars_) {
      const mpq_class& v = lp.Point[static_cast<size_t>(j)];
      if (v.get_den() == 1) continue;
      const mpq_class fraction = v - Floor(v);
      const mpq_class distance = abs(fraction - mpq_class(1, 2));
      if (branch < 0 || distance < best_distance) {
        branch = j;
        best_distance = distance;
        best_fraction = fraction;
      }
    }
    if (branch < 0) {
      // An integer point: accepted only after the exact check (a guide's
      // point has passed it above).
      if (!guide_objective && !PointHolds(lp.Point, lp.Value, zero_objective)) {
        CheckFailed = true;
        entry.Status = "check failed";
        entry.Fate = NodeFate::kCheckFailed;
        Log(entry);
        return stop_with(StopReason::kTooLarge);
      }
      if (mode == Mode::kOptimise) {
        HasIncumbent = true;
        IncumbentValue = guide_objective ? *guide_objective : lp.Value;
        Incumbent = lp.Point;
        entry.Status = "integer";
        entry.Fate = NodeFate::kInteger;
        Log(entry);
        Publish();
        current.reset();
        continue;
      }
      if (mode == Mode::kFeasibility) {
        HasIncumbent = true;
        Incumbent = lp.Point;
        entry.Status = "integer";
        entry.Fate = NodeFate::kInteger;
        Log(entry);
        return true;
      }
      FoundSecond = true;
      Second = lp.Point;
      entry.Status = "second optimum";
      entry.Fate = NodeFate::kSecondOptimum;
      Log(entry);
      return true;
    }
    entry.Status = "branch " + VarName(branch);
    entry.BranchVar = branch;
    Log(entry);

    const mpq_class& v = lp.Point[static_cast<size_t>(branch)];
    const mpz_class down = Floor(v);
    const mpz_class up = down + 1;
    if (!BoundFitsExactly(down) || !BoundFitsExactly(up)) return stop_with(StopReason::kTooLarge);
    auto child = [&](bool upper, const mpz_class& value) {
      auto node = std::make_unique<Node>();
      node->Seq = NextSeq();
      node->Parent = entry.Id;
      node->Changes = Extend(current->Changes, {branch, upper, value});
      node->Label = ChangeText(node->Changes->Change);
      node->HasBound = true;
      node->Bound = reach;
      return node;
    };
    std::unique_ptr<Node> down_child = child(true, down);
    std::unique_ptr<Node> up_child = child(false, up);
    const bool up_first = best_fraction > mpq_class(1, 2);
    std::unique_ptr<Node>& first = up_first ? up_child : down_child;
    std::unique_ptr<Node>& second = up_first ? down_child : up_child;
    waiting.push_back(std::move(second));
    std::push_heap(waiting.begin(), waiting.end(), later);
    current = std::move(first);
  }
}

std::vector<double> Rounded(const std::vector<mpq_class>& values) {
  std::vector<double> out;
  out.reserve(values.size());
  for (const mpq_class& v : values) out.push_back(NearestDouble(v));
  return out;
}

}  // namespace

SolveMessage SolveInteger(ModelStore& store, SolverState& state, SolveProgress* progress,
                          const IntegerOptions& options) {
  // Rows with a negative right-hand side are rewritten as a solve does, and
  // the sign flags set; the LP outcome stays "not solved".
  SolverState analysed;
  analysed.StdModel.ColCount = store.VarCount;
  analysed.StdModel.RowCount = store.ConsCount;
  AnalyseModel(store, analysed);
  state = SolverState{};
  state.IsMin = IsMinimise(store);
  state.AnyNonNeg = analysed.AnyNonNeg;
  state.AnyFree = analysed.AnyFree;
  state.SolveState = kNotSolved;
  state.ObjValue = 0.0;
  store.Integer = IntegerResult{};
  if (!AllFinite(store)) return SolveMessage::kNumericOverflow;

  ExactNodeLp exact_lp(store);
  std::optional<WarmNodeLp> warm_lp;
  if (options.Arithmetic == NodeArithmetic::kWarm ||
      (options.Arithmetic == NodeArithmetic::kAuto && UseWarmNodes(store))) {
    warm_lp.emplace(store, exact_lp);
  }
  NodeLp& node_lp = warm_lp ? static_cast<NodeLp&>(*warm_lp) : exact_lp;
  Search search(store, node_lp, options, progress);
  IntegerResult& result = store.Integer;
  auto finish_stopped = [&](double bound) {
    result.Status = IntegerStatus::kStopped;
    result.Stop = search.Stop;
    result.HasIncumbent = search.HasIncumbent;
    if (search.HasIncumbent) {
      result.ObjValue = NearestDouble(search.IncumbentValue);
      store.Solution = Rounded(search.Incumbent);
    }
    result.Bound = bound;
  };

  Node root;
  bool ended = search.Run(Mode::kOptimise, {root});
  // A root answered only with a bound (a relaxation too large for the
  // exact solve): the relaxation's value stays unknown.
  const bool relaxation_unknown = search.RootStatus == NodeLpStatus::kOptimal && !search.RootExact;
  if (relaxation_unknown) {
    // Feasible only when an integer point was found; the value unknown.
    if (ended && !search.HasIncumbent) {
      ended = false;
      search.Stop = StopReason::kTooLarge;
    }
  } else if (search.RootStatus) {
    switch (*search.RootStatus) {
      case NodeLpStatus::kOptimal:
        result.Relaxation = RelaxationState::kOptimum;
        result.RelaxValue = NearestDouble(search.RootValue);
        break;
      case NodeLpStatus::kUnbounded:
        result.Relaxation = RelaxationState::kUnbounded;
        break;
      case NodeLpStatus::kInfeasible:
        result.Relaxation = RelaxationState::kInfeasible;
        break;
      case NodeLpStatus::kStopped:
        break;
    }
  }
  if (search.CheckFailed) {
    store.Integer = IntegerResult{};
    return SolveMessage::kUnreliable;
  }

  if (!ended) {
    // Stopped: the bound is the best waiting node's (the incumbent's when
    // that is better), rounded outwards; unknown before the root is solved.
    double bound = std::numeric_limits<double>::infinity();
    if (search.OpenBoundKnown) {
      mpq_class best = search.OpenBound;
      if (search.HasIncumbent && search.IncumbentValue > best) best = search.IncumbentValue;
      bound = UpperDouble(best);
    }
    finish_stopped(bound);
  } else if (result.Relaxation == RelaxationState::kInfeasible) {
    result.Status = IntegerStatus::kRelaxationInfeasible;
  } else if (result.Relaxation == RelaxationState::kUnbounded) {
    // Any integer point at all decides between unbounded and none.
    Node feasibility;
    feasibility.Label = "objective 0";
    const bool done = search.Run(Mode::kFeasibility, {feasibility});
    if (search.CheckFailed) {
      store.Integer = IntegerResult{};
      return SolveMessage::kUnreliable;
    }
    if (!done) {
      finish_stopped(std::numeric_limits<double>::infinity());
    } else if (search.HasIncumbent) {
      result.Status = IntegerStatus::kUnbounded;
      result.HasIncumbent = true;
      store.Solution = Rounded(search.Incumbent);
    } else {
      result.Status = IntegerStatus::kNoIntegerPoint;
    }
  } else if (!search.HasIncumbent) {
    result.Status = IntegerStatus::kNoIntegerPoint;
  } else {
    // The optimum is proved; now whether another integer point reaches it.
    result.HasIncumbent = true;
    result.ObjValue = NearestDouble(search.IncumbentValue);
    result.Bound = UpperDouble(search.IncumbentValue);
    store.Solution = Rounded(search.Incumbent);
    search.Target = search.IncumbentValue;
    const bool done = search.Run(Mode::kSecond, search.SecondRoots(search.Incumbent));
    if (search.CheckFailed) {
      store.Integer = IntegerResult{};
      return SolveMessage::kUnreliable;
    }
    if (!done) {
      result.Status = IntegerStatus::kStopped;
      result.Stop = search.Stop;
    } else if (search.FoundSecond) {
      result.Status = IntegerStatus::kManyOptima;
      result.SecondPoint = Rounded(search.Second);
    } else {
      result.Status = IntegerStatus::kUniqueOptimum;
    }
  }
  result.Nodes = search.Solved;
  if (warm_lp && options.Stats) *options.Stats = warm_lp->Stats();
  return SolveMessage::kNone;
}

SolveMessage SolveModel(ModelStore& store, SolverState& state, SolveProgress* progress,
                        const IntegerOptions& options, const ExactHelperOptions& helper) {
  if (HasIntegerVariables(store)) return SolveInteger(store, state, progress, options);
  return SolveWithExactFallback(store, state, progress, {.Helper = helper});
}

}  // namespace tarnel
