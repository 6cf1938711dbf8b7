# Panda Hero: the two everyday commands are `make play` and `make test`.
.PHONY: all deps build play test asan release bench fuzz format check-assets balance clean

JOBS ?= $(shell nproc)
# Sanitised builds (asan, fuzz) run our tools and tests; Debian's rapidjson trips one harmless
# UBSan check inside its own headers, suppressed here for every command.
export UBSAN_OPTIONS = suppressions=$(CURDIR)/fuzz/ubsan.supp
FUZZ_SECONDS ?= 30
# Playing opens the start screen. Any flags: make play ARGS="..." (e.g. ARGS="--open menu --slot 1").
ARGS ?=

all: build

deps:
	@bash scripts/deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

play: build
	./build/default/panda-hero $(ARGS)

test: build
	ctest --preset default -j $(JOBS)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

bench: release
	@for b in build/release/bench/bench_*; do \
	    [ -x "$$b" ] || continue; \
	    "$$b" || { echo "make bench: $$b failed (exit $$?)" >&2; exit 1; }; \
	done

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@mkdir -p build/fuzz/corpus
	@for f in build/fuzz/fuzz/fuzz_*; do \
	    [ -x "$$f" ] || continue; \
	    n=$$(basename $$f); mkdir -p build/fuzz/corpus/$$n; \
	    echo "== $$n ($(FUZZ_SECONDS) s)"; \
	    "$$f" -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 build/fuzz/corpus/$$n $$( [ -d fuzz/seeds/$$n ] && echo fuzz/seeds/$$n ) || exit 1; \
	done

# The default seeded campaign, played by the program itself from a fresh data directory, and
# its picture (Debian's python3-matplotlib, installed here only: make test does not need it).
# The optimised program plays it: some ten times faster than the debug one, and the same game (the
# same seed gives the same report byte for byte in both builds).
BALANCE_SEED ?= 1
BALANCE_DIR ?= build/balance
balance:
	@bash scripts/deps balance
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target panda-hero
	@rm -rf $(BALANCE_DIR)/data && mkdir -p $(BALANCE_DIR)/data
	./build/release/panda-hero --headless --no-audio --data-dir $(BALANCE_DIR)/data --seed $(BALANCE_SEED) \
	    --clock "2027-01-02 13:00" --autoplay --autoplay-report $(BALANCE_DIR)/report.csv
	/usr/bin/python3 tools/balance/plot_report.py $(BALANCE_DIR)/report.csv $(BALANCE_DIR)/balance.png --table \
	    > $(BALANCE_DIR)/table.md
	@echo "make balance: $(BALANCE_DIR)/report.csv, $(BALANCE_DIR)/balance.png, $(BALANCE_DIR)/table.md"

check-assets: build
	./build/default/panda-hero --check-assets

format:
	@find engine game app tests bench fuzz tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
