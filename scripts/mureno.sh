#!/usr/bin/env bash
# mureno.sh run [DATA_FOLDER] : install what is missing, build, start the program
# mureno.sh test              : install what is missing, build, run the whole test suite
# mureno.sh sanitize          : the same suite built with AddressSanitizer and UBSan (build-asan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
build="$root/build"
jobs=$(nproc 2>/dev/null || echo 2)

bash "$root/scripts/install-deps.sh"

configure() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

suite() {
    cmake --build "$build" --parallel "$jobs"
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" --timeout "$1"
}

case "$mode" in
run)
    configure -DMURENO_TESTS=OFF
    cmake --build "$build" --parallel "$jobs"
    if [ ! -x "$build/src/mureno" ]; then
        echo "Build finished. The program has no main window yet: nothing to start."
        exit 0
    fi
    data=${2:-"$root/data"}
    mkdir -p "$data"
    cd "$data"
    exec "$build/src/mureno"
    ;;
test)
    configure -DMURENO_TESTS=ON
    suite 600
    ;;
sanitize)
    # A build folder of its own; any report fails its test (the suite runs several times slower).
    build="$root/build-asan"
    configure -DMURENO_TESTS=ON -DMURENO_SANITIZE=ON
    export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    suite 1800
    ;;
*)
    echo "usage: $0 run [DATA_FOLDER] | test | sanitize" >&2
    exit 2
    ;;
esac
