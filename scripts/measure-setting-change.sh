#!/usr/bin/env bash
# What adding a setting costs: applies the patches that add it to this
# checkout, counts the source, test and other files they touch, builds and
# runs the whole suite; with --leave-out FILE it builds once more with that
# file of the patches left as it was, to show that the build then fails.
# Takes the patches back afterwards; the checkout must have no changes.
# Usage: scripts/measure-setting-change.sh [--leave-out FILE] PATCH...
# (preset default)
set -euo pipefail
cd "$(dirname "$0")/.."
leave_out=""
if [[ ${1:-} == --leave-out ]]; then
    leave_out=$2
    shift 2
fi
(($# > 0)) || { echo "usage: $0 [--leave-out FILE] PATCH..." >&2; exit 2; }
git diff --quiet HEAD || { echo "the checkout has changes; commit or drop them first" >&2; exit 2; }

# Patches that change files (and add none) are taken back file by file.
restore() { git diff HEAD --name-only -z | xargs -0 -r git checkout -q HEAD --; }
trap restore EXIT
for patch in "$@"; do
    git apply --3way "$patch"
done
mapfile -t changed < <(git diff HEAD --name-only)

git diff HEAD --stat
sources=$(printf '%s\n' "${changed[@]}" | grep -c '^src/' || true)
tests=$(printf '%s\n' "${changed[@]}" | grep -c '^tests/' || true)
echo "source files: $sources, test files: $tests, other files: $((${#changed[@]} - sources - tests))"

log=$(mktemp)
trap 'restore; rm -f "$log"' EXIT
cmake --preset default >/dev/null
if [[ -n $leave_out ]]; then
    git checkout -q HEAD -- "$leave_out"
    echo "left out: $leave_out"
fi
if ! cmake --build --preset default >"$log" 2>&1; then
    grep -m 3 -A 3 'error' "$log"
    echo "the build fails"
    exit 1
fi
[[ -z $leave_out ]] || { echo "the build succeeds without it"; exit 1; }
ctest --preset default 2>&1 | tail -n 4
