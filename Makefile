# Two commands do everything on a fresh machine: `make run` and `make test`.
BUILD      ?= build
TEST_BUILD ?= build-test
SAMPLE_DIR  = $(BUILD)/Exam Bay/G47-318(Sample Exam)

.PHONY: run test deps build build-test bench clean

deps:
	@./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)

run: build
	cd "$(SAMPLE_DIR)" && ./tessaro-user

build-test: deps
	cmake -S . -B $(TEST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARO_SANITIZE=ON
	cmake --build $(TEST_BUILD)

test: build-test
	cd $(TEST_BUILD) && ctest --output-on-failure -j2

# Benchmarks are not tests: they print figures and never fail on speed.
bench: build
	cmake --build $(BUILD) --target benchmarks
	cd $(BUILD) && for b in tests/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then QT_QPA_PLATFORM=offscreen ./$$b || exit 1; fi; done

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
