# The README's commands. `make test` is what CI runs on a clean clone.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
CMAKE_FLAGS ?=

# Debian's hardening flags (stack protector, _FORTIFY_SOURCE, format checks,
# full RELRO) for the build that tests are run on and the package is made
# from; the sanitizer build keeps its own.
DEB_BUILD_MAINT_OPTIONS ?= hardening=+all
buildflag = $(shell DEB_BUILD_MAINT_OPTIONS=$(DEB_BUILD_MAINT_OPTIONS) dpkg-buildflags --get $(1) 2>/dev/null)
HARDENING_FLAGS = -DCMAKE_C_FLAGS="$(call buildflag,CPPFLAGS) $(call buildflag,CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(call buildflag,CPPFLAGS) $(call buildflag,CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(call buildflag,LDFLAGS)" \
  -DCMAKE_SHARED_LINKER_FLAGS="$(call buildflag,LDFLAGS)"

export ASAN_OPTIONS ?= detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM ?= offscreen

.PHONY: all deps build check package package-check container-check test asan tsan fuzz-smoke format format-check run bench clean

# The default target only builds.
all: build

deps:
	./scripts/install-deps.sh

build:
	cmake -S . -B $(BUILD) -DORLISK_WERROR=ON $(HARDENING_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Build and run the test suite, without installing anything.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package, in the build folder.
package: build
	cd $(BUILD) && cpack -G DEB

# Builds the package, installs it system-wide with apt, runs the installed
# programs and lintian. For CI machines (it needs root or sudo).
package-check: build
	./scripts/check-package.sh $(BUILD)

# The container example's build stage, reproduced without a container engine
# from exactly what it copies, and the program it installs run once.
container-check:
	./scripts/check-container-build.sh

# The desktop application is built too and its tests run offscreen, so the
# threaded preview runs under the sanitizers as well.
asan:
	cmake -S . -B $(ASAN_BUILD) -DORLISK_WERROR=ON -DORLISK_SANITIZE=ON \
	  -DORLISK_BUILD_BENCH=OFF -DORLISK_BUILD_GUI=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The test program under ThreadSanitizer: every suite but those of the
# invisible mark's detector, whose attacks on whole photos take many minutes
# there (the plain and AddressSanitizer runs have them). The project's
# hand-offs through Qt's thread pool, threads and event queue are marked for
# it (rendering/threadhandoff.h), and its programs start child processes as
# forks it can follow (batch/tsan/cloneasfork.cpp); scripts/tsan.supp
# explains what it is told to leave alone, the bookkeeping of Qt and of the
# libraries below it. The first report ends the run with a failure, and a
# race planted on purpose must be found. Only the test program (with the
# command line it runs) is built, without the desktop application and the
# benchmarks.
TSAN_BUILD ?= build-tsan
TSAN_RUN = TSAN_OPTIONS="suppressions=$(CURDIR)/scripts/tsan.supp die_after_fork=0 halt_on_error=1" \
  $(TSAN_BUILD)/tests/orlisk_tests
TSAN_SLOW = RealPhotos/MarkOnPhoto.*:RealPhotos/UnmarkedPhoto.*:MarkCommand.*:MarkReadBack.*:InvisibleMarkBands.*:InvisibleMark.*
TSAN_TESTS ?= *:-$(TSAN_SLOW)
TSAN_SHARDS ?= 3
tsan:
	cmake -S . -B $(TSAN_BUILD) -DORLISK_WERROR=ON -DORLISK_TSAN=ON -DORLISK_BUILD_BENCH=OFF \
	  -DORLISK_BUILD_GUI=OFF $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target orlisk_tests
	@# The tests run in TSAN_SHARDS programs at once, as ctest runs them in
	@# separate processes; a shard's log is shown when it fails.
	@pids=; shard=0; while [ $$shard -lt $(TSAN_SHARDS) ]; do \
	  GTEST_TOTAL_SHARDS=$(TSAN_SHARDS) GTEST_SHARD_INDEX=$$shard $(TSAN_RUN) \
	    --gtest_filter='$(TSAN_TESTS)' >$(TSAN_BUILD)/shard-$$shard.log 2>&1 & \
	  pids="$$pids $$!"; shard=$$((shard + 1)); \
	done; failed=0; shard=0; for pid in $$pids; do \
	  if wait $$pid; then echo "shard $$shard: $$(grep "PASSED" $(TSAN_BUILD)/shard-$$shard.log)"; \
	  else failed=1; echo "shard $$shard failed:"; tail -n 200 $(TSAN_BUILD)/shard-$$shard.log; fi; \
	  shard=$$((shard + 1)); \
	done; exit $$failed
	@# A race planted in a task on Qt's thread pool must be reported (66 is
	@# ThreadSanitizer's exit status after a report). Its detection is
	@# probabilistic by design, so three tries are allowed; a miss prints why.
	@for try in 1 2 3; do \
	  $(TSAN_RUN) --gtest_also_run_disabled_tests \
	    --gtest_filter='ThreadHandOff.DISABLED_RaceThroughQtsPoolIsReported' \
	    >$(TSAN_BUILD)/planted-race.log 2>&1; \
	  status=$$?; test $$status -eq 66 && exit 0; \
	  echo "planted race, try $$try: exit status $$status, expected 66"; \
	done; tail -n 40 $(TSAN_BUILD)/planted-race.log; exit 1

fuzz-smoke:
	./scripts/fuzz-smoke.sh $(FUZZ_BUILD)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# Install, build, and pass every test: the plain build, the Debian package
# installed and checked, the container's build stage, the sanitizer builds, a
# short fuzzing run and the formatting check.
test: deps
	$(MAKE) format-check
	$(MAKE) check
	$(MAKE) package-check
	$(MAKE) container-check
	$(MAKE) asan
	$(MAKE) tsan
	$(MAKE) fuzz-smoke

# The main job: install, build, and run a real batch over the bundled samples.
run: deps build
	./scripts/run-sample-batch.sh $(BUILD)

bench: build
	./scripts/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
