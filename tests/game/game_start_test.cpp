// The game's start-up as far as the engine's managers carry it, run in
// process on a small data tree.
#include <gtest/gtest.h>

#include "KSound.h"
#include "engine/core/Singleton.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/Sound.h"
#include "game/Game.h"
#include "support/MediaFiles.h"
#include "support/TestSupport.h"

namespace {

using namespace vorl;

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
    const auto volume = [](const char* name) {
        auto* sample = dynamic_cast<Sample*>(Singleton<ResourceManager>::instance()->get(name));
        return sample != nullptr && sample->getSound() != nullptr ? sample->getSound()->getVolume() : -1;
    };
    EXPECT_EQ(volume("roce.loop.ogg"), 40);
    EXPECT_EQ(volume("other.loop.ogg"), 100);
    Singleton<Game>::destroy();
}

}  // namespace
