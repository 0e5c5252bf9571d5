// One engine update runs its steps in a fixed order: the window message and
// the clock, input (whose events are delivered at once), triggers on the
// game clock, sprites queuing themselves, the GUI queuing its visible
// screens, the queued overlays' own updates, then the collision test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Headless.h"
#include "KAppTools.h"
#include "engine/collision/CollisionManager.h"
#include "engine/collision/HitObject.h"
#include "engine/core/Singleton.h"
#include "engine/events/EventListener.h"
#include "engine/overlays/Overlay.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteGroup.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/triggers/Trigger.h"
#include "engine/triggers/TriggerManager.h"
#include "gui/GuiManager.h"
#include "gui/WidgetFactory.h"
#include "support/EngineFixture.h"

namespace {

using namespace vorl;

std::vector<std::string> steps;

class KeyStep : public KeyListener {
public:
    KeyStep() : KeyListener(2) {}
    bool handleEvent(EventSender*, Event*) override
    {
        steps.push_back("input");
        return true;
    }
};

class TriggerStep : public Trigger {
public:
    TriggerStep() : Trigger(0, 0xFFFFFFFFu) {}
    void update(std::uint32_t now) override { steps.push_back("trigger"); }
};

class SpriteStep : public Sprite {
public:
    SpriteStep() : Sprite("", 0, Vector2(0, 0)) {}
    void draw() override { steps.push_back("sprite"); }
};

class OverlayStep : public Overlay {
public:
    OverlayStep() : Overlay(0, Rect()) {}
    void update(int time) override { steps.push_back("overlay"); }
};

// A widget of a visible screen: the GUI step queues it.
class GuiStep : public Widget {
public:
    using Widget::Widget;
    void draw() override
    {
        steps.push_back("gui");
        Widget::draw();
    }
};

// Tested against itself in each collision test.
class CollisionStep : public HitObject {
public:
    explicit CollisionStep(int group) : HitObject(group, false) {}
    Vector2 getPosition() const override { return Vector2(); }
    bool collides(HitObject*) override
    {
        steps.push_back("collision");
        return false;
    }
};

class FrameOrder : public testkit::EngineTest {};

TEST_F(FrameOrder, InputTriggersSpritesGuiOverlaysThenCollisions)
{
    WidgetType kind;
    kind.create = [](const std::string& n, const TiXmlElement* e, Widget* p) -> Widget* {
        return new GuiStep(n, e, p);
    };
    WidgetFactory::registerType("TestGuiStep", kind);
    testkit::writeFile(
        dir.file("data/gui/steps.gui.xml"),
        R"(<gui><overlay type="GuiScreen" name="Steps"><widget type="TestGuiStep" name="s"/></overlay></gui>)");
    Singleton<ResourceManager>::instance()->load(KAppTools::makeFilePath("data\\gui\\"), false);
    Singleton<GuiManager>::instance()->getHolder("Steps")->show();
    CollisionStep first(0), second(1);
    first.init();
    second.init();
    Singleton<CollisionManager>::instance()->setGroupPair(0, 1, true);

    KeyStep keys;
    keys.init();
    Singleton<TriggerManager>::instance()->addTrigger(new TriggerStep());
    auto* sprite = new SpriteStep();
    sprite->init();
    Singleton<SpriteManager>::instance()->createGroup("steps")->add(sprite);
    OverlayStep overlay;
    overlay.init();

    steps.clear();
    plat::test::setKey(4, true);  // space goes down in this frame
    overlay.draw();               // queued before the frame, as the game queues its maze
    engine()->update(engine()->getTime());
    EXPECT_EQ(steps, (std::vector<std::string>{"input", "trigger", "sprite", "gui", "overlay", "collision"}));
    engine()->render();  // paints and empties the queue

    // While the game clock is paused no trigger runs.
    steps.clear();
    engine()->getTimer().pause();
    overlay.draw();
    engine()->update(engine()->getTime());
    EXPECT_EQ(steps, (std::vector<std::string>{"sprite", "gui", "overlay", "collision"}));
    engine()->getTimer().resume();
    engine()->render();
}

}  // namespace
