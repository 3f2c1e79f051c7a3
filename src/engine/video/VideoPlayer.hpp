#pragma once
// Plays a procedural VideoClip. Prepare() gets it ready by the player's next frame
// (prepareCompleted, isPrepared); Play() starts playback (preparing first when needed), and
// started is raised on the first frame that plays; at the clip's end loopPointReached is
// raised and playback stops on the last frame, or starts over when looping. The clock is the
// real one by default (a video goes on while the game is paused); SetTimeUpdate switches it
// to game time.
#include <memory>

#include "engine/Component.hpp"
#include "engine/Event.hpp"
#include "engine/video/VideoClip.hpp"

namespace engine {

enum class VideoTimeUpdate { RealTime, GameTime };

class VideoPlayer : public Component {
 public:
  const VideoClipPtr& Clip() const { return clip_; }
  // A new clip drops what was prepared.
  void SetClip(VideoClipPtr clip);
  bool IsLooping() const { return looping_; }
  void SetLooping(bool looping) { looping_ = looping; }
  VideoTimeUpdate TimeUpdate() const { return timeUpdate_; }
  void SetTimeUpdate(VideoTimeUpdate mode) { timeUpdate_ = mode; }
  // Frames of preparation before isPrepared (at least 1: ready on the next frame).
  void SetPrepareFrames(int frames);

  void Prepare();
  void Play();
  void Pause();
  // Back to the start and unprepared.
  void Stop();
  // While playing: jumps to the last frame, so the next update ends the clip as playing to
  // the end would (a looping clip goes round to its start).
  void SkipToEnd();

  bool IsPrepared() const { return prepared_; }
  bool IsPlaying() const { return playing_; }
  bool IsPaused() const {
    return prepared_ && !playing_ && !playRequested_ && time_ > 0 && !atEnd_;
  }
  double Time() const { return time_; }
  double Length() const { return clip_ ? clip_->length : 0.0; }
  long Frame() const;
  // The colour of a point of the frame now showing (black with nothing prepared).
  Color SamplePixel(float u, float v) const;

  Event<VideoPlayer&> prepareCompleted;
  Event<VideoPlayer&> started;
  Event<VideoPlayer&> loopPointReached;

  void Update() override;

 private:
  VideoClipPtr clip_;
  bool looping_ = false;
  VideoTimeUpdate timeUpdate_ = VideoTimeUpdate::RealTime;
  int prepareFrames_ = 1;
  int prepareLeft_ = -1;  // frames until prepared; -1 when not preparing
  bool prepared_ = false;
  bool playRequested_ = false;  // Play() before the clip was ready
  bool playing_ = false;
  bool startPending_ = false;  // started is raised on the first playing frame
  bool atEnd_ = false;
  double time_ = 0;
};

}  // namespace engine
