#!/usr/bin/env bash
# mureno.sh run [DATA_FOLDER] : install what is missing, build, start the program
# mureno.sh test              : install what is missing, build, run the whole test suite
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
build="$root/build"
jobs=$(nproc 2>/dev/null || echo 2)

bash "$root/scripts/install-deps.sh"

configure() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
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
    cmake --build "$build" --parallel "$jobs"
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" --timeout 600
    ;;
*)
    echo "usage: $0 run [DATA_FOLDER] | test" >&2
    exit 2
    ;;
esac
