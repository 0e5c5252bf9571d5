// Animation files read by the walk, and animated sprites playing their
// sequences on the engine clock (a fake one, moved by the test).
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Headless.h"
#include "engine/core/Exception.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationManager.h"
#include "engine/sprites/SpriteManager.h"
#include "support/SceneFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;

// Frame names and the colours of their pictures.
struct FramePicture {
    // Names the file, as in a.png, and is also the letter shown() gives back.
    char name;
    // Different for each frame, so one pixel tells which is painted.
    std::uint32_t colour;
    // The idle frames i and j are 20 wide and the others 10, so a sprite's width tells whether it
    // was resized to an idle picture.
    int width;
};
// Frame m of the XML below has no entry here: its missing.png is never written, so that frame has
// no picture to load.
const FramePicture kFrames[] = {
    {'a', 0xFFFF0000u, 10}, {'b', 0xFF00FF00u, 10}, {'c', 0xFF0000FFu, 10},
    {'i', 0xFFFFFFFFu, 20}, {'j', 0xFFFFFF00u, 20},
};

// Most sequences are named after their end mode. The others hold the edge cases: "Loop" differs
// from "loop" only in case, "zero" has no delays, "gappy" names an unknown frame and has a step
// with no name, "empty" has no steps, and "holey" uses the frame without a picture. The animation
// "still" has no sequences at all, so no sprite can start on it.
const char* const kGem = R"(<?xml version="1.0"?>
<animations>
  <animation name="gem">
    <frames>
      <frame name="a" file="a.png"/>
      <frame name="b" file="b.png" xoffset="3" yoffset="-2"/>
      <frame name="c" file="c.png"/>
      <frame name="i" file="i.png"/>
      <frame name="j" file="j.png"/>
      <frame name="m" file="missing.png"/>
    </frames>
    <sequences>
      <sequence name="idle" atend="loop"><s name="i" delay="100"/><s name="j" delay="100"/></sequence>
      <sequence name="loop" atend="loop"><s name="a" delay="100"/><s name="b" delay="100"/><s name="c" delay="100"/></sequence>
      <sequence name="stop"><s name="a" delay="100"/><s name="b" delay="100"/><s name="c" delay="100"/></sequence>
      <sequence name="Loop" atend="Loop"><s name="a" delay="100"/><s name="b" delay="100"/><s name="c" delay="100"/></sequence>
      <sequence name="reverse" atend="reverse"><s name="a" delay="100"/><s name="b" delay="100"/><s name="c" delay="100"/></sequence>
      <sequence name="playidle" atend="playidle"><s name="a" delay="100"/><s name="b" delay="100"/><s name="c" delay="100"/></sequence>
      <sequence name="zero" atend="loop"><s name="a" delay="0"/><s name="b" delay="0"/></sequence>
      <sequence name="gappy" atend="loop"><s name="a" delay="100"/><s name="zz" delay="100"/><s delay="100"/><s name="c" delay="100"/></sequence>
      <sequence name="empty" atend="loop"/>
      <sequence name="holey" atend="loop"><s name="a" delay="100"/><s name="m" delay="100"/><s name="c" delay="100"/></sequence>
    </sequences>
  </animation>
  <animation name="still">
    <frames><frame name="a" file="a.png"/></frames>
  </animation>
</animations>
)";

class Animations : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        for (const FramePicture& f : kFrames)
            writePng(data(std::string("data/anims/") + f.name + ".png"), Picture(f.width, 10, f.colour));
        writeFile(data("data/anims/gem.anim.xml"), kGem);
        // Pictures and XML must be on disk by now, since the walk registers what it finds.
        walk("data\\anims\\");
    }
    static AnimationManager* animations() { return Singleton<AnimationManager>::instance(); }
    // Init looks up the animation and starts its idle sequence. It has to come before add, because
    // a group refuses a sprite that is not initialised. From then on the group draws the sprite
    // each frame and owns it, so tests do not delete it.
    static AnimatedSprite* makeSprite(const char* animation = "gem")
    {
        auto* s = new AnimatedSprite(animation, 0, Vector2(100, 100));
        s->init();
        Singleton<SpriteManager>::instance()->getGroup("Tiles")->add(s);
        return s;
    }
    // The frame the sprite shows, by its picture, and checked in the pixels.
    char shown(const AnimatedSprite& s)
    {
        for (const FramePicture& f : kFrames) {
            const std::string file = std::string(1, f.name) + ".png";
            if (s.getImage() == Singleton<ResourceManager>::instance()->get(file)) {
                // The point lies inside the 10 by 10 picture at (100, 100), and frame b still
                // covers it when moved by its offsets of 3 and -2.
                EXPECT_EQ(pixel(105, 105), f.colour) << "frame " << f.name << " not painted";
                return f.name;
            }
        }
        // No known picture, or none at all. The odd letter then shows up in the compared string.
        return '?';
    }
};

TEST_F(Animations, EndModesOverTime)
{
    struct Case {
        const char* sequence;
        bool forward;
        // 0 leaves the end mode to the file. In the cases below 1 loops, 2 stops and 4 reverses,
        // whatever the file says.
        int mode;
        const char* frames;   // shown at 0, 101, 202, ... ms
        const char* playing;  // isPlaying at the same times
    };
    // clang-format off
    const Case cases[] = {
        {"loop", true, 0, "abcabca", "TTTTTTT"},
        {"reverse", true, 0, "abccbaab", "TTTTTTTT"},
        {"stop", true, 0, "abcccc", "TTFFFF"},
        {"Loop", true, 0, "abccc", "TTFFF"},  // only "loop" loops
        {"playidle", true, 0, "abciji", "TTTTTT"},
        {"stop", false, 0, "cbaaa", "TTFFF"},
        {"playidle", true, 1, "abcab", "TTTTT"},  // the mode given wins
        {"loop", true, 2, "abccc", "TTFFF"},
        {"loop", false, 4, "cbaabcc", "TTTTTTT"},
    };
    // clang-format on
    AnimatedSprite* s = makeSprite();
    // One sprite runs through all the cases, so setSequence must also reset the step, the
    // direction and the clock left by the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sequence) + (c.forward ? " forward" : " backward") + " mode " +
                     std::to_string(c.mode));
        s->setSequence(c.sequence, c.forward, c.mode);
        std::string frames, playing;
        for (std::size_t step = 0; step < std::string(c.frames).size(); ++step) {
            // A delay of 100 has to be exceeded, so 101 ms gives one step per frame. In "reverse"
            // the end frame is shown twice as the direction turns: a b c, c b a, a b.
            frameAfter(step == 0 ? 0 : 101);
            frames += shown(*s);
            playing += s->isPlaying() ? 'T' : 'F';
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(playing, c.playing);
        // At its end "playidle" really becomes the idle sequence, name included. With mode 1 it
        // loops and keeps its own name.
        EXPECT_EQ(s->getSequenceName(), std::string(c.sequence) == "playidle" && c.mode == 0 ? "idle" : c.sequence);
    }
}

TEST_F(Animations, TimingTakesOneStepPerUpdateAfterTheDelay)
{
    AnimatedSprite* s = makeSprite();
    EXPECT_EQ(s->getSequenceName(), "idle");
    EXPECT_EQ(s->getRect().getWidth(), 20.0f);  // sized to the idle picture

    s->setSequence("loop", true, 0);
    // The resize happens inside setSequence, before any frame is run.
    EXPECT_EQ(s->getRect().getWidth(), 10.0f);
    EXPECT_EQ(s->getFrameCount(), 3);
    const struct {
        std::uint32_t advance;
        char frame;
    } steps[] = {
        {100, 'a'},                // not yet: the delay must be passed strictly
        {1, 'b'},   {10000, 'c'},  // a long gap still moves one step
        {0, 'c'},   {101, 'a'},
    };
    for (const auto& step : steps) {
        frameAfter(step.advance);
        EXPECT_EQ(shown(*s), step.frame) << "after " << step.advance;
    }

    s->setSequence("zero", true, 0);
    // Even a delay of 0 needs the clock to move: 0 is not more than 0, but 1 is.
    frameAfter(0);
    EXPECT_EQ(shown(*s), 'a');
    frameAfter(1);
    EXPECT_EQ(shown(*s), 'b');

    // A hidden sprite is not queued, so it does not advance; shown again,
    // its first update takes one step, not one per delay missed.
    s->setSequence("loop", true, 0);
    s->hide();
    // 505 ms pass while hidden, enough for five steps if they were counted.
    for (int i = 0; i < 5; ++i) frameAfter(101);
    EXPECT_EQ(s->getFrameIndex(), 0u);
    s->show();
    frameAfter(0);
    EXPECT_EQ(shown(*s), 'b');

    // nextFrame does not resize; setSequence does.
    s->setSequence("playidle", true, 0);
    // From a, the calls lead to b, to c, and then past the end into idle, whose first picture is
    // 20 wide.
    for (int i = 0; i < 3; ++i) s->nextFrame();
    EXPECT_EQ(s->getSequenceName(), "idle");
    EXPECT_EQ(s->getRect().getWidth(), 20.0f);
}

TEST_F(Animations, ReadingTheFile)
{
    Animation* gem = animations()->getAnimation("gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->getName(), "gem");
    // Lookup by name is case-sensitive, and an unknown name gives null here rather than an
    // exception.
    EXPECT_EQ(animations()->getAnimation("Gem"), nullptr);
    // STOP is the mode both when atend is left out and when its value is not recognised, as with
    // "Loop".
    EXPECT_EQ(gem->getSequence("stop")->getMode(), Sequence::STOP);
    EXPECT_EQ(gem->getSequence("Loop")->getMode(), Sequence::STOP);
    EXPECT_EQ(gem->getSequence("reverse")->getMode(), Sequence::REVERSE);
    EXPECT_EQ(gem->getSequence("playidle")->getMode(), Sequence::PLAY_IDLE);
    EXPECT_EQ(gem->getSequence("loop")->getDelay(1), 100);
    EXPECT_EQ(gem->getFrame("b")->xoffset, 3);
    EXPECT_EQ(gem->getFrame("b")->yoffset, -2);
    EXPECT_EQ(gem->getFrame("a")->xoffset, 0);
    EXPECT_EQ(gem->getSequence("nope"), nullptr);

    // Unknown frames are left out of their sequence, with a warning each.
    Sequence* gappy = gem->getSequence("gappy");
    // Four steps in the file, two left out: the remaining ones close up to 0 and 1, and an index
    // past the end gives null.
    ASSERT_EQ(gappy->getFrameCount(), 2u);
    EXPECT_EQ(gappy->getFrame(0), gem->getFrame("a"));
    EXPECT_EQ(gappy->getFrame(1), gem->getFrame("c"));
    EXPECT_EQ(gappy->getFrame(2), nullptr);
    // A sequence without steps is still registered, only warned about.
    EXPECT_EQ(gem->getSequence("empty")->getFrameCount(), 0u);
    const auto entries = logEntries(logText());
    for (const char* line : {"1:Sequence gappy of animation gem names no frame \"zz\"; the step is left out.",
                             "1:Sequence gappy of animation gem names no frame \"\"; the step is left out.",
                             "1:Sequence empty of animation gem has no steps.", "3:Animation file found: gem.anim.xml"})
        EXPECT_NE(std::find(entries.begin(), entries.end(), line), entries.end()) << line;

    // Files that cannot be read add nothing.
    const std::size_t count = animations()->animationCount();
    // Three files that do not parse as a document with animations; the fourth name in the loop has
    // no file at all.
    writeFile(data("broken.anim.xml"), "<animations><animation name=\"x\">");
    writeFile(data("empty.anim.xml"), "");
    writeFile(data("text.anim.xml"), "just text");
    for (const char* file : {"broken.anim.xml", "empty.anim.xml", "text.anim.xml", "absent.anim.xml"})
        EXPECT_NO_THROW(animations()->load(data(file))) << file;
    EXPECT_EQ(animations()->animationCount(), count);
}

TEST_F(Animations, MissingNamesAreFailures)
{
    // Only names and structure count here: the root and the items may have any tag, such as a, f
    // or s. Unlike a file that cannot be parsed, a missing name leaves load as an exception.
    const struct {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<a><animation/></a>", "Animation name missing."},
        {"<a><animation name=\"x\"><frames><f file=\"a.png\"/></frames></animation></a>",
         "Frame name missing in animation x"},
        {"<a><animation name=\"x\"><frames><f name=\"a\"/></frames></animation></a>",
         "Animation frame filename missing."},
        {"<a><animation name=\"x\"><sequences><s atend=\"loop\"/></sequences></animation></a>",
         "Sequence name missing in animation x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        writeFile(data("bad.anim.xml"), c.xml);
        EXPECT_EQ(messageOf([&] { animations()->load(data("bad.anim.xml")); }), c.message);
    }
    // The element constructors carry their own messages.
    TiXmlElement unnamed("frame");
    unnamed.SetAttribute("file", "a.png");
    // Loading reports a nameless frame in other words, with the animation's name, so this text
    // appears only when a Frame is built directly.
    EXPECT_EQ(messageOf([&] { Frame frame(unnamed); }), "Animation frame name missing.");
    TiXmlElement sequence("sequence");
    EXPECT_EQ(messageOf([&] { Sequence s(sequence, *animations()->getAnimation("gem")); }),
              "Animation sequence name missing.");

    // Sprites need their animation, and its idle sequence.
    AnimatedSprite unknown("nothing", 0, Vector2(0, 0));
    EXPECT_EQ(messageOf([&] { unknown.init(); }),
              "An animation was needed but not has not been found in animation manager.");
    // This animation exists but has no idle sequence, which init needs to start on.
    AnimatedSprite still("still", 0, Vector2(0, 0));
    EXPECT_EQ(messageOf([&] { still.init(); }), "Animation Sequence idle for AnimatedSprite could not be found.");
    AnimatedSprite* s = makeSprite();
    EXPECT_EQ(messageOf([&] { s->setSequence("nope", true, 0); }),
              "Animation Sequence nope for AnimatedSprite could not be found.");
}

TEST_F(Animations, BadStepsAreSkippedNotFollowed)
{
    AnimatedSprite* s = makeSprite();
    s->setSequence("loop", true, 0);
    frameAfter(0);
    // Fixes what is on screen, so that the checks below can tell "kept" from "never shown".
    ASSERT_EQ(shown(*s), 'a');

    // No steps: what was shown stays, nothing moves, nothing plays.
    s->setSequence("empty", true, 0);
    EXPECT_EQ(s->getFrameCount(), 0);
    EXPECT_FALSE(s->isPlaying());
    for (int i = 0; i < 3; ++i) frameAfter(101);
    EXPECT_EQ(shown(*s), 'a');
    s->nextFrame();
    // Playing backward starts at the last step, which an empty sequence lacks. The index must be
    // 0, not 0 - 1.
    s->setSequence("empty", false, 0);
    EXPECT_EQ(s->getFrameIndex(), 0u);

    // A step whose picture is not loaded keeps the picture before it, and is
    // reported once.
    s->setSequence("holey", true, 0);
    std::string frames;
    for (int i = 0; i < 6; ++i) {
        frameAfter(i == 0 ? 0 : 101);
        frames += shown(*s);
    }
    // The steps are a, m, c, twice over. At m the picture of a stays, but the step still takes its
    // own delay.
    EXPECT_EQ(frames, "aacaac");
    const auto entries = logEntries(logText());
    // The loop passes m twice and the message is still logged once.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "0:missing.png was needed but not found in resource manager."),
              1);
}

TEST_F(Animations, ALaterDefinitionWinsAndTheEarlierStaysAlive)
{
    AnimatedSprite* early = makeSprite();
    // Kept to compare addresses later, as both definitions have the same name.
    Animation* first = animations()->getAnimation("gem");
    // The same name in a later file: one frame, one idle sequence.
    writeFile(data("data/more/gem2.anim.xml"),
              "<x><animation name=\"gem\"><frames><f name=\"only\" file=\"c.png\"/></frames>"
              "<sequences><q name=\"idle\"><s name=\"only\" delay=\"50\"/></q></sequences></animation></x>");
    walk("data\\more\\");
    Animation* second = animations()->getAnimation("gem");
    EXPECT_NE(second, first);
    // The later definition replaces the whole animation; sequences it lacks are not taken over
    // from the first.
    EXPECT_EQ(second->getSequence("loop"), nullptr);
    const auto entries = logEntries(logText());
    EXPECT_EQ(std::count(entries.begin(), entries.end(),
                         "1:Two animations with the name gem were found. One has been replaced."),
              1);

    // The sprite made before goes on with the first definition.
    EXPECT_EQ(early->getAnimation(), first);
    // Only the first definition has this sequence, so it would throw if the sprite had been moved
    // to the second.
    early->setSequence("loop", true, 0);
    frameAfter(101);
    EXPECT_EQ(shown(*early), 'b');
    // A new one gets the second.
    AnimatedSprite* late = makeSprite();
    late->setPosition(300, 300);
    EXPECT_EQ(late->getAnimation(), second);
    // Init alone already sets the picture of the first idle step, with no frame run in between.
    EXPECT_EQ(late->getImage(), Singleton<ResourceManager>::instance()->get("c.png"));

    // The log keeps growing, so its length is noted and only the entries written by the release
    // are compared.
    const std::size_t before = logEntries(logText()).size();
    animations()->release();
    const auto after = logEntries(logText());
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<std::ptrdiff_t>(before), after.end()),
              (std::vector<std::string>{"3:Deleting AnimationManager"}));
    // The sprites go after the animation manager here, so deleting them must not depend on it.
    Singleton<SpriteManager>::instance()->release();
}

}  // namespace
