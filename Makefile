# The README's two commands. Everything else is CMake (presets in CMakePresets.json).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ARGS ?=

.PHONY: run test setup configure build

setup:
	@scripts/setup

configure: setup
	@test -f $(BUILD)/build.ninja || cmake --preset release

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/mossgrove $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900
