#!/usr/bin/env bash
# run_part_files.sh BIN_DIR WORK_DIR SPFONT_TXT FAULTSHIM
# Each tool writes OUT through OUT.part, a file it makes anew: whatever
# already has that name (a symbolic link to another file, a second name of
# another file, a part file a killed tool left) is neither followed nor
# written, and OUT ends a file of its own. A folder of that name is left
# as it is and the tool names OUT and says why it cannot write it; so it
# does for a file past the size limit (a full disk). The tools that write
# pictures and sounds of their own (zor-effect, zor-movieframes) replace
# whatever stands at OUT itself (a link to another file, a second name, a
# dangling link, a FIFO) without following or opening it, and a signal
# before the part file takes its name leaves the older OUT as it was.
set -uo pipefail
bin=$1 work=$2 spfont=$3 faultshim=$4
rm -rf "$work" && mkdir -p "$work/in/pictures"
failed=0

printf 'key,value\n' >"$work/in/list.txt"
printf 'o = FF8000\noo\n' >"$work/in/grid.txt"
printf 'C4 50\n' >"$work/in/tune.txt"
printf '  wait 1\n  exitscript\n' >"$work/in/script.txt"
"$bin/zor-picture" "$work/in/grid.txt" "$work/in/pictures/a.dwq" || exit 1
for i in $(seq 200); do printf 'key%d,value%d\n' "$i" "$i"; done >"$work/in/big.txt"
"$bin/zor-effect" --size 320x240 --picture 0=hgrad "$work/in/big.png" >/dev/null || exit 1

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
zor-effect|out.png|--size 64x48 --picture 0=hgrad
EOF

# What stands at OUT itself: the tools that draw their output replace it.
# NAME|OUT|the tool's command line, with @ for the folder of OUT
while IFS='|' read -r name out args; do
  for what in symbolic hard dangling fifo; do
    rm -rf "$work/o" "$work/outside" && mkdir -p "$work/o" "$work/outside"
    printf 'precious\n' >"$work/victim"
    case $what in
      symbolic) ln -s "$work/victim" "$work/o/$out" ;;
      hard) ln "$work/victim" "$work/o/$out" ;;
      dangling) ln -s "$work/outside/made" "$work/o/$out" ;;
      fifo) mkfifo "$work/o/$out" ;;
    esac
    status=0
    eval "timeout 60 \"$bin/$name\" ${args//@/$work/o}" >"$work/said" 2>&1 || status=$?
    if [ "$status" = 0 ] && [ "$(cat "$work/victim")" = precious ] && [ ! -e "$work/outside/made" ] &&
       [ -f "$work/o/$out" ] && [ ! -L "$work/o/$out" ] && [ "$(stat -c %h "$work/o/$out")" = 1 ] &&
       [ ! -e "$work/o/$out.part" ]; then
      echo "ok   $name replaces a $what OUT"
    else
      echo "FAIL $name over a $what OUT: exit $status, victim: $(cat "$work/victim")"
      ls -l "$work/o" "$work/outside"
      head -3 "$work/said"
      failed=1
    fi
  done
  # SIGTERM just before the part file takes its name: the older OUT stays.
  rm -rf "$work/o" && mkdir -p "$work/o"
  printf 'older\n' >"$work/o/$out"
  status=0
  eval "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=\"$faultshim\" FAULT_PROGRAM=$name FAULT_PATH=$out.part \
    FAULT_AT=1 FAULT_SIGNAL=TERM timeout 60 \"$bin/$name\" ${args//@/$work/o}" >"$work/said" 2>&1 || status=$?
  if [ "$status" = 143 ] && [ "$(cat "$work/o/$out")" = older ] && [ -z "$(ls "$work/o" | grep '\.part$')" ] &&
     grep -q "^faultshim: SIGTERM at point 1 (rename $work/o/$out.part)" "$work/said"; then
    echo "ok   $name stopped by SIGTERM leaves the older OUT and no part file"
  else
    echo "FAIL $name stopped by SIGTERM: exit $status, OUT: $(head -c 20 "$work/o/$out")"
    ls -l "$work/o"
    head -3 "$work/said"
    failed=1
  fi
done <<EOF
zor-effect|out.png|--size 64x48 --picture 0=hgrad @/out.png
zor-movieframes|frame000.ppm|@ 1 16 8
EOF

# A folder where the part file goes is not the tool's to remove.
rm -rf "$work/o" && mkdir -p "$work/o/out.xtx.part/inside"
status=0
"$bin/zor-list" "$work/in/list.txt" "$work/o/out.xtx" >"$work/said" 2>&1 || status=$?
if [ "$status" = 1 ] &&
   grep -qxF "zor-list: cannot write $work/o/out.xtx: its part file $work/o/out.xtx.part cannot be made (Is a directory)" \
     "$work/said" && [ -d "$work/o/out.xtx.part/inside" ] && [ ! -e "$work/o/out.xtx" ]; then
  echo "ok   a folder named OUT.part is kept, and OUT named with why"
else
  echo "FAIL a folder named OUT.part: exit $status"
  head -3 "$work/said"
  failed=1
fi

# A file past the size limit (ulimit -f, as a full disk) is named with why.
# NAME|OUT|the tool's arguments, OUT last: each makes more than a kilobyte.
while IFS='|' read -r name out args; do
  rm -rf "$work/o" && mkdir -p "$work/o"
  status=0
  eval "(ulimit -f 1; exec \"$bin/$name\" $args \"$work/o/$out\")" >"$work/said" 2>&1 || status=$?
  if [ "$status" = 1 ] && grep -qxF "$name: cannot write $work/o/$out: File too large" "$work/said" &&
     [ ! -e "$work/o/$out" ] && [ ! -e "$work/o/$out.part" ]; then
    echo "ok   $name names OUT past the size limit, and why"
  else
    echo "FAIL $name past the size limit: exit $status"
    ls -l "$work/o"
    head -3 "$work/said"
    failed=1
  fi
done <<EOF
zor-list|out.xtx|"$work/in/big.txt"
zor-picture|out.dwq|"$work/in/big.png"
EOF

[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
