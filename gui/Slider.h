#pragma once
#include <string>

#include "gui/Widget.h"

namespace vorl {

class Graphic;
class SliderStyle;

// A whole number from 0 to 100 set by dragging a knob along a horizontal
// track "width" pixels long. The slider's position is the left end of the
// track on its middle line; the knob's centre lies at value % of the track.
// Its SliderStyle gives the bar ("bkg", tiled), the end caps ("left",
// "right") and the knob ("pointer"). A change of value casts GUI event 1.
// A slider without a width cannot be dragged.
class Slider : public InteractiveWidget {
public:
    Slider(const std::string& name, const TiXmlElement* element, Widget* parent);

    // Reads "width" and the "value" child. Throws "Style S for Slider widget
    // W could not be found." (also for a style of another class) and "Images
    // for SliderStyle S could not be found.". A "value" outside 0..100 is
    // clamped, which counts as a change.
    void init() override;
    void render() override;
    // A press on the knob starts a drag; moves during the drag set the value
    // from the pointer's x wherever the pointer is; the release ends it.
    // True when the value changed.
    bool handleEvent(EventSender* sender, Event* event) override;

    // Require init. Clamped to 0..100; GUI event 1 when it changes.
    void setValue(int value);
    int getValue() const;

    bool isDragging() const { return dragging_; }
    int getLength() const { return length_; }

private:
    int value_ = 0;
    Graphic* bar_ = nullptr;
    Graphic* leftCap_ = nullptr;
    Graphic* rightCap_ = nullptr;
    Graphic* knob_ = nullptr;
    bool dragging_ = false;
    int length_ = 0;
    SliderStyle* style_ = nullptr;
};

}  // namespace vorl
