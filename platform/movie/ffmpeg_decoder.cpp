// The movie decoder over libavformat, libavcodec, libswscale and
// libswresample, built as the module the movie service loads on first use.
// Everything runs on the caller's thread.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/audio.h"
#include "platform/movie/decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform::movie {

namespace {

// One tick of the 100-ns scale as an FFmpeg rational, so av_rescale_q converts stream timestamps
// straight into units.
constexpr AVRational kUnitBase{1, kUnits};
// Packets a stream may queue while the other one is looked for; a file
// interleaved worse than that is read as if the stream ended.
constexpr size_t kQueueLimit = 4096;
// Packets the decoder may reject over a stream's whole life; only Close resets the count.
constexpr int kMaxDecodeErrors = 32;

// Times of any size a container may declare, held at the ends of the range
// instead of wrapping.
int64_t Saturated(bool overflowed, int64_t value, bool negative) {
  // On overflow the sign of the true result picks the end of the range, so a time can only stick
  // at INT64_MIN or INT64_MAX.
  if (!overflowed) return value;
  return negative ? INT64_MIN : INT64_MAX;
}
// A container time (AV_TIME_BASE units) in 100-ns units.
int64_t ToUnits(int64_t avTime) {
  int64_t units = 0;
  // The flag is taken before the result is read.
  const bool overflowed = __builtin_mul_overflow(avTime, kUnits / AV_TIME_BASE, &units);
  // The true product has avTime's sign, so an overflowing negative time clamps to INT64_MIN.
  return Saturated(overflowed, units, avTime < 0);
}
int64_t Plus(int64_t a, int64_t b) {
  int64_t sum = 0;
  const bool overflowed = __builtin_add_overflow(a, b, &sum);
  // A sum can overflow only toward b's sign, so b < 0 means it went below INT64_MIN; for example,
  // Plus(INT64_MAX, 1) gives INT64_MAX.
  return Saturated(overflowed, sum, b < 0);
}
int64_t Minus(int64_t a, int64_t b) {
  int64_t difference = 0;
  const bool overflowed = __builtin_sub_overflow(a, b, &difference);
  // Subtracting a positive b can only overflow downward, so the result clamps to INT64_MIN; a
  // negative b clamps it to INT64_MAX.
  return Saturated(overflowed, difference, b > 0);
}

struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

// One decoded stream: its packets wait in queue until DecodeFrame asks for them; flushed means the
// decoder was sent the null packet that drains it, and ended means no more frames will come.
struct Stream {
  int index = -1;
  AVCodecContext* ctx = nullptr;
  AVRational timeBase{1, 1};
  std::deque<PacketPtr> queue;
  bool flushed = false;
  bool ended = false;
  int errors = 0;
  void Close() {
    avcodec_free_context(&ctx);
    index = -1;
    queue.clear();
    flushed = ended = false;
    errors = 0;
  }
};

class FfmpegDecoder final : public Decoder {
 public:
  ~FfmpegDecoder() override { Close(); }

  bool Open(const std::string& hostPath, const std::vector<std::string>& missing, MovieInfo* info) override {
    // Releases any earlier file first, so Open can be called again on the same decoder.
    Close();
    missing_ = missing;
    if (avformat_open_input(&fmt_, hostPath.c_str(), nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(fmt_, nullptr) < 0) return false;
    // The container's start time is kept so that ToTime can make timestamps count from zero.
    startOffset_ = fmt_->start_time != AV_NOPTS_VALUE ? ToUnits(fmt_->start_time) : 0;
    info->hasVideo = OpenStream(AVMEDIA_TYPE_VIDEO, &video_);
    info->hasAudio = OpenStream(AVMEDIA_TYPE_AUDIO, &audio_);
    const int v = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (v >= 0) {
      info->width = fmt_->streams[v]->codecpar->width;
      info->height = fmt_->streams[v]->codecpar->height;
    }
    // A picture with a side outside 1..16384 closes the video decoder, though hasVideo stays as
    // OpenStream reported it.
    if (info->width <= 0 || info->height <= 0 || info->width > 16384 || info->height > 16384) video_.Close();
    if (fmt_->duration > 0) info->duration = ToUnits(fmt_->duration);
    pending_ = av_frame_alloc();
    shown_ = av_frame_alloc();
    audioFrame_ = av_frame_alloc();
    // The frames are allocated last; if any allocation fails, the open fails and Close frees what
    // was made.
    return pending_ && shown_ && audioFrame_;
  }

  void Close() override {
    video_.Close();
    audio_.Close();
    avformat_close_input(&fmt_);
    av_frame_free(&pending_);
    av_frame_free(&shown_);
    av_frame_free(&audioFrame_);
    sws_freeContext(sws_);
    sws_ = nullptr;
    swr_free(&swr_);
    demuxEnded_ = false;
  }

  bool HasVideo() const override { return video_.ctx != nullptr; }
  bool HasAudio() const override { return audio_.ctx != nullptr; }
  void CloseVideo() override { video_.Close(); }
  void CloseAudio() override { audio_.Close(); }

  bool Seek(int64_t start) override {
    const int64_t target =
        Plus(start / (kUnits / AV_TIME_BASE), fmt_->start_time != AV_NOPTS_VALUE ? fmt_->start_time : 0);
    return av_seek_frame(fmt_, -1, target, AVSEEK_FLAG_BACKWARD) >= 0;
  }

  bool DecodePicture(int packetLimit, int64_t* time) override {
    if (!DecodeFrame(video_, pending_, packetLimit)) return false;
    *time = ToTime(pending_->best_effort_timestamp, video_.timeBase);
    return true;
  }

  int64_t ShowPicture() override {
    // The frame just decoded becomes the shown one, and the previous shown frame is cleared to
    // receive the next decode.
    std::swap(pending_, shown_);
    av_frame_unref(pending_);
    return FrameLength(shown_);
  }

  void ConvertPicture(uint32_t* dst, int width, int height, int pitch) override {
    const AVFrame* f = shown_;
    if (!f || f->width <= 0 || f->height <= 0) return;
    sws_ = sws_getCachedContext(sws_, f->width, f->height, static_cast<AVPixelFormat>(f->format), width, height,
                                AV_PIX_FMT_BGR0, SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr,
                                nullptr, nullptr);
    if (!sws_) return;
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(dst)};
    // The pitch counts 32-bit pixels, and the scaler takes its stride in bytes.
    const int strides[1] = {pitch * 4};
    sws_scale(sws_, f->data, f->linesize, 0, f->height, planes, strides);
    // The scaler fills the unused byte with 255; the screen keeps it 0.
    for (int y = 0; y < height; ++y) {
      uint32_t* row = dst + static_cast<ptrdiff_t>(y) * pitch;
      for (int x = 0; x < width; ++x) row[x] &= 0x00FFFFFFu;
    }
  }

  bool ProbeSound(int packetLimit) override { return DecodeFrame(audio_, audioFrame_, packetLimit); }

  bool OpenResampler() override {
    AVChannelLayout in{};
    // A layout with no order or no channel count is replaced by the default layout for the count,
    // taken as at least one channel.
    if (audio_.ctx->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || audio_.ctx->ch_layout.nb_channels <= 0)
      av_channel_layout_default(&in, std::max(1, audio_.ctx->ch_layout.nb_channels));
    else
      av_channel_layout_copy(&in, &audio_.ctx->ch_layout);
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    const int r = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, kMixRate, &in, audio_.ctx->sample_fmt,
                                      audio_.ctx->sample_rate, 0, nullptr);
    // A mono track plays at full level on both sides.
    static const double kMonoToBoth[2] = {1.0, 1.0};
    // The matrix must be set between allocation and swr_init; with a stride of 1, the single input
    // channel feeds both outputs at 1.0.
    if (r >= 0 && in.nb_channels == 1) swr_set_matrix(swr_, kMonoToBoth, 1);
    // swr_alloc_set_opts2 keeps its own copy of the layout, so the local one is released here.
    av_channel_layout_uninit(&in);
    return r >= 0 && swr_init(swr_) >= 0;
  }

  bool DecodeSound(std::vector<uint8_t>* pcm, int64_t* time) override {
    pcm->clear();
    const bool got = DecodeFrame(audio_, audioFrame_);
    if (got) *time = ToTime(audioFrame_->best_effort_timestamp, audio_.timeBase);
    const int inFrames = got ? audioFrame_->nb_samples : 0;
    // With no frame, the null input drains the resampler, so samples it still holds come out after
    // the stream ends even though false is returned.
    const int room = swr_get_out_samples(swr_, inFrames);
    if (room <= 0) return got;
    pcm->resize(static_cast<size_t>(room) * kFrameBytes);
    uint8_t* outPlanes[1] = {pcm->data()};
    const int n = swr_convert(swr_, outPlanes, room,
                              got ? const_cast<const uint8_t**>(audioFrame_->extended_data) : nullptr, inFrames);
    // The buffer was sized for swr_get_out_samples' upper bound and is cut to what swr_convert
    // actually wrote; a negative result leaves it empty.
    pcm->resize(static_cast<size_t>(std::max(n, 0)) * kFrameBytes);
    if (got) av_frame_unref(audioFrame_);
    return got;
  }

  bool SoundEnded() const override { return audio_.ended; }

 private:
  bool CodecMissing(AVCodecID id) const {
    const char* name = avcodec_get_name(id);
    return std::find(missing_.begin(), missing_.end(), name) != missing_.end();
  }

  int64_t ToTime(int64_t pts, AVRational tb) const {
    if (pts == AV_NOPTS_VALUE) return 0;
    // av_rescale_q rounds to the nearest unit; the start offset is subtracted with saturation so
    // the first frame lands near zero.
    return Minus(av_rescale_q(pts, tb, kUnitBase), startOffset_);
  }

  int64_t FrameLength(const AVFrame* f) const {
    if (video_.index < 0) return 0;
    // The packet's duration comes first; otherwise it is one frame at the average rate, so 25/1
    // gives kUnits / 25.
    if (f->pkt_duration > 0) return av_rescale_q(f->pkt_duration, video_.timeBase, kUnitBase);
    const AVRational rate = fmt_->streams[video_.index]->avg_frame_rate;
    if (rate.num > 0 && rate.den > 0) return av_rescale(kUnits, rate.den, rate.num);
    return 0;
  }

  // True when the file has a stream of the type, whether or not its
  // decoder opens.
  bool OpenStream(AVMediaType type, Stream* d) {
    const int index = av_find_best_stream(fmt_, type, -1, -1, nullptr, 0);
    if (index < 0) return false;
    AVStream* st = fmt_->streams[index];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec || CodecMissing(st->codecpar->codec_id)) return true;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return true;
    // A single thread keeps decoding on the caller's thread, and BITEXACT keeps the output the
    // same on every run.
    ctx->thread_count = 1;
    ctx->flags |= AV_CODEC_FLAG_BITEXACT;
    if (avcodec_parameters_to_context(ctx, st->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
      avcodec_free_context(&ctx);
      return true;
    }
    d->ctx = ctx;
    d->index = index;
    d->timeBase = st->time_base;
    return true;
  }

  // Reads one packet into the queue of its stream; false at the end of the
  // file or when it breaks.
  bool ReadPacket() {
    if (demuxEnded_) return false;
    PacketPtr p(av_packet_alloc());
    if (!p || av_read_frame(fmt_, p.get()) < 0) {
      demuxEnded_ = true;
      return false;
    }
    // A packet for a stream with no open decoder matches neither entry and is freed when p leaves
    // scope.
    for (Stream* d : {&video_, &audio_}) {
      if (d->ctx && p->stream_index == d->index) {
        // A full queue ends reading for both streams, so the rest of the file is treated as
        // missing.
        if (d->queue.size() >= kQueueLimit) {
          demuxEnded_ = true;
          return false;
        }
        d->queue.push_back(std::move(p));
        break;
      }
    }
    return true;
  }

  PacketPtr NextPacket(Stream& d) {
    while (d.queue.empty())
      if (!ReadPacket()) return nullptr;
    PacketPtr p = std::move(d.queue.front());
    d.queue.pop_front();
    return p;
  }

  // The next frame of a stream; false at its end (or when it breaks).
  bool DecodeFrame(Stream& d, AVFrame* out, int packetLimit = -1) {
    if (!d.ctx || d.ended) return false;
    for (;;) {
      const int r = avcodec_receive_frame(d.ctx, out);
      // The decoder may still hold frames from earlier packets, so a frame is taken before more
      // input is sent.
      if (r == 0) return true;
      if (r != AVERROR(EAGAIN)) break;
      if (d.flushed) break;
      // A packet budget that runs out returns false without ending the stream, so a later call can
      // go on; -1 means no limit.
      if (packetLimit == 0) return false;
      if (packetLimit > 0) --packetLimit;
      PacketPtr p = NextPacket(d);
      if (!p) {
        // The end of the packets puts the decoder into draining; receive then gives up its
        // remaining frames and then an error that ends the stream.
        avcodec_send_packet(d.ctx, nullptr);
        d.flushed = true;
        continue;
      }
      if (avcodec_send_packet(d.ctx, p.get()) < 0 && ++d.errors > kMaxDecodeErrors) break;
    }
    d.ended = true;
    return false;
  }

  std::vector<std::string> missing_;
  AVFormatContext* fmt_ = nullptr;
  int64_t startOffset_ = 0;  // the container's start time, 100-ns units
  bool demuxEnded_ = false;
  Stream video_, audio_;
  // Pictures: the next one decoded and the one shown last.
  AVFrame* pending_ = nullptr;
  AVFrame* shown_ = nullptr;
  SwsContext* sws_ = nullptr;
  SwrContext* swr_ = nullptr;
  AVFrame* audioFrame_ = nullptr;
};

}  // namespace

}  // namespace platform::movie

extern "C" __attribute__((visibility("default"))) platform::movie::Decoder* zor_movie_new_decoder(
    int interfaceVersion) {
  // A caller built against another interface gets null instead of an object it would misuse.
  if (interfaceVersion != platform::movie::kDecoderInterface) return nullptr;
  static std::once_flag quiet;
  // FFmpeg's logging is global to the process, so it is silenced once, however many decoders are
  // made.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
  return new platform::movie::FfmpegDecoder();
}
