# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands: `make run` builds and starts the program, `make test` builds it and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build run test bench deb format clean

all: build

deps:
	@scripts/deps.sh

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/quenmor

test: build
	scripts/with-desktop.sh ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	scripts/fuzz.sh 30
	scripts/sanitize.sh

# Every fuzz target at once for FUZZ_SECONDS seconds (clang builds them in build-fuzz).
FUZZ_SECONDS ?= 600
fuzz: deps
	scripts/fuzz.sh $(FUZZ_SECONDS)

bench: build
	scripts/with-desktop.sh bench/run.sh $(BUILD_DIR)

# The Debian package, built by CPack from the install rules: $(BUILD_DIR)/quenmor_*.deb.
deb: build
	cd $(BUILD_DIR) && cpack -G DEB

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
