#pragma once
#include <string>
#include <vector>

#include "gui/GuiListener.h"
#include "gui/Widget.h"

namespace vorl {

class ImageButton;
class Label;

// Steps through a fixed list of text options (its "option" children) with a
// left and a right arrow, ImageButtons built from the selector's own element
// (so both show its "animation"; the right one mirrored). The arrows are not
// children of the screen: the factory enters them in the screen's mouse
// list, and the selector hears their clicks and draws them. The options are
// Labels in the selector's "style" and "align"; "align" ("right", "center",
// or left otherwise) also decides whether the whole selector ends at, is
// centred on, or starts at its position. Every change, and every arrow
// click even when it changes nothing, casts GUI event 1.
class Selector : public InteractiveWidget {
public:
    Selector(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~Selector() override;

    // Throws "No options found in Selector widget W." without an "option",
    // and the arrows' and labels' errors.
    void init() override;
    // Deletes the options and the arrows, then stops hearing them.
    void release() override;
    // The arrows, then the current option.
    void render() override;
    // An arrow's click (sender: the arrow): one step left or right, wrapping
    // at both ends; GUI event 1. Always true.
    bool handleEvent(EventSender* sender, Event* event) override;

    // All require init. Indices wrap: a negative one selects the last
    // option, the number of options selects the first; larger ones are
    // ignored. Selecting the current index (or text) changes nothing.
    void setSelectedIndex(int index);
    // An unknown text changes nothing.
    void setSelectedText(const std::string& text);
    // One step on in the direction of the last change.
    void step();
    std::string getSelectedText() const;
    int getSelectedIndex() const { return index_; }
    int getPreviousIndex() const { return previous_; }
    int getOptionCount() const { return static_cast<int>(options_.size()); }
    Label* getOption(int index) const { return options_[static_cast<std::size_t>(index)]; }

    ImageButton* getLeftArrow() const { return left_; }
    ImageButton* getRightArrow() const { return right_; }

private:
    // Hears the arrows' clicks for the selector.
    class Arrows : public GuiListener {
    public:
        explicit Arrows(Selector& owner) : GuiListener(0), owner_(owner) {}
        bool handleEvent(EventSender* sender, Event* event) override { return owner_.handleEvent(sender, event); }

    private:
        Selector& owner_;
    };

    // A negative index becomes the last option, the count becomes 0.
    int wrapped(int index) const;
    void select(int index);

    Arrows arrows_;
    ImageButton* left_ = nullptr;
    ImageButton* right_ = nullptr;
    std::vector<Label*> options_;
    int index_ = 0;
    int previous_ = -1;
};

}  // namespace vorl
