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

# Windows: tessarin.exe cross-built with mingw-w64 (statically linked), its
# tests run here under wine, and a zip of the program and its texts.
WINDOWS_BUILD ?= build-windows
WINDOWS_ZIP ?= $(WINDOWS_BUILD)/tessarin-windows.zip

.PHONY: windows windows-test windows-zip

windows: deps
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target tessarin

# Compared with the Linux program's own transcripts too.
windows-test: build windows
	cmake -S . -B $(WINDOWS_BUILD) -DTESSARIN_LINUX_PROGRAM=$(abspath $(BUILD))/tessarin
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	ctest --test-dir $(WINDOWS_BUILD) --output-on-failure

# The texts with CR LF line ends, as the platform's own text files have them.
windows-zip: windows
	rm -rf $(WINDOWS_BUILD)/zip $(WINDOWS_ZIP)
	mkdir -p $(WINDOWS_BUILD)/zip
	cp $(WINDOWS_BUILD)/tessarin.exe $(WINDOWS_BUILD)/zip/
	sed 's/$$/\r/' README.md > $(WINDOWS_BUILD)/zip/README.txt
	for licence in $(wildcard LICENSE LICENSE.* COPYING); do \
	  sed 's/$$/\r/' $$licence > $(WINDOWS_BUILD)/zip/LICENSE.txt; done
	groff -man -Tascii -P-cbou doc/tessarin.1 | sed 's/$$/\r/' > $(WINDOWS_BUILD)/zip/tessarin.txt
	cd $(WINDOWS_BUILD)/zip && python3 -m zipfile -c $(abspath $(WINDOWS_ZIP)) *
	python3 tests/windows/wine_tests.py zip $(WINDOWS_BUILD) $(WINDOWS_ZIP)
