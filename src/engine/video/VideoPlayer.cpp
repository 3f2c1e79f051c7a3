/*
 * Runs a clip through preparation, playback and its end as a small state machine advanced by
 * Update. Play on an unprepared clip starts the countdown and leaves a request that Update carries
 * out when the countdown ends. The current time alone selects the frame and the sampled picture.
 * Events are raised after the state they report has been set, so handlers can call back into the
 * player.
 */
#include "engine/video/VideoPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/Time.hpp"

namespace engine {

long VideoClip::FrameCount() const {
  // A partial frame counts as a whole one: 2.01 seconds at 30 gives 60.3 and so 61. The small
  // subtraction stops a rounding error just above 60 from adding a frame.
  return std::max(0L, static_cast<long>(std::ceil(length * frameRate - 1e-9)));
}

void VideoPlayer::SetClip(VideoClipPtr clip) {
  clip_ = std::move(clip);
  prepared_ = false;
  prepareLeft_ = -1;
  playRequested_ = false;
  playing_ = false;
  startPending_ = false;
  atEnd_ = false;
  time_ = 0;
}

void VideoPlayer::SetPrepareFrames(int frames) { prepareFrames_ = std::max(1, frames); }

void VideoPlayer::Prepare() {
  if (prepared_ || prepareLeft_ >= 0) return;
  if (!clip_) {
    Log::Error("VideoPlayer on \"" + Owner().Name() + "\": no clip to prepare");
    return;
  }
  // Written as negated comparisons so that NaN is refused as well.
  if (!(clip_->length > 0) || !(clip_->frameRate > 0)) {
    Log::Error("VideoPlayer on \"" + Owner().Name() + "\": clip \"" + clip_->name +
               "\" needs a length and a frame rate above 0");
    return;
  }
  prepareLeft_ = prepareFrames_;
}

void VideoPlayer::Play() {
  if (playing_) return;
  if (!prepared_) {
    Prepare();
    // The request is kept only if preparation really began; with no usable clip, Play leaves
    // nothing pending.
    if (prepareLeft_ >= 0) playRequested_ = true;
    return;
  }
  // Playing again after the end restarts from 0, while resuming from a pause keeps the time.
  if (atEnd_) {
    time_ = 0;
    atEnd_ = false;
  }
  playing_ = true;
  startPending_ = true;
}

void VideoPlayer::Pause() {
  playRequested_ = false;
  playing_ = false;
  startPending_ = false;
}

void VideoPlayer::Stop() {
  playRequested_ = false;
  playing_ = false;
  startPending_ = false;
  prepared_ = false;
  prepareLeft_ = -1;
  atEnd_ = false;
  time_ = 0;
}

void VideoPlayer::SkipToEnd() {
  if (playing_ && clip_) time_ = clip_->length;
}

long VideoPlayer::Frame() const {
  if (!clip_ || !prepared_) return -1;
  // At the very end of a 2 second clip at 30, the time gives frame 60; the limit holds it at 59,
  // the last one.
  long last = std::max(0L, clip_->FrameCount() - 1);
  return std::min(last, static_cast<long>(std::floor(time_ * clip_->frameRate)));
}

Color VideoPlayer::SamplePixel(float u, float v) const {
  if (!clip_ || !prepared_) return Color::Black();
  return clip_->Sample(time_, u, v);
}

void VideoPlayer::Update() {
  if (prepareLeft_ >= 0) {
    if (prepareLeft_ > 0) --prepareLeft_;
    if (prepareLeft_ == 0) {
      prepareLeft_ = -1;
      prepared_ = true;
      prepareCompleted.Invoke(*this);
      if (playRequested_) {
        playRequested_ = false;
        Play();
      }
    }
    return;  // playback begins on the frame after the one it was ready in
  }
  if (!playing_) return;
  if (startPending_) {
    // The first frame shows time 0.
    startPending_ = false;
    started.Invoke(*this);
    return;
  }
  double dt =
      timeUpdate_ == VideoTimeUpdate::RealTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  time_ += dt;
  // The tolerance lets a sum of frame times that falls just short of the length still count as the
  // end.
  if (time_ + 1e-9 < clip_->length) return;
  if (looping_) {
    // The overshoot is kept, so 10.02 in a 10 second clip continues at 0.02. A step longer than
    // several loops still raises the event once.
    time_ = std::fmod(time_, clip_->length);
  } else {
    time_ = clip_->length;
    playing_ = false;
    atEnd_ = true;
  }
  loopPointReached.Invoke(*this);
}

}  // namespace engine
