# A thin layer over CMake: `make run` builds and starts the program, `make test`
# builds and runs every test, `make bench` measures. All install missing build packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench fuzz clean

all: build

deps:
	@scripts/deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tessarin

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The benchmarks, in a Release build of their own: ConvertNumber in process,
# then the whole program against its peers (bench/compare.py).
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSARIN_BUILD_BENCH=ON \
	  -DTESSARIN_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS)
	./build-bench/bench/tessarin_convert_bench
	python3 bench/compare.py --program build-bench/tessarin --peer build-bench/bench/gmp_peer \
	  --spawn build-bench/bench/spawn

fuzz: deps
	scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-*

# Installing and packaging. `make install PREFIX=/usr DESTDIR=/tmp/stage` stages
# an install; `make uninstall` removes what the last install put in place.
PREFIX ?= /usr/local

.PHONY: install uninstall package screenshot

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	cmake --build $(BUILD) --target uninstall

package: build
	cmake --build $(BUILD) --target package

# Re-makes the README's picture of the dialogue from a real run in tmux.
screenshot: build
	python3 scripts/render_screenshot.py $(BUILD)/tessarin doc/dialogue.svg
