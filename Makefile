# SPDX-License-Identifier: MIT
# Quick start: `make run` starts the program, `make test` runs every test.
# Both install what is missing first (Debian 12).

PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build run python test test-sanitize test-clang test-tsan test-nogui test-fuzz test-arm64 test-portable test-long test-check bench \
        format format-check clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	@scripts/run-app $(BUILD_DIR)

test: build
	@ctest --preset $(PRESET)

# The Python module as a package (pip install .), into the active virtual
# environment or else the user's own, ~/.local/share/quillmere/venv, seeing
# Debian's NumPy and pandas; PYTHON_ENV=DIR another (scripts/install-python).
python:
	@scripts/install-python $(PYTHON_ENV)

# The same tests (but the Python module's) built by clang under
# AddressSanitizer + UndefinedBehaviorSanitizer, assertions on.
test-sanitize:
	@$(MAKE) --no-print-directory PRESET=sanitize test

# Everything built with clang, warnings as errors.
test-clang:
	@$(MAKE) --no-print-directory PRESET=clang test

# The parallel sweep code under ThreadSanitizer.
test-tsan:
	@$(MAKE) --no-print-directory PRESET=tsan test

# The runner alone, built without Qt, and its tests.
test-nogui:
	@$(MAKE) --no-print-directory PRESET=nogui test

# The libFuzzer targets for the readers of outside input, built with clang
# under ASan + UBSan, each run for a bounded time; any finding fails.
test-fuzz:
	@$(MAKE) --no-print-directory PRESET=fuzz test

# The engine and its tests, and the runner with the reference outputs,
# cross-built for arm64 and run under qemu (installs only the cross
# compiler, qemu and GoogleTest's sources).
test-arm64:
	@scripts/install-deps --arm64
	@cmake --preset arm64 >/dev/null
	@cmake --build --preset arm64
	@ctest --preset arm64

# The runner built with -O2 -march=native by GCC and by clang, outside the
# presets, against the committed reference outputs.
test-portable: deps
	@scripts/check-portable-builds

test-long: build
	@ctest --preset long

# Every trial decided both ways (the estimate and the exact sums), aborting
# on a disagreement: the randomized runs and the long differential suite.
test-check:
	@$(MAKE) --no-print-directory PRESET=check test

bench: build
	@scripts/run-bench $(BUILD_DIR)

# The sources in the house style (.clang-format).
format: deps
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

format-check: deps
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf build
