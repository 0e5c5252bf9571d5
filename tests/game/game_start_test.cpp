// The game's start-up as far as the engine's managers carry it, run in
// process on a small data tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Headless.h"
#include "KSound.h"
#include "engine/core/Singleton.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/Sound.h"
#include "game/Game.h"
#include "support/MediaFiles.h"
#include "support/TestSupport.h"

namespace {

using namespace vorl;

// The second loop is the control: it stays at 100, which shows that 40 belongs to the one sound
// and not to every name ending in .loop.ogg. The data files are written before init, which loads
// them.
TEST(GameStart, TheLoopingSoundPlaysAtVolume40)
{
    testkit::TempDir dir;
    testkit::writeOgg(dir.file("data/sound/roce.loop.ogg"), 100);
    testkit::writeOgg(dir.file("data/sound/other.loop.ogg"), 100);
    // A game without screens stops at start-up.
    testkit::writeFile(dir.file("data/gui/menu.gui.xml"), R"(<gui><overlay type="GuiScreen" name="MainMenu"/></gui>)");
    testkit::startHeadless(dir.path());
    Singleton<Game>::create();
    Singleton<Game>::instance()->init();
    // Gives -1 for a resource that is missing, is no Sample or has no sound loaded, so such a
    // failure cannot pass for either expected volume.
    const auto volume = [](const char* name) {
        auto* sample = dynamic_cast<Sample*>(Singleton<ResourceManager>::instance()->get(name));
        return sample != nullptr && sample->getSound() != nullptr ? sample->getSound()->getVolume() : -1;
    };
    EXPECT_EQ(volume("roce.loop.ogg"), 40);
    EXPECT_EQ(volume("other.loop.ogg"), 100);
    Singleton<Game>::destroy();
}

// The engine has no support page of its own: the game hands its own in.
TEST(GameStart, WithoutARendererTheMessageNamesTheGamesSupportSite)
{
    const struct {
        const char* variable;  // WENDRATH_SUPPORT_SITE; null: unset
        const char* site;
    } cases[] = {
        {nullptr, "https://wendrath.example/support"},
        {"", "https://wendrath.example/support"},
        {"https://help.example/wendrath", "https://help.example/wendrath"},
    };
    const char* savedValue = std::getenv("WENDRATH_SUPPORT_SITE");
    // A copy, because setenv and unsetenv may invalidate the pointer from getenv. After the loop
    // savedValue is only compared with null, to tell an unset variable from an empty one.
    const std::string saved = savedValue != nullptr ? savedValue : "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable != nullptr ? c.variable : "unset");
        if (c.variable != nullptr) setenv("WENDRATH_SUPPORT_SITE", c.variable, 1);
        else unsetenv("WENDRATH_SUPPORT_SITE");
        testkit::TempDir dir;
        testkit::startHeadless(dir.path());
        // This switch outlives the Game object, so it is turned off at the end of each pass; left
        // on, it would reach later tests in the process.
        plat::test::forceNoAcceleration(true);
        Singleton<Game>::create();
        const std::string message = testkit::messageOf([] { Singleton<Game>::instance()->init(); });
        // The text on both sides pins the whole address: a longer one that merely starts with the
        // expected site would not be followed by the apostrophe.
        EXPECT_NE(message.find(std::string(" Check ") + c.site + "'s Frequently Asked Questions (FAQ) "),
                  std::string::npos)
            << message;
        // Each pass needs a Game of its own, so the one whose init failed is destroyed before the
        // next create.
        Singleton<Game>::destroy();
        plat::test::forceNoAcceleration(false);
    }
    if (savedValue != nullptr) setenv("WENDRATH_SUPPORT_SITE", saved.c_str(), 1);
    else unsetenv("WENDRATH_SUPPORT_SITE");
}

}  // namespace
