#!/usr/bin/env bash
# run_minimal_japanese.sh ZORGAME SCREENDIFF GAME_DIR EXPECTED_DIR WORK_DIR ZOR_ASM ZOR_CHECK SOURCE_DIR
# The minimal game's Japanese page, as docs/authoring.md writes it: the
# road's narration, which `.wrap` broke by the Japanese rule, with an
# ellipsis and a dash drawn from dwq/sys/spfont24 and a reading over 雷:
# - the page is three lines, the first ending where "う！」" may not begin
#   a line;
# - it shows as stored (minimal_road.png: run with ZOR_WRITE_EXPECTED=1 to
#   renew it), and nothing is said on stderr;
# - a copy without dwq/sys/spfont24.dwq shows the page without its
#   ellipsis and dash, says so once on stderr, and zor-check names the
#   page's source line.
set -euo pipefail
program=$1 screendiff=$2 game=$3 expected=$4 work=$5 asm=$6 lint=$7 source=$8
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/run_lib.sh"

"$asm" --dump "$game/spt/scene.spt" >"$work/scene.dump"
check "the road's page is broken by the Japanese rule" grep -qxF \
  '         page "空が暗くなってきた……。遠くで雷#［1かみなり］#］が鳴っている。「急ご\r\nう！」――ユイに手を引かれて、二人は丘を下り、街へ続く道\r\nを歩き出した。"' \
  "$work/scene.dump"

# The scene to its road page (the first answer, as run_minimal.sh plays
# it), shot at 225.
road_input() {
  answer_input 250
  printf '225 screenshot %s\n' "$work/$1.png"
}
rm -rf "$work/road" && clone_game "$work/road"
road_input road_page >"$work/road.input"
run_headless road "$work/road" 230 "$work/road.input"
# The message window (740 x 132 at (30, 456)) to a few pixels: an ellipsis
# or a reading is a few dozen.
check "the page shows its ellipsis, dash and reading" \
  "$screendiff" "$expected/minimal_road.png" "$work/road_page.png" 8 8 30 456 740 132
check "the page prints nothing on stderr" test ! -s "$work/road.err"

rm -rf "$work/bare" && clone_game "$work/bare"
rm "$work/bare/dwq/sys/spfont24.dwq"
road_input bare_page >"$work/bare.input"
run_headless bare "$work/bare" 230 "$work/bare.input"
check "without the picture the page differs" bash -c "! '$screendiff' '$work/road_page.png' '$work/bare_page.png' 0 0 >/dev/null 2>&1"
check "the game says once that the picture is missing" test "$(cat "$work/bare.err")" = \
  'dwq\sys\spfont24.dwq: a text draws the ellipsis "…" from this picture, which the game lacks, so it stays blank, as does every special glyph the picture lacks; make the picture with zor-spfont from tools/spfont/spfont24.txt'
status=0
"$lint" "$work/bare" --source "$source" >"$work/lint.out" 2>&1 || status=$?
check "zor-check refuses the copy" test "$status" = 1
check "zor-check names the page's source line" grep -qF \
  "$source/spt/scene.spt.txt:26: error: this text draws the ellipsis \"…\" from the special glyphs' picture dwq/sys/spfont24.dwq, which the game lacks" \
  "$work/lint.out"
cat "$work/lint.out"
exit $failed
