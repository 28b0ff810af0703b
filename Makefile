# The two everyday commands: `make run` and `make test`. Each installs what is missing first.
JOBS ?= $(shell nproc)
RELEASE := build/release
TESTING := build/test
CLANG := build/clang
AARCH64 := build/aarch64
# GoogleTest built once from Debian's sources with the cross compiler, and installed here.
AARCH64_GTEST := build/aarch64-googletest
AARCH64_TOOLCHAIN := $(CURDIR)/cmake/aarch64-linux-gnu.cmake
# The whole calculations, one of each call type, in a real terminal.
WHOLE_CALCULATIONS := ShowsThePicture.AsTheModelHasIt/(LocalResult|LongDistanceResult)

.PHONY: run test test-clang test-aarch64 bench release testing clean

release:
	@scripts/install-deps build
	@cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(RELEASE) -j $(JOBS)

testing:
	@scripts/install-deps test
	@cmake -S . -B $(TESTING) -DCMAKE_BUILD_TYPE=Debug -DTIRMO_SANITIZE=ON >/dev/null
	@cmake --build $(TESTING) -j $(JOBS)

# tirmo reads tirmo.cfg from the current directory, so it starts inside examples/.
run: release
	@cd examples && ../$(RELEASE)/tirmo

test: testing
	@cd $(TESTING) && ctest --output-on-failure -j $(JOBS)

# The same build and tests with clang instead of GCC, warnings and all.
test-clang:
	@scripts/install-deps test clang
	@cmake -S . -B $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DTIRMO_SANITIZE=ON \
	  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(CLANG) -j $(JOBS)
	@cd $(CLANG) && ctest --output-on-failure -j $(JOBS)

# tirmo for 64-bit ARM: the unit and differential tests and the whole calculations in a terminal,
# every program under qemu-user.
test-aarch64:
	@scripts/install-deps aarch64
	@cmake -S /usr/src/googletest -B $(AARCH64_GTEST)/build -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(AARCH64_TOOLCHAIN) \
	  -DCMAKE_INSTALL_PREFIX=$(CURDIR)/$(AARCH64_GTEST)/install >/dev/null
	@cmake --build $(AARCH64_GTEST)/build -j $(JOBS) --target install >/dev/null
	@cmake -S . -B $(AARCH64) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=$(AARCH64_TOOLCHAIN) \
	  -DCMAKE_PREFIX_PATH=$(CURDIR)/$(AARCH64_GTEST)/install >/dev/null
	@cmake --build $(AARCH64) -j $(JOBS)
	@cd $(AARCH64) && ctest --output-on-failure -j $(JOBS) -LE e2e
	@cd $(AARCH64) && ctest --output-on-failure -j $(JOBS) -R '$(WHOLE_CALCULATIONS)'

bench: release
	@scripts/install-deps bench
	@scripts/run-benchmarks $(RELEASE)
	@scripts/bench-terminal

clean:
	rm -rf build
