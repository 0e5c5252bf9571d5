# Front door: `make play` and `make test` (see README.md).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test build deps asan tsan bench figures screens fuzz references soak tidy format format-check clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

play: build
	cd $(BUILD) && ./wendrath

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# clang-tidy with the root's .clang-tidy over the program and its tools,
# from the build's compile_commands.json: fails on any finding
# (scripts/tidy.sh; the output in $(BUILD)/tidy.log).
tidy: deps $(BUILD)/build.ninja
	BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/tidy.sh

# clang-format with the root's .clang-format over every C and C++ file:
# format rewrites them, format-check (CI) fails on one it would change.
format: deps
	bash scripts/format.sh
format-check: deps
	bash scripts/format.sh --check

# The suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_FLAGS = -DVORL_SANITIZE=ON -DVORL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="$(SANITIZE_FLAGS)"

# The real program for SOAK_FRAMES frames under a seeded random player, with
# ASan and UBSan (build-asan): no crash, no report, memory flat, every game's
# objects gone after it; see tests/soak/soak.sh. CI runs SOAK_FRAMES=10000.
SOAK_FRAMES ?= 100000
SOAK_SEED ?= 1
soak:
	$(MAKE) build BUILD=build-asan CMAKE_FLAGS="$(SANITIZE_FLAGS)"
	bash tests/soak/soak.sh build-asan $(SOAK_FRAMES) $(SOAK_SEED)

# The threads that decode ahead, under ThreadSanitizer: the resource walk's
# tests and the platform's decoding tests.
tsan:
	$(MAKE) build BUILD=build-tsan CMAKE_FLAGS="-DVORL_SANITIZE_THREAD=ON -DVORL_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug"
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --output-on-failure -j $(JOBS) \
	  -R 'ResourceWalk|DecodingAhead|PictureCopies|PictureFiles|PicturesAhead|PlayPictures|DecodedOnce|MixerSound|Program'

# Every loader of outside data under libFuzzer (clang, ASan, UBSan) for
# FUZZ_TIME seconds each, side by side; see scripts/fuzz.sh.
FUZZ_TIME ?= 300
fuzz: build
	FUZZ_TIME=$(FUZZ_TIME) BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/fuzz.sh

# The acceptance runs once more, writing every screenshot region they check
# as its new reference picture (tests/acceptance/references/): for a look
# changed on purpose. Look at the pictures before committing them.
references: build
	cd $(BUILD) && VORL_UPDATE_REFERENCES=1 SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
	  ctest --output-on-failure -j $(JOBS) -L acceptance

bench: build
	$(BUILD)/vorl_bench

# The game's figures beside the peer games' (installed from Debian when
# missing), from one interleaved run, as a Markdown table: bench/figures.sh.
# FIGURES_FLAGS passes its options, e.g. "--before OTHER_BUILD --runs 3".
FIGURES_FLAGS ?=
figures: build
	bash bench/figures.sh $(FIGURES_FLAGS) $(BUILD)

# Every screen of the game rendered headless, one PNG each, into build/screens/.
screens: build
	SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
	  $(BUILD)/tools/wendrath_screens $(BUILD) $(BUILD)/screens

clean:
	rm -rf build build-asan build-tsan build-fuzz build-fuzz-coverage
