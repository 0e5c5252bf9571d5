/*
 * Builds gems through one factory and decides which of them can share a run. A run is judged gem
 * by gem: matches tells whether the next gem may join, and combine then returns the gem that
 * stands for the run in the following comparison, so a caller alternates the two. The two spin
 * kinds also act through activate, which hands a new trigger to the TriggerManager.
 */
#include "game/board/Gem.h"

#include "engine/core/Singleton.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/triggers/TriggerManager.h"
#include "game/triggers/RandomSpinTrigger.h"
#include "game/triggers/SlowdownTrigger.h"

using vorl::Singleton;

namespace {

const char* const kNormalExplodeSound = "gemexplode.ogg";
const char* const kSpecialExplodeSound = "specialgemexplode.ogg";

bool isSpin(int kind) { return kind == Gem::SLOWDOWN || kind == Gem::RANDOM_SPIN; }

}  // namespace

Gem::Gem(const std::string& picture, const vorl::Vector2& position, int kind, int colour)
    : vorl::Sprite(picture, kDepth, position), kind_(kind), colour_(colour)
{
}

Gem::~Gem() = default;

Gem* Gem::make(int kind, int colour, const vorl::Vector2& position)
{
    switch (kind) {
    case RAINBOW: return new RainbowGem(position);
    case BOMB: return new BombGem(position);
    case SLOWDOWN: return new SlowdownGem(position);
    case RANDOM_SPIN: return new RandomSpinGem(position);
    // Any kind not named above also ends here and gives a normal gem.
    default: return new Gem(pictureOf(colour), position, NORMAL, colour);
    }
}

std::string Gem::pictureOf(int colour)
{
    static const char* const kPictures[] = {"gem_blue.tga", "gem_green.tga", "gem_yellow.tga", "gem_pink.tga",
                                            "gem_red.tga"};
    return colour >= 1 && colour <= kColours ? kPictures[colour - 1] : std::string();
}

void Gem::setColour(int colour)
{
    if (colour == NO_COLOUR) return;
    colour_ = colour;
    // The image pointer is looked up again along with the name; changing the name alone would
    // leave image_ on the old picture.
    imageName_ = pictureOf(colour);
    image_ = Singleton<vorl::ResourceManager>::instance()->getGraphic(imageName_);
}

// The kind comes before the colour, so a Bomb gives "explosion20".
std::string Gem::explosionAnimName() const { return "explosion" + std::to_string(kind_) + std::to_string(colour_); }

std::string Gem::breakAnimName() const { return "break" + std::to_string(kind_) + std::to_string(colour_); }

bool Gem::matches(const Gem* other) const
{
    if (other == nullptr) return false;
    const int a = kind_;
    const int b = other->kind_;
    // The order decides mixed pairs: Bombs come first, so a Bomb with a Slowdown matches, and the
    // spin kinds come before Rainbows, so a Rainbow with a Slowdown does not.
    if (a == BOMB || b == BOMB) return true;
    if (isSpin(a) || isSpin(b)) return false;
    if (a == RAINBOW || b == RAINBOW) return true;
    return colour_ == other->colour_;
}

// A normal gem keeps its colour for the run past a Rainbow: blue then Rainbow stays blue, so green
// cannot follow. A Bomb takes over, and then anything matches.
Gem* Gem::combine(Gem* next) { return next != nullptr && next->getKind() == BOMB ? next : this; }

bool Gem::activate(int ring) { return false; }

std::string Gem::getExplodeSound() const { return kNormalExplodeSound; }

RainbowGem::RainbowGem(const vorl::Vector2& position) : Gem("gem_rainbow.tga", position, RAINBOW, NO_COLOUR) {}

Gem* RainbowGem::combine(Gem* next) { return next; }

std::string RainbowGem::getExplodeSound() const { return kSpecialExplodeSound; }

BombGem::BombGem(const vorl::Vector2& position) : Gem("gem_hexp.tga", position, BOMB, NO_COLOUR) {}

Gem* BombGem::combine(Gem* next) { return this; }

std::string BombGem::getExplodeSound() const { return kSpecialExplodeSound; }

SlowdownGem::SlowdownGem(const vorl::Vector2& position) : Gem("gem_slowdown.tga", position, SLOWDOWN, NO_COLOUR) {}

Gem* SlowdownGem::combine(Gem* next) { return next; }

bool SlowdownGem::activate(int ring)
{
    Singleton<vorl::TriggerManager>::instance()->addTrigger(new SlowdownTrigger(10));
    return true;
}

std::string SlowdownGem::getExplodeSound() const { return kSpecialExplodeSound; }

RandomSpinGem::RandomSpinGem(const vorl::Vector2& position) : Gem("gem_randspin.tga", position, RANDOM_SPIN, NO_COLOUR)
{
}

Gem* RandomSpinGem::combine(Gem* next) { return next; }

bool RandomSpinGem::activate(int ring)
{
    Singleton<vorl::TriggerManager>::instance()->addTrigger(new RandomSpinTrigger(ring));
    return true;
}

std::string RandomSpinGem::getExplodeSound() const { return kSpecialExplodeSound; }
