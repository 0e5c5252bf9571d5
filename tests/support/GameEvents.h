#pragma once
// Writes down the game events cast through the Engine, in order.
#include <vector>

#include "engine/events/EventListener.h"

namespace vorl::testkit {

class GameEventLog : public GameListener {
public:
    explicit GameEventLog(int mask = 0x7fffffff) : GameListener(mask) { init(); }
    bool handleEvent(EventSender*, Event* event) override
    {
        codes.push_back(event->getCode());
        return true;
    }
    int count(int code) const
    {
        int n = 0;
        for (int c : codes) n += c == code ? 1 : 0;
        return n;
    }
    std::vector<int> codes;
};

}  // namespace vorl::testkit
