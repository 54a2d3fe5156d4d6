# Thin wrapper: the page is assembled by Node, the Windows programs by CMake.
#   make run    show the application (Chromium app window, or web mode without a display)
#   make test   every test layer; fails if any fails
#   make dist   the products into dist/
.PHONY: run test dist page bootstrap clean

bootstrap:
	@scripts/bootstrap

page: bootstrap
	@node app/build.mjs

dist: page

test: dist
	@scripts/test

run: dist
	@scripts/run

clean:
	rm -rf dist build
