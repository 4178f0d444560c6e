# Entry points: `make run` and `make test` do all set-up on a fresh Debian 12 machine.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
TARNEL_WERROR ?= OFF
JOBS ?= $(shell nproc)
# ccache (installed by the set-up) shares objects between checkouts of the tree.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

# Reliability: the sanitizer build, the fuzzers and the GLPK referee.
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 5
N ?= 1000
WIDE_MILLIONS ?= 4000
FIRST_SEED ?= 0
FUZZ_TARGETS := $(shell sed -n 's/^\([a-z_][a-z_]*\) .*/fuzz_\1/p' fuzz/targets.txt)
# The tracked C++ sources and headers, for clang-format.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
SANITIZE_ENV := QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/reliability/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# ThreadSanitizer: only the tests of the code that runs threads (the solver
# and its work-sharing helper, the exact solve and the exact helper launcher,
# the step replay), each built with what it needs and nothing else, so that
# CI stays short. The window tests (tarnel_ui_explain_tests,
# tarnel_ui_steps_tests, tarnel_ui_analysis_tests) build too, but Debian's Qt
# is not instrumented: its thread pool and its Gui threads hand objects over
# under futex locks that ThreadSanitizer cannot see, so it reports Qt's own
# hand-overs; they join the list once the hand-over is one it can see.
TSAN_DIR ?= build-tsan
TSAN_FLAGS := -fsanitize=thread -fno-omit-frame-pointer
TSAN_TARGETS := core_solver_test core_exact_test core_steps_test
TSAN_ENV := QT_QPA_PLATFORM=offscreen \
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/reliability/tsan.supp

.PHONY: all setup configure build run test bench clean test-sanitize fuzz referee wide-check \
  package install format format-check netlib mip-bench test-tsan

all: build

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTARNEL_WERROR=$(TARNEL_WERROR) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD_DIR)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# A Debian package of the programs and their desktop files (CPack):
# $(BUILD_DIR)/tarnel_<version>_<arch>.deb.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# Installs under PREFIX (default /usr/local).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The whole suite (core, cli, GUI tests) built by gcc with AddressSanitizer
# and UndefinedBehaviorSanitizer, then a short run of every fuzzer.
test-sanitize: setup
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNEL_WERROR=$(TARNEL_WERROR) \
	  -DCMAKE_CXX_COMPILER=g++ "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" > /dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)

# The threaded code's tests under ThreadSanitizer (TSAN_TARGETS above): only
# those programs are built, and ctest picks their tests by label (each test
# is labelled with its program's name).
test-tsan: setup
	@cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNEL_WERROR=$(TARNEL_WERROR) \
	  -DCMAKE_CXX_COMPILER=g++ "-DCMAKE_CXX_FLAGS=$(TSAN_FLAGS)" > /dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TARGETS)
	@cd $(TSAN_DIR) && $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) \
	  -L '^($(subst $(eval) ,|,$(strip $(TSAN_TARGETS))))$$'

# Every libFuzzer target for FUZZ_SECONDS, starting from its seed corpus.
fuzz: setup
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTARNEL_FUZZ=ON -DTARNEL_BUILD_UI=OFF > /dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS)
	@bash fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The AVX-512 column update against long double: WIDE_MILLIONS million lanes.
wide-check: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tarnel-wide-check
	@$(BUILD_DIR)/tests/reliability/tarnel-wide-check $(WIDE_MILLIONS)

# N seeded models solved by us and by GLPK; prints the counts by outcome class,
# then the sensitivity analysis of their optima against GLPK on the same basis.
referee: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tarnel-referee tarnel-ranges-referee
	@$(BUILD_DIR)/tests/reliability/tarnel-referee $(N) $(FIRST_SEED)
	@$(BUILD_DIR)/tests/reliability/tarnel-referee --exact $(N) $(FIRST_SEED)
	@$(BUILD_DIR)/tests/reliability/tarnel-ranges-referee $(N) $(FIRST_SEED)

# Solver timings on the LP families (with glpsol and clp when installed), one
# column pass in plain double against the exact kernels, the exact fallback, the explanations, the step view (recording, exact replay,
# solve with and without the observer), then the desktop program's timings on
# a 1000 x 1000 model, offscreen, and the sensitivity analysis with its window.
bench: build
	@$(BUILD_DIR)/bench/tarnel-bench $(BENCH_ARGS)
	@$(BUILD_DIR)/bench/tarnel-pass-floor-bench
	@$(BUILD_DIR)/bench/tarnel-exact-bench
	@$(BUILD_DIR)/bench/tarnel-explain-bench
	@$(BUILD_DIR)/bench/tarnel-steps-bench
	@$(BUILD_DIR)/bench/tarnel-cuts-bench
	@$(BUILD_DIR)/bench/tarnel-verify-bench
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/tarnel-ui-bench 2>/dev/null
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/tarnel-tree-bench 2>/dev/null
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/tarnel-analysis-bench 2>/dev/null
	@$(BUILD_DIR)/bench/tarnel-mip-bench $(MIPLIB_DIR) $(MIP_SECONDS)

# The exact branch and bound against glpsol on six MIPLIB 3 instances in
# MIPLIB_DIR (not in the repository: bench/mip/README.md says where from).
MIPLIB_DIR ?= miplib
MIP_SECONDS ?= 60
mip-bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tarnel-mip-bench
	@$(BUILD_DIR)/bench/tarnel-mip-bench $(MIPLIB_DIR) $(MIP_SECONDS)

# The program's solve on the netlib LPs in NETLIB_DIR (*.mps, *.mps.gz; see
# bench/netlib/README.md for where to get them), against GLPK's exact simplex.
NETLIB_DIR ?= netlib
netlib: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tarnel-bench-netlib
	@$(BUILD_DIR)/bench/tarnel-bench-netlib $(NETLIB_DIR)

# clang-format every tracked C++ file in place / only check (as CI does).
format:
	@clang-format -i $(FORMAT_FILES)

format-check:
	@clang-format --dry-run --Werror $(FORMAT_FILES)

clean:
	rm -rf $(BUILD_DIR)
