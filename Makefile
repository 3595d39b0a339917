# Fresh-machine entry points: `make run` starts PLOTGEN on the examples, `make test` runs the tests.
# Both install missing Debian packages first (with apt-get when run as root).

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
PACKAGES = build-essential cmake ninja-build pkg-config libncurses-dev googletest libgtest-dev \
           libgmock-dev libbenchmark-dev libcli11-dev libchafa-dev libglib2.0-dev libpng-dev tmux \
           libdxflib-dev python3-ezdxf librsvg2-bin fonts-dejavu-core python3-html5lib \
           libxlsxwriter-dev libminizip-dev libisal-dev python3-openpyxl gnumeric clang-format

.PHONY: all deps build run test test-sanitize clean

all: build

deps:
	@bash tools/install_deps.sh $(PACKAGES)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd examples && ../$(BUILD)/plotgen

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLOTGEN_SANITIZE=ON -DPLOTGEN_BENCH=OFF
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
