# Entry points for a fresh machine: `make run`, `make demo` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build run demo test test-sanitize clean

setup:
	@scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# run and demo build only what they start, not the tests and benchmarks.
run: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target quorvel
	scripts/run.sh $(BUILD)

# The program on a database of its own, loaded from the sample shop (examples/shop);
# EDITION=kodal loads that edition's row too.
EDITION ?=
demo: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target quorvel quorvel-dbinit
	scripts/demo.sh $(BUILD) $(EDITION)

# A throw-away PostgreSQL cluster is started for the run (and stopped after it) unless
# QUORVEL_TEST_PG_DSN names a server already; PGPORT picks its port (else the first free).
test: build
	scripts/with-test-postgres.sh sh -c 'cd $(BUILD) && ctest --output-on-failure -j $(JOBS)'

test-sanitize: setup
	cmake -S . -B build-asan -G Ninja -DQUORVEL_SANITIZE=ON -DQUORVEL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-asan -j $(JOBS)
	scripts/with-test-postgres.sh sh -c 'cd build-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ctest --output-on-failure -j $(JOBS)'

clean:
	rm -rf $(BUILD) build-asan
