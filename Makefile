# QuellbridgeLite: CMake + Ninja in build/.
#   make run    install what is missing, build, start the program
#   make test   install what is missing, build, run every test through ctest
#   make bench  build and run the benchmarks
#   make fuzz   build every fuzz target with libFuzzer and the sanitizers in
#               build-fuzz/ (clang 19) and run each for FUZZ_SECONDS on its corpus
#   make roundtrip  the long run of the return file's round trip: SEEDS
#               (1..1000) random edit sequences of the clients' roads, each
#               saved and opened in another build/qbl, in JOBS (4) chunks side
#               by side; the failing seeds are listed at the end
#   make install-desktop  build, then have the desktop open .X17 files with
#               the program (for this user only; no root needed)

BUILD := build
NPROC := $(shell nproc 2>/dev/null || echo 2)
BENCH_ARGS ?=
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
# Sanitizer builds are heavy: a few jobs only.
FUZZ_JOBS ?= 3

# One cache outside the clone, keyed on paths relative to it, so a fresh clone
# in another folder reuses what this one compiled.
export CCACHE_DIR ?= $(or $(HOME),/root)/.cache/ccache
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

TEST_ENV := QT_QPA_PLATFORM=offscreen QBL_NO_NETWORK=1
ifeq ($(shell id -u),0)
# Chromium refuses to start its sandbox as root.
TEST_ENV += QTWEBENGINE_DISABLE_SANDBOX=1
endif

ROUNDTRIP_SEEDS ?= 1000
ROUNDTRIP_JOBS ?= 4

.PHONY: build run test bench fuzz deps configure clean install-desktop roundtrip

build: configure
	cmake --build $(BUILD)

deps:
	@scripts/install-deps

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja

run: configure
	cmake --build $(BUILD) --target quellbridgelite
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  exec xvfb-run -a $(BUILD)/quellbridgelite; \
	else \
	  exec $(BUILD)/quellbridgelite; \
	fi

test: build
	cd $(BUILD) && $(TEST_ENV) ctest -j$(NPROC) --output-on-failure --no-tests=error --timeout 600

bench: configure
	@if ninja -C $(BUILD) -t targets all | grep -q '^qbl_bench:'; then \
	  cmake --build $(BUILD) --target qbl_bench && $(BUILD)/qbl_bench $(BENCH_ARGS); \
	else \
	  echo "No benchmarks yet."; \
	fi

fuzz:
	@scripts/install-deps --fuzz
	@[ -f $(FUZZ_BUILD)/build.ninja ] || cmake -S . -B $(FUZZ_BUILD) -G Ninja -DQBL_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=clang++-19 -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) --target fuzzers -- -j$(FUZZ_JOBS)
	scripts/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

roundtrip: configure
	cmake --build $(BUILD) --target qbl
	scripts/run-roundtrip $(BUILD)/qbl $(ROUNDTRIP_SEEDS) $(ROUNDTRIP_JOBS) $(BUILD)/roundtrip-long

install-desktop: configure
	cmake --build $(BUILD) --target quellbridgelite
	scripts/install-desktop $(BUILD)/quellbridgelite

clean:
	rm -rf $(BUILD)
