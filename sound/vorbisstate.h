// The libogg/libvorbis decoder state that both Ogg Vorbis readers (whole
// voices and streamed music) keep, with what has been set up, so a failed or
// finished open clears exactly that.
#pragma once

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstddef>

#include "platform/address_space.h"

namespace sound {

// libvorbis does not check its allocations and crashes where one fails: a
// stream is set up only while a room this large is held (its codebooks and
// decoder state take a few hundred kilobytes; the sample's music 0.2 MB),
// released once its decoder state is made.
constexpr size_t kVorbisRoom = size_t{2} << 20;
inline platform::UncheckedLibraryRoom RoomToDecode() { return platform::UncheckedLibraryRoom(kVorbisRoom); }
// Why a stream is not set up when RoomToDecode says no.
constexpr char kNoRoomToDecode[] = "not enough memory is left to decode it";

struct VorbisState {
  ogg_sync_state sync;
  ogg_stream_state stream;
  ogg_page page;
  ogg_packet packet;
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  bool syncInit = false, streamInit = false, infoInit = false, dspInit = false, blockInit = false;

  void Clear() {
    if (streamInit) ogg_stream_clear(&stream);
    if (blockInit) vorbis_block_clear(&block);
    if (dspInit) vorbis_dsp_clear(&dsp);
    if (infoInit) {
      vorbis_comment_clear(&comment);
      vorbis_info_clear(&info);
    }
    if (syncInit) ogg_sync_clear(&sync);
    syncInit = streamInit = infoInit = dspInit = blockInit = false;
  }
};

}  // namespace sound
