// Sound output for the SDL backend: the software mix goes to an SDL audio
// device at 44,100 Hz stereo 16-bit. Without a sound card (SDL's drivers all
// refuse, as on CI machines) a clock thread moves the buffers instead, so
// they play silently in real time; where no thread can be made either,
// the backend moves the clock on as it takes the window's events.
#pragma once

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio.h"

namespace platform::sdl {

class SdlAudio {
 public:
  explicit SdlAudio(std::shared_ptr<AudioDevice> device);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // The frames a card is asked for at a time; the silent clock moves the
  // mix in blocks as large.
  static constexpr int kCallbackFrames = 1024;

  // Opens the sound card, or starts the silent clock.
  void Open();
  void Close();
  bool HasOutput() const { return deviceId_ != 0; }
  // Moves the silent clock on to now when it has no thread of its own;
  // nothing otherwise.
  void Tick();

 private:
  using Clock = std::chrono::steady_clock;
  static void SDLCALL Callback(void* user, Uint8* stream, int length);
  void RunClock();
  // Mixes the frames due since the clock started and not mixed yet.
  void RenderDue();

  std::shared_ptr<AudioDevice> device_;
  bool subsystem_ = false;
  SDL_AudioDeviceID deviceId_ = 0;
  std::thread clock_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  // The silent clock: when it started, the frames it has mixed, and
  // whether Tick moves it (no thread could be made for it).
  Clock::time_point clockStart_;
  uint64_t framesDone_ = 0;
  bool tickedByCaller_ = false;
};

}  // namespace platform::sdl
