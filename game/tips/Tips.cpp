/*
 * Holds the wording and picture names of the tutorial pages and the play tips. Texts and pictures
 * are paired by index alone, so a row added, removed or moved in one table has to be matched in
 * its partner. The tip texts sit behind a function because one row includes the address that
 * makerSite reads from the environment.
 */
#include "game/tips/Tips.h"

#include <cstdlib>

// showTutorialPage reads this table and tutorialImages with the same page number. Adjacent
// literals join, so only a comma ends a page: losing one would merge two pages, and std::array
// would fill the last place with an empty string without a compile error.
const std::array<std::string, kTutorialPages> tutorialTexts = {
    "Playing Wendrath is very easy. All you have to do is make the gems explode by horizontally or vertically "
    "aligning at least three gems of the same color.",
    "To match the gems' colors you have to spin the wheels. To do that, first click and hold on the desired wheel.",
    "Now move the mouse as you were physically moving the wheel.",
    "And that's it! You don't even have to release the mouse button to make them explode.",
    "Be careful! When a new gem arrives to the largest wheel, if there's no empty hole for it, the game is over!",
    "RIGHT-CLICK or press SPACE to make gems fall faster in Arcade and Maze mode! In Puzzle mode use it to make new "
    "gems fall so you can solve the whole level.",
};

// These are sequence names for the widget "t/image": page 1, about clicking on a wheel, shows
// "tip_step1".
const std::array<std::string, kTutorialPages> tutorialImages = {
    "tip_verticalexp", "tip_step1", "tip_step2", "tip_step3", "tip_caution", "tip_rightclick",
};

// An empty variable counts as unset. The result is a copy, so it does not depend on the
// environment's own storage.
std::string makerSite()
{
    const char* site = std::getenv("WENDRATH_MAKER_SITE");
    return site != nullptr && *site != '\0' ? site : "https://wendrath.example";
}

// The rows are built on the first call and kept, so the feedback tip names the site that was set
// at that moment. Their order is tied to tipImages: row 2, the Rainbow gem, goes with
// "tip_rainbow". The last text, row 15, has no picture listed there.
const std::array<std::string, kTipRows>& tipTexts()
{
    // clang-format off
    static const std::array<std::string, kTipRows> rows = {
        "RIGHT-CLICK or press SPACE to make gems fall faster in Arcade and Maze mode!",
        "Instead of breaking same-colored gems in groups of 3, try doing groups of 4 or 5. You'll get a score bonus!",
        "The Rainbow gem acts as a whatever-color gem!",
        "Keep an eye on the wheels and the other in the upcoming gems.  It's a hard to master technique but pays off!",
        "When you break more than three gems at once, some of the gems will be converted to coins you con click in to "
        "gain additional score!",
        "Make sure you don't fill every hole in the smallest wheel.  As the game maker I promise you it's HARD to win "
        "once it happens :)",
        "Bombs only explode gems HORIZONTALLY next to them, and the ones next  to those. They're rare and priceless, so "
        "don't waste them!",
        "Ensure the Bombs fall just next to as many connected gems as possible.",
        "The RandomSpin special gem spins the wheel where it has been broken.",
        "Same-colored gems aligned in vertical also explode.",
        "",
        "The Slowdown special gems gives you only 10 seconds of lowest game speed. They're very useful in Arcade mode "
        "so make good use of them.",
        "Experts-only! If you click on a wheel and drag the cursor across the wheel's center, you will spin the wheel "
        "a lot. It's a  very powerful tool once you learn how to do it properly!",
        "Do you want to talk to us about this game? It's very easy!  Just use the Feedback option from our website " +
            makerSite() + ".",
        "All tips have been shown already, so from now on they will be  the same ones you have already seen.  However, "
        "you can disable the tips from the Options panel.",
        "RIGHT-CLICK or press SPACE to make new gems fall so you can explode all the remaining gems.",
    };
    // clang-format on
    return rows;
}

// clang-format off
const std::array<std::string, kTipImageRows> tipImages = {
    "", "tip_match5", "tip_rainbow", "", "tip_coin", "", "tip_bomb", "", "tip_randspin", "tip_verticalexp", "",
    "tip_slowdown", "tip_movealot", "tip_feedback", "tip_disabletips",
};
// clang-format on
