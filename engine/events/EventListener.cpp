/*
 * Puts listeners into the dispatch lists of the EventManager singleton or the Engine and takes
 * them out again. init sets the initialised flag and then joins through a virtual target lookup;
 * release leaves the list before it clears the flag. A registration bit ties joining to leaving,
 * so a repeated call has no effect. Explicit calls need the singleton to exist and throw without
 * it, while destructors accept that it is gone.
 */
#include "engine/events/EventListener.h"

#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/events/EventManager.h"

namespace vorl {

void EventListener::release()
{
    if (!isInitialised()) return;
    // Dispatches to the kind's own override. The target is looked up before the bit is tested, so
    // release needs the singleton even for a listener that is in no list.
    unlisten();
    Object::release();
}

void EventListener::startListening()
{
    // With mask 0 the listener is initialised but in no list until listen is called. Leaving a
    // list keeps mask_, so a later init joins again with the last mask used.
    if (mask_ != 0) listen(mask_);
}

namespace {

// The first stage's lists live in the EventManager singleton, the second
// stage's in the Engine. Destructors ask without throwing (mustExist false):
// at shutdown the manager may be gone already.
EventManager* firstStage(bool mustExist)
{
    if (!mustExist && !Singleton<EventManager>::isCreated()) return nullptr;
    return Singleton<EventManager>::instance();
}

Engine* engine(bool mustExist)
{
    if (!mustExist && !Singleton<Engine>::isCreated()) return nullptr;
    return Singleton<Engine>::instance();
}

// The game and joypad lists refuse changes once the Engine is released.
Engine* liveEngine()
{
    Engine* e = engine(false);
    // A null answer makes leave clear the bit and touch no list.
    return e != nullptr && e->isInitialised() ? e : nullptr;
}

}  // namespace

// Each kind's destructor leaves its own list before its part is torn down; a
// second-stage kind does so before the first-stage base would look for the
// first-stage list.

_KeyListener::~_KeyListener() { leave(KEY_BIT, _KeyListener::keyTarget(false), &EventManager::removeKeyListener); }
EventManager* _KeyListener::keyTarget(bool mustExist) { return firstStage(mustExist); }
void _KeyListener::init()
{
    // The flag comes first: release returns early while it is clear, and the listener would then
    // stay in the list.
    Object::init();
    startListening();
}
// To change the mask, call unlisten first: after listen(1), listen(3) alone changes nothing.
void _KeyListener::listen(int mask) { join(KEY_BIT, keyTarget(true), &EventManager::addKeyListener, mask); }
// leave passes mask_ along, and it has to equal the mask given at joining, because entries are
// matched by listener and mask together.
void _KeyListener::unlisten() { leave(KEY_BIT, keyTarget(true), &EventManager::removeKeyListener); }
// This clears the bit even when the Engine is gone, so the base destructor finds nothing left to
// do.
KeyListener::~KeyListener() { leave(KEY_BIT, KeyListener::keyTarget(false), &EventManager::removeKeyListener); }
// The inherited listen and unlisten reach the Engine's lists through this override alone.
EventManager* KeyListener::keyTarget(bool mustExist) { return engine(mustExist); }

_MouseListener::~_MouseListener()
{
    // The qualified name states which target is meant; a virtual call in a destructor would not
    // reach a derived override anyway.
    leave(MOUSE_BIT, _MouseListener::mouseTarget(false), &EventManager::removeMouseListener);
}
EventManager* _MouseListener::mouseTarget(bool mustExist) { return firstStage(mustExist); }
void _MouseListener::init()
{
    Object::init();
    startListening();
}
// Codes are bits: mask 18 (2 | 16) asks for left presses and moves.
void _MouseListener::listen(int mask) { join(MOUSE_BIT, mouseTarget(true), &EventManager::addMouseListener, mask); }
void _MouseListener::unlisten() { leave(MOUSE_BIT, mouseTarget(true), &EventManager::removeMouseListener); }
MouseListener::~MouseListener()
{
    leave(MOUSE_BIT, MouseListener::mouseTarget(false), &EventManager::removeMouseListener);
}
EventManager* MouseListener::mouseTarget(bool mustExist) { return engine(mustExist); }

_AppListener::~_AppListener() { leave(APP_BIT, _AppListener::appTarget(false), &EventManager::removeAppListener); }
EventManager* _AppListener::appTarget(bool mustExist) { return firstStage(mustExist); }
void _AppListener::init()
{
    Object::init();
    startListening();
}
// Mask 6 (2 | 4) asks for activation and deactivation but not for quit.
void _AppListener::listen(int mask) { join(APP_BIT, appTarget(true), &EventManager::addAppListener, mask); }
void _AppListener::unlisten() { leave(APP_BIT, appTarget(true), &EventManager::removeAppListener); }
AppListener::~AppListener() { leave(APP_BIT, AppListener::appTarget(false), &EventManager::removeAppListener); }
EventManager* AppListener::appTarget(bool mustExist) { return engine(mustExist); }

GameListener::~GameListener() { leave(GAME_BIT, liveEngine(), &Engine::removeGameListener); }
void GameListener::init()
{
    Object::init();
    startListening();
}
void GameListener::listen(int mask) { join(GAME_BIT, engine(true), &Engine::addGameListener, mask); }
// Takes the Engine without asking whether it is still initialised, so release this listener before
// the Engine; only the destructor copes with the other order.
void GameListener::unlisten() { leave(GAME_BIT, engine(true), &Engine::removeGameListener); }

JoypadListener::~JoypadListener() { leave(JOYPAD_BIT, liveEngine(), &Engine::removeJoypadListener); }
void JoypadListener::init()
{
    Object::init();
    startListening();
}
void JoypadListener::listen(int mask) { join(JOYPAD_BIT, engine(true), &Engine::addJoypadListener, mask); }
void JoypadListener::unlisten() { leave(JOYPAD_BIT, engine(true), &Engine::removeJoypadListener); }

BindListener::~BindListener() { leave(BIND_BIT, engine(false), &Engine::removeBindListener); }
void BindListener::init()
{
    Object::init();
    // startListening would do nothing here, since the mask is 0 until the first join.
    listenAll();
}
void BindListener::listenAll() { join(BIND_BIT, engine(true), &Engine::addBindListener, kMask); }
void BindListener::unlisten() { leave(BIND_BIT, engine(true), &Engine::removeBindListener); }

}  // namespace vorl
