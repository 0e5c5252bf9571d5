/*
 * Starts a level with the tile's own goal and difficulty and writes the tile as a line of the save
 * file. The Maze sets the in-play flag around that level, and toXml reads it to choose the status.
 */
#include "game/maze/GameTile.h"

#include <algorithm>

#include "engine/core/Singleton.h"
#include "engine/variables/Variable.h"
#include "game/Game.h"
#include "game/config/Difficulty.h"

using vorl::Singleton;

GameTile::GameTile(const vorl::Vector2& gridPosition, int difficulty, int goal)
    : Tile(gridPosition), difficulty_(std::clamp(difficulty, 1, 4)), goal_(goal)
{
}

void GameTile::activate()
{
    // Goal and difficulty are stored before loadLevel so that the level it starts finds them in
    // place.
    Singleton<vorl::VariableManager>::instance()->seti("goal", goal_);
    Game* game = Singleton<Game>::instance();
    game->getConfig().difficulty = static_cast<std::uint8_t>(difficulty_);
    game->loadLevel(1);
}

std::string GameTile::toXml() const
{
    // The in-play flag outranks the tile's own status, so a game left unfinished is offered again
    // after loading.
    return line({{"x", gridX()},
                 {"y", gridY()},
                 {"type", "game"},
                 {"difficulty", difficultyName(difficulty_)},
                 {"goal", std::to_string(goal_)},
                 {"status", inPlay_ ? "selectable" : pickableStatus()}});
}

void GameTile::reveal() { showFace("game_" + difficultyName(difficulty_)); }
