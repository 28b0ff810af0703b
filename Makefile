# The everyday commands: `make` builds tirmo, `make run` starts it, `make test` runs every test.
# Each target installs only the Debian packages it needs first (scripts/install-deps GROUP...),
# and builds only what it uses: the program alone needs nothing but the compiler and CMake.
JOBS ?= $(shell nproc)
RELEASE := build/release
TESTING := build/test
STRICT := build/strict
PACKAGE := build/package
# The program built as debian/rules builds it (the C++ runtime shared), for the benchmarks.
DEBIAN_LIKE := build/bench-debian
FUZZING := build/fuzz
# How long `make fuzz` runs each target, in how many processes at once, and which targets (the
# names in fuzz/corpus; empty for all).
FUZZ_SECONDS ?= 180
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?=

# Runs a command with its output held back, shown only when the command fails.
quietly = log=$$(mktemp) && \
  if $(1) >$$log 2>&1; then rm -f $$log; else cat $$log >&2; rm -f $$log; exit 1; fi

# Where `cmake --install build/release` puts tirmo; the manual names the installed places.
PREFIX ?= /usr/local
# The program alone, optimised with its debugging information, and with Debian's hardening flags
# (scripts/configure-hardened, whether dpkg-dev is installed or not).
PROGRAM_ONLY := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX=$(PREFIX)

CLANG := build/clang
AARCH64 := build/aarch64
# GoogleTest built once from Debian's sources with the cross compiler, and installed here.
AARCH64_GTEST := build/aarch64-googletest
AARCH64_TOOLCHAIN := $(CURDIR)/cmake/aarch64-linux-gnu.cmake
# The whole calculations, one of each call type, in a real terminal.
WHOLE_CALCULATIONS := ShowsThePicture.AsTheModelHasIt/(LocalResult|LongDistanceResult)
# tirmo.exe for 64-bit Windows, cross-built with MinGW-w64, and its tests under Wine.
WINDOWS := build/windows
WINDOWS_TESTING := build/windows-test
WINDOWS_GTEST := build/windows-googletest
WINDOWS_TOOLCHAIN := $(CURDIR)/cmake/mingw-w64-x86_64.cmake
WINDOWS_PACKAGE := build/windows-package
# Wine in a prefix of its own, made anew for each run of the tests, quiet.
WINE := /usr/lib/wine/wine64
WINE_ENVIRONMENT := WINEPREFIX=$(CURDIR)/build/wine WINEDEBUG=-all
# The exact model's answers, written by the native tests for the Windows tests to read.
ORACLE_TAPES := $(CURDIR)/build/oracle-tapes
ORACLE_TESTS := common charge tariff
# What the Windows program is checked for in a terminal under Wine: the whole calculations and
# the other pictures, the recovery, the size notice, the console given back, and the one line
# without a console on both streams. Wine's console reports no change of the terminal's size, so
# the resize tests are the native build's; the locale's variables mean nothing on Windows.
WINDOWS_SCREENS := *ShowsThePicture.*:Recovery.*:*ControlKeys.*:*CommandLineInATerminal.*:Resize.TooSmallFromTheStart*:*WindowsConsole.*
WINDOWS_SCREENS := $(WINDOWS_SCREENS):*NoPicturePossible*/InputFromNull:*NoPicturePossible*/OutputToNull

.PHONY: release run testing test test-clang test-aarch64 bench fuzzing fuzz release-strict \
  package check-package windows test-windows package-windows clean

release:
	@scripts/install-deps build
	@$(call quietly,scripts/configure-hardened $(RELEASE) $(PROGRAM_ONLY) -DTIRMO_BENCHMARKS=OFF)
	@$(call quietly,cmake --build $(RELEASE) -j $(JOBS))

testing:
	@scripts/install-deps test
	@$(call quietly,cmake -S . -B $(TESTING) -DCMAKE_BUILD_TYPE=Debug -DTIRMO_SANITIZE=ON \
	  -DBUILD_TESTING=ON)
	@$(call quietly,cmake --build $(TESTING) -j $(JOBS))

# tirmo reads tirmo.cfg from the current directory, so it starts inside examples/.
run: release
	@cd examples && ../$(RELEASE)/tirmo

test: testing
	@cd $(TESTING) && ctest --output-on-failure -j $(JOBS)

# The same build and tests with clang instead of GCC, warnings and all.
test-clang:
	@scripts/install-deps test clang
	@$(call quietly,cmake -S . -B $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DTIRMO_SANITIZE=ON \
	  -DBUILD_TESTING=ON -DCMAKE_CXX_COMPILER=clang++)
	@$(call quietly,cmake --build $(CLANG) -j $(JOBS))
	@cd $(CLANG) && ctest --output-on-failure -j $(JOBS)

# tirmo for 64-bit ARM: the unit and differential tests and the whole calculations in a terminal,
# every program under qemu-user. The other tests in a terminal, the hostile table's included, are
# the native builds' to run: the emulator writes its own line for a signal that dumps core and
# renumbers the real-time signals.
test-aarch64:
	@scripts/install-deps aarch64
	@$(call quietly,cmake -S /usr/src/googletest -B $(AARCH64_GTEST)/build \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=$(AARCH64_TOOLCHAIN) \
	  -DCMAKE_INSTALL_PREFIX=$(CURDIR)/$(AARCH64_GTEST)/install)
	@$(call quietly,cmake --build $(AARCH64_GTEST)/build -j $(JOBS) --target install)
	@$(call quietly,cmake -S . -B $(AARCH64) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
	  -DCMAKE_TOOLCHAIN_FILE=$(AARCH64_TOOLCHAIN) \
	  -DCMAKE_PREFIX_PATH=$(CURDIR)/$(AARCH64_GTEST)/install)
	@$(call quietly,cmake --build $(AARCH64) -j $(JOBS))
	@cd $(AARCH64) && ctest --output-on-failure -j $(JOBS) -LE "^(e2e|hostile)$$"
	@cd $(AARCH64) && ctest --output-on-failure -j $(JOBS) -R '$(WHOLE_CALCULATIONS)'

windows:
	@scripts/install-deps windows
	@$(call quietly,cmake -S . -B $(WINDOWS) $(PROGRAM_ONLY) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN))
	@$(call quietly,cmake --build $(WINDOWS) -j $(JOBS))

# The unit and differential tests cross-built and run under Wine, the differential ones against
# the answers the native build's exact model puts on tape; then the Windows program in a tmux pane
# under Wine, against the native model's pictures and the golden screens.
test-windows: testing
	@scripts/install-deps windows
	@rm -rf build/wine $(ORACLE_TAPES) && mkdir -p $(ORACLE_TAPES)
	@$(call quietly,env $(WINE_ENVIRONMENT) $(WINE) wineboot --init)
	@for tests in $(ORACLE_TESTS); do \
	  TIRMO_ORACLE_TAPES=$(ORACLE_TAPES) $(TESTING)/tests/$${tests}_tests >/dev/null || exit 1; \
	done
	@$(call quietly,cmake -S /usr/src/googletest -B $(WINDOWS_GTEST)/build \
	  -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_INSTALL_PREFIX=$(CURDIR)/$(WINDOWS_GTEST)/install)
	@$(call quietly,cmake --build $(WINDOWS_GTEST)/build -j $(JOBS) --target install)
	@$(call quietly,cmake -S . -B $(WINDOWS_TESTING) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBUILD_TESTING=ON -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_PREFIX_PATH=$(CURDIR)/$(WINDOWS_GTEST)/install)
	@# Listing each test program's tests runs it under Wine, whose start now and then fails with no
	@# word of why; the second build only lists the programs whose listing did not finish.
	@$(call quietly,{ env $(WINE_ENVIRONMENT) cmake --build $(WINDOWS_TESTING) -j $(JOBS) || \
	  env $(WINE_ENVIRONMENT) cmake --build $(WINDOWS_TESTING) -j $(JOBS); })
	@cd $(WINDOWS_TESTING) && env $(WINE_ENVIRONMENT) TIRMO_ORACLE_TAPES=$(ORACLE_TAPES) \
	  ctest --output-on-failure -j $(JOBS)
	@env $(WINE_ENVIRONMENT) \
	  TIRMO_PROGRAM="$(WINE) $(CURDIR)/$(WINDOWS_TESTING)/tests/console_harness.exe $(CURDIR)/$(WINDOWS_TESTING)/tirmo.exe" \
	  $(TESTING)/tests/e2e_tests --gtest_filter='$(WINDOWS_SCREENS)'

# Google Benchmark must be there before the release build is configured, or it is not found. The
# terminal benchmark sets the program beside its build as debian/rules makes it too.
bench:
	@scripts/install-deps bench
	@$(call quietly,scripts/configure-hardened $(RELEASE) $(PROGRAM_ONLY) -DTIRMO_BENCHMARKS=ON)
	@$(call quietly,cmake --build $(RELEASE) -j $(JOBS))
	@$(call quietly,scripts/configure-hardened $(DEBIAN_LIKE) -DCMAKE_BUILD_TYPE=None \
	  -DBUILD_TESTING=OFF -DTIRMO_STATIC_CXX_RUNTIME=OFF)
	@$(call quietly,cmake --build $(DEBIAN_LIKE) --target tirmo -j $(JOBS))
	@scripts/run-benchmarks $(RELEASE)
	@scripts/bench-terminal $(RELEASE) $(DEBIAN_LIKE)

# The fuzz targets, built with clang in a build of their own, each run for FUZZ_SECONDS.
fuzzing:
	@scripts/install-deps fuzz
	@$(call quietly,cmake -S . -B $(FUZZING) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
	  -DCMAKE_CXX_COMPILER=clang++ -DTIRMO_FUZZ=ON)
	@$(call quietly,cmake --build $(FUZZING) -j $(JOBS))

fuzz: fuzzing
	@scripts/run-fuzzers $(FUZZING) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# Everything, tests included, built as Debian builds its packages and with every warning an error,
# and the tests passing on that optimised build too.
release-strict:
	@scripts/install-deps test hardening
	@$(call quietly,scripts/configure-hardened $(STRICT) -DBUILD_TESTING=ON \
	  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON)
	@$(call quietly,cmake --build $(STRICT) -j $(JOBS))
	@cd $(STRICT) && ctest --output-on-failure -j $(JOBS)

# The Debian packages as Debian builds them (dpkg-buildpackage, debian/), tests included unless
# DEB_BUILD_OPTIONS says nocheck, left in build/package with the source package, the .buildinfo
# and the .changes.
package:
	@scripts/install-deps package test
	@$(call quietly,JOBS=$(JOBS) scripts/build-package $(PACKAGE))
	@ls $(PACKAGE)/*.deb $(PACKAGE)/*.changes

# The packages' contents, the program and its manuals as installed from them, and lintian on the
# .changes.
check-package: package
	@scripts/check-package $(PACKAGE)

# The archive a Windows user unzips, in build/windows-package; its listing, and the program in it
# asked for its version under Wine.
package-windows:
	@scripts/install-deps windows
	@$(call quietly,cmake -S . -B $(WINDOWS_PACKAGE) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) -DCMAKE_EXE_LINKER_FLAGS=-s)
	@$(call quietly,cmake --build $(WINDOWS_PACKAGE) -j $(JOBS))
	@scripts/check-windows-archive $(WINDOWS_PACKAGE)

clean:
	rm -rf build
