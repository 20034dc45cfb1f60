#!/usr/bin/env bash
# run_minimal.sh ZORGAME SCREENDIFF GAME_DIR EXPECTED_DIR WORK_DIR ZOR_ASM
# The minimal game of docs/authoring.md end to end, headless, on copies of
# build/<tree>/minimal-game:
# - it starts straight into the scene (no logo, no title) and shows no box:
#   the shipped system file is enough for a first start; nothing is
#   written on stderr;
# - the question answered both ways runs its own branch (minimal_sea.png,
#   minimal_town.png: run with ZOR_WRITE_EXPECTED=1 to renew them); both
#   ways end on the title (minimal_title.png);
# - the question stands in its window (minimal_question.png); the save
#   and load screens show their headings, SAVE and LOAD, over the slots
#   (minimal_save.png, minimal_load.png);
# - saving on the page after the answer (S, slot 1, the right button back
#   to the scene) and loading it in a new run (L at the first page, slot 1)
#   brings that page back;
# - the letter (spt/letter: one long English line that `.wrap` broke into
#   two pages) shows both pages (minimal_letter1.png, minimal_letter2.png);
# - the scene gallery (the title's extras, its scene button): its one cell
#   is covered before the ending has been played, shows the ending's
#   thumbnail after it in the same run and in a later run (the film flag
#   reached the system file), and a click on it replays the ending, which
#   comes back to the gallery;
# - the picture gallery (the extras' pictures button): its one cell is
#   covered before the scene has shown the dune and shows its thumbnail
#   after; a click shows the picture whole (minimal_picture.png), the right
#   button comes back;
# - the question is timed: its bar stands in the time-limit window of its
#   own (minimal_question.png);
# - the configuration screen (the title's CONFIG button) as the guide builds
#   it: the music's bar and switch, the text speed, the screen radio, Yui's
#   voice button and the window sample (minimal_config.png); the music
#   dragged to its left end is kept in the system file as volume 60 (40 dB
#   below full: faint, not silent), Yui's voice switched off by her button
#   too, and the back button returns to the title.
set -euo pipefail
program=$1 screendiff=$2 game=$3 expected=$4 work=$5 asm=$6
rm -rf "$work" && mkdir -p "$work"
source "$(dirname "$0")/run_lib.sh"

# fresh NAME: a copy of the game in $work/NAME.
fresh() { rm -rf "$work/$1" && clone_game "$work/$1"; }

# The scene up to the question: two pages (the second voiced), then the
# answer at the question's first or second line, the branch's page, the
# road's page and the title.
answer() {  # answer Y: the input script picking the answer at height Y
  answer_input "$1"
  printf '230 button 0 down\n231 button 0 up\n'
}

# A start as the guide makes it says nothing on stderr.
fresh quiet
: >"$work/quiet.input"
run_headless quiet "$work/quiet" 60 "$work/quiet.input"
check "the start prints nothing on stderr" test ! -s "$work/quiet.err"
[ -s "$work/quiet.err" ] && cat "$work/quiet.err"

fresh sea
{ answer 250; printf '118 screenshot %s\n' "$work/question.png"; } >"$work/sea.input"
run_headless sea "$work/sea" 320 "$work/sea.input"
check "the question stands in its window" "$screendiff" "$expected/minimal_question.png" "$work/question.png" 8 480
check "the first answer runs the sea's branch" "$screendiff" "$expected/minimal_sea.png" "$work/branch250.png" 8 480
check "the story ends on the title" "$screendiff" "$expected/minimal_title.png" "$work/sea.png" 8 480
check "the first start found the shipped system file" test -s "$work/sea/sav/sysfile.sav"

fresh town
answer 280 >"$work/town.input"
run_headless town "$work/town" 320 "$work/town.input"
check "the second answer runs the town's branch" "$screendiff" "$expected/minimal_town.png" "$work/branch280.png" 8 480
check "the two branches differ" test "$(cksum <"$work/branch250.png")" != "$(cksum <"$work/branch280.png")"
check "the other way ends on the title too" "$screendiff" "$expected/minimal_title.png" "$work/town.png" 8 480

# Save on the sea's page: S opens the save screen, slot 1 saves, the right
# button goes back to the scene.
fresh saved
{ save_input 250; printf '198 screenshot %s\n' "$work/savescreen.png"; } >"$work/save.input"
run_headless save "$work/saved" 280 "$work/save.input"
check "the save screen shows its heading" "$screendiff" "$expected/minimal_save.png" "$work/savescreen.png" 8 480
check "the slot file was written" test -s "$work/saved/sav/data0.sav"
check "the save screen went back to the saved page" "$screendiff" "$work/branch250.png" "$work/save.png" 8 480

# A new run on the saved folder: L at the first page, slot 1.
{ load_input; printf '78 screenshot %s\n' "$work/loadscreen.png"; } >"$work/load.input"
run_headless load "$work/saved" 160 "$work/load.input"
check "the load screen shows its heading" "$screendiff" "$expected/minimal_load.png" "$work/loadscreen.png" 8 480
check "loading brings the saved page back" "$screendiff" "$work/branch250.png" "$work/load.png" 8 480
check "the run started on another page" test "$(cksum <"$work/first.png")" != "$(cksum <"$work/load.png")"
# The letter, played by a control script of its own: its two pages as
# zor-build assembled them, each shown whole and clicked on.
fresh letter
printf '  callscript "letter"\n  endgame\n' >"$work/letter.txt"
"$asm" "$work/letter.txt" "$work/letter/spt/sys.spt" >/dev/null
cat >"$work/letter.input" <<INPUT
1 move -5 700
148 screenshot $work/letter1.png
150 button 0 down
151 button 0 up
298 screenshot $work/letter2.png
INPUT
run_headless letter "$work/letter" 300 "$work/letter.input"
"$asm" --dump "$game/spt/letter.spt" >"$work/letter.dump"
check "the letter is two pages: three lines and two" test "$(grep -F ' page "' "$work/letter.dump")" = \
  "$(printf '%s\n' '         page "Dear Yui, the storm passed\r\nin the night and the road is\r\nopen again. Meet me at the"' \
    '         page "lighthouse when the bells\r\nring at noon."')"
check "the letter's first page" "$screendiff" "$expected/minimal_letter1.png" "$work/letter1.png" 8 480
check "the letter's second page" "$screendiff" "$expected/minimal_letter2.png" "$work/letter2.png" 8 480
check "the letter's run prints nothing on stderr" test ! -s "$work/letter.err"

check "playing both ways, saving and loading print nothing on stderr" \
  test -z "$(cat "$work"/{sea,town,save,load}.err)"
cat "$work"/{sea,town,save,load}.err

# The scene gallery. A copy opening on its title (nextMode,title in
# init/nothing, a list the game reads as CP932 text) reaches it before the
# ending is played; the cell is 130 x 100 at (85, 113), its cover a grey
# check, the ending's thumbnail holds the road's colour 8C826E.
title_first() { printf 'nextMode,title\r\n' >"$1/init/nothing.xtx"; }
# gallery_input FRAME: the title's extras button at FRAME, the extras'
# scene button 30 frames later, the gallery shot to $work/gallery$FRAME.png
# 30 frames after that.
gallery_input() {
  click "$1" 400 540
  click $(($1 + 30)) 400 420
  printf '%d screenshot %s\n' $(($1 + 60)) "$work/gallery$1.png"
}
cell_shows() {  # cell_shows PNG RRGGBB N: N pixels of the colour in the cell
  "$screendiff" "#$2" "$1" 0 $((800 * 600 - $3)) >/dev/null 2>&1
}
fresh covered
title_first "$work/covered"
gallery_input 20 >"$work/covered.input"
run_headless covered "$work/covered" 100 "$work/covered.input"
check "before the ending the cell is covered" cell_shows "$work/gallery20.png" 3c3c46 5000
check "before the ending no thumbnail shows" bash -c "! \"$screendiff\" '#8c826e' '$work/gallery20.png' 0 $((800 * 600 - 1)) >/dev/null 2>&1"

# The ending played, the story ends on the title: the gallery in the same run.
# The road's page (the ending) is shot at frame 225, the title follows the
# click at 230.
fresh seen
{ answer_input 250; printf '225 screenshot %s\n230 button 0 down\n231 button 0 up\n' "$work/road.png"
  gallery_input 240; } >"$work/seen.input"
run_headless seen "$work/seen" 320 "$work/seen.input"
check "after the ending the cell shows its thumbnail" cell_shows "$work/gallery240.png" 8c826e 3000

# A later run on that folder finds the scene seen (the film flag reached
# sav/sysfile.sav); a click on the cell replays the ending's page, whose
# click comes back to the gallery.
title_first "$work/seen"
{ gallery_input 20; click 100 150 163; printf '200 screenshot %s\n210 button 0 down\n211 button 0 up\n' "$work/replay.png"
} >"$work/kept.input"
run_headless kept "$work/seen" 260 "$work/kept.input"
check "a later run finds the scene seen" cell_shows "$work/gallery20.png" 8c826e 3000
check "the cell's click replays the ending's page" "$screendiff" "$work/road.png" "$work/replay.png" 8 480
check "the replay's end comes back to the gallery" "$screendiff" "$work/gallery20.png" "$work/kept.png" 8 480
check "the gallery runs print nothing on stderr" test -z "$(cat "$work"/{covered,seen,kept}.err)"
cat "$work"/{covered,seen,kept}.err

# The picture gallery: the extras' pictures button opens the one
# character's pictures at once (autoCGCharaFlag,1). Its one cell, the dune
# (bg01, 130 x 100 at (85, 113)), is covered before the scene has shown it
# and shows its thumbnail (the dune's colour BE8A26) after; a click opens
# the picture whole (minimal_picture.png), the right button comes back.
pictures_input() {  # pictures_input FRAME: as gallery_input, the pictures button
  click "$1" 400 540
  click $(($1 + 30)) 400 360
  printf '%d screenshot %s\n' $(($1 + 60)) "$work/pictures$1.png"
}
fresh pictures_covered
title_first "$work/pictures_covered"
pictures_input 20 >"$work/pictures_covered.input"
run_headless pictures_covered "$work/pictures_covered" 100 "$work/pictures_covered.input"
check "before the scene the picture's cell is covered" cell_shows "$work/pictures20.png" 3c3c46 5000
check "before the scene no picture thumbnail shows" \
  bash -c "! \"$screendiff\" '#be8a26' '$work/pictures20.png' 0 $((800 * 600 - 1)) >/dev/null 2>&1"
fresh pictures
{ answer_input 250; printf '230 button 0 down\n231 button 0 up\n'; pictures_input 240
  click 310 150 163; printf '340 screenshot %s\n350 button 1 down\n351 button 1 up\n' "$work/picture.png"
} >"$work/pictures.input"
run_headless pictures "$work/pictures" 390 "$work/pictures.input"
check "after the scene the cell shows the picture's thumbnail" cell_shows "$work/pictures240.png" be8a26 3000
check "a click on the cell shows the picture whole" "$screendiff" "$expected/minimal_picture.png" "$work/picture.png" 8 480
check "the right button comes back to the gallery" "$screendiff" "$work/pictures240.png" "$work/pictures.png" 8 480
check "the picture gallery's runs print nothing on stderr" test -z "$(cat "$work"/{pictures_covered,pictures}.err)"
cat "$work"/{pictures_covered,pictures}.err

# The configuration screen: CONFIG on the title at 20 (400, 360), the
# screen shot at 70; the music bar (300 x 20 at (320, 140)) dragged past
# its left end; the back button (100 x 32 at (680, 556)) at 100, the title
# shot at 150. Yui's voice button (88 x 32 at (220, 314)) clicked at 88. A
# word of the system data: the file's words start 64 bytes before; the
# music's volume is at 176, the voice switches of the voice buttons at 1536
# (bit 0: button 1 switched off).
setting() { od -An -t d4 -j $(($2 + 64)) -N 4 "$1" | tr -d ' '; }
fresh config
title_first "$work/config"
{ click 20 400 360; printf '70 screenshot %s\n' "$work/config_screen.png"
  printf '80 move 450 150\n81 button 0 down\n82 move 330 150\n83 move 300 150\n84 button 0 up\n85 move -5 700\n'
  click 88 260 330
  click 100 730 572; printf '150 screenshot %s\n' "$work/config_back.png"; } >"$work/config.input"
run_headless config "$work/config" 160 "$work/config.input"
check "the configuration screen matches its stored screenshot" \
  "$screendiff" "$expected/minimal_config.png" "$work/config_screen.png" 8 480
check "the music at its left end is kept as volume 60" test "$(setting "$work/config/sav/sysfile.sav" 176)" -eq 60
check "Yui's voice button switched her voice off" test "$(setting "$work/config/sav/sysfile.sav" 1536)" -eq 1
check "the back button returns to the title" "$screendiff" "$expected/minimal_title.png" "$work/config_back.png" 8 480
check "the configuration's run prints nothing on stderr" test ! -s "$work/config.err"
cat "$work/config.err"
exit $failed
