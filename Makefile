# make run     build the programs, install KSCRIB.BIN/KSCRIB.SCR into $(START_DIR), start KSCRIB
# make ancalc  build the programs and start the calculator
# make test    build (with AddressSanitizer and UBSan) and run every test
# make bench   build (Release) and run the benchmarks
# make install PREFIX=/usr/local DESTDIR=   a Release build of the programs, installed stripped
# make package  build a Debian package (build-package/kinscribe_*.deb)
# Each target asks scripts/deps.sh only for what it needs: the programs need cmake, g++ and
# make; the tests, the fuzz targets and the benchmarks need more.

START_DIR ?= $(HOME)/KinScribe
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
TEST_BUILD := build-test
FUZZ_BUILD := build-fuzz
BENCH_BUILD := build-bench
RELEASE_BUILD := build-release
PACKAGE_BUILD := build-package
PREFIX ?= /usr/local

.PHONY: all deps build run ancalc test fuzz bench e2e install package clean

all: build

deps:
	@scripts/deps.sh

# The programs alone: no tests, fuzz targets or benchmarks to build or to install packages for.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKS_TESTS=OFF -DKS_BENCHMARKS=OFF
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/kscrutil/kscrutil install "$(START_DIR)"
	cd "$(START_DIR)" && exec "$(CURDIR)/$(BUILD)/kscrib/kscrib"

ancalc: build
	exec $(BUILD)/ancalc/ancalc

test:
	@scripts/deps.sh test
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKS_SANITIZE=ON -DKS_BENCHMARKS=OFF \
	  -DKS_WERROR=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)
	@JOBS=$(JOBS) scripts/fuzz.sh $(FUZZ_BUILD) 20

fuzz:
	@scripts/deps.sh test
	@JOBS=$(JOBS) scripts/fuzz.sh $(FUZZ_BUILD) 120

bench:
	@scripts/deps.sh bench
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DKS_TESTS=OFF -DKS_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@scripts/bench.sh $(BENCH_BUILD)

install: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DKS_TESTS=OFF -DKS_BENCHMARKS=OFF
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_BUILD) --prefix "$(PREFIX)" --strip

# Release build of the programs alone (no tests), packed by CPack with dpkg-shlibdeps.
package:
	@scripts/deps.sh package
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DKS_TESTS=OFF -DKS_BENCHMARKS=OFF
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(RELEASE_BUILD) $(PACKAGE_BUILD)
