#pragma once
#include <string>
#include <vector>

#include "gui/Widget.h"

namespace vorl {

class Font;
class LabelStyle;

// One line of text in the font and letter spacing of its LabelStyle. Its
// position is the anchor of its alignment (the left end, the centre or the
// right end of the text); its area always starts at the position and is as
// wide as the text and as high as the font.
class Label : public Widget {
public:
    enum Align { LEFT = 0, CENTER = 1, RIGHT = 2, JUSTIFY = 3 };

    Label(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~Label() override;

    // Common attributes, "align", the text of the "text" child, the style
    // named by "style" and its font. Throws "Style S for Label widget W could
    // not be found." (also for a missing attribute or a style of another
    // class) and "Font F for Label widget W could not be found.".
    void init() override;
    void render() override;
    // Its font's picture.
    void addPictures(std::vector<KGraphic*>& into) const override;
    // Requires init; the area follows the text.
    virtual void setText(const std::string& text);
    std::string getText() const;

    int getAlign() const { return align_; }
    void setAlign(int align) { align_ = align; }
    Font* getFont() const { return font_; }
    LabelStyle* getStyle() const { return style_; }
    int getSpacing() const;

protected:
    int align_ = LEFT;
    std::string text_;
    Font* font_ = nullptr;
    LabelStyle* style_ = nullptr;
};

// A Label whose text is word-wrapped into line Labels no wider than the
// maximum width ("width", 800 when absent). "$nl$" as a word of its own ends
// a line; with "justify" the lines broken for width are padded with spaces.
class TextArea : public Label {
public:
    static constexpr int kDefaultWidth = 800;

    TextArea(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~TextArea() override;

    void init() override;
    void release() override;
    void render() override;
    // Lays the lines out again; the old lines are deleted first.
    void setText(const std::string& text) override;

    void clearLines();
    void layout();
    // The line padded to the maximum width (widths without letter spacing);
    // unchanged with one word, with no room for a space, or when the font
    // has no space glyph.
    std::string justifyLine(const std::string& line) const;
    // A new line Label, not initialised, named after the area + "child".
    Label* createLine();

    int getMaxWidth() const { return maxWidth_; }
    const std::vector<Label*>& getLines() const { return lines_; }

private:
    void addLine(const std::string& text);

    std::vector<Label*> lines_;
    int maxWidth_ = kDefaultWidth;
};

}  // namespace vorl
