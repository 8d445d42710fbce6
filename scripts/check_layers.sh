#!/usr/bin/env bash
# Checks the layers' include rules and fails naming each include that breaks
# them: core includes only core (and no Qt); cli includes core and cli (no
# Qt); gui includes core and gui. The tests, benchmarks and fuzzers of a layer
# follow the rules of the layer they test (bench/gui those of gui). A relative
# include that climbs out of its folder ("../gui/x.h") is refused wherever it
# stands: it would reach a layer without naming it.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed() {
  case $1 in
    src/core/* | tests/core/*) echo "core" ;;
    bench/gui/*) echo "core gui" ;;
    src/cli/* | tests/cli/* | bench/* | fuzz/*) echo "core cli" ;;
    src/gui/* | tests/gui/*) echo "core gui" ;;
  esac
}

status=0
while IFS= read -r file; do
  layers=$(allowed "$file")
  [ -n "$layers" ] || continue
  while IFS=: read -r line text; do
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"\<][^\"\>]*\.\./ ]]; then
      # A path that climbs out of its folder could reach any layer unseen.
      echo "$file:$line: includes name their layer, never a relative path: ${text#"${text%%[![:space:]]*}"}"
      status=1
    elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z_]+)/ ]]; then
      layer=${BASH_REMATCH[1]}
      if [[ " $layers " != *" $layer "* ]]; then
        echo "$file:$line: $layer/ may not be included here (allowed: $layers): ${text#"${text%%[![:space:]]*}"}"
        status=1
      fi
    elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<Q && " $layers " != *" gui "* ]]; then
      echo "$file:$line: Qt may not be included here: ${text#"${text%%[![:space:]]*}"}"
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(git ls-files 'src/*' 'tests/*' 'bench/*' 'fuzz/*' | grep -E '\.(h|cpp|h\.in)$')

if ((status == 0)); then
  echo "layers: every include keeps to its layer"
fi
exit $status
