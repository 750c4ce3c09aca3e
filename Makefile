# make build | make test | make demo | make bench
BUILD_DIR := build
JOBS := $(shell nproc 2>/dev/null || echo 2)
# Debian packages the build and the tests need, with a file each one provides.
PACKAGES := g++:/usr/bin/g++ cmake:/usr/bin/cmake pkg-config:/usr/bin/pkg-config \
            libncurses-dev:/usr/include/term.h libgtest-dev:/usr/include/gtest/gtest.h \
            libgmock-dev:/usr/include/gmock/gmock.h faketime:/usr/bin/faketime tmux:/usr/bin/tmux \
            libtelnet-dev:/usr/include/libtelnet.h socat:/usr/bin/socat telnet:/usr/bin/telnet \
            zlib1g-dev:/usr/include/zlib.h

# The benchmarks also compare with BSD calendar and count writes with strace.
BENCH_PACKAGES := calendar:/usr/bin/calendar strace:/usr/bin/strace

.PHONY: build test demo bench deps clean

deps:
	@missing=""; for entry in $(PACKAGES); do \
	  pkg=$${entry%%:*}; file=$${entry#*:}; [ -e "$$file" ] || missing="$$missing $$pkg"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    (apt-get install -y --no-install-recommends $$missing || \
	     (apt-get update && apt-get install -y --no-install-recommends $$missing)) >/dev/null; \
	  else \
	    echo "Missing Debian packages:$$missing (install them with: sudo apt-get install$$missing)"; exit 1; \
	  fi; \
	fi

build: deps
	@cmake -S . -B $(BUILD_DIR) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) -- --no-print-directory

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: PACKAGES += $(BENCH_PACKAGES)
bench: build
	@$(BUILD_DIR)/search_entries_bench
	@$(BUILD_DIR)/door_bench

# A local call on a scratch copy of examples/demo, in this terminal; the copy goes afterwards.
demo: build
	@scratch=$$(mktemp -d) && trap 'rm -rf "$$scratch"' EXIT && \
	cp -R examples/demo/. "$$scratch" && \
	echo "Vellorim demo: enter a date such as 12/25; press Enter on an empty date prompt to leave." && \
	cd "$$scratch" && "$(abspath $(BUILD_DIR))/vellorim"

clean:
	rm -rf $(BUILD_DIR)
