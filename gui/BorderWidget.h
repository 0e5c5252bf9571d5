#pragma once
#include <cstdint>

#include "gui/Widget.h"

namespace vorl {

class BorderStyle;
class Graphic;

// A rectangular frame drawn from the eight pictures of a BorderStyle: the
// corners whole, the sides tiled between them, the inside left alone. Owners
// build it from their own element, give it a style and the framed area's
// size, and paint it from their render.
class BorderWidget : public Widget {
public:
    BorderWidget(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~BorderWidget() override;

    // Null changes nothing. Throws "Images for BorderStyle S could not be
    // found." when a picture is missing (those found before it stay set).
    void setStyle(BorderStyle* style);
    // Requires init. Sizes below zero count as zero.
    void setSize(int width, int height);
    // The left side picture's width / the top side picture's height; 0
    // without one. Require init.
    int getBorderWidth() const;
    int getBorderHeight() const;
    void render() override;
    void addPictures(std::vector<KGraphic*>& into) const override;

    BorderStyle* getStyle() const { return style_; }
    int getFrameWidth() const { return width_; }
    int getFrameHeight() const { return height_; }

private:
    Graphic* left_ = nullptr;
    Graphic* right_ = nullptr;
    Graphic* top_ = nullptr;
    Graphic* bottom_ = nullptr;
    Graphic* topLeft_ = nullptr;
    Graphic* topRight_ = nullptr;
    Graphic* bottomLeft_ = nullptr;
    Graphic* bottomRight_ = nullptr;
    std::uint16_t width_ = 0;
    std::uint16_t height_ = 0;
    BorderStyle* style_ = nullptr;
};

}  // namespace vorl
