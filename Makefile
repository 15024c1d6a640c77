# Short entry points; every target installs what it needs first.
JOBS ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: deps test test-release build-test run configure-release build-release bench clean

deps:
	scripts/install-deps

# The test build: sanitizers on, light optimisation so the engine tests stay
# quick. Minimal debug information (functions and lines, no variables) is all
# a sanitizer report needs, and it cuts a quarter off compiling and linking.
#
# Both trees compile each target's sources in batches (unity builds): the Qt
# and standard headers are then parsed once a batch instead of once a file,
# which halves the build on a small machine. The test tree leaves out the
# benchmarks, which no test runs.
UNITY_BATCH ?= 16
BATCHING := -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=$(UNITY_BATCH)

build-test: deps
	cmake -S . -B build/test $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" -DCMAKE_C_FLAGS_DEBUG="-g1 -O1" \
	    -DMORVANE_SANITIZE=ON -DMORVANE_TESTS=ON -DMORVANE_BENCHMARKS=OFF $(BATCHING)
	cmake --build build/test -j $(JOBS)

test: build-test
	cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) test-release

# The engine's tests, the conformance suite (each also with every
# instruction run alone) and the hostile projects once more on the
# optimised build: a fault that reuses freed memory at once shows
# there, where the sanitizers' quarantine hides it. Only what those tests need
# is built, in the one release tree that build-release and bench use too.
RELEASE_TEST_TARGETS := engine_tests engine_parser_tests script-run morvane
test-release: configure-release
	cmake --build build/release -j $(JOBS) --target $(RELEASE_TEST_TARGETS)
	cd build/release && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) \
	    -R '^(engine|engine_single|engine_parser|conformance|conformance_single|probes)$$'

configure-release: deps
	cmake -S . -B build/release $(GENERATOR) -DCMAKE_BUILD_TYPE=Release \
	    -DMORVANE_SANITIZE=OFF -DMORVANE_TESTS=ON $(BATCHING)

build-release: configure-release
	cmake --build build/release -j $(JOBS)

# The main job needs the program alone, not the tests and benchmarks of the
# release tree.
run: configure-release
	cmake --build build/release -j $(JOBS) --target morvane
	scripts/run-sample

bench: build-release
	bench/run

clean:
	rm -rf build
