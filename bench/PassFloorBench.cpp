// What one pivot's column pass can cost at the least on this machine, next
// to what the solver's update kernels cost on the same data. The tableau is
// the shape of a 1000 x 1000 model in standard form: 2000 columns of 1000
// rows, each its own allocation as in the solver, and every second column
// (the non-basic half) is updated once a pass:
//
//   plain   x[h] -= f[h] * y in plain double arithmetic, as the compiler
//           makes it: the memory traffic and little more, the floor for any
//           update of these columns;
//   avx512  the wide kernel with the bits of long double (WideArith.h);
//   x87     the long double loop, unrolled four times (UpdateKernel.h).
//
// Each runs on one thread, then split between two (a helper thread kept
// spinning between passes, as the solver's helper does). Prints the best and
// the median milliseconds a pass over 300 passes.
//
//   tarnel-pass-floor-bench [ROWS]      default 1000
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "core/solver/UpdateKernel.h"
#include "core/solver/WideArith.h"

namespace tarnel {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPasses = 300;

struct Tableau {
  std::vector<std::vector<double>> Columns;
  std::vector<double> Entering;
};

Tableau MakeTableau(int32_t rows) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> value(-3.0, 3.0);
  Tableau t;
  t.Columns.assign(2 * static_cast<size_t>(rows), std::vector<double>(static_cast<size_t>(rows)));
  for (auto& column : t.Columns) {
    for (double& v : column) v = value(rng);
  }
  t.Entering.resize(static_cast<size_t>(rows));
  for (double& v : t.Entering) v = value(rng) * 1e-3;
  return t;
}

// Updates every second column in [begin, end) for pass number pass.
using PassFn = std::function<void(int32_t begin, int32_t end, int pass)>;

// The best and the median of a series of pass times, in milliseconds.
struct Timing {
  double Best;
  double Median;
};

Timing Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms.front(), ms[ms.size() / 2]};
}

// The calling thread and one helper, each taking half the columns of a pass.
class TwoThreads {
 public:
  explicit TwoThreads(const PassFn& pass) : pass_(pass), helper_([this] { HelperLoop(); }) {}
  ~TwoThreads() {
    quit_.store(true);
    helper_.join();
  }
  TwoThreads(const TwoThreads&) = delete;
  TwoThreads& operator=(const TwoThreads&) = delete;

  void Run(int32_t columns, int pass) {
    half_ = columns / 2;
    end_ = columns;
    go_.store(pass + 1, std::memory_order_release);
    pass_(0, half_, pass);
    while (done_.load(std::memory_order_acquire) != pass + 1) {
    }
  }

 private:
  void HelperLoop() {
    int seen = 0;
    while (!quit_.load(std::memory_order_relaxed)) {
      const int go = go_.load(std::memory_order_acquire);
      if (go == seen) continue;
      seen = go;
      pass_(half_, end_, go - 1);
      done_.store(go, std::memory_order_release);
    }
  }

  const PassFn& pass_;
  int32_t half_ = 0;
  int32_t end_ = 0;
  std::atomic<int> go_{0};
  std::atomic<int> done_{0};
  std::atomic<bool> quit_{false};
  std::thread helper_;
};

// Times the passes on the calling thread alone, then shared, and prints both.
void Measure(const char* name, Tableau& t, const PassFn& pass) {
  const auto columns = static_cast<int32_t>(t.Columns.size());
  std::vector<double> alone;
  std::vector<double> shared;
  for (int p = 0; p < kPasses; ++p) {
    const auto start = Clock::now();
    pass(0, columns, p);
    alone.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  {
    TwoThreads threads(pass);
    for (int p = 0; p < kPasses; ++p) {
      const auto start = Clock::now();
      threads.Run(columns, p);
      shared.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
  }
  const Timing one = Summarise(alone);
  const Timing two = Summarise(shared);
  std::printf("%-7s %9.3f %9.3f %9.3f %9.3f\n", name, one.Best, one.Median, two.Best, two.Median);
}

// Small multipliers of both signs keep every entry of moderate size however
// many passes run, so the wide kernel's range check never turns it off.
double Multiplier(int pass) { return 1e-3 * ((pass % 7) - 3) + 1e-4; }

int Main(int argc, char** argv) {
  const int32_t rows = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (rows < 8 || rows > 4000) {
    std::fprintf(stderr, "usage: tarnel-pass-floor-bench [ROWS 8..4000]\n");
    return 2;
  }
  Tableau t = MakeTableau(rows);
  const int32_t n = rows;
  const double* f = t.Entering.data();
  std::printf("%d rows, %d of %d columns a pass; ms a pass\n", rows, rows, 2 * rows);
  std::printf("kernel  1thr best  1thr med  2thr best  2thr med\n");
  Measure("plain", t, [&t, f, n](int32_t begin, int32_t end, int pass) {
    const double y = Multiplier(pass);
    for (int32_t j = begin; j < end; j += 2) {
      double* x = t.Columns[j].data();
      for (int32_t h = 0; h < n; ++h) x[h] -= f[h] * y;
    }
  });
  if (wide::Available()) {
    Measure("avx512", t, [&t, f, n](int32_t begin, int32_t end, int pass) {
      for (int32_t j = begin; j < end; j += 2) {
        wide::MulSubRange(t.Columns[j].data(), f, n, pass % n, Multiplier(pass));
      }
    });
  }
  Measure("x87", t, [&t, f, n](int32_t begin, int32_t end, int pass) {
    for (int32_t j = begin; j < end; j += 2) {
      MulSubColumnX87(t.Columns[j].data(), f, n, pass % n, Multiplier(pass));
    }
  });
  return 0;
}

}  // namespace
}  // namespace tarnel

int main(int argc, char** argv) { return tarnel::Main(argc, argv); }
