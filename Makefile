# Quick start: `make run` starts the program, `make test` runs every test.
# Both install what is missing first (Debian 12).

PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build run test test-sanitize test-long bench clean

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

test-sanitize:
	@$(MAKE) --no-print-directory PRESET=sanitize build
	@ctest --preset sanitize

test-long: build
	@ctest --preset long

bench: build
	@scripts/run-bench $(BUILD_DIR)

clean:
	rm -rf build
