#!/usr/bin/env bash
# run_part_files.sh BIN_DIR WORK_DIR SPFONT_TXT
# Each tool writes OUT through OUT.part, a file it makes anew: whatever
# already has that name (a symbolic link to another file, a second name of
# another file, a part file a killed tool left) is neither followed nor
# written, and OUT ends a file of its own. A folder of that name is left
# as it is and the tool names OUT.
set -uo pipefail
bin=$1 work=$2 spfont=$3
rm -rf "$work" && mkdir -p "$work/in/pictures"
failed=0

printf 'key,value\n' >"$work/in/list.txt"
printf 'o = FF8000\noo\n' >"$work/in/grid.txt"
printf 'C4 50\n' >"$work/in/tune.txt"
printf '  wait 1\n  exitscript\n' >"$work/in/script.txt"
"$bin/zor-picture" "$work/in/grid.txt" "$work/in/pictures/a.dwq" || exit 1

# NAME|OUT (a name under WORK_DIR)|the tool's arguments, OUT last. Every
# tool makes its part file through one helper: each meets a link there,
# zor-list every kind of name.
while IFS='|' read -r name out args; do
  kinds=symbolic
  [ "$name" = zor-list ] && kinds="symbolic hard stale"
  for what in $kinds; do
    rm -rf "$work/o" && mkdir -p "$work/o"
    printf 'precious\n' >"$work/victim"
    case $what in
      symbolic) ln -s "$work/victim" "$work/o/$out.part" ;;
      hard) ln "$work/victim" "$work/o/$out.part" ;;
      stale) printf 'cut short' >"$work/o/$out.part" ;;
    esac
    # zor-pack writes two files: its data file through a part file too.
    [ "$name" = zor-pack ] && ln -s "$work/victim" "$work/o/bg0.gpk.part"
    status=0
    eval "\"$bin/$name\" $args \"$work/o/$out\"" >"$work/said" 2>&1 || status=$?
    if [ "$status" = 0 ] && [ "$(cat "$work/victim")" = precious ] && [ -f "$work/o/$out" ] &&
       [ ! -L "$work/o/$out" ] && [ "$(stat -c %h "$work/o/$out")" = 1 ] && [ ! -e "$work/o/$out.part" ]; then
      echo "ok   $name over a $what OUT.part"
    else
      echo "FAIL $name over a $what OUT.part: exit $status, victim: $(cat "$work/victim")"
      ls -l "$work/o"
      head -3 "$work/said"
      failed=1
    fi
  done
done <<EOF
zor-list|out.xtx|"$work/in/list.txt"
zor-picture|out.dwq|"$work/in/grid.txt"
zor-pack|bg0.gtb|"$work/in/pictures"
zor-sound|out.wgq|tune "$work/in/tune.txt"
zor-asm|out.spt|"$work/in/script.txt"
zor-spfont|out.dwq|"$spfont"
EOF

# A folder where the part file goes is not the tool's to remove.
rm -rf "$work/o" && mkdir -p "$work/o/out.xtx.part/inside"
status=0
"$bin/zor-list" "$work/in/list.txt" "$work/o/out.xtx" >"$work/said" 2>&1 || status=$?
if [ "$status" = 1 ] && grep -qxF "zor-list: cannot write $work/o/out.xtx" "$work/said" &&
   [ -d "$work/o/out.xtx.part/inside" ] && [ ! -e "$work/o/out.xtx" ]; then
  echo "ok   a folder named OUT.part is kept and OUT named"
else
  echo "FAIL a folder named OUT.part: exit $status"
  head -3 "$work/said"
  failed=1
fi

[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
