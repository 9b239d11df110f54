# The two commands of the README: `make run` and `make test`. `make bench` prints the benchmark figures.
BUILD_DIR ?= build
BUILD_TYPE ?= Debug
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build test run bench format clean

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

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
