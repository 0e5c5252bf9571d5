/*
 * Lets the user step through text options with two arrow buttons and reports each step as a GUI
 * event. init builds the arrows and one Label per option, then lays them out around the selector's
 * position by the alignment. Arrow clicks reach handleEvent through the listener member, and
 * clicks, setters and step all change the option through select, which wraps the index and casts
 * the event. Only the Label at the current index is drawn.
 */
#include "gui/Selector.h"

#include <tinyxml.h>

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/core/SafeDelete.h"
#include "gui/ImageButton.h"
#include "gui/Label.h"
#include "gui/Xml.h"

namespace vorl {

Selector::Selector(const std::string& name, const TiXmlElement* element, Widget* parent)
    : InteractiveWidget(name, element, parent), arrows_(*this)
{
}

Selector::~Selector() { Selector::release(); }

void Selector::init()
{
    InteractiveWidget::init();
    arrows_.init();
    xml::Parsed parsed(elementText_);
    const TiXmlElement* root = parsed.root();

    left_ = new ImageButton(name_ + "left", root, this);
    right_ = new ImageButton(name_ + "right", root, this);
    left_->init();
    right_->init();
    arrows_.listen(left_, GUI_CLICKED);
    arrows_.listen(right_, GUI_CLICKED);

    // Each option's Label takes the selector's attributes ("style", "align")
    // and nothing of its children.
    const TiXmlElement own = xml::attributesOf(*root);
    int widest = 0;
    for (const TiXmlElement* option = root->FirstChildElement("option"); option != nullptr;
         option = option->NextSiblingElement("option")) {
        auto* label = new Label(name_ + "option" + std::to_string(options_.size()), &own, this);
        options_.push_back(label);
        label->init();
        const char* text = xml::firstText(option);
        label->setText(text != nullptr ? text : "");
        label->setPosition(0, 0);
        // Measured after the text is set; the widest option fixes the arrows' distance, so they
        // stay put when the choice changes.
        widest = std::max(widest, static_cast<int>(label->getRect().getWidth()));
    }
    if (options_.empty()) throw Exception("No options found in Selector widget " + name_ + ".");

    const float lw = left_->getRect().getWidth();
    const float rw = right_->getRect().getWidth();
    // Both arrows are counted at the left one's width. With arrows 20 wide and a widest option of
    // 100 the total is 140: "right" puts the arrows at -140 and -20, "center" at -70 and 50, and
    // otherwise they stand at 0 and 120.
    const float total = 2.0f * lw + static_cast<float>(widest);
    const std::string align = xml::attribute(root, "align");
    if (align == "right") {
        left_->setPosition(static_cast<int>(-total), 0);
        right_->setPosition(static_cast<int>(-rw), 0);
        for (Label* label : options_) label->setPosition(static_cast<int>(-lw), 0);
    } else if (align == "center") {
        // The labels stay at 0 here, the middle between the arrows.
        left_->setPosition(static_cast<int>(-total * 0.5f), 0);
        right_->setPosition(static_cast<int>(total * 0.5f - rw), 0);
    } else {
        left_->setPosition(0, 0);
        right_->setPosition(static_cast<int>(total - rw), 0);
        for (Label* label : options_) label->setPosition(static_cast<int>(lw), 0);
    }

    // Starts as if the last option had just wrapped round to the first.
    previous_ = static_cast<int>(options_.size()) - 1;
    left_->setFlip(false, false);
    right_->setFlip(true, false);
}

void Selector::release()
{
    if (!isInitialised()) return;
    for (Label* label : options_) delete label;
    options_.clear();
    // The arrows tell the listener part to forget them as they go.
    safeDelete(left_);
    safeDelete(right_);
    arrows_.release();
    InteractiveWidget::release();
}

void Selector::render()
{
    checkInit();
    left_->render();
    right_->render();
    options_[static_cast<std::size_t>(index_)]->render();
}

int Selector::wrapped(int index) const
{
    const int count = static_cast<int>(options_.size());
    // Any negative index gives the last option, not only -1.
    if (index < 0) return count - 1;
    if (index == count) return 0;
    return index;
}

void Selector::select(int index)
{
    // Both indices are updated before the event is cast, so a listener that asks for them gets the
    // new state.
    previous_ = index_;
    index_ = wrapped(index);
    castGuiEvent(GUI_CHANGED);
}

bool Selector::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    // The sender alone decides the direction: whatever is not the left arrow steps right. At
    // either end the index leaves the range by one, and select wraps it.
    select(sender == static_cast<EventSender*>(left_) ? index_ - 1 : index_ + 1);
    return true;
}

void Selector::setSelectedIndex(int index)
{
    checkInit();
    // Past the options there is nothing to show.
    if (index == index_ || index > static_cast<int>(options_.size())) return;
    select(index);
}

void Selector::setSelectedText(const std::string& text)
{
    checkInit();
    // With duplicate texts the first match wins, and the search stops there even when it is
    // already selected.
    for (std::size_t i = 0; i < options_.size(); ++i) {
        if (options_[i]->getText() != text) continue;
        if (static_cast<int>(i) != index_) select(static_cast<int>(i));
        return;
    }
}

void Selector::step()
{
    checkInit();
    // Keeps going down while the last change went down.
    const int i = index_;
    // After going from 4 to 3 the next step gives 2. At index 0 the direction turns upwards, so
    // stepping down does not wrap to the last option.
    select(i != 0 && i < previous_ ? i - 1 : i + 1);
}

std::string Selector::getSelectedText() const
{
    checkInit();
    return options_[static_cast<std::size_t>(index_)]->getText();
}

}  // namespace vorl
