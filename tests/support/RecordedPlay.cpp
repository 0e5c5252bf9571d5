/*
 * Each input is set on the test platform and then written to the script under the number of the
 * next frame, so both take it in the same frame. The game moves on only in frames(), which writes
 * nothing: a wait shows in the script as the gap between two frame numbers.
 */
#include "support/RecordedPlay.h"

#include "Headless.h"
#include "Platform.h"
#include "engine/core/Singleton.h"
#include "game/Game.h"

namespace vorl::testkit {

RecordedPlay::RecordedPlay(Script& script) : script_(script) { script_.at(0).step("clock fake"); }

int RecordedPlay::frame() const { return plat::test::nextFrame(); }

void RecordedPlay::mouse(int x, int y)
{
    plat::test::setMouse(x, y);
    script_.at(frame()).step("mouse " + std::to_string(x) + " " + std::to_string(y));
}

void RecordedPlay::left(bool down)
{
    plat::test::setMouseButton(true, down);
    script_.at(frame()).step(down ? "press left" : "release left");
}

void RecordedPlay::key(const std::string& name, bool down)
{
    plat::test::setKey(plat::keyIndex(name), down);
    script_.at(frame()).step((down ? "key down " : "key up ") + name);
}

void RecordedPlay::screenshot(const std::string& file) { script_.at(frame()).screenshot(file); }

void RecordedPlay::frames(int n)
{
    for (int i = 0; i < n; ++i) Singleton<Game>::instance()->frame();
}

// The pointer rests for one frame before the press and the button stays down for one.
void RecordedPlay::click(const Vector2& at)
{
    mouse(at);
    frames(1);
    left(true);
    frames(1);
    left(false);
    frames(8);
}

void RecordedPlay::tap(const std::string& name)
{
    key(name, true);
    frames(1);
    key(name, false);
    frames(5);
}

}  // namespace vorl::testkit
