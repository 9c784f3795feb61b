# make run     build, install KSCRIB.BIN/KSCRIB.SCR into $(START_DIR), start KSCRIB there
# make ancalc  build and start the calculator
# make test    build (with AddressSanitizer and UBSan) and run every test
# make bench   build and run the benchmarks
# make install PREFIX=/usr/local DESTDIR=   install the programs, manual pages and README
# make package  build a Debian package (build-package/kinscribe_*.deb)

START_DIR ?= $(HOME)/KinScribe
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
TEST_BUILD := build-test
FUZZ_BUILD := build-fuzz
PACKAGE_BUILD := build-package
PREFIX ?= /usr/local

.PHONY: all deps build run ancalc test fuzz bench e2e install package clean

all: build

deps:
	@scripts/deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/kscrutil/kscrutil install "$(START_DIR)"
	cd "$(START_DIR)" && exec "$(CURDIR)/$(BUILD)/kscrib/kscrib"

ancalc: build
	exec $(BUILD)/ancalc/ancalc

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKS_SANITIZE=ON -DKS_BENCHMARKS=OFF \
	  -DKS_WERROR=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)
	@scripts/fuzz.sh $(FUZZ_BUILD) 20

fuzz: deps
	@scripts/fuzz.sh $(FUZZ_BUILD) 120

bench: build
	@scripts/bench.sh $(BUILD)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Release build of the programs alone (no tests), packed by CPack with dpkg-shlibdeps.
package:
	@scripts/deps.sh package
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DKS_TESTS=OFF -DKS_BENCHMARKS=OFF
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD)
