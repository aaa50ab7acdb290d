# SPDX-License-Identifier: GPL-3.0-or-later
# Two entry points for a fresh Debian 12 machine:
#   make run   - install what is missing, build, start TELMARO
#   make test  - install what is missing, build and run every test (plain and sanitizer builds)
# and two for installing it:
#   make install [PREFIX=/usr/local] [DESTDIR=...] - the program and the bus simulator, menu
#                entry, icon, demo files, manual pages, copyright and changelog
#   make package - telmaro_<version>_<arch>.deb in this folder (apt install ./telmaro_*.deb);
#                lintian, one of the set-up packages, checks it in the test package_build

DEB_PACKAGES := build-essential cmake ninja-build lld pkg-config qt6-base-dev qt6-base-dev-tools \
                libqt6opengl6-dev libgl-dev libmodbus-dev libgtest-dev \
                libqcustomplot-dev qt6-image-formats-plugins \
                qt6-translations-l10n \
                librsvg2-bin desktop-file-utils appstream xvfb xauth x11-utils lintian
FUZZ_TIME ?= 60
# For the sanitizer builds of `make test` and for `make fuzz`: clang and its
# sanitizer and libFuzzer runtimes.
SANITIZER_PACKAGES := clang libclang-rt-14-dev
# Only for `make manual-screenshots`: a virtual X server (ImageMagick and
# xdotool are not needed: the pictures are grabbed by the program itself).
SCREENSHOT_PACKAGES := xvfb
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: run test deps deps-sanitizers build build-asan build-tsan test-plain test-asan test-tsan fuzz \
        manual-screenshots install package clean

deps:
	@missing=""; for p in $(DEB_PACKAGES) $(EXTRA_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# configure(folder, compiler, options). Ninja keeps both cores busy across
# targets. The sanitizer builds use clang: its sanitizers are the reference
# ones and it compiles this code in about half of gcc's time; the plain
# build, the one that is installed and packaged, stays with gcc. A build
# folder made earlier with another generator or compiler is made afresh.
define configure
	@if [ -f $(1)/CMakeCache.txt ] && ! { grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$$' $(1)/CMakeCache.txt && \
	  grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*/$(2)$$' $(1)/CMakeCache.txt; }; then \
	  echo "Remaking $(1) for Ninja and $(2)"; rm -rf $(1); fi
	CXX=$(2) cmake -G Ninja -S . -B $(1) $(3) >/dev/null
endef

build: deps
	$(call configure,build,g++,-DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS))
	cmake --build build -j $(JOBS)

deps-sanitizers:
	@$(MAKE) --no-print-directory deps EXTRA_PACKAGES="$(SANITIZER_PACKAGES)"

build-asan: deps-sanitizers
	$(call configure,build-asan,clang++,-DCMAKE_BUILD_TYPE=Debug -DTELMARO_SANITIZE=ON -DTELMARO_BENCH=OFF)
	cmake --build build-asan -j $(JOBS)

build-tsan: deps-sanitizers
	$(call configure,build-tsan,clang++,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELMARO_TSAN=ON -DTELMARO_BENCH=OFF)
	cmake --build build-tsan -j $(JOBS) --target tsan_tests

run: build
	./tools/run-telmaro.sh build

# cmake --install also honours DESTDIR from the environment.
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

package: build
	cd build && cpack -G DEB
	cp build/telmaro_*.deb .

test-plain: build
	cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

test-tsan: build-tsan
	cd build-tsan && QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1 \
	  ctest --output-on-failure -L tsan

test: test-plain test-asan test-tsan

# libFuzzer with ASan/UBSan, each target for FUZZ_TIME seconds:
#   fuzz_lists   - the INI reader, the list reader and the register line parser,
#                  from the fixture files, with inputs of up to LIST_MAX_LEN bytes
#                  from the start (-len_control=0: not only about the seed size);
#   fuzz_replies - the poll cycle's reply handling on the scripted line: slaves
#                  answering in time, late, spoiled, in pieces, among noise.
# Each keeps its corpus in build-fuzz/, so a second run goes on from the first.
LIST_MAX_LEN ?= 16384
REPLY_MAX_LEN ?= 4096
fuzz: deps-sanitizers
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTELMARO_SANITIZE=ON -DTELMARO_FUZZ=ON -DTELMARO_BENCH=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzz_lists fuzz_replies
	mkdir -p build-fuzz/corpus build-fuzz/corpus-replies
	./build-fuzz/tests/fuzz_lists -max_len=$(LIST_MAX_LEN) -len_control=0 \
	  -max_total_time=$(FUZZ_TIME) build-fuzz/corpus tests/data
	./build-fuzz/tests/fuzz_replies -max_len=$(REPLY_MAX_LEN) -max_total_time=$(FUZZ_TIME) \
	  build-fuzz/corpus-replies

# Remakes the manual's screenshots (docs/manual/<pl|en>/images/) from the real
# program on the bus simulator under Xvfb; commit them with the window change.
manual-screenshots:
	$(MAKE) deps EXTRA_PACKAGES="$(SCREENSHOT_PACKAGES)"
	$(call configure,build,g++,-DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS))
	cmake --build build -j $(JOBS) --target telmaro-manualshots telmaro-bussim
	./tools/manual-screenshots.sh build

clean:
	rm -rf build build-asan build-tsan build-fuzz telmaro_*.deb
