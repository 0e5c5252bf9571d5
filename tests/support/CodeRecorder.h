#pragma once
// A listener of any kind (AppListener, GameListener, _MouseListener, ...)
// that notes the code of every event it hears, in order, and takes it.
#include <vector>

#include "engine/events/Event.h"
#include "engine/events/EventListener.h"

namespace vorl::testkit {

template <class Kind>
class CodeRecorder : public Kind {
public:
    explicit CodeRecorder(int mask = 0) : Kind(mask) {}
    bool handleEvent(EventSender*, Event* e) override
    {
        codes.push_back(e->getCode());
        return true;
    }
    std::vector<int> codes;
};

}  // namespace vorl::testkit
