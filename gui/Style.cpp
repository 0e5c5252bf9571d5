/*
 * Builds the widgets' look values from XML and keeps the finished styles by name. loadFile walks
 * the elements in order, picks a constructor by type and passes it the parent found so far. The
 * constructor copies the parent's values, lets a Reader lay the element's own over them, and
 * throws at the first required one still missing. A style enters the sheet only after its
 * constructor has succeeded, so parents and references can reach only styles added earlier.
 */
#include "gui/Style.h"

#include <tinyxml.h>

#include <algorithm>
#include <functional>

#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "gui/Xml.h"

namespace vorl {

namespace {

// Reads the values of one "style" element for the style named name.
class Reader {
public:
    // The name and the sheet are held by reference, so a Reader must not outlive the constructor
    // call that creates it.
    Reader(const TiXmlElement* element, const std::string& name, const StyleSheet& sheet)
        : element_(element), name_(name), sheet_(sheet)
    {
    }

    // A child with text replaces the value; otherwise it stays as inherited.
    void name(const char* key, std::string& value) const { readFrom(element_, key, value); }
    // The test comes after the overlay, so a value inherited from the parent satisfies it. Empty
    // stands for missing, which is why the fields must start out empty.
    void required(const char* key, std::string& value, const char* literal) const
    {
        name(key, value);
        if (value.empty()) fail(literal);
    }
    // A 16-bit number: one outside 0..65535 is held at the nearer end, not
    // wrapped (-1 would read as 65535).
    void number(const char* key, std::uint16_t& value) const
    {
        // The clamp has to run on the int, before the narrowing cast: 70000 is held at 65535,
        // while casting first would give 4464.
        std::string text;
        if (xml::childText(element_, key, text))
            value = static_cast<std::uint16_t>(std::clamp(xml::toInt(text.c_str()), 0, 65535));
    }
    // A present child sets all three channels; a missing one of them is 0.
    void colour(const char* key, Colour& value) const
    {
        const TiXmlElement* child = element_ != nullptr ? element_->FirstChildElement(key) : nullptr;
        if (child == nullptr) return;
        // Channels are not merged with the inherited colour: over an inherited 255, 255, 255, a
        // child with only r="10" gives 10, 0, 0.
        value = {xml::intAttribute(child, "r"), xml::intAttribute(child, "g"), xml::intAttribute(child, "b")};
    }
    // The child element is required and always replaces the inherited
    // reference. A missing child, an unknown name and a style of another
    // class all fail with literal + name + " not found.".
    template <class T>
    T* reference(const char* key, const char* literal) const
    {
        std::string text;
        // getAs yields null both for an unknown name and for a failed cast, so one test covers
        // every case.
        T* found = xml::childText(element_, key, text) ? sheet_.getAs<T>(text) : nullptr;
        if (found == nullptr) fail(std::string(literal), " not found.");
        return found;
    }
    // An inherited reference that a present child replaces; null at the end
    // fails as above.
    template <class T>
    void inheritedReference(const char* key, T*& value, const char* literal) const
    {
        const TiXmlElement* child = element_ != nullptr ? element_->FirstChildElement(key) : nullptr;
        if (child != nullptr) {
            // A child that is present but has no text sets the reference to null and so fails,
            // even when the parent had a good one. Leaving the child out is the way to keep the
            // parent's.
            const char* text = xml::firstText(child);
            value = text != nullptr ? sheet_.getAs<T>(text) : nullptr;
        }
        if (value == nullptr) fail(std::string(literal), " not found.");
    }

    const TiXmlElement* child(const char* key) const
    {
        return element_ != nullptr ? element_->FirstChildElement(key) : nullptr;
    }
    // Static and given its element, because BorderStyle reads from the nested group elements and
    // not from the style element a Reader holds.
    static void readFrom(const TiXmlElement* element, const char* key, std::string& value)
    {
        std::string text;
        if (xml::childText(element, key, text)) value = text;
    }

    // The name is placed between the two parts, so literal must end in a space and tail must begin
    // with one. Being noreturn, it lets callers go on without a branch for the failed case.
    [[noreturn]] void fail(const std::string& literal, const char* tail = "") const
    {
        throw Exception(literal + name_ + tail);
    }

private:
    const TiXmlElement* element_;
    const std::string& name_;
    const StyleSheet& sheet_;
};

// The parent as the class being built; another class cannot give values.
template <class T>
const T* parentAs(Style* parent, const std::string& name)
{
    // No parent is fine and leaves the class defaults in place; only a parent of the wrong class
    // is an error.
    if (parent == nullptr) return nullptr;
    const T* typed = dynamic_cast<const T*>(parent);
    if (typed == nullptr) {
        throw Exception(std::string(T::kType) + " style " + name + " names as its parent the style " +
                        parent->getName() + ", which is of another type.");
    }
    return typed;
}

}  // namespace

LabelStyle::LabelStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet)
    : Style(name, parent)
{
    // Inheriting must come before any reading, here and in the constructors below: the whole base
    // is assigned, which would wipe out values already read from the element.
    inheritLooks<LabelLooks>(*this, parentAs<LabelStyle>(parent, name));
    const Reader r(element, name, sheet);
    r.required("font", font, "Font name missing in LabelStyle ");
    // Optional: without a child the spacing stays the parent's, or 0.
    r.number("spacing", spacing);
}

BorderStyle::BorderStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet)
    : Style(name, parent)
{
    inheritLooks<BorderLooks>(*this, parentAs<BorderStyle>(parent, name));
    const Reader r(element, name, sheet);
    // Handles one nested group. The keys pair a child's name with the address of the member it
    // fills, so writing through the pointer changes this style directly.
    const auto group = [&](const char* groupKey, std::initializer_list<std::pair<const char*, std::string*>> keys,
                           const std::string& absentMessage) {
        const TiXmlElement* g = r.child(groupKey);
        if (g == nullptr) {
            // Testing the first key is enough for an absent group: a BorderStyle is finished only
            // with all eight names filled, so an inherited group is complete, and without a parent
            // every name is empty.
            if (keys.begin()->second->empty()) r.fail(absentMessage);
            return;
        }
        for (const auto& key : keys) {
            // A group may be partial when there is a parent: with only topLeft given, the other
            // three corners keep the inherited names. Without a parent the first key left empty
            // throws, for example "Wrong BorderStyle::corners::topRight value for " and the
            // style's name.
            Reader::readFrom(g, key.first, *key.second);
            if (key.second->empty()) {
                r.fail(std::string("Wrong BorderStyle::") + groupKey + "::" + key.first + " value for ");
            }
        }
    };
    group("corners",
          {{"topLeft", &topLeft}, {"topRight", &topRight}, {"bottomLeft", &bottomLeft}, {"bottomRight", &bottomRight}},
          "Corners image file names missing in BorderStyle ");
    group("sides", {{"left", &left}, {"right", &right}, {"top", &top}, {"bottom", &bottom}},
          "Sides image file names missing in BorderStyle ");
}

WindowStyle::WindowStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet)
    : Style(name, parent)
{
    inheritLooks<WindowLooks>(*this, parentAs<WindowStyle>(parent, name));
    const Reader r(element, name, sheet);
    r.required("titleBkg", titleBkg, "titleBkg image filename missing in WindowStyle ");
    r.required("titleLabel", titleLabel, "titleLabel image filename missing in WindowStyle ");
    r.required("bkg", bkg, "bkg image filename missing in WindowStyle ");
    // Unlike the three names above, the border is not taken from the parent: each window style
    // element must name its own, or construction fails.
    border = r.reference<BorderStyle>("border", "BorderStyle for WindowStyle ");
}

ScrollBarStyle::ScrollBarStyle(const std::string& name, const TiXmlElement* element, Style* parent,
                               const StyleSheet& sheet)
    : Style(name, parent)
{
    inheritLooks<ScrollBarLooks>(*this, parentAs<ScrollBarStyle>(parent, name));
    const Reader r(element, name, sheet);
    // The order of these calls decides which missing value is reported, since the first failure
    // ends the constructor. The six picture names may each come from the parent, the border may
    // not.
    r.required("face", face, "face image filename missing in ScrollBarStyle ");
    r.required("bkg", bkg, "bkg image filename missing in ScrollBarStyle ");
    r.required("arrUp", arrUp, "arrUp image filename missing in ScrollBarStyle ");
    r.required("arrUpDown", arrUpDown, "arrUpDown image filename missing in ScrollBarStyle ");
    r.required("arrDown", arrDown, "arrDown image filename missing in ScrollBarStyle ");
    r.required("arrDownDown", arrDownDown, "arrDownDown image filename missing in ScrollBarStyle ");
    border = r.reference<BorderStyle>("border", "BorderStyle for ScrollBarStyle ");
}

ListBoxStyle::ListBoxStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet)
    : Style(name, parent)
{
    inheritLooks<ListBoxLooks>(*this, parentAs<ListBoxStyle>(parent, name));
    const Reader r(element, name, sheet);
    r.required("arrow", arrow, "arrow image filename missing in ListBoxStyle ");
    r.required("arrowDown", arrowDown, "arrowDown image filename missing in ListBoxStyle ");
    // Kept as a style name and not looked up here, so a name that matches no style passes this
    // constructor. The border and scroll bar below are resolved at once.
    r.required("textLabel", textLabel, "textLabel style name missing in ListBoxStyle ");
    // Only a value that is neither given nor inherited is missing; a given 0
    // is taken (the lists show no rows then).
    std::string rows;
    // rows serves only to tell whether the child has text; number then reads it again and clamps
    // it.
    if (xml::childText(element, "itemsPerPage", rows)) {
        r.number("itemsPerPage", itemsPerPage);
    } else if (itemsPerPage == 0) {
        r.fail("itemsPerPage parameter missing in ListBoxStyle ");
    }
    // The colours are optional: without a child they stay the parent's, or white for listbkg and
    // black for listborder.
    r.colour("listbkg", listbkg);
    r.colour("listborder", listborder);
    // Both references must be given in the element itself, even when the parent has them, and
    // their styles must already be in the sheet.
    border = r.reference<BorderStyle>("border", "BorderStyle for ListBoxStyle ");
    scrollbar = r.reference<ScrollBarStyle>("scrollbar", "ScrollBarStyle for ListBoxStyle ");
    r.required("bkg", bkg, "bkg image filename missing in ListBoxStyle ");
}

TextBoxStyle::TextBoxStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet)
    : Style(name, parent)
{
    inheritLooks<TextBoxLooks>(*this, parentAs<TextBoxStyle>(parent, name));
    const Reader r(element, name, sheet);
    r.required("textLabel", textLabel, "textLabel style name missing in TextBoxStyle ");
    border = r.reference<BorderStyle>("border", "BorderStyle for TextBoxStyle ");
    // Cannot fail: a missing child leaves the inherited colour, or black.
    r.colour("pointer", pointer);
    r.required("bkg", bkg, "bkg image filename missing in TextBoxStyle ");
}

ButtonStyle::ButtonStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet)
    : Style(name, parent)
{
    inheritLooks<ButtonLooks>(*this, parentAs<ButtonStyle>(parent, name));
    const Reader r(element, name, sheet);
    r.required("textLabel", textLabel, "textLabel style name missing in ButtonStyle ");
    r.required("bkg", bkg, "bkg image filename missing in ButtonStyle ");
    // The two borders are looked up separately and may name the same style. Neither falls back to
    // the parent's.
    outborder = r.reference<BorderStyle>("outborder", "Out BorderStyle for ButtonStyle ");
    downborder = r.reference<BorderStyle>("downborder", "Down BorderStyle for ButtonStyle ");
}

SliderStyle::SliderStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet)
    : Style(name, parent)
{
    inheritLooks<SliderLooks>(*this, parentAs<SliderStyle>(parent, name));
    const Reader r(element, name, sheet);
    // These are only names; Slider::init turns them into pictures and throws when one cannot be
    // found.
    r.required("pointer", pointer, "pointer image filename missing in SliderStyle ");
    r.required("bkg", bkg, "bkg image filename missing in SliderStyle ");
    r.required("left", left, "left image filename missing in SliderStyle ");
    r.required("right", right, "right image filename missing in SliderStyle ");
}

DialogStyle::DialogStyle(const std::string& name, const TiXmlElement* element, Style* parent, const StyleSheet& sheet)
    : Style(name, parent)
{
    inheritLooks<DialogLooks>(*this, parentAs<DialogStyle>(parent, name));
    const Reader r(element, name, sheet);
    r.required("icons", icons, "icons animation name missing in DialogStyle ");
    // In contrast to the border references of the other styles, these three may come from the
    // parent, so a derived dialog style can replace just the button and keep window and text.
    r.inheritedReference("window", window, "WindowStyle for DialogStyle ");
    r.inheritedReference("text", text, "LabelStyle for DialogStyle ");
    r.inheritedReference("button", button, "ButtonStyle for DialogStyle ");
}

TextButtonStyle::TextButtonStyle(const std::string& name, const TiXmlElement* element, Style* parent,
                                 const StyleSheet& sheet)
    : Style(name, parent)
{
    inheritLooks<TextButtonLooks>(*this, parentAs<TextButtonStyle>(parent, name));
    const Reader r(element, name, sheet);
    // The four names are stored without being looked up in the sheet; only an empty one is
    // refused.
    r.required("outStyle", outStyle, "outStyle name missing in TextButtonStyle ");
    r.required("overStyle", overStyle, "overStyle name missing in TextButtonStyle ");
    r.required("downStyle", downStyle, "downStyle name missing in TextButtonStyle ");
    r.required("disabledStyle", disabledStyle, "disabledStyle name missing in TextButtonStyle ");
}

CheckBoxStyle::CheckBoxStyle(const std::string& name, const TiXmlElement* element, Style* parent,
                             const StyleSheet& sheet)
    : Style(name, parent)
{
    inheritLooks<CheckBoxLooks>(*this, parentAs<CheckBoxStyle>(parent, name));
    const Reader r(element, name, sheet);
    // Either picture name may come from the parent, so a derived style can change one alone.
    r.required("checked", checked, "Checked image filename missing in CheckboxStyle ");
    r.required("unchecked", unchecked, "Unchecked image filename missing in CheckboxStyle ");
}

namespace {

using Builder = std::function<Style*(const std::string&, const TiXmlElement*, Style*, const StyleSheet&)>;

// Wraps a constructor as a function with one common signature, so that the table can hold all
// classes alike. A class added to the table needs a constructor with these four parameters and a
// kType that no other entry uses.
template <class T>
Builder builder()
{
    return [](const std::string& n, const TiXmlElement* e, Style* p, const StyleSheet& s) -> Style* {
        // The caller receives ownership; loadFile passes it straight on to add.
        return new T(n, e, p, s);
    };
}

// The ten classes a style file can build, by "type".
const std::map<std::string, Builder>& builders()
{
    // clang-format off
    static const std::map<std::string, Builder> table = {
        {LabelStyle::kType, builder<LabelStyle>()},       {WindowStyle::kType, builder<WindowStyle>()},
        {BorderStyle::kType, builder<BorderStyle>()},     {ListBoxStyle::kType, builder<ListBoxStyle>()},
        {TextBoxStyle::kType, builder<TextBoxStyle>()},   {ButtonStyle::kType, builder<ButtonStyle>()},
        {SliderStyle::kType, builder<SliderStyle>()},     {ScrollBarStyle::kType, builder<ScrollBarStyle>()},
        {DialogStyle::kType, builder<DialogStyle>()},     {TextButtonStyle::kType, builder<TextButtonStyle>()},
    };
    // clang-format on
    return table;
}

}  // namespace

Style* StyleSheet::get(const std::string& name) const
{
    const auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : it->second;
}

void StyleSheet::loadFile(const std::string& path)
{
    TiXmlDocument document;
    std::string problem;
    // A throw here or further down leaves the styles added before it in the sheet.
    if (!xml::loadFile(document, path, &problem))
        throw Exception("Style file " + path + " could not be read: " + problem);
    for (const TiXmlNode* node = document.RootElement()->FirstChild(); node != nullptr; node = node->NextSibling()) {
        const TiXmlElement* element = node->ToElement();
        // Comments and stray text between the elements are nodes too, and are passed over.
        if (element == nullptr) continue;
        Style* parent = nullptr;
        // A parent name not in the sheet gives null, so the style is then built as one without a
        // parent.
        if (const char* parentName = element->Attribute("parent")) parent = get(parentName);
        if (element->ValueStr() != "style") continue;
        const char* type = element->Attribute("type");
        if (type == nullptr) throw Exception("A style element in style file " + path + " has no \"type\" attribute.");
        const auto build = builders().find(type);
        // An unknown type is skipped before the name is looked at, so such an element may lack a
        // name without causing an error.
        if (build == builders().end()) continue;
        const char* name = element->Attribute("name");
        if (name == nullptr) {
            throw Exception("A style element of type " + std::string(type) + " in style file " + path +
                            " has no \"name\" attribute.");
        }
        // The style is built before it is added, so an element may name as parent an earlier style
        // with its own name: get still finds the old one, and add then moves that to replaced_,
        // where the new style's parent pointer stays valid.
        add(build->second(name, element, parent, *this));
    }
}

// Takes ownership of style, which must not be null. Add each object only once, because clear
// deletes every entry of both containers.
void StyleSheet::add(Style* style)
{
    // For a new name the lookup inserts a null entry, which marks the slot as free; the assignment
    // at the end fills it.
    Style*& slot = styles_[style->getName()];
    if (slot != nullptr) {
        Logger::log(
            "There are two widget styles with the same name, one of them will be overridden: " + style->getName(), 1);
        replaced_.push_back(slot);
    }
    slot = style;
}

void StyleSheet::clear()
{
    // The order of deletion does not matter, since a style's destructor does not follow its parent
    // or its references. Pointers that widgets still hold are dangling afterwards. Emptying both
    // containers lets the destructor call clear again without deleting anything twice.
    for (auto& entry : styles_) delete entry.second;
    styles_.clear();
    for (Style* style : replaced_) delete style;
    replaced_.clear();
}

}  // namespace vorl
