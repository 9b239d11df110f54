# The two commands of the README: `make run` and `make test`. `make bench` prints the benchmark figures.
BUILD_DIR ?= build
BUILD_TYPE ?= Debug
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build test run bench fuzz format clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Only what it runs: the program and the server. `make test` builds the rest.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target hockeys hockeys-server
	@scripts/run $(BUILD_DIR)

# Benchmarks measure an optimised build of their own.
bench: deps
	cmake -S . -B $(BUILD_DIR)-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOCKEYS_BENCH=ON
	cmake --build $(BUILD_DIR)-release -j $(JOBS)
	@scripts/bench $(BUILD_DIR)-release

# Fuzzing, no part of `make test`: clang's libFuzzer with the address and undefined-behaviour
# sanitizers, one target after the other, FUZZ_SECONDS each (fuzz/run says more).
FUZZ_SECONDS ?= 600
fuzz: deps
	@fuzz/install-deps
	cmake -S fuzz -B $(BUILD_DIR)-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build $(BUILD_DIR)-fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run $(BUILD_DIR)-fuzz

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
