#pragma once
#include "gui/Widget.h"

namespace vorl {

class BorderWidget;
class Graphic;
class Label;
class WindowStyle;

// A plain screen or menu panel, optionally over a background picture drawn
// once at its natural size ("background").
class GuiScreen : public WidgetHolder {
public:
    GuiScreen(const std::string& name, const TiXmlElement* element, Widget* parent = nullptr);
    ~GuiScreen() override;

    // Throws "Specified background image for GuiScreen widget N could not be
    // found." for a named picture that was not loaded.
    void init() override;
    void render() override;
    // The background, then the children's.
    void addPictures(std::vector<KGraphic*>& into) const override;

    Graphic* getBackground() const { return background_; }

private:
    Graphic* background_ = nullptr;
};

// A framed panel: the style's background tiled over the whole window, a
// border, a header strip with the centred title (the "text" child) and a
// client area that holds the children: child coordinates count from the
// client area's top-left corner.
class Window : public WidgetHolder {
public:
    Window(const std::string& name, const TiXmlElement* element, Widget* parent = nullptr);
    ~Window() override;

    // Throws "Style S for Window widget N could not be found." (also for a
    // missing "style" or a style of another class), then the messages for a
    // missing background or header picture.
    void init() override;
    void release() override;
    void render() override;
    // The background, header and border, then the children's.
    void addPictures(std::vector<KGraphic*>& into) const override;

    // The area becomes width x height; the border follows and the title is
    // centred again. No child moves.
    void setSize(int width, int height);
    int getBorderWidth() const;
    // The top of the client area: the border's height plus the header's.
    int getHeaderHeight() const;
    int getTitleWidth() const;

    Label* getTitle() const { return title_; }
    BorderWidget* getBorder() const { return border_; }
    WindowStyle* getStyle() const { return style_; }
    Graphic* getBackground() const { return background_; }
    Graphic* getHeader() const { return header_; }

private:
    Graphic* background_ = nullptr;
    Graphic* header_ = nullptr;
    Label* title_ = nullptr;
    WindowStyle* style_ = nullptr;
    BorderWidget* border_ = nullptr;
};

}  // namespace vorl
