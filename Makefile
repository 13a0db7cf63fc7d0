# The two commands of the README are `./lunqar.sh run` and `./lunqar.sh test`:
# lunqar.sh installs make on a bare machine and calls `make run` / `make test`,
# which install what else is missing, configure and build first.
BUILD       ?= build
BUILD_BENCH ?= build-bench
BUILD_FUZZ  ?= build-fuzz
BUILD_ASAN  ?= build-asan
BUILD_MUTATE ?= build-mutate
FUZZ_SECONDS ?= 30
JOBS        ?= $(shell nproc)
# Most tests spend their time waiting for a simulated instrument's reply or
# time-out, not computing: twice the cores keeps the machine busy, and the
# tests are written to pass at that load beside another build.
TEST_JOBS   ?= $(shell echo $$(( $$(nproc) * 2 )))

.PHONY: all deps configure build run test test-asan bench fuzz mutate screenshot screenshot-languages clean

all: build

deps:
	@./scripts/install-deps.sh

# A warning fails the build here, as in CI (`./lunqar.sh test`).
$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUNQAR_WERROR=ON

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# What the program needs and nothing more: the program, its dictionary and
# the simulator scripts/run.sh wires it to. `test` builds the rest.
RUN_TARGETS = lunqar lunqar_dictionary lunqar-sim

run: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	./scripts/run.sh $(BUILD)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(TEST_JOBS) --timeout 300

# The suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own
# build folder. Sanitized code runs a few times slower: the tests' deadlines
# stretch by LUNQAR_TEST_TIME_FACTOR. Leaks inside the system's libraries
# (fontconfig, the platform plugin) are not ours: tests/asan.supp names them.
test-asan: deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUNQAR_SANITIZE=ON
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && QT_QPA_PLATFORM=offscreen LUNQAR_TEST_TIME_FACTOR=$${LUNQAR_TEST_TIME_FACTOR:-4} \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/asan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

bench: deps
	cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUNQAR_BENCH=ON -DLUNQAR_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target lunqar_benchmarks
	@for b in $(BUILD_BENCH)/bin/bench_*; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

fuzz:
	@./scripts/install-deps.sh clang libclang-rt-14-dev
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUNQAR_FUZZ=ON -DLUNQAR_TESTS=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target lunqar_fuzzers
	@for f in $(BUILD_FUZZ)/bin/fuzz_*; do echo "== $$f"; mkdir -p $(BUILD_FUZZ)/corpus/$$(basename $$f); \
	  seeds=fuzz/seeds/$$(basename $$f); [ -d $$seeds ] || seeds=; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(BUILD_FUZZ)/corpus/$$(basename $$f) $$seeds || exit 1; done

# One-clause changes of the reply unit and its callers, each built in a copy
# of the tree and run against their fast tests: every one must fail a test
# or be named in src/instruments/README.md under "Equivalent mutants". Each
# copy tests one mutant at a time on one core. MUTATE_ARGS picks a part
# (tools/mutation/README.md), e.g. MUTATE_ARGS="--file level_com.cpp --sample 20".
MUTATE_ARGS ?=
mutate:
	@./scripts/install-deps.sh python3
	python3 tools/mutation/mutanten.py --jobs $$(( ($(JOBS) + 1) / 2 )) --dir $(abspath $(BUILD_MUTATE)) $(MUTATE_ARGS)

# The pictures of the documentation, on a virtual 1280 x 1024 screen, all
# taken by the two picture tools of tests/screenshots: lunqar_programmbilder
# starts the program's own main window (in a fresh settings file; also in
# each language into docs/lang/<code>/, and the straightness window measuring
# against the simulator through scripts/run.sh) and takes a picture once it is ready;
# lunqar_screenshots takes every other window with the set-ups of the window
# tests.
XVFB = QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1280x1024x24'
BILD = $(abspath $(BUILD))/bin/lunqar_programmbilder
# The eight languages: folder code and the settings' language index.
SPRACHEN = de:0 en:1 fr:2 it:3 es:4 sv:5 zh:6 ja:7
# A fresh settings file in $$tmp, in the dialogue language of $$l (code:index).
NEUE_EINSTELLUNGEN = LUNQAR_SETTINGS=$$tmp/lunqar.ini LUNQAR_SCRIPT_ANSWERS=6 LUNQAR_QUIT_WHEN_SHOWN=1 \
	    QT_QPA_PLATFORM=offscreen $(BUILD)/bin/lunqar >/dev/null 2>&1; \
	  sed -i "s/^Sprache=.*/Sprache=$${l\#*:}/" $$tmp/lunqar.ini
screenshot: build
	@tmp=$$(mktemp -d); LUNQAR_SETTINGS=$$tmp/lunqar.ini LUNQAR_SCRIPT_ANSWERS=6 \
	  $(XVFB) $(BILD) main-window $(CURDIR)/docs/main-window.png; rm -rf $$tmp
	@for l in $(SPRACHEN); do tmp=$$(mktemp -d); $(NEUE_EINSTELLUNGEN); \
	  LUNQAR_SETTINGS=$$tmp/lunqar.ini LUNQAR_SCRIPT_ANSWERS=6 \
	    $(XVFB) $(BILD) main-window $(CURDIR)/docs/lang/$${l%%:*}/main-window.png; rm -rf $$tmp; done
	@tmp=$$(mktemp -d); LUNQAR_SETTINGS=$$tmp/lunqar.ini LUNQAR_SCRIPT_ANSWERS=6 \
	  LUNQAR_PROGRAM="$(BILD) straightness $(CURDIR)/docs/straightness-window.png" \
	  $(XVFB) ./scripts/run.sh $(BUILD); rm -rf $$tmp
	@tmp=$$(mktemp -d); QT_QPA_PLATFORM=offscreen $(BILD) position-series $$tmp/SPINDEL_X.O && \
	  LUNQAR_SETTINGS=$$tmp/lunqar.ini LUNQAR_SCRIPT_ANSWERS=6 $(XVFB) $(BILD) position \
	    $(CURDIR)/docs/position-window.png $(CURDIR)/docs/position-file-info.png $$tmp/SPINDEL_X.O; rm -rf $$tmp
	@tmp=$$(mktemp -d); LUNQAR_SETTINGS=$$tmp/lunqar.ini LUNQAR_SCRIPT_ANSWERS=6 \
	  $(XVFB) $(BILD) settings $(CURDIR)/docs; rm -rf $$tmp
	LUNQAR_SCREENSHOT_DIR=$(CURDIR)/docs $(XVFB) $(BUILD)/bin/lunqar_screenshots
	@echo "docs/*.png and docs/lang/*/*.png written"

# Every picture of `screenshot` once per language, to look at (not for docs/):
# $(SHOTS)/<code>/, the main window, the settings dialogs, the position window and every window,
# dialog and protocol page the picture tools take, in that language.
SHOTS ?= /tmp/lunqar-shots
screenshot-languages: build
	@for l in $(SPRACHEN); do d=$(SHOTS)/$${l%%:*}; mkdir -p $$d; tmp=$$(mktemp -d); $(NEUE_EINSTELLUNGEN); \
	  LUNQAR_SETTINGS=$$tmp/lunqar.ini LUNQAR_SCRIPT_ANSWERS=6 $(XVFB) $(BILD) main-window $$d/main-window.png; \
	  LUNQAR_SETTINGS=$$tmp/lunqar.ini LUNQAR_SCRIPT_ANSWERS=6 $(XVFB) $(BILD) settings $$d; \
	  QT_QPA_PLATFORM=offscreen $(BILD) position-series $$tmp/SPINDEL_X.O && \
	  LUNQAR_SETTINGS=$$tmp/lunqar.ini LUNQAR_SCRIPT_ANSWERS=6 $(XVFB) $(BILD) position \
	    $$d/position-window.png $$d/position-file-info.png $$tmp/SPINDEL_X.O; rm -rf $$tmp; \
	  LUNQAR_SCREENSHOT_LANGUAGE=$${l#*:} LUNQAR_SCREENSHOT_DIR=$$d $(XVFB) $(BUILD)/bin/lunqar_screenshots \
	    --gtest_filter=-Sprachen/*:Piktogramme.*; done
	@echo "$(SHOTS)/<code>/*.png written"

clean:
	rm -rf $(BUILD) $(BUILD_BENCH) $(BUILD_FUZZ) $(BUILD_ASAN) $(BUILD_MUTATE)
