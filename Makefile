# SPDX-License-Identifier: GPL-3.0-or-later
# Thin wrapper over CMake. `make run` and `make test` set up a fresh Debian machine first.
BUILD_DIR ?= build
FUZZ_BUILD_DIR ?= build-fuzz
PACKAGE_BUILD_DIR ?= build-package
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_TARGET ?= assembler
# Seeds: the golden files and the examples, as they are (sources) or in the target's input
# form (fuzz/seeds, made by fuzz/make-seeds.sh).
FUZZ_SEEDS_assembler = tests/golden examples
FUZZ_SEEDS_editor = tests/golden examples
FUZZ_SEEDS_cli = fuzz/seeds/cli
FUZZ_SEEDS_emulator = fuzz/seeds/emulator
FUZZ_SEEDS_testfile = examples/summe fuzz/seeds/testfile
FUZZ_SEEDS_lsp = fuzz/seeds/lsp
FUZZ_DICT_cli = -dict=fuzz/cli.dict
FUZZ_DICT_testfile = -dict=fuzz/testfile.dict
FUZZ_DICT_lsp = -dict=fuzz/lsp.dict
FUZZ_DICT_dap = -dict=fuzz/dap.dict
# Inputs up to 1 MB from the start (no slow length ramp), so growth problems show; an image
# covers at most the 64 KB address space.
FUZZ_MAX_LEN = 1048576
FUZZ_MAX_LEN_emulator = 65546
# The layout tool; .clang-format is tuned to version 14.
CLANG_FORMAT ?= clang-format-14
# Extra CMake settings for every build folder, e.g. CMAKE_FLAGS=-DQ5_WERROR=ON (CI does).
CMAKE_FLAGS ?=

.PHONY: deps configure build test run screenshots bench fuzz-configure fuzz fuzz-all package format check asan clang \
	coverage clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Builds and starts the workbench window (only what the window needs, not the tests). The
# window needs the GUI part even where a build folder was once configured without it.
run: configure
	@cmake -S . -B $(BUILD_DIR) -DQ5_BUILD_GUI=ON >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target q5workbench
	@$(BUILD_DIR)/app/q5workbench

# The manual's pictures (docs/images), taken from the real windows under Xvfb and openbox.
screenshots: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target q5workbench
	@scripts/make-screenshots.sh $(BUILD_DIR)/app/q5workbench docs/images

bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQ5_BUILD_GUI=ON -DQ5_BUILD_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-bench -j $(JOBS) --target q5bench q5windowbench q5mainwindowbench q5editorbench
	@build-bench/bench/q5bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@build-bench/bench/q5windowbench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@build-bench/bench/q5mainwindowbench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@build-bench/bench/q5editorbench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# Before handing a change in (and the pre-commit hook, scripts/pre-commit): the layout,
# licence lines and clang-tidy of what changed since CHECK_BASE, the documents it left
# behind and what it wrote twice (scripts/check.sh).
CHECK_BASE ?= HEAD
check: configure
	@scripts/check.sh $(CHECK_BASE) $(BUILD_DIR)

# The whole suite, window tests too, under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer, which stop at the first fault.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQ5_SANITIZE=ON -DQ5_BUILD_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# The core and its tests built with clang as well, whose warnings differ from g++'s.
clang: deps
	@CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQ5_BUILD_GUI=OFF -DQ5_BUILD_BENCH=OFF \
	    $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-clang -j $(JOBS) --target q5core_tests q5
	@cd build-clang && ctest --output-on-failure -j $(JOBS) -L core

# Line and branch coverage of the whole suite as HTML: build-coverage/coverage/index.html.
# A failing test still gives its report; make exits 1 after it.
# Threads of one test may race on a counter (gcov then reads a negative count, a line
# gcovr is told to pass over).
coverage: deps
	@cmake -S . -B build-coverage -DCMAKE_BUILD_TYPE=Debug -DQ5_BUILD_BENCH=OFF \
	    -DCMAKE_CXX_FLAGS=--coverage -DCMAKE_EXE_LINKER_FLAGS=--coverage \
	    -DCMAKE_SHARED_LINKER_FLAGS=--coverage $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-coverage -j $(JOBS)
	@find build-coverage -name '*.gcda' -delete
	@cd build-coverage && ctest --output-on-failure -j $(JOBS) >ctest.log; status=$$?; cd .. && \
	    mkdir -p build-coverage/coverage && \
	    gcovr --root . --object-directory build-coverage --exclude 'tests/' --exclude 'bench/' --exclude 'fuzz/' \
	        --exclude 'build-coverage/' --gcov-exclude '.*CompilerId.*' --gcov-ignore-parse-errors --html-details build-coverage/coverage/index.html \
	        --print-summary && \
	    echo "coverage: build-coverage/coverage/index.html (the suite: build-coverage/ctest.log)" && exit $$status

# The fuzzers, their seeds and their corpus folders are listed in fuzz/CMakeLists.txt.
fuzz-configure: deps
	@CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQ5_FUZZ=ON \
	    -DQ5_BUILD_GUI=ON -DQ5_BUILD_TESTS=OFF -DQ5_BUILD_BENCH=OFF -DQ5_FUZZ_SECONDS=$(FUZZ_SECONDS) \
	    $(CMAKE_FLAGS) >/dev/null

# One fuzzer for FUZZ_SECONDS, with full-length inputs. Crashing inputs land in the top
# folder even when the target runs in a folder of its own.
fuzz: fuzz-configure
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzz_$(FUZZ_TARGET)
	@mkdir -p fuzz-corpus/$(FUZZ_TARGET)
	@$(FUZZ_BUILD_DIR)/fuzz/fuzz_$(FUZZ_TARGET) fuzz-corpus/$(FUZZ_TARGET) $(FUZZ_SEEDS_$(FUZZ_TARGET)) $(FUZZ_DICT_$(FUZZ_TARGET)) \
	    -max_total_time=$(FUZZ_SECONDS) -max_len=$(or $(FUZZ_MAX_LEN_$(FUZZ_TARGET)),$(FUZZ_MAX_LEN)) \
	    -len_control=0 -rss_limit_mb=2048 -timeout=20 -artifact_prefix=$(CURDIR)/

# Every fuzzer for FUZZ_SECONDS through ctest: CI's check that they all still build and run.
fuzz-all: fuzz-configure
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzz_all
	@cd $(FUZZ_BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -L fuzz

# The Debian packages, built for /usr: $(PACKAGE_BUILD_DIR)/q5_VERSION_ARCH.deb and
# q5-workbench_VERSION_ARCH.deb. Debian's hardening flags (bindnow included); the flags map
# the source folder to ".", and every date inside is the last commit's, so two builds of
# one commit give the same bytes wherever they run.
PACKAGE_BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 0)
package: deps
	@cmake -S . -B $(PACKAGE_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	    -DCMAKE_CXX_FLAGS="$$($(PACKAGE_BUILDFLAGS) CPPFLAGS) $$($(PACKAGE_BUILDFLAGS) CXXFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(PACKAGE_BUILDFLAGS) LDFLAGS)" -DQ5_SOURCE_TREE_COPIES=OFF \
	    -DCMAKE_STRIP=$(CURDIR)/packaging/strip-like-debian.sh \
	    -DQ5_BUILD_GUI=ON -DQ5_BUILD_TESTS=OFF -DQ5_BUILD_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cmake --build $(PACKAGE_BUILD_DIR) -j $(JOBS) --target package

# Lays out every tracked C++ file as .clang-format says; scripts/check-format.sh checks it.
format: deps
	@git ls-files -z -- '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) -i --style=file

clean:
	@rm -rf $(BUILD_DIR) $(FUZZ_BUILD_DIR) $(PACKAGE_BUILD_DIR) build-bench build-asan build-clang build-coverage
