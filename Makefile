# make build | make test | make test-sanitize | make test-clang | make fuzz | make demo | make bench
# make install | make uninstall | make deb
BUILD_DIR := build
SANITIZE_DIR := build-sanitize
CLANG_DIR := build-clang
FUZZ_DIR := build-fuzz
JOBS := $(shell nproc 2>/dev/null || echo 2)
# Debian packages with a file each one provides: what the door and the tool need to build (and
# their manual pages), then what the tests need besides (calendar: the calendar files that
# import --recommended reads; the Debian tools, man and systemd-analyze check the package,
# the manual pages and the units; openbsd-inetd, systemd's systemd-socket-activate and
# openssh: the README's listener and SSH recipes, which the tests run on loopback ports of
# their own, each server stopped with its test; an inetd or sshd that Debian starts on
# install is the system's, which the tests never use or stop).
PROGRAM_PACKAGES := g++:/usr/bin/g++ cmake:/usr/bin/cmake pkg-config:/usr/bin/pkg-config \
            libncurses-dev:/usr/include/term.h libtelnet-dev:/usr/include/libtelnet.h \
            zlib1g-dev:/usr/include/zlib.h libutf8proc-dev:/usr/include/utf8proc.h scdoc:/usr/bin/scdoc
# What `make deb` needs besides.
DEB_PACKAGES := dpkg-dev:/usr/bin/dpkg-buildpackage debhelper:/usr/bin/dh lintian:/usr/bin/lintian
PACKAGES := $(PROGRAM_PACKAGES) $(DEB_PACKAGES) \
            libgtest-dev:/usr/include/gtest/gtest.h libgmock-dev:/usr/include/gmock/gmock.h \
            faketime:/usr/bin/faketime tmux:/usr/bin/tmux socat:/usr/bin/socat telnet:/usr/bin/telnet \
            calendar:/usr/share/calendar/calendar.history man-db:/usr/bin/man \
            systemd:/usr/bin/systemd-analyze openbsd-inetd:/usr/sbin/inetd \
            openssh-server:/usr/sbin/sshd openssh-client:/usr/bin/ssh
# What `make test-clang` needs besides.
CLANG_PACKAGES := clang:/usr/bin/clang++
# What `make fuzz` needs besides: clang and its libFuzzer runtime.
FUZZ_PACKAGES := $(CLANG_PACKAGES) \
            libclang-rt-14-dev:/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a

# The benchmarks also compare with BSD calendar and count writes with strace.
BENCH_PACKAGES := calendar:/usr/bin/calendar strace:/usr/bin/strace

# The sanitized build: every test, the door started by the end-to-end tests included, under
# AddressSanitizer and UndefinedBehaviorSanitizer; any report ends its process with a failure.
# faketime preloads its library before the ASan runtime, hence verify_asan_link_order=0.
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:verify_asan_link_order=0 \
            UBSAN_OPTIONS=print_stacktrace=1

# One fuzz target per tests/fuzz/<target>_fuzz.cpp, its seeds and crashes in tests/fuzz/<target>/.
FUZZ_TARGETS := $(patsubst tests/fuzz/%_fuzz.cpp,%,$(wildcard tests/fuzz/*_fuzz.cpp))
FUZZ_SECONDS ?= 60
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all

# make install: the door and the tool alone, built without the tests in RELEASE_DIR, stripped,
# to $(PREFIX)/bin, and with them the samples, the units, the manual pages and the rest that
# dist/CMakeLists.txt names; DESTDIR stages it all elsewhere. make uninstall removes what the
# last install there wrote (its list in RELEASE_DIR).
PREFIX ?= /usr/local
DESTDIR ?=
RELEASE_DIR := build-release

# make deb: vellorim_VERSION_ARCH.deb in DEB_DIR, built by dpkg-buildpackage from a copy of
# the tree in DEB_BUILD_DIR, and checked by lintian.
DEB_DIR := .
DEB_BUILD_DIR := build-deb
VERSION = $(shell sed -n '1s/^vellorim (\(.*\)).*/\1/p' debian/changelog)

.PHONY: build test test-sanitize test-clang fuzz demo bench install uninstall deb deps clean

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

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS) -- --no-print-directory
	@cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Every test again, built with clang, so that the code keeps to what both compilers take.
test-clang: PACKAGES += $(CLANG_PACKAGES)
test-clang: deps
	@cmake -S . -B $(CLANG_DIR) -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build $(CLANG_DIR) -j $(JOBS) -- --no-print-directory
	@cd $(CLANG_DIR) && ctest --output-on-failure -j $(JOBS)

# Runs each fuzz target for FUZZ_SECONDS on its seeds; new inputs go to a scratch corpus in
# $(FUZZ_DIR), crashes to tests/fuzz/<target>/, where `make test` replays them from then on.
fuzz: PACKAGES += $(FUZZ_PACKAGES)
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DVELLORIM_FUZZING=ON \
	  -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS)) -- --no-print-directory
	@failed=""; for target in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$target; \
	  echo "fuzz_$$target for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_DIR)/tests/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=tests/fuzz/$$target/ $(FUZZ_DIR)/corpus/$$target tests/fuzz/$$target \
	    2>$(FUZZ_DIR)/fuzz_$$target.log || failed="$$failed $$target"; \
	  grep -E '^(stat::number_of_executed_units|==[0-9]+==ERROR|SUMMARY)' $(FUZZ_DIR)/fuzz_$$target.log; \
	done; \
	if [ -n "$$failed" ]; then echo "Crashes in:$$failed (inputs in tests/fuzz/<target>/, logs in $(FUZZ_DIR))"; exit 1; fi

# A local call on a scratch copy of examples/demo, in this terminal; the copy goes afterwards.
demo: build
	@scratch=$$(mktemp -d) && trap 'rm -rf "$$scratch"' EXIT && \
	cp -R examples/demo/. "$$scratch" && \
	echo "Vellorim demo: enter a date such as 12/25; press Enter on an empty date prompt to leave." && \
	cd "$$scratch" && "$(abspath $(BUILD_DIR))/vellorim"

install: PACKAGES := $(PROGRAM_PACKAGES)
install: deps
	@cmake -S . -B $(RELEASE_DIR) -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) -- --no-print-directory
	@DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --strip >/dev/null
	@echo "Installed in $(DESTDIR)$(PREFIX): bin/vellorim, bin/vellorim-data, share/vellorim/, the manual pages, the units"

uninstall:
	@[ -f $(RELEASE_DIR)/install_manifest.txt ] || { echo "Nothing installed from $(RELEASE_DIR)"; exit 1; }
	@while IFS= read -r file || [ -n "$$file" ]; do rm -f "$(DESTDIR)$$file"; done < $(RELEASE_DIR)/install_manifest.txt
	@for dir in "$(DESTDIR)$(PREFIX)/share/vellorim/guest" "$(DESTDIR)$(PREFIX)/share/vellorim/local" \
	            "$(DESTDIR)$(PREFIX)/share/vellorim" \
	            "$(DESTDIR)$(PREFIX)/share/doc/vellorim"; do rmdir "$$dir" 2>/dev/null || true; done
	@echo "Removed the files listed in $(RELEASE_DIR)/install_manifest.txt"

deb: PACKAGES := $(PROGRAM_PACKAGES) $(DEB_PACKAGES)
deb: deps
	@rm -rf "$(DEB_BUILD_DIR)" && mkdir -p "$(DEB_BUILD_DIR)/vellorim-$(VERSION)"
	@tar -c --exclude=./.git --exclude='./build*' --exclude='./*.deb' . | tar -x -C "$(DEB_BUILD_DIR)/vellorim-$(VERSION)"
	@cd "$(DEB_BUILD_DIR)/vellorim-$(VERSION)" && dpkg-buildpackage -b -us -uc -J$(JOBS) >../dpkg-buildpackage.log 2>&1 || \
	  { tail -n 30 ../dpkg-buildpackage.log; exit 1; }
	@package=$$(ls "$(DEB_BUILD_DIR)"/vellorim_$(VERSION)_*.deb) && \
	  lintian --fail-on error --tag-display-limit 0 "$$package" && \
	  mkdir -p "$(DEB_DIR)" && cp "$$package" "$(DEB_DIR)/" && echo "Built $(DEB_DIR)/$${package##*/}"

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(CLANG_DIR) $(FUZZ_DIR) $(RELEASE_DIR) $(DEB_BUILD_DIR)
