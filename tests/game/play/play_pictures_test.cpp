// A game's pictures are decoded while the menus it starts from are up, so
// that its first frames only draw: Arcade, then Puzzle, each entered with
// the play menu up.
#include <gtest/gtest.h>

#include "Headless.h"
#include "game/Game.h"
#include "game/core/Screens.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;

class PlayPictures : public GameTest {
protected:
    void beforeStart() override { storeConfig(readyToPlay()); }
    static long decodes() { return plat::test::pictureDecodes().drawing + plat::test::pictureDecodes().ahead; }
};

TEST_F(PlayPictures, NoGameDecodesAPictureAsItStartsAfterThePlayMenuWasUp)
{
    frames(3);
    plat::test::awaitDecoding();
    EXPECT_EQ(plat::test::pictureMemory().decodedAhead, 0) << "the main menu alone keeps only its own";
    for (const int mode : {Game::kArcade, -1}) {
        SCOPED_TRACE(mode);
        showScreen("PlayMenu");
        frames(2);
        plat::test::awaitDecoding();
        const long before = decodes();
        startPlay(mode);
        frames(5);
        EXPECT_EQ(decodes(), before);
        game()->deleteLogic();
        frames(2);
    }
}

// Every picture file on its way to the screen is decoded once: the menu's
// as the start-up ends, the play screen's while the menu is up.
class DecodedOnce : public PlayPictures {
protected:
    DecodedOnce() { startAtSetUp = false; }
};

TEST_F(DecodedOnce, EachPictureIsDecodedOnceOnItsWayToTheScreen)
{
    const long before = decodes();
    startGame();
    frames(3);
    startPlay(Game::kArcade);
    frames(3);
    plat::test::awaitDecoding();
    const plat::test::PictureMemory pictures = plat::test::pictureMemory();
    EXPECT_EQ(decodes() - before, pictures.textures + pictures.decodedAhead);
}

}  // namespace
