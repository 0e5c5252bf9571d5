// Sprites and their groups in real frames: what is queued and painted, the
// drawing state each sprite writes into its shared picture, and ownership.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Exception.h"
#include "engine/overlays/OverlayManager.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteManager.h"
#include "support/SceneFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;

class Sprites : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        writePng(data("data/gfx/dot.png"), Picture(10, 10, kRed));
        writePng(data("data/gfx/arrow.png"),
                 Picture::generate(10, 10, [](int x, int) { return x < 5 ? kRed : 0xFF0000FFu; }));
        walk("data\\gfx\\");
    }
    static SpriteManager* sprites() { return Singleton<SpriteManager>::instance(); }
    // A sprite made, initialised and handed to a group.
    static Sprite* add(const char* group, const char* picture, int z, Vector2 position)
    {
        auto* s = new Sprite(picture, z, position);
        s->init();
        sprites()->getGroup(group)->add(s);
        return s;
    }
    static std::size_t queuedAfterUpdate(Engine* e)
    {
        e->update(e->getTime());
        const std::size_t n = Singleton<OverlayManager>::instance()->queuedCount();
        e->render();
        return n;
    }
};

TEST_F(Sprites, ASpriteIsPaintedOnceAFrameHoweverOftenItIsDrawn)
{
    Sprite* s = add("Gems", "dot.png", 0, Vector2(100, 100));
    EXPECT_EQ(s->getRect().getWidth(), 10.0f);
    EXPECT_EQ(s->getRect().getHeight(), 10.0f);
    s->setAlpha(0.5f);
    s->draw();  // game code, before the group draws it too
    s->draw();
    frame();
    // Painted twice, half-opaque red would come out near 191.
    EXPECT_TRUE(nearColour(pixel(105, 105), argb(255, 128, 0, 0), 3)) << colourText(pixel(105, 105));
    EXPECT_FALSE(s->isQueued());
    // Queued again next frame by its group.
    frame();
    EXPECT_TRUE(nearColour(pixel(105, 105), argb(255, 128, 0, 0), 3));
}

TEST_F(Sprites, HiddenOrPicturelessSpritesNeverReachTheFrame)
{
    Sprite* shown = add("A", "dot.png", 0, Vector2(0, 0));
    Sprite* hidden = add("A", "dot.png", 0, Vector2(20, 0));
    hidden->hide();
    Sprite* missing = add("A", "missing.png", 0, Vector2(40, 0));
    Sprite* unnamed = add("B", "", 0, Vector2(60, 0));
    EXPECT_EQ(queuedAfterUpdate(engine()), 1u);
    EXPECT_EQ(pixel(25, 5), kBlack);
    EXPECT_EQ(missing->getImage(), nullptr);
    EXPECT_EQ(unnamed->getImage(), nullptr);
    EXPECT_EQ(missing->getRect().getWidth(), 0.0f);
    const auto entries = logEntries(logText());
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "0:missing.png was needed but not found in resource manager."),
              1);
    EXPECT_EQ(messageOf([&] { missing->render(); }), "Trying to to render a null-image sprite.");

    // Shown again, it comes back; the whole group can be hidden and shown.
    hidden->show();
    EXPECT_EQ(queuedAfterUpdate(engine()), 2u);
    sprites()->getGroup("A")->hideAll();
    EXPECT_EQ(queuedAfterUpdate(engine()), 0u);
    sprites()->getGroup("A")->showAll();
    EXPECT_EQ(queuedAfterUpdate(engine()), 2u);
    EXPECT_TRUE(shown->isVisible());

    // A sound's name is no picture.
    writeWav(data("data/snd/beep.wav"), 10);
    walk("data\\snd\\");
    Sprite notAPicture("beep.wav", 0, Vector2(0, 0));
    notAPicture.init();
    EXPECT_EQ(notAPicture.getImage(), nullptr);
}

TEST_F(Sprites, EachSpriteDrawsTheSharedPictureWithItsOwnState)
{
    Sprite* plain = add("S", "arrow.png", 0, Vector2(100, 100));
    Sprite* big = add("S", "arrow.png", 1, Vector2(200, 100));
    Sprite* flipped = add("S", "arrow.png", 2, Vector2(300, 100));
    big->setZoom(2);
    flipped->setFlip(true, false);
    frame();
    const std::uint32_t blue = 0xFF0000FFu;
    EXPECT_EQ(pixel(102, 105), kRed);
    EXPECT_EQ(pixel(107, 105), blue);
    EXPECT_EQ(pixel(110, 105), kBlack);
    // Twice the size about the centre (205, 105): from (195, 95) to (215, 115).
    EXPECT_EQ(pixel(196, 96), kRed);
    EXPECT_EQ(pixel(213, 113), blue);
    EXPECT_EQ(pixel(194, 105), kBlack);
    EXPECT_EQ(pixel(302, 105), blue);
    EXPECT_EQ(pixel(307, 105), kRed);
    // Zoom does not change the rect.
    EXPECT_EQ(big->getRect().getWidth(), 10.0f);
    // The picture keeps what the last sprite wrote into it.
    auto* arrow = dynamic_cast<Graphic*>(Singleton<ResourceManager>::instance()->get("arrow.png"));
    EXPECT_TRUE(arrow->getFlipX());
    EXPECT_EQ(arrow->getZoom(), 1.0f);

    // Float positions are truncated to whole pixels.
    plain->setPosition(Vector2(100.8f, 120.9f));
    frame();
    EXPECT_EQ(pixel(100, 120), kRed);
    EXPECT_EQ(pixel(100, 119), kBlack);
}

TEST_F(Sprites, GroupsOwnTheirSpritesOnceEach)
{
    SpriteGroup* gems = sprites()->getGroup("Gems");
    EXPECT_EQ(sprites()->getGroup("Gems"), gems);
    SpriteGroup* coins = sprites()->getGroup("Coins");
    EXPECT_NE(coins, gems);
    EXPECT_EQ(coins->getName(), "Coins");
    EXPECT_TRUE(coins->members().empty());
    EXPECT_NE(sprites()->getGroup("gems"), gems);  // case-sensitive

    Sprite* a = add("Gems", "dot.png", 0, Vector2(0, 0));
    Sprite* b = add("Gems", "dot.png", 0, Vector2(0, 0));
    gems->add(a);  // already here: once, at the end
    EXPECT_EQ(gems->members(), (std::vector<Sprite*>{b, a}));

    // Moving a sprite to a group of its own; deleting that group deletes the
    // sprite, and the first group no longer knows it.
    auto* own = new SpriteGroup("Own");
    own->init();
    own->add(a);
    EXPECT_EQ(a->getGroup(), own);
    EXPECT_EQ(gems->members(), (std::vector<Sprite*>{b}));
    a->draw();  // queued, then deleted with its group before the frame
    delete own;
    EXPECT_EQ(gems->members(), (std::vector<Sprite*>{b}));
    frame();
    const auto entries = logEntries(logText());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "3:deleting sprite group..Own"), entries.end());

    // A sprite deleted by its owner's code leaves its group.
    delete b;
    EXPECT_TRUE(gems->members().empty());

    // remove takes a sprite out without deleting it.
    Sprite* c = add("Coins", "dot.png", 0, Vector2(0, 0));
    coins->remove(c);
    EXPECT_EQ(c->getGroup(), nullptr);
    EXPECT_TRUE(coins->members().empty());
    delete c;

    // The manager deletes the groups, and so their sprites, at release.
    add("Gems", "dot.png", 0, Vector2(0, 0));
    const std::size_t before = logEntries(logText()).size();
    sprites()->release();
    const auto after = logEntries(logText());
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<std::ptrdiff_t>(before), after.end()),
              (std::vector<std::string>{"3:Deleting SpriteManager", "3:deleting sprite group..Gems",
                                        "3:deleting sprite group..Coins", "3:deleting sprite group..gems"}));
}

TEST_F(Sprites, ContainmentAndLifeCycleRules)
{
    Sprite* big = add("C", "dot.png", 0, Vector2(0, 0));        // 0..10
    Sprite* onEdge = add("C", "dot.png", 0, Vector2(5, 5));     // centre (10, 10)
    Sprite* beyond = add("C", "dot.png", 0, Vector2(5.5f, 0));  // centre (10.5, 5)
    EXPECT_TRUE(big->containsCenterOf(*onEdge));
    EXPECT_FALSE(big->containsCenterOf(*beyond));
    EXPECT_TRUE(onEdge->containsCenterOf(*big));

    Sprite raw("dot.png", 0, Vector2(0, 0));
    const std::string notInitialised = "Trying to use a Object without being initialised.";
    EXPECT_EQ(messageOf([&] { raw.setZoom(2); }), notInitialised);
    EXPECT_EQ(messageOf([&] { raw.setFlip(true, true); }), notInitialised);
    EXPECT_EQ(messageOf([&] { sprites()->getGroup("C")->add(&raw); }), notInitialised);
    SpriteGroup loose("loose");
    EXPECT_EQ(messageOf([&] { loose.Composite<Sprite>::add(big); }), notInitialised);
}

}  // namespace
