// The SDL2_mixer back end on SDL's dummy audio driver: sounds really play
// (in real time, silently) and end on the mixer's own audio thread.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/sound_players.h"
#include "tests/ui_sound/sound_support.h"

namespace {

class MixerChannels : public soundtest::GameFolder {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameFolder::SetUp();
    if (!SdlSoundPlayers()) GTEST_SKIP() << "no SDL audio driver";
    SoundBackendSelect(SoundBackendKind::kMixer);
  }
  void TearDown() override {
    GameFolder::TearDown();
    SoundBackendSelect(SoundBackendKind::kSilent);
  }
  // Pumps messages in real time until the channel is free or the time is up.
  bool FreedWithin(int channel, int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      SalServeMessages();
      if (gSoundChannel[channel].state == kChannelFree) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

TEST_F(MixerChannels, TheAudioThreadsEndReachesTheGameThroughTheMessageQueue) {
  WriteList("[soundeffects]\nsound001=short.wav\nsound002=long.wav\n");
  WriteSound("short.wav", 150);
  WriteSound("long.wav", 60000);
  ASSERT_TRUE(PlaySoundEffect(2));
  ASSERT_TRUE(PlaySoundEffect(1));
  ASSERT_EQ(gSoundChannel[1].state, kChannelPlaying);
  // Without the pump the end stays queued, however long the sound is over.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(gSoundChannel[1].state, kChannelPlaying);
  EXPECT_TRUE(FreedWithin(1, 3000));
  EXPECT_EQ(gSoundChannel[0].state, kChannelPlaying);

  // Stopping a sound is no end of it: nothing is reported for the channel
  // that the next sound takes.
  ReleaseSoundChannel(0);
  ASSERT_TRUE(PlaySoundEffect(2));
  ASSERT_EQ(gSoundChannel[0].state, kChannelPlaying);
  EXPECT_FALSE(FreedWithin(0, 300));
}

}  // namespace
