#!/usr/bin/env bash
# Installs the Debian packages a task needs; only what is missing.
# usage: deps.sh [GROUP...]   groups: play (build and run the game), bench (the benchmarks),
# test (the suite with its validators, and the benchmarks), clang (the clang build of it all),
# web (the browser build);
# none given: all of them.
set -euo pipefail

play=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libsimpleini-dev libvorbis-dev libfontconfig-dev fonts-wqy-microhei
)
bench=("${play[@]}" libbenchmark-dev)
test=(
    "${bench[@]}"
    libgtest-dev libgmock-dev
    xvfb xdotool python3 desktop-file-utils appstream
)
clang=("${test[@]}" clang)
# The browser build: Debian's Emscripten, dpkg-source for the library sources it builds.
web=(cmake ninja-build g++ pkg-config dpkg-dev emscripten libvorbis-dev libsimpleini-dev
    fonts-wqy-microhei fonttools python3)

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(play bench test clang)
packages=()
for g in "${groups[@]}"; do
    case "$g" in
        play) packages+=("${play[@]}") ;;
        bench) packages+=("${bench[@]}") ;;
        test) packages+=("${test[@]}") ;;
        clang) packages+=("${clang[@]}") ;;
        web) packages+=("${web[@]}") ;;
        *)
            echo "deps.sh: unknown group '$g' (play, bench, test, clang, web)" >&2
            exit 2
            ;;
    esac
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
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
