#pragma once
// Styles: named, shared look values of the widgets, read from style files
// (".sty.xml"). A style may start from a parent style of its own class and
// may refer to other styles loaded before it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace vorl {

class StyleSheet;

class Style {
public:
    Style(std::string name, Style* parent) : name_(std::move(name)), parent_(parent) {}
    virtual ~Style() = default;
    Style(const Style&) = delete;
    Style& operator=(const Style&) = delete;

    const std::string& getName() const { return name_; }
    Style* getParent() const { return parent_; }

private:
    std::string name_;
    Style* parent_;
};

struct Colour {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Each style class keeps its values in its XLooks base. They start as the
// parent style's (of the same class), copied whole; then the element's values
// replace them.
template <class Looks, class Parent>
void inheritLooks(Looks& looks, const Parent* parent)
{
    if (parent != nullptr) looks = static_cast<const Looks&>(*parent);
}

// Every constructor below takes (name, the "style" element, parent, the
// sheet that resolves references) and throws Exception naming the first
// missing value. A parent of another class throws naming both styles.

struct LabelLooks {
    std::string font;
    std::uint16_t spacing = 0;
};

class LabelStyle : public Style, public LabelLooks {
public:
    static constexpr const char* kType = "Label";
    LabelStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet);
};

struct BorderLooks {
    std::string topLeft, topRight, bottomLeft, bottomRight;
    std::string left, right, top, bottom;
};

class BorderStyle : public Style, public BorderLooks {
public:
    static constexpr const char* kType = "Border";
    BorderStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet);
};

struct WindowLooks {
    std::string titleBkg;
    std::string titleLabel;
    std::string bkg;
    BorderStyle* border = nullptr;
};

class WindowStyle : public Style, public WindowLooks {
public:
    static constexpr const char* kType = "Window";
    WindowStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet);
};

struct ScrollBarLooks {
    std::string face, bkg, arrUp, arrUpDown, arrDown, arrDownDown;
    BorderStyle* border = nullptr;
};

class ScrollBarStyle : public Style, public ScrollBarLooks {
public:
    static constexpr const char* kType = "ScrollBar";
    ScrollBarStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet);
};

struct ListBoxLooks {
    std::string arrow, arrowDown, textLabel;
    std::uint16_t itemsPerPage = 0;
    Colour listbkg{255, 255, 255};
    Colour listborder{0, 0, 0};
    BorderStyle* border = nullptr;
    ScrollBarStyle* scrollbar = nullptr;
    std::string bkg;
};

class ListBoxStyle : public Style, public ListBoxLooks {
public:
    static constexpr const char* kType = "ListBox";
    ListBoxStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet);
};

struct TextBoxLooks {
    std::string textLabel;
    BorderStyle* border = nullptr;
    Colour pointer{0, 0, 0};
    std::string bkg;
};

class TextBoxStyle : public Style, public TextBoxLooks {
public:
    static constexpr const char* kType = "TextBox";
    TextBoxStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet);
};

struct ButtonLooks {
    std::string textLabel;
    std::string bkg;
    BorderStyle* outborder = nullptr;
    BorderStyle* downborder = nullptr;
};

class ButtonStyle : public Style, public ButtonLooks {
public:
    static constexpr const char* kType = "Button";
    ButtonStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet);
};

struct SliderLooks {
    std::string pointer, bkg, left, right;
};

class SliderStyle : public Style, public SliderLooks {
public:
    static constexpr const char* kType = "Slider";
    SliderStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet);
};

struct DialogLooks {
    std::string icons;
    WindowStyle* window = nullptr;
    LabelStyle* text = nullptr;
    ButtonStyle* button = nullptr;
};

class DialogStyle : public Style, public DialogLooks {
public:
    static constexpr const char* kType = "Dialog";
    DialogStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet);
};

struct TextButtonLooks {
    std::string outStyle, overStyle, downStyle, disabledStyle;
};

class TextButtonStyle : public Style, public TextButtonLooks {
public:
    static constexpr const char* kType = "TextButton";
    TextButtonStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet);
};

struct CheckBoxLooks {
    std::string checked, unchecked;
};

// Part of the toolkit, but no style file type builds it.
class CheckBoxStyle : public Style, public CheckBoxLooks {
public:
    static constexpr const char* kType = "CheckBox";
    CheckBoxStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet);
};

// The styles of the run by name (byte-wise order). It owns them. A style
// replaced by a later one of the same name is no longer found but stays
// alive until clear, since widgets and other styles may still point to it.
class StyleSheet {
public:
    StyleSheet() = default;
    ~StyleSheet() { clear(); }
    StyleSheet(const StyleSheet&) = delete;
    StyleSheet& operator=(const StyleSheet&) = delete;

    // Null when there is none.
    Style* get(const std::string& name) const;
    // Null also when the style is of another class.
    template <class T>
    T* getAs(const std::string& name) const
    {
        return dynamic_cast<T*>(get(name));
    }

    // Reads every "style" element of the file in order (see the style
    // classes). Throws on an unreadable file and on a "style" element
    // without "type" or "name", naming the file; a "type" outside the ten
    // loadable classes is skipped.
    void loadFile(const std::string& path);
    // Registers style under its name; a style of that name already there is
    // replaced, with a warning in the log.
    void add(Style* style);
    // Deletes every style, the replaced ones included.
    void clear();

    std::size_t size() const { return styles_.size(); }
    const std::map<std::string, Style*>& styles() const { return styles_; }

private:
    std::map<std::string, Style*> styles_;
    std::vector<Style*> replaced_;
};

}  // namespace vorl
