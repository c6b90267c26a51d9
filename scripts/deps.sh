#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; only what is missing.
# `deps.sh clang` also installs clang and its sanitizer and libFuzzer runtimes, which only the
# clang test build and the fuzzers need.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libsimpleini-dev libvorbis-dev libfontconfig-dev fonts-wqy-microhei
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool python3
)
for extra in "$@"; do
    case "$extra" in
        clang) packages+=(clang libclang-rt-dev) ;;
        *) echo "deps.sh: unknown package group '$extra'" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
