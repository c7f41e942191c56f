/*
 * Tests the MIDI file parser, the headless and synthesizer MIDI devices, one synthesizer shared by
 * several devices, and the music system hooked to a headless sound device. Songs are built in
 * memory with ShortChord and either encoded to bytes or written into a per-test temporary
 * directory, then opened by a device. Whether sound came out is judged by the RMS of rendered
 * interleaved stereo frames at 22050 Hz, and synthesizer tests skip when FindSoundFont finds
 * nothing. Rendering is what moves a device's position, so the order of the Play, Pause, Stop and
 * Render steps decides what each expectation checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

#include "audio/MusicSystem.h"
#include "audio/MusicVolume.h"
#include "databuild/MidiWriter.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/MidiDevice.h"
#include "platform/SoundDevice.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

// A directory for each test, named from the process id and the test's name so that separate
// processes and separate tests never share one. It is removed before it is created to clear what a
// crashed run left, and removed again on destruction.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() /
           ("orbane_mididev_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// One second at 120 beats a minute: a chord struck on each of four eighths (a piano's by default).
MidiSong ShortChord(int program = 0) {
  // Track 0 holds only the tempo, and track 1 sets the program on channel 0 and strikes keys 60,
  // 64 and 67 for 200 ticks at each of ticks 0, 240, 480 and 720. With eighths 240 ticks apart,
  // the 960 ticks to endTick are two beats, which is one second at 120 beats a minute. The tests
  // expect a LengthMs of 1000 from this.
  MidiSong song;
  song.tracks.emplace_back("Tempo");
  song.tracks[0].Tempo(0, 120);
  song.tracks.emplace_back("Chord");
  song.tracks[1].Program(0, 0, program);
  for (uint32_t at : {0u, 240u, 480u, 720u})
    for (int k : {60, 64, 67}) song.tracks[1].Note(at, 200, 0, k, 110);
  song.endTick = 960;
  return song;
}

// Averages over every sample of both channels and returns 0 for an empty buffer instead of
// dividing by zero.
double Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(MidiFile, RejectsWhatIsNotAMidiFile) {
  const std::vector<uint8_t> good = EncodeMidiSong(ShortChord());
  ASSERT_NO_THROW(ParseMidiFile(good, "good"));
  // Returns a copy of the good file with `count` bytes from offset `at` overwritten by `value`.
  auto with = [&](size_t at, uint8_t value, int count = 1) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < count; ++i) b[at + static_cast<size_t>(i)] = value;
    return b;
  };
  // Cutting off the last 5 bytes leaves the final chunk shorter than its declared length.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 5);
  // The first track chunk starts at 14; its body at 22 with a delta time, then the tempo event.
  std::vector<uint8_t> dataWithoutStatus = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                            'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0x40, 0x40, 0};
  // The delta time has four bytes with the continuation bit set before the 0x7F. A MIDI
  // variable-length number has at most four bytes, so this five-byte one must be refused. The
  // chunk length 6 covers those five bytes and the 0x90 after them.
  std::vector<uint8_t> longNumber = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                                     'M', 'T', 'r', 'k', 0, 0, 0, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x90};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // Header offsets: the length field is at bytes 4 to 7, the format at 8 and 9, the track count at
  // 10 and 11, and the division at 12 and 13. So with(9, 3) sets format 3, with(11, 9) claims nine
  // tracks where there is one chunk, and with(12, 0, 2) zeroes the division. In the "data without
  // status" case, the bytes 0x40 0x40 after the first delta time come before any status byte has
  // been seen.
  for (const Case& c : {Case{"empty", {}}, Case{"magic", with(0, 'X')}, Case{"format 3", with(9, 3)},
                        Case{"no tracks", with(11, 0)}, Case{"zero division", with(12, 0, 2)},
                        Case{"header length", with(7, 200)}, Case{"truncated", truncated},
                        Case{"more tracks than chunks", with(11, 9)}, Case{"data without status", dataWithoutStatus},
                        Case{"five-byte number", longNumber}}) {
    // The case name is passed as the file name and streamed into the failure message, so a miss
    // names its case.
    EXPECT_THROW(ParseMidiFile(c.bytes, c.what), GameError) << c.what;
  }
}

// The first 960 ticks run at 120 beats a minute and take 1 s, and the next 960 run at 60 and take
// 2 s. The length in ticks is the note's end, 1920, and the length in time is the sum of the two
// parts, 3000 ms.
TEST(MidiFile, LengthFollowsTempoChanges) {
  MidiSong song;
  song.tracks.emplace_back("Tempo");
  song.tracks[0].Tempo(0, 120);        // two beats: 1 s
  song.tracks[0].Tempo(960, 60);       // two beats: 2 s
  song.tracks.emplace_back("Notes");
  song.tracks[1].Note(0, 1920, 0, 60, 100);
  const MidiFile f = ParseMidiFile(EncodeMidiSong(song), "tempo");
  EXPECT_EQ(MidiLengthTicks(f), 1920u);
  EXPECT_EQ(MidiLengthMs(f), 3000);
}

TEST(MidiDevice, HeadlessPretendsToPlay) {
  TempDir dir;
  WriteMidiSong(dir.path / "a.mid", ShortChord());
  WriteBinaryFile(dir.path / "bad.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6});
  HeadlessMidiDevice d;
  // Before any successful Open, Play and Stop both report false.
  EXPECT_FALSE(d.Play());  // closed
  EXPECT_FALSE(d.Stop());
  // Open returns an error text, and an empty one means success. A header cut after its length
  // field fails, and so does a file that does not exist, and after either the device is still
  // Closed.
  EXPECT_NE(d.Open(dir.path / "bad.mid"), "");
  EXPECT_NE(d.Open(dir.path / "missing.mid"), "");
  EXPECT_EQ(d.Status(), MidiStatus::Closed);
  ASSERT_EQ(d.Open(dir.path / "a.mid"), "");
  EXPECT_EQ(d.LengthMs(), 1000);
  EXPECT_TRUE(d.Play());
  // The buffer holds two floats per frame. Rendering 22050 frames moves this device's position by
  // 500 ms.
  std::vector<float> buf(2 * 22050, 0.0f);
  d.Render(buf.data(), 22050);
  EXPECT_EQ(d.PositionMs(), 500);
  EXPECT_TRUE(d.Pause());
  d.Render(buf.data(), 22050);
  EXPECT_EQ(d.PositionMs(), 500);
  d.Play();
  // Advancing 600 ms from 500 goes past the 1000 ms length, so the piece ends.
  d.Advance(600);
  EXPECT_EQ(d.Status(), MidiStatus::Ended);
  d.Play();  // from the start again
  EXPECT_EQ(d.PositionMs(), 0);
  EXPECT_EQ(d.Status(), MidiStatus::Playing);

  // The constructor argument replaces the length the file gives, so a one-second file reports
  // 90000 ms.
  HeadlessMidiDevice fake(90000);
  ASSERT_EQ(fake.Open(dir.path / "a.mid"), "");
  EXPECT_EQ(fake.LengthMs(), 90000);
}

// The real synthesizer; skipped where no General MIDI sound font is installed.
class SynthDevice : public ::testing::Test {
 protected:
  // The device is created only once a sound font has been found, and creation must leave the error
  // text empty.
  void SetUp() override {
    if (FindSoundFont().empty()) GTEST_SKIP() << "no sound font installed";
    std::string error;
    device = CreateMidiDevice(MidiBackend::Synth, 22050, error);
    ASSERT_EQ(error, "");
  }
  // Renders in blocks of 512 floats, which are 256 stereo frames, and passes a frame count, hence
  // the division by 2. For example, 0.2 s is 4410 frames or 8820 floats: 17 full blocks and a last
  // one of 116 floats, which is 58 frames.
  std::vector<float> Render(double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * 22050) * 2, 0.0f);
    for (size_t at = 0; at < out.size(); at += 512)
      device->Render(out.data() + at, static_cast<int>(std::min<size_t>(512, out.size() - at) / 2));
    return out;
  }
  TempDir dir;
  std::unique_ptr<MidiDevice> device;
};

TEST_F(SynthDevice, PlaysPausesStopsAndEnds) {
  WriteMidiSong(dir.path / "a.mid", ShortChord());
  ASSERT_EQ(device->Open(dir.path / "a.mid"), "");
  EXPECT_EQ(device->LengthMs(), 1000);
  // An opened piece that has not been started must be silent.
  EXPECT_LT(Rms(Render(0.2)), 1e-6);  // opened, not started

  ASSERT_TRUE(device->Play());
  EXPECT_GT(Rms(Render(0.3)), 0.01);
  EXPECT_TRUE(device->Pause());
  const int64_t held = device->PositionMs();
  Render(0.5);  // the notes die away while the position holds
  EXPECT_EQ(device->PositionMs(), held);
  // After half a second held in pause, the chord struck before it has died down below 0.01.
  EXPECT_LT(Rms(Render(0.2)), 0.01);
  EXPECT_EQ(device->Status(), MidiStatus::Paused);

  // The gain is set while paused and must apply once play resumes.
  device->SetGain(0.5f);
  ASSERT_TRUE(device->Play());
  EXPECT_GT(Rms(Render(0.35)), 0.002);  // the chord on the third eighth, at half the gain
  Render(0.6);  // 0.3 + 0.35 + 0.6 s played: past the end
  EXPECT_EQ(device->Status(), MidiStatus::Ended);

  ASSERT_TRUE(device->Play());  // an ended piece starts over
  EXPECT_EQ(device->Status(), MidiStatus::Playing);
  EXPECT_GT(Rms(Render(0.3)), 0.002);
  // Stop puts the position back to 0, and further rendering leaves the piece Stopped instead of
  // playing on to Ended.
  EXPECT_TRUE(device->Stop());
  EXPECT_EQ(device->PositionMs(), 0);
  Render(1.0);
  EXPECT_EQ(device->Status(), MidiStatus::Stopped);
}

// A file that fails to open replaces the piece that was playing. The device must end up closed and
// still render.
TEST_F(SynthDevice, BrokenFilesFailToOpenAndLeaveTheDeviceClosed) {
  WriteMidiSong(dir.path / "a.mid", ShortChord());
  std::vector<uint8_t> bytes = EncodeMidiSong(ShortChord());
  // Cutting 10 bytes off the end leaves a track shorter than its chunk length says.
  bytes.resize(bytes.size() - 10);
  WriteBinaryFile(dir.path / "cut.mid", bytes);
  ASSERT_EQ(device->Open(dir.path / "a.mid"), "");
  ASSERT_TRUE(device->Play());
  Render(0.1);
  const std::string error = device->Open(dir.path / "cut.mid");
  // The error text must name the file that failed.
  EXPECT_NE(error.find("cut.mid"), std::string::npos) << error;
  EXPECT_EQ(device->Status(), MidiStatus::Closed);
  EXPECT_FALSE(device->Play());
  Render(1.0);  // still safe to render
  // After a second of rendering, what is left of the earlier piece's notes must have died away
  // below 1e-4.
  EXPECT_LT(Rms(Render(0.2)), 1e-4);
}

// Several devices on one synthesizer, as the background music and the two end pieces are.
class SharedSynth : public ::testing::Test {
 protected:
  // The font is looked up once per test and the test is skipped without one; every test here plays
  // the same a.mid.
  void SetUp() override {
    font = FindSoundFont();
    if (font.empty()) GTEST_SKIP() << "no sound font installed";
    WriteMidiSong(dir.path / "a.mid", ShortChord());
  }
  // Blocks the same way as SynthDevice::Render, but renders the synthesizer, which mixes all of
  // its devices.
  static std::vector<float> Render(MidiSynth& synth, double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * 22050) * 2, 0.0f);
    for (size_t at = 0; at < out.size(); at += 512)
      synth.Render(out.data() + at, static_cast<int>(std::min<size_t>(512, out.size() - at) / 2));
    return out;
  }
  TempDir dir;
  fs::path font;
};

TEST_F(SharedSynth, EachDeviceHasItsOwnChannelsOutputAndGain) {
  // The synthesizer is made with two device slots, so a third NewDevice call gets null.
  auto synth = MidiSynth::Create(22050, font, 2, false);
  ASSERT_EQ(synth->Error(), "");
  auto a = synth->NewDevice();
  auto b = synth->NewDevice();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(synth->NewDevice(), nullptr);  // two slots only
  ASSERT_EQ(a->Open(dir.path / "a.mid"), "");
  ASSERT_EQ(b->Open(dir.path / "a.mid"), "");
  a->SetGain(0.0f);
  ASSERT_TRUE(a->Play());
  // With only the silenced device playing, any output at all would come from another device's
  // channels or effects.
  EXPECT_LT(Rms(Render(*synth, 0.3)), 1e-6) << "a silenced device is heard (through another's output or reverb)";
  ASSERT_TRUE(b->Play());
  EXPECT_GT(Rms(Render(*synth, 0.2)), 0.01);
  // Stopping one piece must not cut the other's notes.
  a->SetGain(1.0f);
  b->SetGain(0.0f);
  Render(*synth, 0.05);
  EXPECT_TRUE(b->Stop());
  EXPECT_GT(Rms(Render(*synth, 0.15)), 0.01);
  EXPECT_EQ(a->Status(), MidiStatus::Playing);
}

TEST_F(SharedSynth, MusicAskedForWhileTheFontIsReadStartsOnceItIsReady) {
  // Play is asked for before WaitUntilLoaded and already reports Playing. After the wait the
  // synthesizer is Ready, and 0.3 s of rendering must be heard and move the position past 250 ms.
  auto synth = MidiSynth::Create(22050, font, 1, true);
  auto device = synth->NewDevice();
  ASSERT_EQ(device->Open(dir.path / "a.mid"), "");
  ASSERT_TRUE(device->Play());
  EXPECT_EQ(device->Status(), MidiStatus::Playing);
  synth->WaitUntilLoaded();
  ASSERT_TRUE(synth->Ready());
  EXPECT_GT(Rms(Render(*synth, 0.3)), 0.01);
  EXPECT_GT(device->PositionMs(), 250);
  // Together with the 0.3 s already rendered, this goes past the one-second piece, which then
  // reports Ended.
  Render(*synth, 0.8);
  EXPECT_EQ(device->Status(), MidiStatus::Ended);
}

TEST_F(SharedSynth, APieceReplacedBeforeItsInstrumentsAreInGivesWayToTheNext) {
  // As the player's first pick, which the title music replaces at once: the loader reads the
  // instruments of what is wanted last, and that piece starts from its beginning once they are in.
  WriteMidiSong(dir.path / "strings.mid", ShortChord(48));
  auto synth = MidiSynth::Create(22050, font, 1, true);
  synth->WaitUntilLoaded();
  auto device = synth->NewDevice();
  // Each round starts a program-48 piece and replaces it with a.mid before the instruments are in.
  // After the wait, a.mid must be the open file, sit at position 0, and sound its first chord
  // within 0.05 s.
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(device->Open(dir.path / "strings.mid"), "");
    ASSERT_TRUE(device->Play());
    ASSERT_EQ(device->Open(dir.path / "a.mid"), "");
    ASSERT_TRUE(device->Play());
    synth->WaitUntilLoaded();
    EXPECT_EQ(device->PositionMs(), 0);
    EXPECT_GT(Rms(Render(*synth, 0.05)), 0.01) << "the chord struck at the start is missing";
    EXPECT_EQ(device->Status(), MidiStatus::Playing);
    EXPECT_EQ(device->File(), dir.path / "a.mid");
  }
}

TEST_F(SharedSynth, QuittingWhileTheFontIsReadEndsCleanly) {
  // Every stage of a quit that comes during the load: before any device, with a piece playing, and
  // the whole music of the game with its player's worker.
  MidiSynth::Create(22050, font, 1, true).reset();
  {
    // A device is opened, started and released while the font is still being read, and the
    // synthesizer then goes at the end of the scope.
    auto synth = MidiSynth::Create(22050, font, 3, true);
    auto device = synth->NewDevice();
    ASSERT_EQ(device->Open(dir.path / "a.mid"), "");
    device->Play();
    device.reset();
  }
  fs::create_directories(dir.path / "MUSIC" / "Titl");
  WriteMidiSong(dir.path / "MUSIC" / "Titl" / "t.mid", ShortChord());
  SoundDevice sound(SoundBackend::Headless, 22050);
  // The music directory is given as a game path with backslashes. Asking for play and then leaving
  // the test destroys the music system while its worker and the font load may both still be
  // running.
  MusicSystem music(MidiBackend::Synth, GamePaths(dir.path), &sound, "MUSIC\\Titl\\");
  music.Player().RequestPlay();
}

TEST(MusicSystem, EndPiecesAndVolumeReachTheSoundDevice) {
  TempDir dir;
  fs::create_directories(dir.path / "MUSIC" / "Other");
  fs::create_directories(dir.path / "MUSIC" / "Menu");
  WriteMidiSong(dir.path / "MUSIC" / "Other" / "KVX End 1.mid", ShortChord());
  WriteMidiSong(dir.path / "MUSIC" / "Menu" / "m.mid", ShortChord());
  SoundDevice sound(SoundBackend::Headless, 22050);
  {
    // Only "KVX End 1.mid" exists in MUSIC\Other, and it is the piece that Victory opens.
    MusicSystem music(MidiBackend::Headless, GamePaths(dir.path), &sound, "MUSIC\\Menu\\", {1, false, 10});
    const std::string why = music.OpenEndPieces();
    // OpenEndPieces reports the end piece it could not open by its file name.
    EXPECT_NE(why.find("Loss.mid"), std::string::npos);  // missing: that piece stays closed
    EXPECT_EQ(music.Victory().Status(), MidiStatus::Stopped);
    EXPECT_FALSE(music.Loss().Play());
    EXPECT_TRUE(music.Victory().Play());
    std::vector<float> buf(2 * 2205);
    sound.Render(buf.data(), 2205);  // the sound device drives the music devices
    // The 2205 frames at 22050 Hz are 100 ms of play.
    EXPECT_EQ(music.Victory().PositionMs(), 100);
    music.SetVolumeBar(kMusicBarMax);
    EXPECT_EQ(music.VolumeBar(), kMusicBarMax);
  }
  std::vector<float> buf(2 * 100);
  sound.Render(buf.data(), 100);  // the stream was unhooked with the music
}

}  // namespace
}  // namespace orbane
