#!/usr/bin/env bash
# Installs the Debian packages a task needs; only what is missing.
# usage: deps.sh [GROUP...]   groups: play (build and run the game), bench (the benchmarks),
# compare (the benchmarks beside a bare SDL program and SDL's own sprite test, under Xvfb),
# web (the browser build), test (the suite with its validators, the browser build and its
# browser, and the benchmarks), clang (the clang build of it all), fuzz (clang with its
# sanitizer and libFuzzer runtimes: the clang test run and the fuzzers); none given: all of
# them.
set -euo pipefail

play=(
    cmake ninja-build g++ pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libsimpleini-dev libvorbis-dev libfontconfig-dev fonts-wqy-microhei
)
bench=("${play[@]}" libbenchmark-dev)
compare=("${bench[@]}" xvfb libsdl2-tests)
# The browser build: Debian's Emscripten, dpkg-source for the library sources it builds from,
# hb-subset for the font it ships; the audio is rendered by a native build of the synthesizer.
web=("${play[@]}" dpkg-dev emscripten libharfbuzz-bin python3)
# The suite also builds the browser version and plays it in Chromium (tests/web/, whose npm
# package comes from its lock file).
test=(
    "${bench[@]}" "${web[@]}"
    libgtest-dev libgmock-dev
    xvfb xdotool python3 desktop-file-utils appstream chromium
)
clang=("${test[@]}" clang)
fuzz=("${clang[@]}" libclang-rt-dev)

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(play bench compare web test clang fuzz)
packages=()
for g in "${groups[@]}"; do
    case "$g" in
        play) packages+=("${play[@]}") ;;
        bench) packages+=("${bench[@]}") ;;
        compare) packages+=("${compare[@]}") ;;
        test) packages+=("${test[@]}") ;;
        clang) packages+=("${clang[@]}") ;;
        web) packages+=("${web[@]}") ;;
        fuzz) packages+=("${fuzz[@]}") ;;
        *)
            echo "deps.sh: unknown group '$g' (play, bench, compare, web, test, clang, fuzz)" >&2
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
browser_test=0
for g in "${groups[@]}"; do
    case "$g" in test | clang | fuzz) browser_test=1 ;; esac
done
# Node and npm count wherever they come from: a node installed apart from Debian's brings its
# own npm, and Debian's npm package would not install beside it.
if [ "$browser_test" -eq 1 ]; then
    command -v node >/dev/null || missing+=(nodejs)
    command -v npm >/dev/null || missing+=(npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}" >&2
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's driver, exactly as its lock file says.
if [ "$browser_test" -eq 1 ]; then
    npm_dir=$(cd "$(dirname "$0")/../tests/web" && pwd)
    installed=$npm_dir/node_modules/.package-lock.json
    if [ ! -f "$installed" ] || [ "$npm_dir/package-lock.json" -nt "$installed" ]; then
        echo "installing the npm packages of tests/web" >&2
        npm ci --prefix "$npm_dir" --no-audit --no-fund --loglevel=error >/dev/null
    fi
fi
