#pragma once
// Hides a screen after a delay and starts the menu music. The screen belongs
// to the GuiManager and must outlive the trigger; a null one only starts the
// music.
#include <cstdint>

#include "engine/triggers/Trigger.h"

namespace vorl {
class WidgetHolder;
}

class WidgetHolderHider : public vorl::Trigger {
public:
    WidgetHolderHider(vorl::WidgetHolder* screen, std::uint32_t delayMs);

    void finish(std::uint32_t now) override;

private:
    vorl::WidgetHolder* screen_;
};
