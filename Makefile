# The two everyday commands: `make run` and `make test`. Each installs what is missing first.
JOBS ?= $(shell nproc)
RELEASE := build/release
TESTING := build/test
FUZZING := build/fuzz
# How long `make fuzz` runs each target, and in how many processes at once.
FUZZ_SECONDS ?= 180
FUZZ_JOBS ?= 1

.PHONY: run test bench fuzz release testing fuzzing clean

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

# The fuzz targets, built with clang in a build of their own, each run for FUZZ_SECONDS.
fuzzing:
	@scripts/install-deps fuzz
	@cmake -S . -B $(FUZZING) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTIRMO_FUZZ=ON >/dev/null
	@cmake --build $(FUZZING) -j $(JOBS)

fuzz: fuzzing
	@scripts/run-fuzzers $(FUZZING) $(FUZZ_SECONDS) $(FUZZ_JOBS)

bench: release
	@scripts/install-deps bench
	@scripts/run-benchmarks $(RELEASE)
	@scripts/bench-terminal

clean:
	rm -rf build
