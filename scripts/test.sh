#!/usr/bin/env bash
# Installs what is missing, checks that every include keeps to its layer and
# that every source file is formatted. Then builds and runs every test twice:
# a normal (Release) build, whose sources and tests are linted with
# clang-tidy, and one under AddressSanitizer and UndefinedBehaviorSanitizer at
# -O1, where any sanitizer report fails the run. Then runs each fuzzer for 10
# seconds, validates the desktop entry, the AppStream
# metadata, the MIME type of the design files and the manual page, builds the
# Debian package from the normal build, unpacks it into a scratch root and
# runs the installed wallcheck-cli and wallcheck --pdf (with and without the
# appendix) once.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

run_build() {
  local dir=$1
  shift
  cmake -G Ninja -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --timeout 300
}

echo "== layers"
./scripts/check_layers.sh

echo "== format"
git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror
echo "clang-format: every source file is formatted"

echo "== normal build"
run_build build/test -DCMAKE_BUILD_TYPE=Release

echo "== lint"
# Every translation unit of the sources and the tests in the normal build,
# with the checks of .clang-tidy, where every warning is an error
# (WarningsAsErrors), so any warning fails the run.
run-clang-tidy -p build/test -j "$jobs" -quiet \
  "$PWD/(src|tests)/" >build/test/clang-tidy.log 2>&1 || {
  grep -E 'warning:|error:' build/test/clang-tidy.log | sort -u
  echo "clang-tidy found the above (whole log: build/test/clang-tidy.log)"
  exit 1
}
echo "clang-tidy: no warnings"

echo "== sanitizer build"
ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1" \
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  run_build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DWALLCHECK_SANITIZE=ON -DWALLCHECK_BENCH=OFF

echo "== fuzz smoke run"
./scripts/fuzz.sh 10

echo "== desktop entry, AppStream metadata, MIME type, manual page"
desktop-file-validate packaging/wallcheck.desktop
appstreamcli validate --no-net packaging/io.github.wallcheck.wallcheck.metainfo.xml
mime=$(mktemp -d)
mkdir -p "$mime/mime/packages"
cp packaging/io.github.wallcheck.wallcheck.xml "$mime/mime/packages/"
update-mime-database "$mime/mime"
printf '{\n  "format": "wallcheck-case",\n  "version": 1\n}\n' >"$mime/wall.json"
type=$(XDG_DATA_DIRS="$mime:/usr/share" gio info -a standard::content-type "$mime/wall.json" 2>/dev/null |
  sed -n 's/.*standard::content-type: //p')
rm -rf "$mime"
if [[ $type != application/x-wallcheck-case ]]; then
  echo "a design file reads as $type, not application/x-wallcheck-case"
  exit 1
fi
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l packaging/wallcheck.1 2>&1 >/dev/null)
if [[ -n $warnings ]]; then
  echo "packaging/wallcheck.1: $warnings"
  exit 1
fi

echo "== Debian package"
rm -rf build/pkg-test
cpack --config build/test/CPackConfig.cmake -G DEB -B build/pkg-test >/dev/null
deb=$(ls build/pkg-test/wallcheck_*.deb)
dpkg-deb --field "$deb" Depends
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/wallcheck usr/bin/wallcheck-cli usr/share/applications/wallcheck.desktop \
  usr/share/metainfo/io.github.wallcheck.wallcheck.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/wallcheck.svg usr/share/icons/hicolor/48x48/apps/wallcheck.png \
  usr/share/mime/packages/io.github.wallcheck.wallcheck.xml usr/share/man/man1/wallcheck.1.gz \
  usr/share/man/man1/wallcheck-cli.1.gz usr/share/doc/wallcheck/copyright; do
  [ -f "$root/$file" ] || { echo "missing in $deb: /$file"; exit 1; }
done
report=$("$root/usr/bin/wallcheck-cli")
if [[ $report != *"....计算结束" ]]; then
  echo "the installed wallcheck-cli did not print a whole report"
  exit 1
fi
echo '{}' >"$root/defaults.json"
"$root/usr/bin/wallcheck" --pdf "$root/book.pdf" "$root/defaults.json"
# Read whole before matching: grep -q would stop reading at the match, and
# under pipefail the writer's broken pipe would fail the check.
book=$(pdftotext "$root/book.pdf" -)
if [[ $book != *"一、结论"* || $book != *"结论：满足"* ]]; then
  echo "the installed wallcheck --pdf did not write the calculation book"
  exit 1
fi
# With --appendix the book ends with the report, whole.
"$root/usr/bin/wallcheck" --pdf "$root/book.pdf" --appendix "$root/defaults.json"
book=$(pdftotext "$root/book.pdf" -)
if [[ $book != *"....计算结束"* ]]; then
  echo "the installed wallcheck --pdf --appendix did not append the report"
  exit 1
fi
echo "installed $(basename "$deb") into a scratch root; wallcheck-cli printed the whole report," \
  "wallcheck --pdf wrote the calculation book"
