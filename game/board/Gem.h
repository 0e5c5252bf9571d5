#pragma once
// The pieces of play: a sprite with a kind and a colour. Gems are made with
// new by the Level and deleted through this base by whoever owns them at the
// time (the Level's stack, queue or falling slot, a wheel hole, an explosion
// or the end of a game).
#include <string>

#include "engine/sprites/Sprite.h"

class Gem : public vorl::Sprite {
public:
    enum Kind { NORMAL = 0, RAINBOW = 1, BOMB = 2, SLOWDOWN = 3, RANDOM_SPIN = 4 };
    enum Colour { NO_COLOUR = 0, BLUE = 1, GREEN = 2, YELLOW = 3, PINK = 4, RED = 5 };
    static constexpr int kColours = 5;
    static constexpr int kDepth = 80;  // out of the wheels; a wheel hole puts its own

    // position: the top-left corner. Call init before use (it finds the picture).
    Gem(const std::string& picture, const vorl::Vector2& position, int kind, int colour);
    ~Gem() override;

    // A new gem of that kind (a normal one of that colour), not initialised.
    static Gem* make(int kind, int colour, const vorl::Vector2& position);
    // The picture of a normal gem of that colour ("gem_blue.tga" ...); empty
    // for a colour outside 1..5.
    static std::string pictureOf(int colour);

    int getKind() const { return kind_; }
    int getColour() const { return colour_; }
    // 0 is ignored; another colour is stored and shown with that colour's
    // normal picture. The kind stays.
    void setColour(int colour);
    // "explosion" / "break" followed by the kind and the colour ("explosion04").
    std::string explosionAnimName() const;
    std::string breakAnimName() const;

    // Whether the two gems can stand in one run (symmetric; false without
    // other): Bombs match everything, Slowdown and RandomSpin gems nothing
    // else, Rainbows every normal gem, normal gems their own colour.
    bool matches(const Gem* other) const;

    // The gem that stands for a run once next has joined it.
    virtual Gem* combine(Gem* next);
    // The gem's own effect when it comes to rest in the wheel of that ring
    // (0 outer, 1 middle, 2 inner); true makes the wheel explode it alone.
    virtual bool activate(int ring);
    virtual std::string getExplodeSound() const;

private:
    int kind_;
    int colour_;
};

// A Rainbow stands in for any colour: the run takes the colour of what follows.
class RainbowGem : public Gem {
public:
    explicit RainbowGem(const vorl::Vector2& position);
    Gem* combine(Gem* next) override;
    std::string getExplodeSound() const override;
};

// A Bomb takes the whole unbroken block of gems on both sides of it.
class BombGem : public Gem {
public:
    explicit BombGem(const vorl::Vector2& position);
    Gem* combine(Gem* next) override;
    std::string getExplodeSound() const override;
};

// Ten seconds at the lowest speed.
class SlowdownGem : public Gem {
public:
    explicit SlowdownGem(const vorl::Vector2& position);
    Gem* combine(Gem* next) override;
    bool activate(int ring) override;
    std::string getExplodeSound() const override;
};

// Spins the wheel it came to rest in.
class RandomSpinGem : public Gem {
public:
    explicit RandomSpinGem(const vorl::Vector2& position);
    Gem* combine(Gem* next) override;
    bool activate(int ring) override;
    std::string getExplodeSound() const override;
};
