# Short entry points; every target installs what it needs first.
JOBS ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: deps test build-test run build-release bench clean

deps:
	scripts/install-deps

# The test build: sanitizers on, light optimisation so the engine tests stay quick.
build-test: deps
	cmake -S . -B build/test $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
	    -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
	    -DMORVANE_SANITIZE=ON -DMORVANE_TESTS=ON
	cmake --build build/test -j $(JOBS)

test: build-test
	cd build/test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

build-release: deps
	cmake -S . -B build/release $(GENERATOR) -DCMAKE_BUILD_TYPE=Release \
	    -DMORVANE_SANITIZE=OFF -DMORVANE_TESTS=ON
	cmake --build build/release -j $(JOBS)

run: build-release
	scripts/run-sample

bench: build-release
	bench/run

clean:
	rm -rf build
