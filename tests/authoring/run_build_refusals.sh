#!/usr/bin/env bash
# run_build_refusals.sh BIN_DIR WORK_DIR
# zor-build names what it cannot take: each source folder below holds one
# mistake; zor-build exits 1, prints the line given (the file and the
# problem) and leaves the game folder as the last good build made it.
set -euo pipefail
bin=$1 work=$2
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/../app/run_lib.sh"

# A source folder the build takes whole: one list and one script.
base() {
  rm -rf "$work/src" && mkdir -p "$work/src/init" "$work/src/spt"
  : >"$work/src/init/game.txt"
  printf 'sys\n' >"$work/src/spt/project.txt"
  printf '  endgame\n' >"$work/src/spt/sys.spt.txt"
}

# refused NAME EXPECTED_LINE: builds $work/src into $work/game, which a good
# build made before; the build must fail with EXPECTED_LINE on stderr and
# leave the game folder's files as they were.
refused() {
  local name=$1 expected=$2 status=0
  "$bin/zor-build" "$work/src" "$work/game" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  check "$name: exit 1" test "$status" = 1
  check "$name: says so" grep -qxF -- "$expected" "$work/$name.err"
  grep -qxF -- "$expected" "$work/$name.err" || cat "$work/$name.err"
  check "$name: the last game stays" cmp -s "$work/good.list" <(cd "$work/game" && find . -type f | sort)
}

base
"$bin/zor-build" "$work/src" "$work/game" >"$work/good.out" 2>&1 || { cat "$work/good.out"; exit 1; }
(cd "$work/game" && find . -type f | sort) >"$work/good.list"
src=$work/src

base; printf 'GIF89a' >"$src/spt/logo.gif"
refused "unknown kind of file" \
  "$src/spt/logo.gif: unknown kind of file \".gif\" in spt/: a list is NAME.txt (NAME.fxf.txt inverted), a script NAME.spt.txt, a scene table NAME.scene.txt"

base; mkdir -p "$src/cdvaw/yu"; printf 'note 440 100\n' >"$src/cdvaw/yu/mi0001.txt"
refused "a voice against the folder rule" \
  "$src/cdvaw/yu/mi0001.txt: the game finds voice \"mi0001\" in cdvaw/mi/ only (put it there, or directly in cdvaw/ to have it placed)"

base; mkdir -p "$src/cdvaw"; printf 'note 440 100\n' >"$src/cdvaw/my voice.txt"
refused "a name the game cannot use" \
  "$src/cdvaw/my voice.txt: the name holds a blank, a comma or a backslash, which split or end a name in the game's lists"

# A name in Shift_JIS on disk is told printably, its bytes as escapes.
base; mkdir -p "$src/cdvaw"; printf 'note 440 100\n' >"$src/cdvaw/$(printf 'yu\x83\x41.txt')"
refused "a name that is not UTF-8" \
  "$src/cdvaw/yu\\x83A.txt: the name holds a character the game's CP932 names cannot hold"

# A link copied as a link leads nowhere: where it leads, and how to copy.
base; mkdir -p "$src/dwq/sys"; ln -s ../../../../nowhere/spfont24.txt "$src/dwq/sys/spfont24.spfont.txt"
refused "a link that leads nowhere" \
  "$src/dwq/sys/spfont24.spfont.txt: is a symbolic link to ../../../../nowhere/spfont24.txt, which does not exist (copy a source folder with cp -rL, which copies what its links lead to)"

base; mkdir -p "$src/dwq/sys"; echo 'drawn later' >"$src/dwq/sys/title.png"
refused "a picture that is not one" \
  "$src/dwq/sys/title.png: is not a PNG file: it begins with the bytes 64 72 61 77 6E 20 6C 61"

# A photograph saved as .png, and a PNG saved as .jpg: what each is, and
# the name that has it read.
base; mkdir -p "$src/dwq/bg"; printf '\xff\xd8\xff\xe0\x00\x10JFIF\x00' >"$src/dwq/bg/bg01.png"
refused "a JPEG named .png" \
  "$src/dwq/bg/bg01.png: is not a PNG file: it is a JPEG picture; name it .jpg to have it read as one"
base; mkdir -p "$src/dwq/bg"; printf '\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR' >"$src/dwq/bg/bg01.jpg"
refused "a PNG named .jpg" \
  "$src/dwq/bg/bg01.jpg: is not a JPEG file: it is a PNG picture; name it .png to have it read as one"

base; mkdir -p "$src/dwq/sys"; printf '. = 000000\n..\n' >"$src/dwq/sys/cursor.txt"
printf '# scales\ndwq/sys/*.txt scale 99\n' >"$src/zor-build.txt"
refused "a bad options line" "$src/zor-build.txt:2: scale \"99\" is not a whole number from 1 to 64"

base; printf 'dwq/bg/*.jpg fit 800x600\n' >"$src/zor-build.txt"
refused "an options line that matches nothing" "$src/zor-build.txt:1: \"dwq/bg/*.jpg\" matches no file of the source folder"

base; mkdir -p "$src/dwq/sys"; printf '. = 000000\n...\n..\n' >"$src/dwq/sys/cursor.txt"
refused "a file the picture tool refuses" "$src/dwq/sys/cursor.txt: refused by zor-picture (its message is above)"
check "... after the tool's own message" grep -q "zor-picture" "$work/a file the picture tool refuses.err"

base; mkdir -p "$src/music"; printf 'A4 100\n' >"$src/music/theme.txt"
refused "an unknown folder" \
  "$src/music/theme.txt: unknown folder \"music/\": a source folder holds init, init2, spt, mok, chart, dwq, wgq, cdvaw, vaw, movie and sav"

# A picture against the folder rule is named, and built: a list may name
# it with its folder.
base; mkdir -p "$src/dwq/bg"; printf '. = 000000\n..\n' >"$src/dwq/bg/ch01.txt"
status=0
"$bin/zor-build" "$src" "$work/game" >"$work/rule.out" 2>"$work/rule.err" || status=$?
check "a picture against the folder rule: built" test "$status" = 0 -a -s "$work/game/dwq/bg/ch01.dwq"
check "a picture against the folder rule: named" grep -qxF \
  "$src/dwq/bg/ch01.txt: warning: a script loads \"ch01\" from dwq/ch/, not dwq/bg/; only a list naming \"bg\\ch01\" finds it here (the option inplace says it belongs there)" \
  "$work/rule.err"

printf 'dwq/bg/ch01.txt inplace\n' >"$src/zor-build.txt"
"$bin/zor-build" "$src" "$work/game" >"$work/inplace.out" 2>"$work/inplace.err" || true
check "... and no more once the options say it belongs there" test ! -s "$work/inplace.err"

# `wrap` in the options file: a script's long English page is broken by
# the game's layout (the defaults: 28 characters a line, 4 lines a page
# with the speaker's name), and zor-check passes what it made; without
# it zor-check names the page; a list takes no `wrap`.
base; : >"$src/init/PrintMessage.txt"
printf '  text "Yui\\r\\nThe storm passed in the night, the road to the town is open again and the bells ring at noon today."\n  endgame\n' \
  >"$src/spt/sys.spt.txt"
printf 'spt/*.spt.txt wrap\n' >"$src/zor-build.txt"
status=0
"$bin/zor-build" "$src" "$work/wrapped" >"$work/wrap.out" 2>"$work/wrap.err" || status=$?
check "wrap: built, and zor-check says nothing" test "$status" = 0 -a ! -s "$work/wrap.err"
cat "$work/wrap.err"
check "wrap: two pages, the name on each" test "$("$bin/zor-asm" --dump "$work/wrapped/spt/sys.spt" | grep -F ' page "')" = \
  "$(printf '%s\n' '         page "Yui\r\nThe storm passed in the\r\nnight, the road to the town\r\nis open again and the bells"' \
    '         page "Yui\r\nring at noon today."')"
: >"$src/zor-build.txt"
status=0
"$bin/zor-build" "$src" "$work/wrapped" >"$work/nowrap.out" 2>"$work/nowrap.err" || status=$?
check "without wrap: zor-check names the page" test "$status" = 1
check "... with its line" grep -qxF \
  "$src/spt/sys.spt.txt:1: error: this page does not fit the message window of init/PrintMessage: line 2 reaches x 2575, past the screen's right edge at 800" \
  "$work/nowrap.err"
printf 'init/game.txt wrap\n' >"$src/zor-build.txt"
status=0
"$bin/zor-build" "$src" "$work/listwrap" >"$work/listwrap.out" 2>"$work/listwrap.err" || status=$?
check "wrap on a list: exit 1, nothing written" test "$status" = 1 -a ! -e "$work/listwrap"
check "wrap on a list: says so" grep -qxF \
  "$src/zor-build.txt:1: wrap does not apply to init/game.txt (lists take no options)" "$work/listwrap.err"

# Without zor-check beside it, zor-build stops and names it.
base
mkdir -p "$work/lonebin"
cp "$bin/zor-build" "$work/lonebin/"
for tool in zor-list zor-asm zorgame; do ln -sf "$bin/$tool" "$work/lonebin/$tool"; done
refused_bin() {
  local status=0
  "$work/lonebin/zor-build" "$work/src" "$work/game" >"$work/lone.out" 2>"$work/lone.err" || status=$?
  check "no zor-check: exit 1" test "$status" = 1
  check "no zor-check: says so" grep -qxF "zor-build: zor-check is not beside zor-build (in $work/lonebin): build it or copy it there" "$work/lone.err"
}
refused_bin

# Packs: the pictures of a folder into a volume, the voices of a folder
# into a voice pack; the packed files are not shipped one by one.
# refused_pack NAME EXPECTED_LINE: exit 1 with the line, and nothing written.
refused_pack() {
  local status=0
  "$bin/zor-build" "$src" "$work/packed" >"$work/$1.out" 2>"$work/$1.err" || status=$?
  check "$1: exit 1" test "$status" = 1
  check "$1: says so" grep -qxF -- "$2" "$work/$1.err"
  grep -qxF -- "$2" "$work/$1.err" || cat "$work/$1.err"
  check "$1: nothing written" test ! -e "$work/packed"
}
base; mkdir -p "$src/dwq/bg" "$src/cdvaw"
printf '. = 000000\n..\n' >"$src/dwq/bg/bg01.txt"
printf '. = 000000\n..\n' >"$src/dwq/bg/bg02.txt"
printf 'note 440 100\n' >"$src/cdvaw/ke0001.txt"
printf 'pack dwq/bg bg0\npack cdvaw/ke\n' >"$src/zor-build.txt"
refused_pack "a picture pack the game would not read" \
  "$src/zor-build.txt:1: the game reads pack bg0 only with dwqPackLevel 1 or more, and init/game.txt does not set dwqPackLevel; add the line \"dwqPackLevel,1\" to init/game.txt"
printf 'dwqPackLevel,0\n' >"$src/init/game.txt"
refused_pack "a picture pack at level 0" \
  "$src/zor-build.txt:1: the game reads pack bg0 only with dwqPackLevel 1 or more, and init/game.txt sets dwqPackLevel to 0; add the line \"dwqPackLevel,1\" to init/game.txt"
# The list read as the game reads it: "key," gives its key an empty value,
# so the next line's key stays a key, and the first pair of a key counts.
printf 'title,\ndwqPackLevel,0\ndwqPackLevel,1\n' >"$src/init/game.txt"
refused_pack "the first of two levels, after a key without a value" \
  "$src/zor-build.txt:1: the game reads pack bg0 only with dwqPackLevel 1 or more, and init/game.txt sets dwqPackLevel to 0; add the line \"dwqPackLevel,1\" to init/game.txt"
printf 'dwqPackLevel,1\n' >"$src/init/game.txt"
# A member the pack tool refuses is named by the author's file, not by the
# build's staging folder.
printf 'not a picture\n' >"$src/dwq/bg/bg03.dwq"
refused_pack "a pack member the pack tool refuses" \
  "zor-pack: $src/dwq/bg/bg03.dwq is not a picture file (shorter than its header)"
check "... and the staging folder is not named" bash -c "! grep -q 'zor-build-new' '$work/a pack member the pack tool refuses.err'"
rm "$src/dwq/bg/bg03.dwq"
status=0
"$bin/zor-build" "$src" "$work/game" >"$work/packs.out" 2>&1 || status=$?
check "packs: built" test "$status" = 0
for file in dwq/bg0.gtb dwq/bg0.gpk cdvaw/ke.vpk cdvaw/ke.vtb; do
  check "packs: the game holds $file" test -s "$work/game/$file"
done
check "packs: no single files beside them" test ! -e "$work/game/dwq/bg" -a ! -e "$work/game/cdvaw/ke"

# A game folder that holds only empty folders (a build tool makes the
# folder of its output first) is built into.
base; mkdir -p "$work/fresh/sav"
status=0
"$bin/zor-build" "$src" "$work/fresh" >"$work/fresh.out" 2>&1 || status=$?
check "a folder of empty folders: built" test "$status" = 0 -a -s "$work/fresh/spt/sys.spt"

# A folder that holds nothing but a save folder (what is left of a game
# folder whose game is gone) is built into, and its saves kept.
base; mkdir -p "$work/leftover/sav/chart0"
printf 'slot 0\n' >"$work/leftover/sav/data0.sav"
printf 'chart slot\n' >"$work/leftover/sav/chart0/slot1.dat"
status=0
"$bin/zor-build" "$src" "$work/leftover" >"$work/leftover.out" 2>&1 || status=$?
check "a folder of saves alone: built" test "$status" = 0 -a -s "$work/leftover/spt/sys.spt"
check "a folder of saves alone: the saves kept" \
  test "$(cat "$work/leftover/sav/data0.sav" "$work/leftover/sav/chart0/slot1.dat")" = "$(printf 'slot 0\nchart slot')"

# A game folder named with a trailing slash: built, and built again, with
# nothing of the build's left inside or beside it.
base
for round in 1 2; do
  status=0
  "$bin/zor-build" "$src" "$work/slash/" >"$work/slash.out" 2>&1 || status=$?
  check "a game folder named with a trailing slash, build $round: exit 0" test "$status" = 0
done
check "... nothing of the build's inside or beside it" \
  test -z "$(ls -a "$work/slash" | grep zor-build; compgen -G "$work/slash.zor-build-*" || true)"

# A source folder named relatively: the assembler names the script's line
# as the lint names its findings, by the folder as written.
base; printf '  goto nowhere\n' >"$src/spt/sys.spt.txt"
status=0
(cd "$work" && "$bin/zor-build" src game) >"$work/relative.out" 2>"$work/relative.err" || status=$?
check "a script's mistake, the source named relatively: exit 1" test "$status" = 1
check "... told as src/spt/sys.spt.txt:1: error:" \
  grep -qxF "src/spt/sys.spt.txt:1: error: label nowhere is not defined" "$work/relative.err"
grep -qxF "src/spt/sys.spt.txt:1: error: label nowhere is not defined" "$work/relative.err" || cat "$work/relative.err"

# Built from inside the game folder: the build enters the new game folder
# where it was, and zor-check checks that one.
base
for round in 1 2; do
  status=0
  (cd "$work/game" && "$bin/zor-build" ../src .) >"$work/inside.out" 2>"$work/inside.err" || status=$?
  check "built from inside the game folder, build $round: exit 0" test "$status" = 0
  [ "$status" = 0 ] || cat "$work/inside.err"
done
check "... the game folder whole" test -s "$work/game/spt/sys.spt" -a -s "$work/game/sav/sysfile.org"

# A game file that cannot be written for want of room: the file and the
# reason named once, no line for each file after it, and the last game
# left as it was. A limit on the size of the files written (ulimit -f)
# stands for a full disk everywhere; where this may mount, a small file
# system filled up is the full disk itself.
base; mkdir -p "$src/dwq/bg"
for n in 1 2 3 4 5 6; do
  awk -v seed="$n" 'BEGIN { srand(seed); print ". = 000000"; print "x = ffffff"
    for (y = 0; y < 100; y++) { row = ""; for (x = 0; x < 200; x++) row = row (rand() < 0.5 ? "." : "x"); print row } }' \
    >"$src/dwq/bg/bg0$n.txt"
done
"$bin/zor-build" "$src" "$work/game" >"$work/roomy.out" 2>&1 || { cat "$work/roomy.out"; exit 1; }
(cd "$work/game" && find . -type f | sort) >"$work/roomy.list"
# no_room NAME REASON GAME_DIR PICTURE: the build's exit and lines, naming
# PICTURE (a pattern: which picture fills a disk first depends on the
# order in which the conversions that run at once write).
no_room() {
  check "$1: exit 1" test "$status" = 1
  check "$1: the file and the reason, once" test "$(grep -c "$2" "$work/$1.err")" = 1
  check "$1: ... named" grep -qE "^zor-build: cannot write $3\.zor-build-new\.[0-9]+/dwq/bg/($4)\.dwq \(made from $src/dwq/bg/($4)\.txt\): $2$" "$work/$1.err"
  check "$1: then what became of the build, and nothing else" test "$(sed 1d "$work/$1.err")" = \
    "zor-build: the build stopped at that file and removed what it had made; $3 was left as it was"
  test "$(wc -l <"$work/$1.err")" = 2 || cat "$work/$1.err"
}
printf 'dwq/bg/*.txt scale 2\n' >"$src/zor-build.txt"
status=0
(ulimit -f 64; "$bin/zor-build" "$src" "$work/game") >"$work/a file size limit.out" 2>"$work/a file size limit.err" || status=$?
no_room "a file size limit" "File too large" "$work/game" bg01
check "a file size limit: nothing left beside the game" test -z "$(compgen -G "$work/game.zor-build-*" || true)"
check "a file size limit: the last game stays" cmp -s "$work/roomy.list" <(cd "$work/game" && find . -type f | sort)
if unshare -m true 2>/dev/null; then
  mkdir -p "$work/small"
  status=0
  unshare -m bash -c 'mount -t tmpfs -o size=256k none "$1" || exit 9
    status=0; "$2/zor-build" "$3" "$1/game" || status=$?; ls -A "$1" >"$4"; exit $status' \
    _ "$work/small" "$bin" "$src" "$work/small.list" >"$work/a full disk.out" 2>"$work/a full disk.err" || status=$?
  no_room "a full disk" "No space left on device" "$work/small/game" "bg0[1-6]"
  check "a full disk: nothing left on it" test ! -s "$work/small.list"
else
  echo "skip a full disk: no right to mount here"
fi

# A folder that is not a game is never replaced.
mkdir -p "$work/photos" && echo keep >"$work/photos/holiday.jpg"
status=0
"$bin/zor-build" "$work/src" "$work/photos" 2>"$work/photos.err" || status=$?
check "a folder that is no game: exit 1" test "$status" = 1
check "a folder that is no game: says so" grep -qF "$work/photos: not empty and not a game folder" "$work/photos.err"
check "a folder that is no game: left alone" test "$(cat "$work/photos/holiday.jpg")" = keep

exit $failed
