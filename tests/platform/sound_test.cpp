// Sound: voices, volumes, masters and the music player, through the recording
// back end; and a smoke test through SDL_mixer on the dummy audio driver.
#include <cmath>
#include <memory>

#include "PlatformTestSupport.h"
#include "platform/KSound.h"
#include "platform/Platform.h"

using namespace platform_test;
using plat::test::AudioCall;
using vorl::testkit::readFile;
using vorl::testkit::wavBytes;

namespace {

class RecordedSound : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensurePlatform();
        plat::test::useRecordingAudio(true);
        click = dir.path() + "/click.ogg";
        writeFile(click, "recorded back end: only the file's presence matters");
    }
    void TearDown() override { plat::test::reset(); }

    // The recorded calls of one kind since the last clear.
    std::vector<AudioCall> calls(const std::string& op) const
    {
        std::vector<AudioCall> out;
        for (const AudioCall& c : plat::test::audioCalls())
            if (c.op == op) out.push_back(c);
        return out;
    }

    TempDir dir;
    std::string click;
};

TEST(HeardVolume, IsVolumeTimesMasterOnTheMixersScale)
{
    // clang-format off
    const int cases[][3] = {
        {100, 100, 128}, {50, 100, 64}, {100, 50, 64}, {50, 50, 32}, {33, 100, 42},
        {0, 100, 0},     {100, 0, 0},   {150, 100, 128}, {-5, 100, 0}, {1, 1, 0}, {10, 10, 1},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(plat::test::heardVolume(c[0], c[1]), c[2]) << c[0] << " x " << c[1];
}

// The mix's last stage: what the mixer adds up goes to the device as it is
// up to -3 dBFS; louder, it bends, steadily and without a step, so that a
// pile-up of any size stays under full scale and still sounds loud.
TEST(MixLimit, PassesTheMixUpToItsKneeAndBendsTheRestUnderFullScale)
{
    for (float quiet : {0.0f, 1e-6f, 0.1f, 0.5f, 0.7f}) {
        EXPECT_EQ(plat::test::mixLimit(quiet), quiet);
        EXPECT_EQ(plat::test::mixLimit(-quiet), -quiet);
    }
    float lastIn = 0.7f, lastOut = plat::test::mixLimit(lastIn);
    for (float loud = 0.7f; loud < 1000.0f; loud *= 1.01f) {
        SCOPED_TRACE(loud);
        const float out = plat::test::mixLimit(loud);
        ASSERT_LT(out, 1.0f);
        ASSERT_GE(out, lastOut);
        ASSERT_LE(out - lastOut, loud - lastIn + 1e-6f);
        ASSERT_EQ(plat::test::mixLimit(-loud), -out);
        lastIn = loud;
        lastOut = out;
    }
    // Louder stays louder where a mix of the game's sounds gets to, and twice
    // full scale is heard within a dB of it.
    EXPECT_LT(plat::test::mixLimit(1.0f), plat::test::mixLimit(1.5f));
    EXPECT_LT(plat::test::mixLimit(1.5f), plat::test::mixLimit(2.0f));
    EXPECT_GT(plat::test::mixLimit(2.0f), std::pow(10.0f, -1.0f / 20.0f));
}

TEST_F(RecordedSound, ThreeVoicesRoundRobinAndTheFourthPlayReusesTheFirst)
{
    KSound s;
    ASSERT_TRUE(s.loadSample(click.c_str(), 100, false, 3));
    EXPECT_FALSE(s.isPlaying());
    for (int i = 0; i < 5; ++i) s.playSample();
    const std::vector<AudioCall> plays = calls("playSample");
    ASSERT_EQ(plays.size(), 5u);
    const int voices[] = {0, 1, 2, 0, 1};
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].voice, voices[i]);
        EXPECT_FALSE(plays[i].loop);
        EXPECT_EQ(plays[i].heard, 128);
    }
    EXPECT_TRUE(s.isPlaying());
    s.stopSample();
    EXPECT_FALSE(s.isPlaying());
    s.playSample();
    EXPECT_EQ(calls("playSample").back().voice, 2);
    plat::test::finishSounds();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(RecordedSound, ALoopingSampleHasOneVoiceThatLoops)
{
    KSound s;
    const std::string loop = dir.path() + "/roce.loop.ogg";
    writeFile(loop, "x");
    ASSERT_TRUE(s.loadSample(loop.c_str(), 100, true, 1));
    s.playSample();
    s.playSample();
    const std::vector<AudioCall> plays = calls("playSample");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].voice, 0);
    EXPECT_EQ(plays[1].voice, 0);
    EXPECT_TRUE(plays[1].loop);
    const std::vector<AudioCall> loads = calls("loadSample");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].file, loop);
    EXPECT_TRUE(loads[0].loop);
}

TEST_F(RecordedSound, AMissingSampleIsSilent)
{
    KSound s;
    const std::string missing = dir.path() + "/missing.wav";
    EXPECT_FALSE(s.loadSample(missing.c_str(), 100, false, 3));
    s.playSample();
    EXPECT_FALSE(s.isPlaying());
    ASSERT_EQ(calls("loadSample").size(), 1u);
    EXPECT_FALSE(calls("loadSample")[0].ok);
    EXPECT_TRUE(calls("playSample").empty());
}

TEST_F(RecordedSound, MastersScaleWhatIsHeardAndANegativeMasterIsKept)
{
    KSound s;
    ASSERT_TRUE(s.loadSample(click.c_str(), 100, false, 3));
    s.setVolume(50);
    KSound::setMasterVolumes(-1, 50);
    EXPECT_EQ(KSound::getMusicMasterVolume(), 100);
    EXPECT_EQ(KSound::getEffectsMasterVolume(), 50);
    s.playSample();
    EXPECT_EQ(calls("playSample").back().heard, plat::test::heardVolume(50, 50));
    KSound::setMasterVolumes(30, -7);
    EXPECT_EQ(KSound::getMusicMasterVolume(), 30);
    EXPECT_EQ(KSound::getEffectsMasterVolume(), 50);
    KSound::setMasterVolumes(250, 0);
    EXPECT_EQ(KSound::getMusicMasterVolume(), 100);
    s.playSample();
    EXPECT_EQ(calls("playSample").back().heard, 0);
    s.setVolume(400);
    EXPECT_EQ(s.getVolume(), 100);
}

TEST_F(RecordedSound, AMasterChangeReachesWhatSoundsNow)
{
    KSound playing, quiet, music;
    ASSERT_TRUE(playing.loadSample(click.c_str(), 100, false, 3));
    ASSERT_TRUE(quiet.loadSample(click.c_str(), 100, false, 3));
    const char ogg[] = "OggS and the rest of a stream";
    ASSERT_TRUE(music.loadStreamFromMemory(ogg, sizeof ogg));
    playing.playSample();
    music.playStream(true);
    plat::test::clearAudioCalls();

    KSound::setMasterVolumes(50, 40);
    std::vector<AudioCall> volumes = calls("volume");
    ASSERT_EQ(volumes.size(), 2u);
    std::vector<int> sounds = {volumes[0].sound, volumes[1].sound};
    std::vector<int> heard = {volumes[0].heard, volumes[1].heard};
    // In construction order: the playing sample, then the music.
    EXPECT_LT(sounds[0], sounds[1]);
    EXPECT_EQ(heard[0], plat::test::heardVolume(100, 40));
    EXPECT_EQ(heard[1], plat::test::heardVolume(100, 50));

    // Only the effects master given: the music is not touched.
    plat::test::clearAudioCalls();
    KSound::setMasterVolumes(-1, 20);
    volumes = calls("volume");
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0].sound, sounds[0]);

    // Nothing sounds: nothing is applied until the next play.
    plat::test::finishSounds();
    plat::test::clearAudioCalls();
    KSound::setMasterVolumes(80, 80);
    EXPECT_TRUE(calls("volume").empty());
    quiet.playSample();
    EXPECT_EQ(calls("playSample").back().heard, plat::test::heardVolume(100, 80));
}

TEST_F(RecordedSound, MusicRestartsWhenPlayedAgainAndOnePlayerSoundsAtATime)
{
    const char ogg[] = "OggS....";
    auto menu = std::make_unique<KSound>();
    ASSERT_TRUE(menu->loadStreamFromMemory(ogg, sizeof ogg));
    menu->setVolume(50);
    menu->playStream(true);
    EXPECT_TRUE(menu->isPlaying());
    menu->playStream(true);
    std::vector<AudioCall> plays = calls("playStream");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_EQ(plays[1].heard, 64);

    auto game = std::make_unique<KSound>();
    ASSERT_TRUE(game->loadStreamFromMemory(ogg, sizeof ogg));
    game->playStream(true);
    EXPECT_FALSE(menu->isPlaying());
    EXPECT_TRUE(game->isPlaying());
    // A volume on the player that is not sounding does not reach the mixer.
    plat::test::clearAudioCalls();
    menu->setVolume(10);
    EXPECT_TRUE(calls("volume").empty());
    menu->stopStream();
    EXPECT_TRUE(game->isPlaying());

    // Deleting the playing player silences it.
    game.reset();
    ASSERT_EQ(calls("free").size(), 1u);
    menu->playStream(true);
    EXPECT_TRUE(menu->isPlaying());
    menu->stopStream();
    EXPECT_FALSE(menu->isPlaying());
}

TEST_F(RecordedSound, MusicThatIsNotOggIsRefusedAndReported)
{
    KSound s;
    const char notOgg[] = "RIFF....WAVEfmt ";
    EXPECT_FALSE(s.loadStreamFromMemory(notOgg, sizeof notOgg));
    EXPECT_FALSE(s.loadStreamFromMemory(nullptr, 0));
    s.playStream(true);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(calls("playStream").empty());
    ASSERT_EQ(plat::test::messageBoxes().size(), 2u);
    EXPECT_EQ(plat::test::messageBoxes()[0].first, "Music stream error");
}

// On the fake clock a voice lasts the sample's own length on the platform
// clock, whichever back end plays it; a loop lasts until it is stopped.
class TimedVoices : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ensurePlatform();
        plat::test::useRecordingAudio(GetParam());
        wav = dir.path() + "/beep.wav";
        writeFile(wav, wavBytes(300));
        ogg = dir.path() + "/beep.ogg";
        vorl::testkit::writeOgg(ogg, 250);
    }
    void TearDown() override { plat::test::reset(); }
    TempDir dir;
    std::string wav;
    std::string ogg;
};

TEST_P(TimedVoices, ASampleStopsAfterItsLength)
{
    struct Case {
        const std::string* file;
        std::uint32_t length;
    };
    for (const Case& c : {Case{&wav, 300}, Case{&ogg, 250}}) {
        SCOPED_TRACE(*c.file);
        KSound s;
        ASSERT_TRUE(s.loadSample(c.file->c_str(), 100, false, 3));
        s.playSample();
        plat::test::advance(c.length - 10);
        EXPECT_TRUE(s.isPlaying());
        // A second voice started later keeps the sample playing after the first ends.
        s.playSample();
        plat::test::advance(20);
        EXPECT_TRUE(s.isPlaying());
        plat::test::advance(c.length);
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST_P(TimedVoices, ALoopSoundsUntilItIsStopped)
{
    KSound s;
    ASSERT_TRUE(s.loadSample(ogg.c_str(), 100, true, 1));
    s.playSample();
    plat::test::advance(10000);
    EXPECT_TRUE(s.isPlaying());
    s.stopSample();
    EXPECT_FALSE(s.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(RecorderAndDevice, TimedVoices, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Recorder" : "Mixer"; });

// 251 ms at 22050 Hz are 5534 samples, 250.975 ms: the voice lasts 251 ms,
// the nearest whole millisecond, not the 250 that cutting off would give.
TEST_F(RecordedSound, AnOggSampleLastsItsLengthToTheNearestMillisecond)
{
    const std::string ogg = dir.path() + "/beep.ogg";
    vorl::testkit::writeOgg(ogg, 251);
    KSound s;
    ASSERT_TRUE(s.loadSample(ogg.c_str(), 100, false, 1));
    s.playSample();
    plat::test::advance(250);
    EXPECT_TRUE(s.isPlaying());
    plat::test::advance(1);
    EXPECT_FALSE(s.isPlaying());
}

// ---- SDL_mixer on the dummy driver

TEST(MixerSound, SamplesAndMusicPlayOnTheDummyDevice)
{
    ensurePlatform();
    plat::test::reset();
    const TempDir dir;
    const std::string wav = dir.path() + "/beep.wav";
    writeFile(wav, wavBytes(300));
    const std::string ogg = std::string(VORL_TEST_SOURCE_DIR) + "/tests/platform/fixtures/tone.ogg";

    auto beep = std::make_unique<KSound>();
    ASSERT_TRUE(beep->loadSample(wav.c_str(), 100, false, 3));
    beep->playSample();
    EXPECT_TRUE(beep->isPlaying());
    beep->stopSample();
    EXPECT_FALSE(beep->isPlaying());

    KSound oggSample;
    EXPECT_TRUE(oggSample.loadSample(ogg.c_str(), 100, true, 1));
    KSound missing;
    EXPECT_FALSE(missing.loadSample((dir.path() + "/none.wav").c_str(), 100, false, 3));
    missing.playSample();
    EXPECT_FALSE(missing.isPlaying());

    const std::string bytes = readFile(ogg);
    ASSERT_FALSE(bytes.empty());
    auto music = std::make_unique<KSound>();
    ASSERT_TRUE(music->loadStreamFromMemory(bytes.data(), bytes.size()));
    music->playStream(true);
    EXPECT_TRUE(music->isPlaying());
    KSound::setMasterVolumes(50, 50);
    music->setVolume(30);
    music->stopStream();
    EXPECT_FALSE(music->isPlaying());
    music->playStream(true);
    EXPECT_TRUE(music->isPlaying());

    // Deleting what plays silences it; the music's bytes outlive the player.
    beep->playSample();
    beep.reset();
    music.reset();

    KSound bad;
    const std::string notOgg = wavBytes(10, 8000);
    EXPECT_FALSE(bad.loadStreamFromMemory(notOgg.data(), notOgg.size()));
    EXPECT_EQ(plat::test::messageBoxes().size(), 1u);
    plat::test::reset();
}

TEST(MixerSound, WithoutAnAudioDeviceEverythingIsSilent)
{
    ensurePlatform();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    plat::shutdown();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    KAppTools::init();
    {
        const TempDir dir;
        const std::string wav = dir.path() + "/beep.wav";
        writeFile(wav, wavBytes(100));
        KSound s;
        EXPECT_FALSE(s.loadSample(wav.c_str(), 100, false, 3));
        s.playSample();
        EXPECT_FALSE(s.isPlaying());
        const std::string bytes = readFile(std::string(VORL_TEST_SOURCE_DIR) + "/tests/platform/fixtures/tone.ogg");
        EXPECT_FALSE(s.loadStreamFromMemory(bytes.data(), bytes.size()));
        s.playStream(true);
        EXPECT_FALSE(s.isPlaying());
        KSound::setMasterVolumes(10, 10);
        EXPECT_TRUE(plat::test::messageBoxes().empty());
    }
    plat::shutdown();
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    ensurePlatform();
}

}  // namespace

// The workers that decode samples ahead do not use the mixer's loader (it
// holds the device's lock while it decodes); what they make must be the very
// chunk the mixer would have made, resampled or not.
TEST(MixerSound, OggSamplesDecodedAheadAreTheMixersOwnChunks)
{
    ensurePlatform();
    plat::test::reset();
    const TempDir dir;
    std::vector<std::string> files = {std::string(VORL_TEST_SOURCE_DIR) + "/tests/platform/fixtures/tone.ogg"};
    for (int rate : {22050, 44100, 48000})
        for (int channels : {1, 2}) {
            files.push_back(dir.path() + "/tone" + std::to_string(rate) + "x" + std::to_string(channels) + ".ogg");
            vorl::testkit::writeOgg(files.back(), 250, rate, channels);
        }
    for (const char* shipped : {"buttonclic.ogg", "fanfare.ogg", "roce.loop.ogg"})
        files.push_back(std::string(VORL_TEST_BUILD_DIR) + "/data/sound/" + shipped);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::vector<std::uint8_t> mixer = plat::test::decodedSample(file, true);
        ASSERT_FALSE(mixer.empty());
        EXPECT_TRUE(plat::test::decodedSample(file, false) == mixer);
    }
    // Not Ogg Vorbis: left to the mixer.
    const std::string wav = dir.path() + "/beep.wav";
    writeFile(wav, wavBytes(100));
    EXPECT_TRUE(plat::test::decodedSample(wav, false).empty());
    EXPECT_FALSE(plat::test::decodedSample(wav, true).empty());
    plat::test::reset();
}
