#!/usr/bin/env bash
# Builds the Debian packages dunebolt and dunebolt-data into build/package/ with the compiler and
# linker flags Debian builds its packages with (dpkg-buildflags, every hardening feature on).
set -euo pipefail
cd "$(dirname "$0")/.."

export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cppflags=$(dpkg-buildflags --get CPPFLAGS)
# CMake has no preprocessor flags of its own: they go with the compiler's.
cmake --preset package \
  -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build --preset package -j "${JOBS:-$(nproc)}"
cpack --preset package
ls -l build/package/*.deb
