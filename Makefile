# Thin wrapper over CMake: `make run` starts the editor, `make test` runs every test.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: all setup configure build run test bench bench-smoke clean

all: build

setup:
	@scripts/setup

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

configure: setup $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR)

run: build
	$(BUILD_DIR)/src/Kelvarin/Kelvarin

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure --parallel $$(nproc)

# Every benchmark at full length (build with BUILD_TYPE=Release for figures worth quoting).
bench: build
	bench/run $(BUILD_DIR)

# Every benchmark once, as briefly as it allows: proves they still build and run.
bench-smoke: build
	bench/run --smoke $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
