#pragma once
#include "game/maze/Tile.h"

// A tile that starts a Normal game of its difficulty with its goal score.
class GameTile : public Tile {
public:
    // difficulty 1 Easy .. 4 Extreme (held within them); goal: the score to reach.
    GameTile(const vorl::Vector2& gridPosition, int difficulty, int goal);

    int getType() const override { return GAME; }
    // INT "goal" and the configured difficulty become the tile's, then a
    // Normal game starts (Game::loadLevel).
    void activate() override;
    // x, y, type, difficulty (its name), goal, status. A tile whose game is
    // being played is written face down and selectable: until the game is won
    // the tile has not been unlocked.
    std::string toXml() const override;
    // "game_" and the difficulty's name.
    void reveal() override;

    int getDifficulty() const { return difficulty_; }
    int getGoal() const { return goal_; }
    // Set by the Maze from the click on the tile until its game is won, lost
    // or left.
    void setInPlay(bool inPlay) { inPlay_ = inPlay; }
    bool isInPlay() const { return inPlay_; }

private:
    int difficulty_;
    int goal_;
    bool inPlay_ = false;
};
