/*
 * Opens an SDL audio backend and starts, pauses and stops voices on it by handle, then runs the
 * whole audio system on the same kind of backend inside an engine. In the second test a simulated
 * clock moves playback on by whole frames, so the expected times come from the frame count and not
 * from the speed of the device. The log capture is installed first in both tests, so messages
 * logged during opening are caught.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/SceneObject.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSynth.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/SdlAudioBackend.hpp"

using namespace engine;

namespace {

// On a machine without a sound card this goes through the dummy-driver fallback.
TEST(SdlAudioBackendTest, OpensSomeDeviceAndPlaysVoices) {
  Log::Capture capture;
  // Read before Open, to tell a driver chosen from outside from one the backend fell back to. The
  // warning is expected only in the second case.
  bool dummyAlready = SDL_GetHint(SDL_HINT_AUDIODRIVER) != nullptr;
  auto backend = SdlAudioBackend::Open();
  ASSERT_NE(backend, nullptr) << "even the dummy driver failed";
  EXPECT_EQ(backend->Name().rfind("sdl:", 0), 0u);
  EXPECT_GT(backend->DeviceFrequency(), 0);
  if (backend->Name() == "sdl:dummy" && !dummyAlready) {
    EXPECT_TRUE(capture.ContainsAt(LogLevel::Warning, "using SDL's dummy audio driver"));
  }

  auto clip = AudioSynth::ToClip("beep", AudioSynth::Tone(Waveform::Sine, 440, 0.2f));
  int a = backend->Start(*clip, clip->Data(), false, 0.5f);
  int b = backend->Start(*clip, clip->Data(), true, 1.0f);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(backend->ActiveVoices(), 2);
  backend->SetGain(a, 0.1f);
  backend->SetPaused(b, true);
  backend->SetPaused(b, false);
  backend->Stop(a);
  backend->Stop(a);  // twice is harmless
  EXPECT_EQ(backend->ActiveVoices(), 1);
  // Null sample data is refused with -1, and the refusal counts as no error in the log, as the
  // next check shows.
  EXPECT_EQ(backend->Start(*clip, nullptr, false, 1), -1);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST(SdlAudioBackendTest, AudioSystemOnSdlKeepsTheSameModel) {
  Log::Capture capture;
  Engine engine(std::make_unique<SimulatedClock>(1.0 / 60.0));
  auto& audio = engine.AddSystem<AudioSystem>(AudioBackendKind::Sdl);
  ASSERT_NE(audio.BackendName(), "silent");
  if (!Engine::SceneRegistered("SdlAudio")) Engine::RegisterScene("SdlAudio", [](Scene&) {});
  engine.LoadFirstScene("SdlAudio");
  auto& o = engine.CreateObject("Speaker");
  o.AddComponent<AudioListener>();
  auto* source = o.AddComponent<AudioSource>();
  source->SetClip(AudioSynth::ToClip("beep", AudioSynth::Tone(Waveform::Sine, 440, 0.25f)));
  source->Play();
  // Six steps of 1/60 s reach 0.1 s of the 0.25 s clip. Ten more make 16/60, about 0.267 s, which
  // is past its end.
  engine.RunFrames(6);
  EXPECT_NEAR(source->Time(), 0.1f, 1e-4);
  engine.RunFrames(10);
  EXPECT_FALSE(source->IsPlaying());
  // Ended in the model; the device may still be finishing it.
  auto& sdl = static_cast<SdlAudioBackend&>(audio.Backend());
  EXPECT_EQ(sdl.ActiveVoices(), 0);
  EXPECT_LE(sdl.DrainingVoices(), 1);
}

}  // namespace
