# The everyday commands: `make` builds tirmo, `make run` starts it, `make test` runs every test.
# Each target is a name for a preset of CMakePresets.json (`cmake --list-presets` lists them) or a
# script of scripts/, so that every build is also there to run without make; the flags of each
# build are the preset's, and Debian's hardening flags scripts/configure-hardened's. Each target
# installs only the Debian packages it needs first (scripts/install-deps GROUP...), and builds
# only what it uses: the program alone needs nothing but the compiler and CMake.
JOBS ?= $(shell nproc)
# The builds' own make runs quietly about the directories it enters.
MAKEFLAGS += --no-print-directory
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
export CTEST_PARALLEL_LEVEL := $(JOBS)
# Where `make install` puts tirmo (under DESTDIR when given): the release build is configured for
# it, since the program and its manual name the installed places.
PREFIX ?= /usr/local
# How long `make fuzz` runs each target, in how many processes at once, and which targets (the
# names in fuzz/corpus; empty for all).
FUZZ_SECONDS ?= 180
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?=

.PHONY: release run install uninstall testing test check test-clang test-aarch64 windows \
  test-windows package-windows web serve-web test-web bench fuzzing fuzz release-strict package \
  check-package clean

release:
	@scripts/install-deps build
	scripts/configure-hardened release -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build --preset release

# tirmo reads tirmo.cfg from the current directory, so it starts inside examples/.
run: release
	cd examples && ../build/release/tirmo

install: release
	DESTDIR="$(DESTDIR)" scripts/install-program build/release

uninstall:
	scripts/uninstall-program build/release

testing:
	@scripts/install-deps test
	cmake --preset test
	cmake --build --preset test

test: testing
	ctest --preset test

check: test

test-clang:
	@scripts/install-deps test clang
	cmake --preset clang
	cmake --build --preset clang
	ctest --preset clang

# tirmo for 64-bit ARM: the unit and differential tests and the whole calculations in a terminal,
# every program under qemu-user.
test-aarch64:
	@scripts/install-deps aarch64
	scripts/cross-googletest cmake/aarch64-linux-gnu.cmake build/aarch64-googletest
	cmake --preset aarch64
	cmake --build --preset aarch64
	ctest --preset aarch64
	ctest --preset aarch64-calculations

windows:
	@scripts/install-deps windows
	cmake --preset windows
	cmake --build --preset windows

test-windows: testing
	@scripts/install-deps windows
	scripts/test-windows

# The archive a Windows user unzips, in build/windows-package; its listing, and the program in it
# asked for its version under Wine.
package-windows:
	@scripts/install-deps windows
	cmake --preset windows-package
	cmake --build --preset windows-package
	scripts/check-windows-archive build/windows-package

# Google Benchmark must be there before the build is configured, or it is not found. The
# terminal benchmark sets the program beside its build as debian/rules makes it too.
bench:
	@scripts/install-deps bench
	scripts/configure-hardened bench
	cmake --build --preset bench
	scripts/configure-hardened bench-debian
	cmake --build --preset bench-debian
	scripts/run-benchmarks build/bench
	scripts/bench-terminal build/bench build/bench-debian

# The fuzz targets, built with clang in a build of their own, each run for FUZZ_SECONDS.
fuzzing:
	@scripts/install-deps fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz

fuzz: fuzzing
	scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# Everything, tests included, built as Debian builds its packages and with every warning an error,
# and the tests passing on that optimised build too.
release-strict:
	@scripts/install-deps test hardening
	scripts/configure-hardened strict
	cmake --build --preset strict
	ctest --preset strict

# The Debian packages as Debian builds them (dpkg-buildpackage, debian/, whose dh runs CMake with
# Debian's own settings), tests included unless DEB_BUILD_OPTIONS says nocheck, left in
# build/package with the source package, the .buildinfo and the .changes.
package:
	@scripts/install-deps package test
	JOBS=$(JOBS) scripts/build-package build/package
	@ls build/package/*.deb build/package/*.changes

# The packages' contents, the program and its manuals as installed from them, and lintian on the
# .changes.
check-package: package
	scripts/check-package build/package

# The web page in build/web, a static folder for any static file server; its files' sizes and its
# size gzipped.
web:
	scripts/build-web

# The page served on localhost, as any static file server would serve it.
serve-web: web
	node scripts/serve-web.mjs build/web

# The unit and differential tests built with emscripten and run under Node.js, against the native
# exact model's tapes; then the page in Debian's headless Chromium (tests/web).
test-web: testing
	scripts/test-web build/test

clean:
	rm -rf build
