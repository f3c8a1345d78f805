# A thin layer over CMake. Each step first installs the Debian packages that
# it needs when they are missing (scripts/deps.sh; NO_DEPS=1 skips that):
#   make run       build the program alone and start it (a C++ compiler, CMake)
#   make test      build everything and run every test
#   make bench     measure
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
DEPS = scripts/deps.sh
# A fresh tree is made for Ninja where it is installed, since Ninja starts
# each file as soon as it can; for make otherwise, or as CMAKE_GENERATOR says.
GENERATOR ?= $(if $(CMAKE_GENERATOR),,$(if $(shell command -v ninja 2>/dev/null),-G Ninja))
fresh = $(if $(wildcard $(BUILD)/CMakeCache.txt),,$(GENERATOR))

.PHONY: all build run test bench fuzz clean install uninstall package screenshot

all: build

# --- The program ------------------------------------------------------------
# A fresh tree is configured without the tests, so the first run needs no test
# packages and builds nothing else; a tree that `make test` set up keeps them.
build:
	@$(DEPS) run
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD) $(fresh) -DCMAKE_BUILD_TYPE=Release -DTESSARIN_BUILD_TESTS=OFF $(CMAKE_FLAGS); \
	elif [ -n "$(CMAKE_FLAGS)" ]; then \
	  cmake -S . -B $(BUILD) $(CMAKE_FLAGS); \
	fi
	cmake --build $(BUILD) -j $(JOBS) --target tessarin

run: build
	$(BUILD)/tessarin

# --- Tests --------------------------------------------------------------------
test:
	@$(DEPS) test
	cmake -S . -B $(BUILD) $(fresh) -DCMAKE_BUILD_TYPE=Release -DTESSARIN_BUILD_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# --- Benchmarks ---------------------------------------------------------------
# In a Release build of their own: ConvertNumber in process, then the whole
# program against its peers (bench/compare.py).
bench:
	@$(DEPS) bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSARIN_BUILD_BENCH=ON \
	  -DTESSARIN_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS)
	./build-bench/bench/tessarin_convert_bench
	python3 bench/compare.py --program build-bench/tessarin --peer build-bench/bench/gmp_peer \
	  --spawn build-bench/bench/spawn

# --- Fuzzing ------------------------------------------------------------------
fuzz:
	@$(DEPS) fuzz
	scripts/fuzz.sh $(FUZZ_SECONDS)

# --- Install, uninstall, package ------------------------------------------------
# `make install PREFIX=/usr DESTDIR=/tmp/stage` stages an install; `make
# uninstall` with the same PREFIX and DESTDIR takes back exactly that install.
PREFIX ?= /usr/local

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	cmake -DBUILD=$(abspath $(BUILD)) -DPREFIX=$(PREFIX) -P cmake/Uninstall.cmake

# The Debian package, from a tree of its own: the program linked against the
# distribution's shared runtime with dpkg's build flags, and Debian's layout.
PACKAGE_BUILD ?= $(BUILD)/package

package:
	@$(DEPS) package
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DTESSARIN_BUILD_TESTS=OFF \
	  -DTESSARIN_STATIC=OFF -DTESSARIN_DEBIAN=ON $(CMAKE_FLAGS) \
	  "-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target package
	cp $(PACKAGE_BUILD)/tessarin_*.deb $(BUILD)/

# --- The README's picture ---------------------------------------------------------
screenshot: build
	@$(DEPS) picture
	scripts/screenshot.sh $(BUILD)/tessarin doc/dialogue.png

clean:
	rm -rf $(BUILD) build-*
