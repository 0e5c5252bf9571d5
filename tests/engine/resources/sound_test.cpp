// Samples, loops and music through the SoundManager, heard by the recording
// audio back end; and one run through the real mixer under the dummy driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Headless.h"
#include "KSound.h"
#include "engine/core/Exception.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/Sound.h"
#include "engine/resources/SoundManager.h"
#include "support/SceneFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using plat::test::AudioCall;

// Plays, stops and scales sounds through the SoundManager, then compares the exact calls that
// reached a recording audio back end with the list expected. That record is shared state: SetUp
// empties it after loading, and both calls() and serialOf() empty it again, so player() has to be
// read while the loadStream entry is still there. Samples keep one serial for a whole test, while
// a stream gets a new one each time a player is loaded for it. The last test leaves the recorder
// aside and lets the mixer decode files written to disk.
class SoundPlay : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Switched on before the walk, so that anything loaded while the files are registered goes
        // to the recorder too.
        plat::test::useRecordingAudio(true);
        writeWav(data("data/sound/click.wav"), 100);
        // The name decides the kind: .loop.ogg becomes a looping sample, .music.ogg a stream.
        writeOgg(data("data/sound/roce.loop.ogg"), 100);
        writeOgg(data("data/sound/menu.music.ogg"), 200);
        writeOgg(data("data/sound/game.music.ogg"), 200);
        // A registered resource that is no sound, for the test of ignored names.
        writePng(data("data/sound/note.png"), Picture(1, 1));
        walk("data\\sound\\");
        sounds = Singleton<SoundManager>::instance();
        plat::test::clearAudioCalls();
    }
    void TearDown() override
    {
        // The masters are static and outlive a test. MastersReachWhatSoundsNow leaves them at 25
        // and 50, and a later test would then hear 64 where it expects 128.
        KSound::setMasterVolumes(100, 100);
        SceneTest::TearDown();
    }
    // The calls since the last look, one "op sound voice heard" string each.
    std::vector<std::string> calls()
    {
        std::vector<std::string> out;
        for (const AudioCall& c : plat::test::audioCalls()) {
            std::string line = c.op + " " + std::to_string(c.sound);
            // A negative voice or volume means the call has none, so a stop reads "stopSample 3"
            // and a play "playSample 3 voice 0 heard 128".
            if (c.voice >= 0) line += " voice " + std::to_string(c.voice);
            if (c.heard >= 0) line += " heard " + std::to_string(c.heard);
            if (c.op == "playStream" || c.op == "playSample") line += c.loop ? " loop" : "";
            out.push_back(line);
        }
        plat::test::clearAudioCalls();
        return out;
    }
    // Finds a sample's serial by stopping it and reading the call this records, so it relies on
    // stop reaching the back end even when nothing plays. Whatever was recorded before is lost.
    // Gives -1 for a name that is no Sample, streams included.
    int serialOf(const std::string& name)
    {
        auto* s = dynamic_cast<Sample*>(Singleton<ResourceManager>::instance()->get(name));
        if (s == nullptr) return -1;
        s->stop();
        const int serial = plat::test::audioCalls().back().sound;
        plat::test::clearAudioCalls();
        return serial;
    }
    static std::string player() { return std::to_string(playerSerial()); }
    // Searches from the newest call back, so after a change of music it finds the latest player;
    // -1 when no load is on record.
    static int playerSerial()
    {
        for (auto it = plat::test::audioCalls().rbegin(); it != plat::test::audioCalls().rend(); ++it)
            if (it->op == "loadStream") return it->sound;
        return -1;
    }

    SoundManager* sounds = nullptr;
};

TEST_F(SoundPlay, ASampleHasThreeVoicesAndALoopOne)
{
    const std::string click = std::to_string(serialOf("click.wav"));
    // One play more than there are voices: 0, 1, 2, then 0 is taken again.
    for (int i = 0; i < 4; ++i) sounds->play("click.wav");
    EXPECT_EQ(calls(),
              (std::vector<std::string>{
                  "playSample " + click + " voice 0 heard 128", "playSample " + click + " voice 1 heard 128",
                  "playSample " + click + " voice 2 heard 128", "playSample " + click + " voice 0 heard 128"}));
    EXPECT_TRUE(sounds->isPlaying("click.wav"));
    // Lets the voices run out by themselves, so isPlaying must turn false without a stop.
    plat::test::finishSounds();
    EXPECT_FALSE(sounds->isPlaying("click.wav"));

    const std::string roce = std::to_string(serialOf("roce.loop.ogg"));
    sounds->play("roce.loop.ogg");
    sounds->play("roce.loop.ogg");
    EXPECT_EQ(calls(), (std::vector<std::string>{"playSample " + roce + " voice 0 heard 128 loop",
                                                 "playSample " + roce + " voice 0 heard 128 loop"}));
    EXPECT_TRUE(sounds->isPlaying("roce.loop.ogg"));
    sounds->stop("roce.loop.ogg");
    EXPECT_FALSE(sounds->isPlaying("roce.loop.ogg"));
    EXPECT_EQ(calls(), (std::vector<std::string>{"stopSample " + roce}));

    // Volumes are scaled by the effects master.
    sounds->setVolume("click.wav", 50);
    // 50 percent of 128 is 64. The voice is 1 because the four plays above ended on 0, and the
    // turn carries on from there.
    sounds->play("click.wav");
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"volume " + click + " heard 64", "playSample " + click + " voice 1 heard 64"}));
}

TEST_F(SoundPlay, OneMusicAtATime)
{
    sounds->play("menu.music.ogg");
    const std::string menu = player();
    EXPECT_EQ(calls(), (std::vector<std::string>{"loadStream " + menu, "playStream " + menu + " heard 128 loop"}));
    EXPECT_TRUE(sounds->isPlaying("menu.music.ogg"));

    // A volume stored while not current is heard when the stream plays.
    sounds->setVolume("game.music.ogg", 40);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    sounds->play("game.music.ogg");
    const std::string game = player();
    // The old player is freed before the new one is loaded. The stored 40 gives 128 * 40 / 100 =
    // 51.2, heard as 51.
    EXPECT_EQ(calls(), (std::vector<std::string>{"free " + menu, "loadStream " + game,
                                                 "playStream " + game + " heard 51 loop"}));
    EXPECT_FALSE(sounds->isPlaying("menu.music.ogg"));
    EXPECT_TRUE(sounds->isPlaying("game.music.ogg"));
    // The global holds the path of the resource, not the name it was played by.
    EXPECT_EQ(g_currentMusic, Singleton<ResourceManager>::instance()->get("game.music.ogg")->getPath());

    // Stopping or setting the volume of the other stream touches nothing.
    sounds->stop("menu.music.ogg");
    sounds->setVolume("menu.music.ogg", 10);
    EXPECT_EQ(calls(), std::vector<std::string>{});
    EXPECT_TRUE(sounds->isPlaying("game.music.ogg"));

    // The current music again restarts it, without loading; so does play
    // after stop.
    sounds->play("game.music.ogg");
    // Stop keeps the player loaded, which is why the play after it records no loadStream.
    sounds->stop("game.music.ogg");
    EXPECT_FALSE(sounds->isPlaying("game.music.ogg"));
    sounds->play("game.music.ogg");
    EXPECT_EQ(calls(), (std::vector<std::string>{"playStream " + game + " heard 51 loop", "stopStream " + game,
                                                 "playStream " + game + " heard 51 loop"}));
    sounds->play("menu.music.ogg");
    const std::string menuAgain = player();
    // 128 * 10 / 100 = 12.8, heard as 13, so volumes are rounded and not cut off.
    EXPECT_EQ(calls().back(), "playStream " + menuAgain + " heard 13 loop");  // the stored 10
}

TEST_F(SoundPlay, MastersReachWhatSoundsNow)
{
    sounds->play("menu.music.ogg");
    // Read before serialOf, which would empty the record and with it the loadStream entry.
    const std::string menu = player();
    const std::string click = std::to_string(serialOf("click.wav"));
    sounds->play("click.wav");
    calls();

    // -1 leaves that master as it was.
    sounds->setMasterVolumes(-1, 50);
    EXPECT_EQ(KSound::getMusicMasterVolume(), 100);
    EXPECT_EQ(KSound::getEffectsMasterVolume(), 50);
    EXPECT_EQ(calls(), (std::vector<std::string>{"volume " + click + " heard 64"}));

    sounds->setMasterVolumes(25, -1);
    EXPECT_EQ(KSound::getEffectsMasterVolume(), 50);
    // Only the stream is told: 128 * 25 / 100 = 32.
    EXPECT_EQ(calls(), (std::vector<std::string>{"volume " + menu + " heard 32"}));

    // What plays next is heard at the new masters too.
    sounds->play("click.wav");
    EXPECT_EQ(calls(), (std::vector<std::string>{"playSample " + click + " voice 1 heard 64"}));
}

TEST_F(SoundPlay, UnknownNamesAndPicturesAreIgnored)
{
    // In turn: not registered, registered as a picture, right but for its case, and empty.
    for (const char* name : {"nothing.ogg", "note.png", "CLICK.WAV", ""}) {
        SCOPED_TRACE(name);
        sounds->play(name);
        sounds->stop(name);
        sounds->setVolume(name, 10);
        sounds->setFrequency(name, 11025);
        EXPECT_FALSE(sounds->isPlaying(name));
    }
    EXPECT_EQ(calls(), std::vector<std::string>{});
}

// Releasing any stream deletes the shared player: no stream is current then,
// and the one that was plays again on a new player, at its own volume.
TEST_F(SoundPlay, ReleasingAnyStreamLeavesNoneCurrent)
{
    ResourceManager* resources = Singleton<ResourceManager>::instance();
    auto* menu = dynamic_cast<Stream*>(resources->get("menu.music.ogg"));
    auto* game = dynamic_cast<Stream*>(resources->get("game.music.ogg"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_GT(menu->getSize(), 0u);
    menu->setVolume(40);
    menu->play();
    const std::string first = player();
    // This stream was never played, yet its release takes away the player the other one is using.
    game->release();
    EXPECT_EQ(Stream::getPlayer(), nullptr);
    EXPECT_FALSE(menu->isCurrent());
    EXPECT_FALSE(menu->isPlaying());
    EXPECT_NO_THROW(menu->stop());
    // With no player, volume and frequency are only stored; the next play must bring both back.
    EXPECT_NO_THROW(menu->setVolume(50));
    EXPECT_NO_THROW(menu->setFrequency(22050));
    calls();
    EXPECT_NO_THROW(menu->play());
    const std::string second = player();
    EXPECT_NE(second, first);
    // 64 is the 50 set while there was no player, not the 40 from before.
    EXPECT_EQ(calls(), (std::vector<std::string>{"loadStream " + second, "playStream " + second + " heard 64 loop"}));
    EXPECT_TRUE(menu->isPlaying());
    EXPECT_EQ(menu->getFrequency(), 22050);
}

// The real mixer, on the dummy audio driver: the files decode, play and stop.
class SoundMixer : public SceneTest {};

TEST_F(SoundMixer, RealFilesPlayAndStop)
{
    writeOgg(data("data/mix/tone.ogg"), 300);
    writeWav(data("data/mix/tone.wav"), 300);
    writeOgg(data("data/mix/song.music.ogg"), 500);
    writeFile(data("data/mix/broken.wav"), "not a sound at all");
    walk("data\\mix\\");
    SoundManager* sounds = Singleton<SoundManager>::instance();
    // A sample from each file format, and a stream.
    for (const char* name : {"tone.ogg", "tone.wav", "song.music.ogg"}) {
        SCOPED_TRACE(name);
        sounds->play(name);
        EXPECT_TRUE(sounds->isPlaying(name));
        sounds->stop(name);
        EXPECT_FALSE(sounds->isPlaying(name));
    }
    // A sample the mixer cannot decode stays registered and silent.
    EXPECT_NE(Singleton<ResourceManager>::instance()->get("broken.wav"), nullptr);
    sounds->play("broken.wav");
    EXPECT_FALSE(sounds->isPlaying("broken.wav"));
}

}  // namespace
