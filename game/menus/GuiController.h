#pragma once
// The game's listener for its screens, buttons and dialogs: the place where
// the GUI's neutral events (a widget's name and a code) become game actions.
// It subscribes to widgets and screens by name and answers the dialogs it is
// named for; the first row of its action table whose sender name and code
// match acts.
#include <string>
#include <vector>

#include "gui/GuiListener.h"

class GuiController : public vorl::GuiListener {
public:
    GuiController();
    ~GuiController() override;

    // Subscribes to the widgets and screens of the subscription table, then
    // shows "MainMenu".
    void init() override;
    // The first matching row acts; a sender no row handles is logged. Always
    // true. Other code presses a button by handing in a GUI event of code 1
    // with the widget as sender.
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;

    // A row of the action table: the sender names it answers, the codes it
    // takes (a mask matched against the event code; kAnyCode takes every
    // code), and what it does.
    struct Action {
        std::vector<std::string> senders;
        int codes;
        void (*act)(GuiController& controller, vorl::EventSender* sender, int code);
    };
    static constexpr int kAnyCode = -1;
    static const std::vector<Action>& actions();

    // The names subscribed to by init, with their masks.
    struct Subscription {
        std::vector<std::string> names;
        int mask;
    };
    static const std::vector<Subscription>& subscriptions();
};

// "buttonclic.ogg", the sound of every menu click.
void playClick();
