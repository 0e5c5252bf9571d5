/*
 * Turns mouse drags on a knob into a percentage of a horizontal track and draws bar, caps and knob
 * from that number. init reads the length and the starting value, resolves the pictures and ends
 * in setValue, through which later changes pass too. The hit test and the drawing each work out
 * the knob's centre from value and length, so the two formulas must stay alike.
 */
#include "gui/Slider.h"

#include <tinyxml.h>

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "gui/Style.h"
#include "gui/Xml.h"

namespace vorl {

namespace {

// Draws the whole picture centred on (x, y).
void drawCentred(Graphic* g, float x, float y)
{
    // The cast drops the fraction: a picture 15 wide centred on x = 100 starts at 92.5 and is
    // drawn from 92.
    g->draw(static_cast<int>(x - static_cast<float>(g->getWidth()) * 0.5f),
            static_cast<int>(y - static_cast<float>(g->getHeight()) * 0.5f));
}

}  // namespace

Slider::Slider(const std::string& name, const TiXmlElement* element, Widget* parent)
    : InteractiveWidget(name, element, parent)
{
}

void Slider::init()
{
    InteractiveWidget::init();
    xml::Parsed parsed(elementText_);
    const TiXmlElement* root = parsed.root();
    length_ = xml::coordinateAttribute(root, "width");
    std::string value;
    if (xml::childText(root, "value", value)) value_ = xml::toInt(value.c_str());
    style_ = requireStyle<SliderStyle>(root, "Slider");
    const ResourceManager* resources = Singleton<ResourceManager>::instance();
    bar_ = resources->getGraphic(style_->bkg);
    leftCap_ = resources->getGraphic(style_->left);
    rightCap_ = resources->getGraphic(style_->right);
    knob_ = resources->getGraphic(style_->pointer);
    if (bar_ == nullptr || leftCap_ == nullptr || rightCap_ == nullptr || knob_ == nullptr) {
        throw Exception("Images for SliderStyle " + style_->getName() + " could not be found.");
    }
    // Passing the value through setValue brings a raw one from the XML into range: 150 becomes 100
    // and casts the event. One already in range casts nothing.
    setValue(value_);
}

void Slider::setValue(int value)
{
    checkInit();
    const int before = value_;
    value_ = std::clamp(value, 0, 100);
    if (value_ != before) castGuiEvent(GUI_CHANGED);
}

int Slider::getValue() const
{
    checkInit();
    return value_;
}

bool Slider::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    // The drag divides by the length: a track of no length stays where it is.
    if (event->getType() != Event::MOUSE || length_ == 0) return false;
    const auto* mouse = static_cast<const MouseEvent*>(event);
    const Vector2 origin = getAbsolutePosition();
    const float kw = static_cast<float>(knob_->getWidth());
    const float kh = static_cast<float>(knob_->getHeight());
    // With length 200, value 25 and a knob 10 wide, the left edge is 45 right of the origin and
    // the centre 50.
    const float knobLeft = origin.x - kw * 0.5f + static_cast<float>(value_) * static_cast<float>(length_) * 0.01f;
    const float knobTop = origin.y - kh * 0.5f;
    const Rect knob(knobLeft, knobTop, knobLeft + kw, knobTop + kh);
    // A running drag skips the hit test, so the pointer may leave the knob and a release anywhere
    // still ends the drag.
    if (!knob.contains(mouse->getPosition()) && !dragging_) return false;
    const int before = value_;
    switch (event->getCode()) {
    case MouseEvent::LEFT_RELEASED: dragging_ = false; break;
    case MouseEvent::LEFT_PRESSED: dragging_ = true; break;
    case MouseEvent::MOVED:
        // The knob's centre goes to the pointer; where on the knob it was grabbed is not kept. On
        // a track of 200, a pointer 51 right of the origin gives 25.5, cut to 25. Positions beyond
        // either end are clamped by setValue.
        if (dragging_) setValue(static_cast<int>((mouse->getX() - origin.x) / static_cast<float>(length_) * 100.0f));
        break;
    default: break;
    }
    return value_ != before;
}

void Slider::render()
{
    checkInit();
    const Vector2 origin = getAbsolutePosition();
    const float bh = static_cast<float>(bar_->getHeight());
    const float top = origin.y - bh * 0.5f;
    bar_->drawTiled(Rect(origin.x, top, origin.x + static_cast<float>(length_), top + bh + 0.5f));
    drawCentred(leftCap_, origin.x, origin.y);
    drawCentred(rightCap_, origin.x + static_cast<float>(length_), origin.y);
    // Drawn last so that the knob covers the caps at 0 and 100.
    drawCentred(knob_, origin.x + static_cast<float>(value_) * static_cast<float>(length_) * 0.01f, origin.y);
}

}  // namespace vorl
