# QuellbridgeLite: CMake + Ninja in build/.
#   make run    install what is missing, build, start the program
#   make test   install what is missing, build, run every test through ctest
#   make bench  build and run the benchmarks
#   make install-desktop  build, then have the desktop open .X17 files with
#               the program (for this user only; no root needed)

BUILD := build
NPROC := $(shell nproc 2>/dev/null || echo 2)
BENCH_ARGS ?=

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

.PHONY: build run test bench deps configure clean install-desktop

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

install-desktop: configure
	cmake --build $(BUILD) --target quellbridgelite
	scripts/install-desktop $(BUILD)/quellbridgelite

clean:
	rm -rf $(BUILD)
