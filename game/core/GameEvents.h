#pragma once
// The codes of the game's own events (vorl::GameEvent), cast through the
// Engine to the game listeners whose mask shares a bit with the code.
enum GameEventCode {
    EVENT_TICK = 1,             // a game tick: the wheels settle
    EVENT_UNUSED_2 = 2,         // never cast; in the Game's mask all the same
    EVENT_READYGO_OVER = 4,     // play starts
    EVENT_LEVEL_ENDED = 8,      // lost or won: the mode pauses
    EVENT_EXPLOSION_OVER = 16,  // a run's explosion finished: its score counts
    EVENT_UNUSED_32 = 32,       // never cast; in the Game's mask all the same
    EVENT_GEM_AT_REST = 64,     // the falling gem came to rest in a wheel
    EVENT_MAZE_RELEASED = 128,
    EVENT_LEVEL_WON = 256,
    EVENT_LEVEL_LOST = 512,  // lost, or left outside Arcade
    EVENT_TILE_UNLOCKED = 1024,
    EVENT_GAME_OVER = 2048,  // the play time and the Arcade rise stop
};

// Hands a game event of that code round the Engine's game listeners, as
// Engine::cast would.
namespace vorl {
class EventSender;
}
void castGameEvent(int code, vorl::EventSender* sender = nullptr);
