# The two everyday commands: `make play` runs the game, `make test` runs the suite.
PRESET ?= default
BUILD  := build/$(PRESET)
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build play test bench asan fuzz clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset $(PRESET)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	@scripts/play $(BUILD)/app/zorbavel

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@scripts/bench $(BUILD)

asan:
	$(MAKE) test PRESET=asan

# Each fuzz target for FUZZ_SECONDS (default 60); findings in build/fuzz/findings/<target>/.
fuzz: deps
	@scripts/fuzz

clean:
	rm -rf build
