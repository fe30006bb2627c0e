# Two commands do everything on a fresh Debian machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all deps configure build run test bench golden sanitize tsan clean

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake --preset default > /dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

run: build
	./build/src/bikegame $(ARGS)

test: build
	@ctest --preset default -j $(JOBS)

bench: build
	@for b in build/bench/bench_*; do echo "== $$b"; "$$b" --benchmark_min_time=0.2; done

# Rewrites tests/golden/end_states.txt from the scripted golden runs: only after a deliberate
# change of behaviour (tuning, rules, physics set-up), and commit the new file with that change.
golden: build
	BIKE_UPDATE_GOLDEN=1 ./build/tests/golden/test_golden

sanitize: deps
	@cmake --preset asan > /dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# The thread sanitizer over the tests whose code starts threads: the ad-network SDK and its
# managers, the HTTP lookups, remote configuration, analytics upload and attribution.
TSAN_TESTS = test_ads test_platform_sdk test_platform_net test_services
TSAN_FILTER = AdNetwork|LumoAdmob|AppOpenAdMob|NativeAdBoard|CountryChecker|RemoteConfig|AnalyticsUpload|Attribution|Browser

tsan: deps
	@cmake --preset tsan > /dev/null
	@cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TESTS)
	@ctest --preset tsan -j $(JOBS) -R '$(TSAN_FILTER)'

clean:
	rm -rf build build-asan build-tsan
