# The two everyday commands: `make run` and `make test`. Each installs what is missing first.
JOBS ?= $(shell nproc)
RELEASE := build/release
TESTING := build/test

.PHONY: run test bench release testing clean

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

bench: release
	@scripts/install-deps bench
	@scripts/run-benchmarks $(RELEASE)
	@scripts/bench-terminal

clean:
	rm -rf build
