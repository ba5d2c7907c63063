# Shared by ./play and ./test: installs the Debian packages that are missing.
# Usage: ensure_packages pkg...   (checks with dpkg-query, which never calls
# the package registry; apt-get runs only when something is missing)
ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != "installed" ]; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local cmd="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    else
        echo "Missing packages: ${missing[*]}"
        echo "Run this once as root, then try again:"
        echo "  sudo sh -c '$cmd'"
        exit 1
    fi
}

# What ./play needs to build and run the games.
BUILD_PACKAGES="g++ cmake ninja-build pkg-config libsdl2-dev libglew-dev libpng-dev libvorbis-dev libogg-dev"
# What ./test needs on top: the test and benchmark libraries, the headless X
# server with its software OpenGL, a window manager and the X test input
# library for the full-screen tests' own desktop, the locale sources from
# which a test makes a German locale, and a faster linker.
TEST_PACKAGES="libgtest-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri openbox libxtst-dev locales lld"
# scripts/fuzz only: clang with its sanitizer and libFuzzer runtimes.
FUZZ_PACKAGES="clang libclang-rt-14-dev"
