/*
 * Draws text in a style's font, either as a single line or wrapped to a width. The single-line
 * label measures its text to set its rectangle and draws it by alignment. The wrapped one keeps
 * its whole text but draws through a list of child labels, one per line, which it owns. Each
 * setText there throws the old lines away and lays the text out again, so init has to have found
 * the style and font first.
 */
#include "gui/Label.h"

#include <tinyxml.h>

#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "engine/fonts/FontManager.h"
#include "gui/Style.h"
#include "gui/Xml.h"

namespace vorl {

namespace {

// Words at spaces: runs of spaces separate, none is empty.
std::vector<std::string> splitWords(const std::string& text)
{
    // For example "  one  two " gives "one" and "two"; an empty text gives no words.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Forces a line break, but only as a word of its own: "one $nl$ two" breaks, "one$nl$two" is a
// single word.
const char* const kNewLine = "$nl$";

}  // namespace

// ---------------------------------------------------------------- Label

Label::Label(const std::string& name, const TiXmlElement* element, Widget* parent) : Widget(name, element, parent) {}

Label::~Label() = default;

void Label::init()
{
    Widget::init();
    xml::Parsed parsed(elementText_);
    const TiXmlElement* root = parsed.root();
    const std::string align = xml::attribute(root, "align");
    align_ = align == "right" ? RIGHT : align == "center" ? CENTER : align == "justify" ? JUSTIFY : LEFT;
    // The first text node: a comment before it does not blank the text.
    if (const char* text = xml::firstText(root != nullptr ? root->FirstChildElement("text") : nullptr)) text_ = text;
    style_ = requireStyle<LabelStyle>(root, "Label");
    font_ = Singleton<FontManager>::instance()->getFont(style_->font);
    if (font_ == nullptr) {
        throw Exception("Font " + style_->font + " for Label widget " + name_ + " could not be found.");
    }
    rect_.right = rect_.left + static_cast<float>(font_->getTextWidth(text_, style_->spacing));
    rect_.bottom = rect_.top + static_cast<float>(font_->getHeight());
}

int Label::getSpacing() const { return style_ != nullptr ? style_->spacing : 0; }

void Label::setText(const std::string& text)
{
    checkInit();
    text_ = text;
    rect_.right = rect_.left + static_cast<float>(font_->getTextWidth(text_, style_->spacing));
    rect_.bottom = rect_.top + static_cast<float>(font_->getHeight());
}

std::string Label::getText() const
{
    checkInit();
    return text_;
}

void Label::render()
{
    checkInit();
    const Vector2 position = getAbsolutePosition();
    const int x = toPixel(position.x);
    const int y = toPixel(position.y);
    const int s = style_->spacing;
    switch (align_) {
    case CENTER: {
        const int w = font_->getTextWidth(text_, s);
        // x is the middle of the text here: at x 100 a text 40 wide spans 80 to 120.
        const int x1 = toPixel(static_cast<float>(x) - static_cast<float>(w) * 0.5f);
        const int x2 = toPixel(static_cast<float>(w) * 0.5f + static_cast<float>(x));
        font_->drawTextCentered(text_, x1, x2, y, s);
        break;
    }
    case RIGHT: font_->drawTextRight(text_, x, y, s); break;
    // LEFT and JUSTIFY draw alike, as a justified line already carries its extra spaces in the
    // text.
    default: font_->drawText(text_, x, y, s); break;
    }
}

void Label::addPictures(std::vector<KGraphic*>& into) const
{
    if (font_ != nullptr) into.push_back(font_->getPicture());
}

// ---------------------------------------------------------------- TextArea

TextArea::TextArea(const std::string& name, const TiXmlElement* element, Widget* parent) : Label(name, element, parent)
{
}

TextArea::~TextArea() { TextArea::release(); }

void TextArea::init()
{
    Label::init();
    xml::Parsed parsed(elementText_);
    // Read before setText, whose layout wraps to this width.
    if (xml::hasAttribute(parsed.root(), "width")) maxWidth_ = xml::coordinateAttribute(parsed.root(), "width");
    setText(text_);
}

void TextArea::release()
{
    if (!isInitialised()) return;
    clearLines();
    Label::release();
}

void TextArea::render()
{
    checkInit();
    // The area's own text is not drawn, only the lines made from it.
    for (Label* line : lines_) line->render();
}

void TextArea::setText(const std::string& text)
{
    Label::setText(text);
    layout();
}

void TextArea::clearLines()
{
    // lines_ is emptied before the first delete, so nothing that runs during a deletion can meet a
    // dead label in it.
    std::vector<Label*> doomed;
    doomed.swap(lines_);
    for (Label* line : doomed) delete line;
}

void TextArea::layout()
{
    checkInit();
    clearLines();
    const int s = style_->spacing;
    const int space = font_->getTextWidth(" ", 0);
    std::string line;
    for (const std::string& word : splitWords(text_)) {
        const bool newLine = word == kNewLine;
        // The joining space is counted too. With a width of 100 and a space of 4, a line of 60
        // takes a word of 36 but not one of 37. A word is never split; one too wide gets a line to
        // itself.
        if (!newLine && font_->getTextWidth(line, s) + font_->getTextWidth(word, s) + space <= maxWidth_) {
            if (!line.empty()) line += ' ';
            line += word;
            continue;
        }
        // Only lines that were full are stretched; one ended by a forced break, like the last one,
        // keeps single spaces.
        if (align_ == JUSTIFY && !newLine) line = justifyLine(line);
        addLine(line);
        line = newLine ? std::string() : word;
    }
    // Runs for an empty text as well, so an area has at least one line and is never less than one
    // font line high.
    addLine(line);
    rect_.right = rect_.left + static_cast<float>(maxWidth_);
    rect_.bottom = rect_.top + static_cast<float>(static_cast<int>(lines_.size()) * font_->getHeight());
}

std::string TextArea::justifyLine(const std::string& line) const
{
    const int space = font_->getTextWidth(" ", 0);
    if (space <= 0) return line;
    const int extra = (maxWidth_ - font_->getTextWidth(line, 0)) / space;
    if (extra < 1) return line;
    const std::vector<std::string> words = splitWords(line);
    // A single word has no gap, and the divisions below would be by zero.
    if (words.size() < 2) return line;
    const int gaps = static_cast<int>(words.size()) - 1;
    const int per = extra / gaps + 1;
    int rest = extra % gaps;
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        out += words[i];
        if (i + 1 == words.size()) break;
        out.append(static_cast<std::size_t>(per), ' ');
        if (rest > 0) {
            out += ' ';
            --rest;
        }
    }
    return out;
}

Label* TextArea::createLine()
{
    // This element lives only until the return; the label's init reads elementText_ instead. It
    // names the area's own style, so lines and area share one font and spacing.
    TiXmlElement element("widget");
    element.SetAttribute("type", "Label");
    element.SetAttribute("x", "0");
    element.SetAttribute("y", "0");
    element.SetAttribute("name", name_ + "child");
    element.SetAttribute("style", style_->getName());
    return new Label(name_ + "child", &element, this);
}

void TextArea::addLine(const std::string& text)
{
    Label* line = createLine();
    // Listed before init, so a label whose init throws is still owned and gets deleted by
    // clearLines. The position below also relies on it: size - 1 is this line's index, so the
    // third line sits at twice the font height.
    lines_.push_back(line);
    line->init();
    line->setText(text);
    line->setPosition(0, static_cast<int>(lines_.size() - 1) * font_->getHeight());
    line->setAlign(align_);
}

}  // namespace vorl
