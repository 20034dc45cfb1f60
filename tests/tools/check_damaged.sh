#!/usr/bin/env bash
# check_damaged.sh ZOR_CHECK GAME_DIR WORK_DIR [--count]: makes damaged
# copies of a clean game folder, one damage each (a copy hard-links every
# file it leaves alone), and expects zor-check to exit 1 naming the damaged
# file for each. With --count it only prints how many copies pass.
set -u
check=$1 game=$(cd "$2" && pwd) work=$3 count=${4:-}
rm -rf "$work"
mkdir -p "$work"
failed=0 passed=0 total=0
bin=$(dirname "$check")

# A fake MP3 stream: an ID3 tag and frame headers, as a player's MP3 file
# starts.
mp3() {
  printf 'ID3\x03\x00\x00\x00\x00\x00\x00'
  for _ in $(seq 1 64); do printf '\xff\xfb\x90\x64'; head -c 413 /dev/zero; done
}

# damage NAME FILE_NAMED ACTION [FILE_TOLD]: copies the game, runs ACTION in
# the copy (as a shell text), and checks the lint's verdict: a line naming
# FILE_NAMED, or FILE_TOLD where the finding is on another file (a script).
damage() {
  local name=$1 named=$2 action=$3 told=${4:-$2}
  local copy=$work/$name
  cp -al "$game" "$copy"
  (cd "$copy" && rm -f -- "$named" 2>/dev/null; eval "$action") || { echo "$name: the damage could not be made"; failed=1; return; }
  total=$((total + 1))
  local out rc
  out=$("$check" "$copy" 2>&1)
  rc=$?
  if [ "$rc" -eq 0 ]; then passed=$((passed + 1)); fi
  if [ -z "$count" ] && { [ "$rc" -ne 1 ] || ! grep -qF -- "$copy/$told" <<<"$out"; }; then
    printf '%s\n' "$out" | head -20
    echo "$name: zor-check ended with status $rc; expected 1 and a line naming $copy/$told"
    failed=1
  fi
  rm -rf "$copy"
}


damage empty_window_picture dwq/sys/ta_meswin.dwq ': > dwq/sys/ta_meswin.dwq'
for pic in dwq/bg/bg01.dwq dwq/ev/ev01.dwq dwq/sys/ta_backButton.dwq dwq/ch/$(ls "$game/dwq/ch" | head -1); do
  base=$(basename "$pic" .dwq)
  damage "cut_$base" "$pic" "head -c \$(( \$(stat -c %s '$game/$pic') / 2 )) '$game/$pic' > '$pic'"
  damage "header_only_$base" "$pic" "head -c 64 '$game/$pic' > '$pic'"
done
damage empty_picture dwq/ev/ev02.dwq ': > dwq/ev/ev02.dwq'
damage folder_for_picture dwq/bg/bg01.dwq 'mkdir dwq/bg/bg01.dwq'
damage folder_for_list init/title.xtx 'mkdir init/title.xtx'
damage folder_for_voice cdvaw/mi/mina01.vaw 'mkdir cdvaw/mi/mina01.vaw'
damage emptied_project_list spt/project.xtx ': > spt/project.xtx'
damage sparse_empty_picture dwq/ev/ev01.dwq 'truncate -s 3G dwq/ev/ev01.dwq'
damage mp3_voice cdvaw/mi/mina01.vaw 'mp3 > cdvaw/mi/mina01.vaw'
damage mp3_music wgq/bgm01.wgq 'mp3 > wgq/bgm01.wgq'
damage mp3_sound vaw/sys/logo.vaw 'mp3 > vaw/sys/logo.vaw'
damage cut_voice cdvaw/mi/mina02.vaw "head -c 100 '$game/cdvaw/mi/mina02.vaw' > cdvaw/mi/mina02.vaw"
damage empty_music wgq/mr_lake.wgq ': > wgq/mr_lake.wgq'
damage cut_music wgq/mr_star.wgq "head -c 200 '$game/wgq/mr_star.wgq' > wgq/mr_star.wgq"
damage music_list_that_cannot_play wgq/bgm01.mml 'printf "bgm01 [2:]" > wgq/bgm01.mml'
damage music_list_naming_no_music wgq/bgm01.mml 'printf "bgm01 [2:bgm99]" > wgq/bgm01.mml'
# A screen's default system picture removed, and a screen's list naming a
# picture the game does not have.
damage removed_choice_window_picture dwq/sys/ta_win_select.dwq ':'
damage removed_back_button_picture dwq/sys/ta_backButton.dwq ':'
damage list_naming_no_picture init/SelectMessage.xtx \
  "{ cat '$game/init/SelectMessage.xtx'; printf 'cursorFileName,ta_nosuch\n'; } > init/SelectMessage.xtx"
# A picture whose name the screen makes with a number: a result's dialog
# ("rs_get" with two digits) and a card's seat ("ta_cardseat" 1 to 4).
damage removed_result_dialog_picture dwq/sys/rs_get02.dwq ':'
damage removed_card_seat_picture dwq/sys/ta_cardseat3.dwq ':'
# The galleries' counts' font, loaded while differencePrintFlag keeps its
# default 1 (the scene gallery loads it too, though it draws no counts).
damage removed_gallery_counts_font dwq/sys/ta_sl_font3.dwq ':'
# The parts' pictures: the message window, the mouse pointer, the notice's
# plates removed, and a page-end cursor kind naming a picture the game lacks.
damage removed_message_window_picture dwq/sys/ta_meswin.dwq ':'
damage removed_mouse_pointer dwq/sys/ta_mouse.dwq ':'
damage removed_notice_plates dwq/sys/ta_notice.dwq ':'
damage cursor_list_naming_no_picture init/messageCursor.xtx \
  "{ cat '$game/init/messageCursor.xtx'; printf 'filenameCursor3,ta_nosuch\n'; } > init/messageCursor.xtx"

# Every screen's background removed (the title's default, the
# configuration's, the extras' and the load screen's named ones), and the
# title's or the message window's list emptied.
for bg in title_bg bg_config ex_bg load_bg; do
  damage "removed_background_$bg" "dwq/sys/$bg.dwq" ':'
done
damage emptied_title_list init/title.xtx ': > init/title.xtx'

# A picture the save slots' list names removed, and the sparkles' picture,
# which the script that starts the effect is told of.
for pic in sl_err sl_base; do
  damage "removed_slot_picture_$pic" "dwq/sys/$pic.dwq" ':'
done
damage removed_effect_picture dwq/sys/kirakira.dwq ':' spt/overlays.spt
damage emptied_message_window_list init/messageWindow.xtx ': > init/messageWindow.xtx'

# The backgrounds in a pack volume the game reads (dwqPackLevel,1), and
# Mina's voices in their voice pack, each then damaged.
packed() {  # the packs made in the copy, its loose files left out
  { cat "$game/init/game.xtx"; printf 'dwqPackLevel,1\r\n'; } >init/game.new && rm init/game.xtx &&
    mv init/game.new init/game.xtx &&
    "$bin/zor-pack" dwq/bg dwq/bg0.gtb >/dev/null && rm -r dwq/bg &&
    "$bin/zor-sound" pack cdvaw/mi.vpk cdvaw/mi/*.vaw >/dev/null && rm -r cdvaw/mi
}
damage packed_picture_damaged dwq/bg0.gpk 'packed && head -c 200 /dev/zero | dd of=dwq/bg0.gpk conv=notrunc 2>/dev/null'
damage packed_pictures_cut_short dwq/bg0.gtb 'packed && truncate -s 1000 dwq/bg0.gpk'
damage voice_pack_cut cdvaw/mi.vpk 'packed && truncate -s 1000 cdvaw/mi.vpk'
damage voice_in_pack_damaged cdvaw/mi.vpk 'packed && head -c 200 /dev/zero | dd of=cdvaw/mi.vpk bs=1 seek=0 conv=notrunc 2>/dev/null'
damage voice_pack_without_data cdvaw/mi.vtb 'packed && rm cdvaw/mi.vpk'

# The data lists as the game reads them: a word over 127 bytes (the game
# boxes and stops reading the list there), a 3 GiB sparse list (refused
# from its size), an emptied screen list whose default variable the game
# cannot find, a damaged scene table, and a one-byte game's two-byte texts.
long_word=$(printf 'a%.0s' $(seq 1 200))
for list in mok/systemse spt/cglist01 spt/charaname spt/selist spt/function; do
  damage "long_word_$(basename $list)" "$list.xtx" \
    "{ cat '$game/$list.xtx'; printf '%s,1\r\n' '$long_word'; } > $list.xtx"
done
damage sparse_face_list spt/facelist.xtx 'truncate -s 3G spt/facelist.xtx'
damage emptied_place_list init/SelectPlace.xtx ': > init/SelectPlace.xtx'
damage emptied_variable_list spt/var.fxf ': > spt/var.fxf'
damage emptied_call_list spt/command.xtx ': > spt/command.xtx'
damage garbage_scene_table spt/scene.dat 'head -c 300 /dev/urandom > spt/scene.dat'
damage sparse_scene_table spt/scene.dat 'truncate -s 3G spt/scene.dat'
damage scene_table_cut spt/scene.dat "head -c 20 '$game/spt/scene.dat' > spt/scene.dat"
onebyte() {  # "codeByte,1" in the copy's init/game
  { cat "$game/init/game.xtx"; printf 'codeByte,1\r\n'; } >init/game.new && rm init/game.xtx && mv init/game.new init/game.xtx
}
damage one_byte_game_back_log_defaults init/BackLog.xtx 'onebyte && cp "$game/init/BackLog.xtx" init/BackLog.xtx'

# The lists a screen cannot do without, emptied or cut short (at a line's
# end, or inside a value), a title button naming a screen the game lacks,
# and the data lists the screens read, emptied, cut or garbled: each of a
# screen the sample makes.
damage emptied_story_text_list init/PrintMessage.xtx ': > init/PrintMessage.xtx'
for list in mainControl save Config SelectHeroin ListenBGM SelectMessage miniGame; do
  damage "emptied_$list" "init/$list.xtx" ": > init/$list.xtx"
done
damage emptied_music_room_list mok/listenbgmlist.xtx ': > mok/listenbgmlist.xtx'
damage cut_result_list init/printResult.xtx "head -n 16 '$game/init/printResult.xtx' > init/printResult.xtx"
damage cut_system_menu_list init/SystemMenu.xtx "head -n 40 '$game/init/SystemMenu.xtx' > init/SystemMenu.xtx"
damage cut_movie_list init/PrintMovie.xtx \
  "head -c \$(( \$(grep -bo 'nextMode,title' '$game/init/PrintMovie.xtx' | cut -d: -f1) + 12 )) '$game/init/PrintMovie.xtx' > init/PrintMovie.xtx"
damage cut_function_list spt/function.xtx "head -n 2 '$game/spt/function.xtx' > spt/function.xtx" spt/music.spt
damage garbled_picture_voices spt/cgVoice.xtx "sed 's/^1,3,/1,x,/' '$game/spt/cgVoice.xtx' > spt/cgVoice.xtx"
damage title_button_naming_no_screen init/title.xtx \
  "sed 's/basicButtonSpecialMode7,33/basicButtonSpecialMode7,19/' '$game/init/title.xtx' > init/title.xtx"

# The configuration screen: its bars' picture removed, a switch's state
# naming no picture, and keys of a bar the screen does not make
# (windowPercent past "volumeNumber,6").
damage removed_config_bar_picture dwq/sys/ta_opt_bar.dwq ':' init/Config.xtx
damage config_switch_without_picture init/Config.xtx \
  "sed '/^musicButton1Filename,/d' '$game/init/Config.xtx' > init/Config.xtx"
damage config_keys_no_control_reads init/Config.xtx \
  "sed 's/^volumeNumber,7/volumeNumber,6/' '$game/init/Config.xtx' > init/Config.xtx"
# A picture gallery list naming a picture the game lacks, and a script
# starting an effect with a value out of its range (the rain's 400 drops).
damage gallery_list_naming_no_picture spt/cglist01.xtx \
  "{ cat '$game/spt/cglist01.xtx'; printf ',ev_end5\r\n'; } > spt/cglist01.xtx"
damage effect_value_out_of_range spt/overlays.spt \
  "printf '  effect 12 13 20 40 400\n  exitscript\n' > overlays.txt && '$bin/zor-asm' overlays.txt spt/overlays.spt >/dev/null && rm overlays.txt"

# A line past the message window picture's right edge (still inside the
# screen) is a warning: the lint says so and exits 0.
copy=$work/window_edge
cp -al "$game" "$copy"
sed -i 's/^sizeX,.*/sizeX,300/' "$copy/init/messageWindow.xtx"
out=$("$check" "$copy" 2>&1)
rc=$?
if [ -z "$count" ] && { [ "$rc" -ne 0 ] || ! grep -q "^$copy/spt/.*: warning: line .* past the message window picture" <<<"$out"; }; then
  printf '%s\n' "$out" | head -20
  echo "window_edge: zor-check ended with status $rc; expected 0 and a warning of a line past the window picture"
  failed=1
fi
rm -rf "$copy"

# A character with transparent parts in place of a background that a
# script loads on channel 0, which draws without the mask: a warning naming
# the script, exit 0.
copy=$work/masked_on_opaque_channel
cp -al "$game" "$copy"
rm "$copy/dwq/bg/bg01.dwq" && cp "$game/dwq/ch/ch01.dwq" "$copy/dwq/bg/bg01.dwq"
out=$("$check" "$copy" 2>&1)
rc=$?
if [ -z "$count" ] && { [ "$rc" -ne 0 ] ||
  ! grep -q "^$copy/spt/.*: warning: picture \"bg01\" has transparent parts, but channel 0 draws" <<<"$out"; }; then
  printf '%s\n' "$out" | head -20
  echo "masked_on_opaque_channel: zor-check ended with status $rc; expected 0 and a warning of a masked picture on channel 0"
  failed=1
fi
rm -rf "$copy"

if [ -n "$count" ]; then
  echo "$passed of $total damaged copies pass"
  exit 0
fi
rm -rf "$work"
exit $failed
