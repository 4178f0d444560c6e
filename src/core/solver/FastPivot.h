// The fast form of the simplex iteration's two heavy passes. It gives the
// same bits as the straightforward pricing and pivot (every Sigma value,
// every tableau entry including the sign of zeros) and only does less work:
//
// - Pricing is fused into the pivot: each column is priced for the next
//   iteration right after its update, while it is in cache.
// - A column whose pivot-row entry is exactly 0 is left alone: dividing and
//   subtracting a zero multiple leave every entry as it was, and since its
//   only term that changes with the new basis cost is that zero entry, its
//   reduced cost keeps its value too. The one exception is a -0.0 entry,
//   which x - (+-0) can turn into +0.0: columns holding -0.0 take the full
//   update.
// - A basic column other than the entering one is left alone by its flag,
//   without a look at its entries: it is a unit vector whose entry in the
//   pivot row is 0, so the rule above applies (columns holding -0.0 and any
//   basic column that is not an exact unit vector take the full update).
// - The column update is the x87 loop unrolled four times or, with wide,
//   the AVX-512 kernel for columns whose entries are of moderate size
//   (WideArith.h); both with the same bits (UpdateKernel.h).
// - Pricing sums skip the rows whose basis cost is 0 (a zero term never
//   changes a running sum's value) and run eight columns side by side; each
//   sum still adds its terms in row order and rounds after every term.
//
// Requires finite tableau entries and costs and a positive pivot element.
#pragma once

#include <cstdint>
#include <vector>

#include "core/solver/SolverState.h"

namespace tarnel {

class ColumnWorkers;

class FastPivot {
 public:
  // Prices every column below ColumnsUsed from scratch into Sigma. With
  // workers, big passes are shared with their helper thread; with wide, the
  // AVX-512 column update is used (requires wide::Available()), otherwise
  // the x87 loop.
  FastPivot(SolverState& state, int32_t ColumnsUsed, ColumnWorkers* workers, bool wide);

  // Pivots on (pos, k) and leaves Sigma priced against the new basis, with
  // the basis arrays updated exactly as the plain pivot does.
  void PivotAndPrice(int32_t pos, int32_t k);

  // Whether column j has an entry > 0.0; valid for every column whose Sigma
  // is > 0.0 (the pass looks while the column is in cache).
  [[nodiscard]] bool HasPositiveEntry(int32_t j) const { return positive_[j] != 0; }

 private:
  void CollectPricedRows();
  // Prices up to eight columns (count >= 1).
  void PriceBatch(const int32_t* batch, int count);
  void UpdateColumn(int32_t j, int32_t k, double p);
  // Updates (k >= 0) and prices the columns work_[begin..end).
  void ColumnPass(int32_t begin, int32_t end, int32_t k, double p);
  // Runs ColumnPass over every column in use that the pivot on (pos, k) can
  // change (every column when k < 0), split between threads when the pass is
  // big enough to pay for it.
  void AllColumns(int32_t pos, int32_t k, double p);
  // Whether the column is an exact unit vector (one 1.0, every other entry 0).
  [[nodiscard]] bool IsUnitColumn(int32_t j) const;

  SolverState& state_;
  int32_t columns_used_;
  ColumnWorkers* workers_;
  const bool wide_;
  bool f_safe_ = false;                     // f_ fits the wide update
  std::vector<double> f_;                   // entering column before the pivot
  std::vector<uint8_t> has_negative_zero_;  // per column: holds a -0.0 entry
  std::vector<uint8_t> safe_;               // per column: fits the wide update
  std::vector<uint8_t> unit_;               // per column: an exact unit vector while basic
  std::vector<uint8_t> positive_;           // per column with Sigma > 0: holds an entry > 0
  std::vector<int32_t> work_;               // the columns of the current pass
  std::vector<int32_t> priced_rows_;        // rows with a non-zero basis cost
  std::vector<double> priced_costs_;        // their basis costs
};

}  // namespace tarnel
