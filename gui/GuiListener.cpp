/*
 * Tracks where a listener is registered so that it can leave again. A flag and mask record a
 * registration on all screens, while a list of widget and mask pairs records single widgets. The
 * destructor and unlisten both end in leaveAll, which undoes the two kinds.
 */
#include "gui/GuiListener.h"

#include <algorithm>

#include "engine/core/Singleton.h"
#include "gui/GuiManager.h"
#include "gui/Widget.h"

namespace vorl {

GuiListener::~GuiListener() { leaveAll(); }

void GuiListener::init()
{
    Object::init();
    startListening();
}

void GuiListener::listen(int mask)
{
    if (bits_ & GUI_BIT) return;
    Singleton<GuiManager>::instance()->listenAll(this, mask);
    bits_ |= GUI_BIT;
    mask_ = mask;
}

void GuiListener::unlisten() { leaveAll(); }

void GuiListener::leaveAll()
{
    if (bits_ & GUI_BIT) {
        // At shutdown the GUI manager (and its holders) may be gone already.
        if (Singleton<GuiManager>::isCreated() && Singleton<GuiManager>::instance()->isInitialised())
            Singleton<GuiManager>::instance()->unlistenAll(this, mask_);
        bits_ &= ~GUI_BIT;
    }
    // The list is emptied before the loop because removeListener can call back into
    // dropSubscriptions, which would otherwise erase from the vector being walked.
    std::vector<std::pair<InteractiveWidget*, int>> subscribed;
    subscribed.swap(subscriptions_);
    for (const auto& s : subscribed) s.first->removeListener(this, s.second);
}

void GuiListener::listen(const std::string& widgetName, int mask)
{
    listen(Singleton<GuiManager>::instance()->getWidget(widgetName), mask);
}

void GuiListener::listen(Widget* widget, int mask)
{
    auto* interactive = dynamic_cast<InteractiveWidget*>(widget);
    if (interactive == nullptr || mask == 0 || (bits_ & GUI_BIT)) return;
    interactive->addListener(this, mask);
    subscriptions_.emplace_back(interactive, mask);
}

// Leaves subscriptions_ alone; the pair goes when the widget calls dropSubscriptions.
void GuiListener::unlisten(InteractiveWidget* widget, int mask) { widget->removeListener(this, mask); }

void GuiListener::dropSubscriptions(InteractiveWidget* widget, int mask)
{
    // Both parts must match: dropping mask 1 leaves a subscription made with mask 3.
    subscriptions_.erase(std::remove(subscriptions_.begin(), subscriptions_.end(), std::make_pair(widget, mask)),
                         subscriptions_.end());
}

}  // namespace vorl
