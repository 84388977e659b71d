/*
 * Tests the shared sound channel table, the effect and music players, their volumes and the WAVE
 * length reader. Each fixture test writes a SOUNDS.INI list and generated silent WAVE files into a
 * throw-away game folder, calls the play functions, then reads back gSoundChannel, gMusicChannel
 * and gMusicTrack. A sound ends only through the virtual clock: Run sleeps, then pumps messages
 * twice, so the end message reaches SoundChannelEvent and frees the channel. The last test needs
 * no fixture and feeds the length reader good, cut short, broken and missing files.
 */
#include <string>
#include <vector>

#include "tests/ui_sound/sound_support.h"

namespace {

using soundtest::GameFolder;

class SoundChannels : public GameFolder {};

TEST_F(SoundChannels, TwentySecondEffectIsDroppedAndAFinishedSoundFreesItsChannel) {
  WriteList("[soundeffects]\nsound001=long.wav\nsound002=short.wav\n");
  WriteSound("long.wav", 60000);
  WriteSound("short.wav", 100);

  // The short effect goes first so that it takes channel 0, the channel the test later watches
  // end; the long effect lasts a minute, so it holds every other channel for the whole test.
  ASSERT_TRUE(PlaySoundEffect(2));
  // Fills the remaining kSoundChannelCount - 1 channels; the streamed index names the iteration
  // that failed.
  for (int i = 1; i < kSoundChannelCount; ++i) ASSERT_TRUE(PlaySoundEffect(1)) << i;
  EXPECT_EQ(PlayingCount(), kSoundChannelCount);
  EXPECT_EQ(FindFreeSoundChannel(), -1);

  // The list names a file, so the call answers true, but no channel is left.
  EXPECT_TRUE(PlaySoundEffect(1));
  EXPECT_EQ(PlayingCount(), kSoundChannelCount);

  // The end is only queued until the game's thread serves its messages.
  SalSleep(200);
  // 200 ms is past the 100 ms effect's length, yet no message has been served, so the channel
  // still reads as playing.
  EXPECT_EQ(gSoundChannel[0].state, kChannelPlaying);
  // One pass posts the end and the next delivers it to the window procedure, which calls
  // SoundChannelEvent; with only one pass the channel would stay playing.
  SalServeMessages();
  SalServeMessages();
  EXPECT_EQ(gSoundChannel[0].state, kChannelFree);
  EXPECT_EQ(FindFreeSoundChannel(), 0);

  // The freed channel is the only free one, so the new effect must take channel 0, and the table
  // is full again.
  ASSERT_TRUE(PlaySoundEffect(1));
  EXPECT_EQ(gSoundChannel[0].state, kChannelPlaying);
  EXPECT_EQ(FindFreeSoundChannel(), -1);
}

TEST_F(SoundChannels, ASoundEndsAfterItsLengthOnTheClock) {
  WriteList("[soundeffects]\nsound010=boom.wav\n");
  WriteSound("boom.wav", 1500);
  ASSERT_TRUE(PlaySoundEffect(10));
  // 1400 ms is still short of the 1500 ms sound; the next 200 ms takes the clock to 1600 ms, past
  // its end.
  Run(1400);
  EXPECT_EQ(gSoundChannel[0].state, kChannelPlaying);
  Run(200);
  EXPECT_EQ(gSoundChannel[0].state, kChannelFree);
  // A released channel reports nothing more.
  Run(5000);
  EXPECT_EQ(PlayingCount(), 0);
}

TEST_F(SoundChannels, SoundtracksHoldingOnlyTrack03PlayTrackThreeAgainAndAgain) {
  WriteList("[soundtracks]\ntrack03=march.wav\n");
  WriteSound("march.wav", 500);

  // The fixture starts gMusicTrack at 1; the update passes over the missing tracks 1 and 2 and
  // starts track 3.
  UpdateMusic();
  ASSERT_GE(gMusicChannel, 0);
  EXPECT_EQ(gMusicTrack, 3);
  for (int round = 0; round < 3; ++round) {
    // Each 600 ms round outlasts the 500 ms track, so it ends and the same track must start again
    // on one channel.
    Run(600);
    ASSERT_GE(gMusicChannel, 0) << round;
    EXPECT_EQ(gSoundChannel[gMusicChannel].state, kChannelPlaying);
    EXPECT_EQ(gMusicTrack, 3);
    EXPECT_EQ(PlayingCount(), 1);
  }
  // A playing track is left alone by the next update.
  int channel = gMusicChannel;
  UpdateMusic();
  EXPECT_EQ(gMusicChannel, channel);
  EXPECT_EQ(PlayingCount(), 1);
}

TEST_F(SoundChannels, TracksFollowEachOtherAndWrapToTheFirst) {
  WriteList("[soundtracks]\ntrack01=a.wav\ntrack02=b.wav\ntrack09=c.wav\ntrack00=zero.wav\n");
  for (const char* name : {"a.wav", "b.wav", "c.wav", "zero.wav"}) WriteSound(name, 100);
  UpdateMusic();
  std::vector<int> order{gMusicTrack};
  // Each 150 ms round outlasts the 100 ms tracks, so every round moves on to the next listed
  // track, from 9 back to 1.
  for (int i = 0; i < 4; ++i) {
    Run(150);
    order.push_back(gMusicTrack);
  }
  // Track 0 is listed but never reached by the cycle.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 9, 1, 2}));
}

TEST_F(SoundChannels, MusicStopsWhenNotWantedAndAnEmptyListPlaysNothing) {
  WriteList("[soundtracks]\ntrack01=a.wav\ntrack02=\n");
  WriteSound("a.wav", 100000);
  UpdateMusic();
  ASSERT_GE(gMusicChannel, 0);
  // With music no longer wanted, the update stops the playing track and clears gMusicChannel.
  gMusicOn = 0;
  UpdateMusic();
  EXPECT_EQ(gMusicChannel, -1);
  EXPECT_EQ(PlayingCount(), 0);

  EXPECT_FALSE(PlayMusicTrack(2));  // empty value
  EXPECT_FALSE(PlayMusicTrack(4));  // missing key
  EXPECT_FALSE(PlayMusicTrack(10));
  // With the music preference off even a listed track with its file present is refused.
  gPref[PREF_MUSIC] = 0;
  EXPECT_FALSE(PlayMusicTrack(1));
  EXPECT_EQ(PlayingCount(), 0);

  WriteList("[soundtracks]\n");
  gPref[PREF_MUSIC] = 1;
  gMusicOn = 1;
  // An empty section gives the update nothing to start, so the channel stays -1 and the track
  // counter only records how far the search went.
  UpdateMusic();
  EXPECT_EQ(gMusicChannel, -1);
  EXPECT_EQ(gMusicTrack, 2);  // twelve tries: 1 to 10, then 1 and 2
}

TEST_F(SoundChannels, StoppingMusicLeavesEffectsPlaying) {
  WriteList("[soundeffects]\nsound005=shot.wav\n[soundtracks]\ntrack01=a.wav\n");
  WriteSound("shot.wav", 100000);
  WriteSound("a.wav", 100);
  ASSERT_TRUE(PlayMusicTrack(1));
  int music = gMusicChannel;
  // The track ends while music has been switched off: its channel is freed
  // and taken by an effect.
  gPref[PREF_MUSIC] = 0;
  // The 100 ms track ends within 200 ms, and with the music preference off no next track takes its
  // place, so the channel is left free.
  Run(200);
  ASSERT_EQ(gSoundChannel[music].state, kChannelFree);
  ASSERT_TRUE(PlaySoundEffect(5));
  ASSERT_EQ(gSoundChannel[music].state, kChannelPlaying);
  // StopMusic must leave the effect playing even though its channel is the one the track used
  // before.
  StopMusic();
  EXPECT_EQ(gSoundChannel[music].state, kChannelPlaying);
}

// One volume preference and the player volumes expected from it for an effect channel and for the
// music channel.
struct VolumeCase {
  int preference;
  int effect;
  int music;
};

TEST_F(SoundChannels, VolumeFollowsThePreference) {
  WriteList("[soundeffects]\nsound001=fx.wav\n[soundtracks]\ntrack01=m.wav\n");
  WriteSound("fx.wav", 100000);
  WriteSound("m.wav", 100000);
  // Each level below 4 lowers both by 450: level 3 gives 0 - 450 = -450 for an effect and -600 -
  // 450 = -1050 for music, using the fixture's music base of -600. Levels 9 and -1 fall outside 0
  // to 4 and give the same as 4.
  const VolumeCase cases[] = {
      {4, 0, -600},        {3, -450, -1050},   {2, -900, -1500},
      {1, -1350, -1950},   {0, -1800, -2400},  {9, 0, -600},
      {-1, 0, -600},
  };
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.preference);
    gPref[PREF_SOUND_VOL] = int16_t(c.preference);
    ASSERT_TRUE(PlaySoundEffect(1));
    ASSERT_TRUE(PlayMusicTrack(1));
    // Effect and track take the first two free channels, so the effect sits on whichever of 0 and
    // 1 the track did not take.
    int effectChannel = gMusicChannel == 0 ? 1 : 0;
    EXPECT_EQ(SoundPlayerVolume(effectChannel), c.effect);
    EXPECT_EQ(SoundPlayerVolume(gMusicChannel), c.music);
    // Frees both channels so that the next case again finds channels 0 and 1 free.
    ReleaseSoundChannels();
  }

  gPref[PREF_SOUND_VOL] = 4;
  ASSERT_TRUE(PlayMusicTrack(1));
  gPref[PREF_SOUND_VOL] = 2;
  // The track keeps playing and only its volume is recomputed for level 2: -600 - 900 = -1500.
  UpdateMusicVolume();
  EXPECT_EQ(SoundPlayerVolume(gMusicChannel), -1500);
}

TEST_F(SoundChannels, EffectNumbersAndTheSoundListDecideWhatPlays) {
  WriteList(
      "[soundeffects]\nsound000=zero.wav\nsound255=click.wav\nsound256=beyond.wav\n"
      "sound007=NONEFOUND\nsound008=gone.wav\n");
  for (const char* name : {"zero.wav", "click.wav", "beyond.wav"}) WriteSound(name, 100000);
  struct Case {
    int16_t n;
    bool answer;
    int playing;
  };
  // Numbers 256 and 1000 are refused even though 256 is listed; 7 maps to the list's NONEFOUND
  // name and 9 is not listed, and both answer false. Number 8 answers true because it is listed,
  // but its file is missing, so nothing plays.
  const Case cases[] = {
      {0, true, 1},    {255, true, 1},  {256, false, 0}, {1000, false, 0},
      {7, false, 0},   {9, false, 0},   {8, true, 0},  // listed but the file is missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(PlaySoundEffect(c.n), c.answer);
    EXPECT_EQ(PlayingCount(), c.playing);
    ReleaseSoundChannels();
  }
  // The answer comes from the list entry, so number 8 counts even without its file.
  EXPECT_TRUE(SoundEffectExists(8));
  EXPECT_FALSE(SoundEffectExists(7));
  EXPECT_FALSE(SoundEffectExists(9));

  // With sound off even effect 0, which played above, is refused.
  gPref[PREF_SOUND] = 0;
  EXPECT_FALSE(PlaySoundEffect(0));
  EXPECT_EQ(PlayingCount(), 0);
}

TEST_F(SoundChannels, ClickSoundNeedsSoundExactlyOnAndTheClickSetting) {
  WriteList("[soundeffects]\nsound255=click.wav\n");
  WriteSound("click.wav", 100000);
  struct Case {
    int16_t sound;
    int16_t click;
    int playing;
  };
  // The click plays only when the sound preference is exactly 1 and the click setting is on; a
  // sound preference of 2 plays nothing.
  const Case cases[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {2, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sound << " " << c.click);
    gPref[PREF_SOUND] = c.sound;
    gInterfaceClick = c.click;
    PlayClickSound();
    EXPECT_EQ(PlayingCount(), c.playing);
    ReleaseSoundChannels();
  }
}

TEST_F(SoundChannels, NamesThatLeaveTheSoundsFolderAreRefused) {
  // secret.wav sits one folder above the sounds folder and outside.wav sits in the folder root;
  // only voices\hello.wav lies inside the sounds folder.
  dir_.Write("game data/secret.wav", soundtest::Wave(100000));
  dir_.Write("outside.wav", soundtest::Wave(100000));
  WriteSound("voices/hello.wav", 100000);
  const std::string absolute = (dir_.path() / "outside.wav").string();
  // Entries 1, 2 and 6 climb out with "..", 3 and 4 are absolute paths, 7 is empty, 8 names a
  // folder, and only entry 5 names a file inside the sounds folder.
  WriteList("[soundeffects]\nsound001=..\\secret.wav\nsound002=voices\\..\\..\\secret.wav\n"
            "sound003=" + absolute + "\nsound004=C:\\outside.wav\nsound005=voices\\hello.wav\n"
            "sound006=../secret.wav\nsound007=\nsound008=voices\n");
  for (int16_t n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    // Only the number of playing channels is checked, so the answer is ignored.
    PlaySoundEffect(n);
    EXPECT_EQ(PlayingCount(), n == 5 ? 1 : 0);
    ReleaseSoundChannels();
  }
}

TEST_F(SoundChannels, AFileThatCannotBePlayedLeavesTheChannelFree) {
  WriteList("[soundeffects]\nsound001=broken.wav\n[soundtracks]\ntrack01=broken.wav\n");
  dir_.Write("game data/sounds/broken.wav", "this is not a sound");
  // Both names are listed, so both calls answer true, but the file cannot be opened as a sound, so
  // no channel starts and gMusicChannel stays -1.
  EXPECT_TRUE(PlaySoundEffect(1));
  EXPECT_TRUE(PlayMusicTrack(1));
  EXPECT_EQ(PlayingCount(), 0);
  EXPECT_EQ(gMusicChannel, -1);
}

TEST_F(SoundChannels, WithoutMediaStartUpNothingPlays) {
  WriteList("[soundeffects]\nsound001=fx.wav\n");
  WriteSound("fx.wav", 100000);
  // Media start-up marked as not done: the call still answers true but no channel starts.
  gComStarted = 0;
  EXPECT_TRUE(PlaySoundEffect(1));
  EXPECT_EQ(PlayingCount(), 0);
}

TEST_F(SoundChannels, ChannelEventsOutsideTheChannelsAreIgnored) {
  // Indices below 0 and at kSoundChannelCount lie outside the table and must change nothing.
  SoundChannelEvent(-1);
  SoundChannelEvent(kSoundChannelCount);
  ReleaseSoundChannel(-1);
  ReleaseSoundChannel(kSoundChannelCount);
  SoundChannelEvent(3);  // a free channel with nothing queued
  EXPECT_EQ(PlayingCount(), 0);
  EXPECT_EQ(FindFreeSoundChannel(), 0);
}

TEST(SoundWave, LengthIsTheDataOverTheByteRate) {
  testenv::TempDir dir;
  // Wave writes 1000 bytes a second, so 250 bytes of data last 250 ms.
  std::string wave = soundtest::Wave(250);
  struct Case {
    const char* name;
    std::string bytes;
    int ms;
  };
  // Dropping 100 bytes leaves 150 data bytes under a header that still says 250, and the expected
  // 150 ms shows that the length comes from the bytes actually present.
  std::string cut = wave.substr(0, wave.size() - 100);  // header promises more than is there
  const Case cases[] = {
      {"ok.wav", wave, 250},
      {"cut.wav", cut, 150},
      {"text.wav", "RIFF....WAVEnothing", -1},
      {"empty.wav", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Write returns the path of the file it wrote, and its c_str is handed to the reader.
    EXPECT_EQ(SoundWaveLengthMs(dir.Write(c.name, c.bytes).c_str()), c.ms);
  }
  EXPECT_EQ(SoundWaveLengthMs((dir.path() / "missing.wav").c_str()), -1);
}

}  // namespace
