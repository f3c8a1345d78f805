# A thin layer over CMake, for GNU make (gmake on the BSDs). Each step first
# installs the Debian packages that it needs when they are missing
# (scripts/deps.sh, which needs bash and apt-get; NO_DEPS=1 skips that, and a
# step then needs only a POSIX shell):
#   make run       build the program alone and start it (a C++ compiler, CMake)
#   make test      build everything and run every test
#   make bench     measure

# BSD make stops at the first line with its message; other makes that read
# past it run .BEGIN first. GNU make takes both for rules it never runs.
.error : This Makefile needs GNU make, which the BSDs name gmake
.BEGIN:
	@echo "This Makefile needs GNU make, which the BSDs name gmake." >&2; exit 1

BUILD ?= build
# The processors online: nproc on Linux, getconf on macOS and the BSDs.
JOBS ?= $(shell nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || \
  sysctl -n hw.ncpu 2>/dev/null || echo 2)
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
# In a Release build of their own, against two GMP peers: the distribution's,
# and one built once from Debian's source package of it for this processor
# (scripts/tuned_gmp.py, into build-bench/gmp-tuned). ConvertNumber in
# process, the products and divisions beside each GMP's, then the whole
# program against its peers (bench/compare.py).
TUNED_GMP = build-bench/gmp-tuned

bench:
	@$(DEPS) bench
	JOBS=$(JOBS) scripts/tuned_gmp.py $(TUNED_GMP)
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSARIN_BUILD_BENCH=ON \
	  -DTESSARIN_BUILD_TESTS=OFF -DTESSARIN_TUNED_GMP=$(abspath $(TUNED_GMP))/prefix $(CMAKE_FLAGS)
	cmake --build build-bench -j $(JOBS)
	@echo "=== Kernels against the distribution's GMP"
	./build-bench/bench/tessarin_kernels_bench --benchmark_repetitions=15 --benchmark_min_time=0.1 \
	  --benchmark_report_aggregates_only=true
	@echo "=== Kernels against GMP built for $$(cat $(TUNED_GMP)/core)"
	./build-bench/bench/tessarin_kernels_bench_tuned --benchmark_repetitions=15 --benchmark_min_time=0.1 \
	  --benchmark_report_aggregates_only=true
	python3 bench/compare.py --program build-bench/tessarin --spawn build-bench/bench/spawn \
	  --peer build-bench/bench/gmp_peer --tuned-peer build-bench/bench/gmp_peer_tuned \
	  --tuned-core $(TUNED_GMP)/core --convert-bench build-bench/bench/tessarin_convert_bench \
	  --convert-bench-tuned build-bench/bench/tessarin_convert_bench_tuned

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
# distribution's shared C library alone (it needs no C++ runtime), with dpkg's
# build flags, and Debian's layout.
PACKAGE_BUILD ?= $(BUILD)/package

package:
	@$(DEPS) package
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DTESSARIN_BUILD_TESTS=OFF \
	  -DTESSARIN_STATIC=OFF -DTESSARIN_CXX_RUNTIME=OFF -DTESSARIN_DEBIAN=ON $(CMAKE_FLAGS) \
	  "-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target package
	cp $(PACKAGE_BUILD)/tessarin_*.deb $(BUILD)/

# --- The README's picture ---------------------------------------------------------
screenshot: build
	@$(DEPS) picture
	scripts/screenshot.sh $(BUILD)/tessarin doc/dialogue.png

# The install records stay: without them an install could not be taken back.
# The other trees are those that make steps and .ci/run make beside the source.
OTHER_BUILDS ?= $(filter-out $(BUILD),$(wildcard build-*))

clean:
	@if [ -d $(BUILD)/installs ]; then \
	  echo "Keeping $(BUILD)/installs/, which make uninstall reads"; \
	  find $(BUILD) -mindepth 1 -maxdepth 1 ! -name installs -exec rm -rf {} +; \
	else \
	  rm -rf $(BUILD); \
	fi
	rm -rf $(OTHER_BUILDS)

# Windows: tessarin.exe cross-built with mingw-w64 (statically linked), its
# tests run here under wine, and a zip of the program and its texts.
WINDOWS_BUILD ?= build-windows
WINDOWS_ZIP ?= $(WINDOWS_BUILD)/tessarin-windows.zip

.PHONY: windows windows-test windows-zip

windows:
	@$(DEPS) windows
	@command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "make windows needs" \
	  "g++-mingw-w64-x86-64-posix, and its tests wine64 and tmux"; exit 1; }
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target tessarin

# Compared with the Linux program's own transcripts too.
windows-test: build windows
	cmake -S . -B $(WINDOWS_BUILD) -DTESSARIN_LINUX_PROGRAM=$(abspath $(BUILD))/tessarin
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cd $(WINDOWS_BUILD) && ctest --output-on-failure

# The program stripped of its symbols and debugging sections, and the texts
# with CR LF line ends, as the platform's own text files have them: the
# README written for Windows users, the licence and the manual page.
windows-zip: windows
	rm -rf $(WINDOWS_BUILD)/zip $(WINDOWS_ZIP)
	mkdir -p $(WINDOWS_BUILD)/zip
	$$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' $(WINDOWS_BUILD)/CMakeCache.txt) \
	  -o $(WINDOWS_BUILD)/zip/tessarin.exe $(WINDOWS_BUILD)/tessarin.exe
	sed 's/$$/\r/' doc/README-windows.txt > $(WINDOWS_BUILD)/zip/README.txt
	for licence in $(wildcard LICENSE LICENSE.* COPYING); do \
	  sed 's/$$/\r/' $$licence > $(WINDOWS_BUILD)/zip/LICENSE.txt; done
	groff -man -Tascii -P-cbou doc/tessarin.1 | sed 's/$$/\r/' > $(WINDOWS_BUILD)/zip/tessarin.txt
	cd $(WINDOWS_BUILD)/zip && python3 -m zipfile -c $(abspath $(WINDOWS_ZIP)) *
	python3 tests/windows/wine_tests.py zip $(WINDOWS_BUILD) $(WINDOWS_ZIP)

# Linux: the static program for x86-64 and for aarch64, which needs no library
# of the system and so runs on any distribution, each packed with the manual
# page, the README and the licence into a tarball with its SHA-256 sum. A
# program with a program interpreter or a needed library is not packed.
LINUX_STATIC_BUILD ?= build-linux-static
LINUX_STATIC_PROCESSORS = x86_64 aarch64

.PHONY: linux-static

linux-static:
	@$(DEPS) cross
	for processor in $(LINUX_STATIC_PROCESSORS); do \
	  tree=$(LINUX_STATIC_BUILD)/$$processor; \
	  toolchain=; [ $$processor = x86_64 ] || toolchain=-DCMAKE_TOOLCHAIN_FILE=cmake/$$processor-linux-gnu.cmake; \
	  cmake -S . -B $$tree $(GENERATOR) $$toolchain -DCMAKE_BUILD_TYPE=Release \
	    -DTESSARIN_BUILD_TESTS=OFF -DTESSARIN_STATIC=ON $(CMAKE_FLAGS) && \
	  cmake --build $$tree -j $(JOBS) --target tessarin || exit 1; \
	  if readelf -lW $$tree/tessarin | grep INTERP >/dev/null || readelf -dW $$tree/tessarin | grep NEEDED >/dev/null; then \
	    echo "$$tree/tessarin is not static: it needs a program interpreter or a library"; exit 1; fi; \
	  echo "$$processor: no program interpreter and no needed library (readelf)"; \
	  name=tessarin-linux-$$processor; \
	  rm -rf $$tree/$$name $(LINUX_STATIC_BUILD)/$$name.tar.gz*; mkdir -p $$tree/$$name; \
	  strip=$$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' $$tree/CMakeCache.txt); \
	  $$strip -o $$tree/$$name/tessarin $$tree/tessarin && \
	  cp doc/tessarin.1 README.md LICENSE $$tree/$$name/ && \
	  tar -C $$tree --sort=name --owner=0 --group=0 --numeric-owner -czf \
	    $(LINUX_STATIC_BUILD)/$$name.tar.gz $$name && \
	  (cd $(LINUX_STATIC_BUILD) && sha256sum $$name.tar.gz > $$name.tar.gz.sha256) || exit 1; \
	done
	cd $(LINUX_STATIC_BUILD) && sha256sum -c *.tar.gz.sha256
