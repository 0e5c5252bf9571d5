#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "engine/events/EventListener.h"
#include "engine/triggers/Ipol.h"

// The game's main object: opens the log, starts the engine with the game's
// display request, and runs the frame loop until the window closes or the
// engine's quit flag is set. It forwards application events and the game
// events it listens to (codes 2, 4, 8, 16, 32, 64 and 2048) to the current
// game mode.
class Game : public vorl::EventSender, public vorl::AppListener, public vorl::GameListener, public vorl::Logger {
public:
    static constexpr int kAppMask = 0x0FFFFFFF;
    static constexpr int kGameMask = 2174;

    Game();
    ~Game() override;

    // Start-up, then the frame loop.
    void run();
    void init() override;
    void release() override;
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;

    // The menu arrows' swing: deltaMs is the engine clock's last frame time.
    void animateArrows(std::uint32_t deltaMs);
    // Horizontal offset of the two menu arrows, 0 to -25 pixels and back.
    float getArrowOffset() const { return arrowOffset_; }

private:
    // Shows or hides a screen by name; a missing screen is skipped.
    static void showScreen(const std::string& name, bool shown);
    // Throws when the resource walks found no screen (found is how many they
    // added), naming the data folder that is missing or empty.
    static void requireScreens(std::size_t found);

    float arrowOffset_ = 0.0f;
    vorl::LinearIpol<float> arrowIpol_;
};
