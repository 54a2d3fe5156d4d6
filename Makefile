# Thin wrapper: the page is assembled by Node, the Windows programs by CMake.
#   make run    show the application (Chromium app window, or web mode without a display)
#   make test   every test layer; fails if any fails
#   make dist   the products into dist/
.PHONY: run test dist page windows native bench bootstrap clean

bootstrap:
	@scripts/bootstrap

page: bootstrap
	@node app/build.mjs

# The launcher embeds the built page, so it is built after it.
windows: page
	@cmake -S . -B build/win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.cmake -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
	@cmake --build build/win -j2
	@cp build/win/ORVANTA-PONDRIX-MANAGEMENT.exe build/win/OrvantaPondrixSetup.exe dist/

# The native tests read the built page and the launcher's packed copy of it.
native: page
	@cmake -S . -B build/native >/dev/null
	@cmake --build build/native -j2

dist: page windows

test: dist native
	@scripts/test

run: page
	@scripts/run

clean:
	rm -rf dist build

bench: page
	@node scripts/bench.mjs
