#!/usr/bin/env bash
# check_effect_help.sh ZOR_EFFECT ROOT
# Every effect number the sample game's and the minimal game's scripts and
# the authoring guide start (`effect CH N ...`) has its values described by
# `zor-effect --help N`: a named value each, and its channel picture.
set -euo pipefail
tool=$1 root=$2
numbers=$(cat "$root"/demo/spt/*.spt.txt "$root"/demo/minimal/spt/*.spt.txt "$root"/docs/authoring.md |
  sed -n 's/^ *`\{0,1\}effect \([0-9][0-9]*\) \([0-9][0-9]*\).*/\2/p' | sort -nu)
[ -n "$numbers" ] || { echo "no effect commands found"; exit 1; }
failed=0
for n in $numbers; do
  help=$("$tool" --help "$n") || { echo "effect $n: zor-effect --help $n failed"; failed=1; continue; }
  if grep -q "(not described)" <<<"$help"; then
    echo "effect $n is used but zor-effect --help $n does not describe it:"
    echo "$help"
    failed=1
  fi
done
echo "checked: $(echo $numbers)"
exit $failed
