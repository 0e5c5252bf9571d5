// The frame queue: what is queued, updated and painted, in which order, and
// what happens when overlays come and go during a frame; and the cursor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Headless.h"
#include "engine/events/EventManager.h"
#include "engine/overlays/Cursor.h"
#include "engine/overlays/OverlayManager.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "support/SceneFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;

// Writes "u name" and "r name" into a shared journal when updated and
// painted; optional actions run inside update or render.
class Probe : public Overlay {
public:
    // Initialises itself, since draw throws on an overlay without init. The journal is kept by
    // reference and must outlive the probe.
    Probe(std::string name, int z, std::vector<std::string>& journal)
        : Overlay(z, Rect(0, 0, 10, 10)), name_(std::move(name)), journal_(journal)
    {
        init();
    }
    void update(int time) override
    {
        // The entry is written before the action runs, so whatever the action deletes or queues
        // shows up after it in the journal.
        journal_.push_back("u " + name_);
        if (onUpdate) onUpdate();
    }
    void render() override
    {
        journal_.push_back("r " + name_);
        if (onRender) onRender();
    }
    std::function<void()> onUpdate;
    std::function<void()> onRender;

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

class FrameQueue : public SceneTest {
protected:
    std::vector<std::string> journal;
    // The names from the paint entries alone, in order, without the leading "r ".
    std::vector<std::string> paintedOrder() const
    {
        std::vector<std::string> out;
        for (const std::string& e : journal)
            if (e[0] == 'r') out.push_back(e.substr(2));
        return out;
    }
};

TEST_F(FrameQueue, OnlyWhatIsQueuedThisFrameIsUpdatedAndPainted)
{
    Probe shown("shown", 0, journal), hiddenFirst("hiddenFirst", 0, journal), hiddenAfter("hiddenAfter", 0, journal),
        twice("twice", 0, journal), added("added", 0, journal);
    hiddenFirst.hide();
    hiddenFirst.draw();
    shown.draw();
    hiddenAfter.draw();
    hiddenAfter.hide();  // too late for this frame
    twice.draw();
    twice.draw();
    added.hide();
    Singleton<OverlayManager>::instance()->add(&added);  // no visibility test
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"u shown", "u hiddenAfter", "u twice", "u twice", "u added", "r shown",
                                                 "r hiddenAfter", "r twice", "r twice", "r added"}));
    // The queue is empty after painting: nothing is drawn again by itself.
    journal.clear();
    frame();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Singleton<OverlayManager>::instance()->queuedCount(), 0u);

    Probe raw("raw", 0, journal);
    raw.release();
    EXPECT_EQ(messageOf([&] { raw.draw(); }), "Trying to use a Object without being initialised.");
}

TEST_F(FrameQueue, PaintsInAscendingZAndKeepsTheQueueOrderOfEqualZ)
{
    struct Case {
        const char* name;
        std::vector<int> zs;  // in draw order
    };
    std::vector<int> mixed;
    for (int i = 0; i < 100; ++i) mixed.push_back((i * 7) % 5 - 2);
    const Case cases[] = {
        {"10 then 5", {10, 5}},
        {"20 equal", std::vector<int>(20, 3)},
        {"33 equal", std::vector<int>(33, -1)},
        {"200 equal", std::vector<int>(200, 0)},
        {"100 mixed", mixed},
        {"extremes", {2147483647, -2147483647 - 1, 0, 65535}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        std::vector<std::unique_ptr<Probe>> probes;
        for (std::size_t i = 0; i < c.zs.size(); ++i) {
            probes.push_back(std::make_unique<Probe>(std::to_string(i), c.zs[i], journal));
            probes.back()->draw();
        }
        frame();
        std::vector<std::size_t> expected(c.zs.size());
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](std::size_t a, std::size_t b) { return c.zs[a] < c.zs[b]; });
        std::vector<std::string> names;
        for (std::size_t i : expected) names.push_back(std::to_string(i));
        EXPECT_EQ(paintedOrder(), names);
    }
}

TEST_F(FrameQueue, OverlaysMayComeAndGoDuringTheFrame)
{
    auto* early = new Probe("early", 1, journal);
    auto* victim = new Probe("victim", 3, journal);
    auto* goneBeforeUpdate = new Probe("goneBeforeUpdate", 2, journal);
    auto* paintedVictim = new Probe("paintedVictim", 5, journal);
    Probe killer("killer", 2, journal), painter("painter", 4, journal), spawner("spawner", 6, journal);
    Probe late("late", -5, journal);
    // During the update walk: the killer deletes one overlay already updated
    // and one still to come; the spawner queues another (reached in the same
    // walk, after the sorted ones, whatever its z).
    killer.onUpdate = [&] {
        delete early;
        delete victim;
    };
    spawner.onUpdate = [&] { late.draw(); };
    // During painting: the painter deletes one still to be painted.
    painter.onRender = [&] { delete paintedVictim; };

    for (Overlay* o :
         std::vector<Overlay*>{early, goneBeforeUpdate, &killer, victim, &painter, paintedVictim, &spawner})
        o->draw();
    delete goneBeforeUpdate;
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"u early", "u killer", "u painter", "u paintedVictim", "u spawner",
                                                 "u late", "r killer", "r painter", "r spawner", "r late"}));
    EXPECT_EQ(Singleton<OverlayManager>::instance()->queuedCount(), 0u);
}

// The probe starts as a 10 by 10 rectangle. Moving keeps the size, so left 30 gives right 40;
// resizing keeps the corner, so 1.5 plus 3 gives right 4.5.
TEST_F(FrameQueue, PositionAndSize)
{
    Probe p("p", 0, journal);
    p.setPosition(30, 40);
    EXPECT_EQ(p.getRect().left, 30.0f);
    EXPECT_EQ(p.getRect().top, 40.0f);
    EXPECT_EQ(p.getRect().right, 40.0f);
    EXPECT_EQ(p.getRect().bottom, 50.0f);
    p.setPosition(Vector2(1.5f, 2.5f));
    p.setSize(3, 4);
    EXPECT_EQ(p.getPosition(), Vector2(1.5f, 2.5f));
    EXPECT_EQ(p.getRect().right, 4.5f);
    EXPECT_EQ(p.getRect().bottom, 6.5f);
}

class CursorTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        writePng(data("data/gui/arrow.png"), Picture(4, 4, 0xFFFF0000u));
        writePng(data("data/gui/press.png"), Picture(4, 4, 0xFF00FF00u));
        walk("data\\gui\\");
    }
    static Graphic* picture(const char* name)
    {
        return dynamic_cast<Graphic*>(Singleton<ResourceManager>::instance()->get(name));
    }
    static void cast(int code, float x, float y, bool leftHeld)
    {
        Singleton<EventManager>::instance()->cast(nullptr,
                                                  new MouseEvent(code, Vector2(x, y), leftHeld, false, Vector2(0, 0)));
    }
};

TEST_F(CursorTest, FollowsThePointerAndShowsThePressedPicture)
{
    plat::test::setMouse(30, 40);
    frame();  // the input manager polls the pointer, as the splash frame does
    Cursor cursor("arrow.png", "press.png");
    cursor.init();
    EXPECT_EQ(cursor.getZ(), 65535);
    EXPECT_EQ(cursor.getPosition(), Vector2(30, 40));
    EXPECT_EQ(cursor.getCurrentPicture(), picture("arrow.png"));

    struct Step {
        const char* what;
        int code;
        float x, y;
        bool leftHeld;
        const char* picture;
        Vector2 position;
    };
    const Step steps[] = {
        {"move", 16, 100, 120, false, "arrow.png", {100, 120}},
        {"press without the held flag", 2, 100, 120, false, "arrow.png", {100, 120}},
        {"press", 2, 100, 120, true, "press.png", {100, 120}},
        {"drag", 16, 90, 80, true, "press.png", {90, 80}},
        {"right press", 8, 90, 80, true, "press.png", {90, 80}},
        {"release with the held flag", 1, 90, 80, true, "press.png", {90, 80}},
        {"release", 1, 90, 80, false, "arrow.png", {90, 80}},
        // Move takes the event's position exactly, also a fraction, also off
        // the frame.
        {"move off", 16, -7.5f, 2.25f, false, "arrow.png", {-7.5f, 2.25f}},
        {"move and release", 17, 200, 210, false, "arrow.png", {200, 210}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        cast(s.code, s.x, s.y, s.leftHeld);
        EXPECT_EQ(cursor.getCurrentPicture(), picture(s.picture));
        EXPECT_EQ(cursor.getPosition(), s.position);
        EXPECT_EQ(cursor.getRect().getWidth(), 0.0f);
    }
    MouseEvent other(16, Vector2(5, 6), false, false, Vector2(0, 0));
    EXPECT_TRUE(cursor.handleEvent(nullptr, &other));
    GameEvent notMouse(16);
    EXPECT_TRUE(cursor.handleEvent(nullptr, &notMouse));

    // Painted on top, with the picture's top-left pixel at the position.
    Picture blueBlock(20, 20, 0xFF0000FFu);
    writePng(data("data/more/block.png"), blueBlock);
    walk("data\\more\\");
    Graphic* block = picture("block.png");
    PaintOverlay under([&] { block->draw(0, 0); }, 1000);
    // The frame's input poll moves the cursor to the pointer: keep them
    // together.
    plat::test::setMouse(3, 4);
    cursor.setPosition(3, 4);
    cast(2, 3, 4, true);
    // The frame polls the devices too: hold the pointer where the cast put it.
    plat::test::setMouse(3, 4);
    plat::test::setMouseButton(true, true);
    under.draw();
    cursor.draw();
    frame();
    EXPECT_EQ(pixel(2, 4), 0xFF0000FFu);
    EXPECT_EQ(pixel(3, 4), 0xFF00FF00u);
    EXPECT_EQ(pixel(6, 7), 0xFF00FF00u);
    EXPECT_EQ(pixel(7, 8), 0xFF0000FFu);
    cursor.setShown(false);
    cursor.draw();
    frame();
    EXPECT_EQ(pixel(3, 4), 0xFF000000u);
}

TEST_F(CursorTest, MissingPicturesAreHarmless)
{
    Cursor withoutPressed("arrow.png", "");
    withoutPressed.init();
    cast(2, 10, 10, true);
    EXPECT_EQ(withoutPressed.getCurrentPicture(), picture("arrow.png"));

    // The name is given but no such picture exists, so a press has to keep the normal one.
    Cursor unknownPressed("arrow.png", "nothing.png");
    unknownPressed.init();
    cast(2, 10, 10, true);
    EXPECT_EQ(unknownPressed.getCurrentPicture(), picture("arrow.png"));

    // Here the normal picture itself is missing. Drawing must pass without an error and leave the
    // background black.
    Cursor unknown("nothing.png", "");
    unknown.init();
    cast(1, 50, 50, false);
    unknown.draw();
    frame();
    EXPECT_EQ(pixel(50, 50), 0xFF000000u);
    EXPECT_EQ(pixel(52, 52), 0xFF000000u);

    // A cursor deleted while queued leaves the frame.
    auto* queued = new Cursor("arrow.png", "");
    queued->init();
    queued->setPosition(60, 60);
    queued->draw();
    // Deleted between draw and frame. The pixel checked below lies inside the area that the
    // picture would cover at 60, 60.
    delete queued;
    frame();
    EXPECT_EQ(pixel(61, 61), 0xFF000000u);
    // And it no longer listens.
    EXPECT_NO_THROW(cast(16, 1, 1, false));
}

}  // namespace
