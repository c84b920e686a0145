# The few commands people type. Everything else is CMake + Ninja.
JOBS      ?= $(shell nproc)
BUILD     ?= build
SANITIZE  ?= build-sanitize
FUZZBUILD ?= build-fuzz
TSANBUILD ?= build-tsan
FUZZ_SECONDS ?= 20
FUZZ_LONG_SECONDS ?= 600
# The floating-point fault handler is ours: the sanitizer must leave SIGFPE alone.
ASAN_OPTIONS ?= handle_sigfpe=0:detect_leaks=1

.PHONY: deps build run test test-sanitize test-tsan fuzz-build fuzz-long bench format format-check package clean

deps:
	@scripts/deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/tirlan

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# ASan + UBSan over the widget-free code, then short libFuzzer runs.
test-sanitize: deps
	@cmake -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIRLAN_GUI=OFF -DTIRLAN_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE) -j $(JOBS)
	cd $(SANITIZE) && ASAN_OPTIONS=$(ASAN_OPTIONS) UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-build
	@scripts/run-fuzzers.sh $(FUZZBUILD) $(FUZZ_SECONDS)

fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIRLAN_GUI=OFF -DTIRLAN_FUZZ=ON >/dev/null
	@cmake --build $(FUZZBUILD) -j $(JOBS)

# Before a release: minutes per target on every core.
fuzz-long: fuzz-build
	@scripts/run-fuzzers.sh $(FUZZBUILD) $(FUZZ_LONG_SECONDS) $(JOBS)

# ThreadSanitizer over the parallel run's tests that make no fault. It cannot
# follow a thread that leaves a signal handler by a throw (the next fault of
# that thread kills the process), and it holds an asynchronous signal back
# until the thread enters its runtime, which compiled formulas never do: the
# fault and the long-call stop cases run in the normal and the ASan builds.
test-tsan: deps
	@cmake -S . -B $(TSANBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIRLAN_GUI=OFF -DTIRLAN_TSAN=ON >/dev/null
	@cmake --build $(TSANBUILD) -j $(JOBS) --target core_tests engine_tests study_tests
	cd $(TSANBUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) \
	    -R '^(MatrixBlockReuse|ParallelWork|JumpAhead|TGeneratorScope|Examples/|Threads/StopRequests|PlanFilterGroups)' \
	    -E '(DuringALongFormulaCall|OfARunOnAnotherThread|HardwareFaults)'

bench: build
	@scripts/run-benchmarks.sh $(BUILD)

# The C++ sources laid out by .clang-format, or only checked (the files that
# differ are named). Neither is part of `test` or of the CI.
format: deps
	@JOBS=$(JOBS) scripts/format.sh --apply

format-check: deps
	@JOBS=$(JOBS) scripts/format.sh

# The Debian package, tirlan_VERSION_ARCH.deb in $(BUILD).
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SANITIZE) $(FUZZBUILD) $(TSANBUILD)
