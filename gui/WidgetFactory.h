#pragma once
// The widget factory: the widget classes that a holder's "widget" elements
// can build, by "type" name (exact, case-sensitive), with the dispatch
// entries the holder makes for each.
#include <functional>
#include <string>

class TiXmlElement;

namespace vorl {

class Widget;
class WidgetHolder;

struct WidgetType {
    // Builds the widget (not initialised) with (name, its element, parent).
    std::function<Widget*(const std::string& name, const TiXmlElement* element, Widget* parent)> create;
    // Masks of the holder's mouse and key lists for the widget; 0 is none.
    int mouseMask = 0;
    int keyMask = 0;
    // When set, replaces the mask entries: called with the new widget, which
    // the holder owns already, before the factory's init (a widget whose
    // parts take the input, such as a selector's arrows, initialises itself
    // here and enters them).
    std::function<void(WidgetHolder& holder, Widget& widget)> enrol;
};

class WidgetFactory {
public:
    // Adds or replaces the type of that name.
    static void registerType(const std::string& type, WidgetType kind);
    // Null for a name outside the table.
    static const WidgetType* find(const std::string& type);
    // Builds one widget into holder: appends it to the children, enters it in
    // the dispatch lists and initialises it unless it is already.
    static Widget* build(const WidgetType& kind, WidgetHolder& holder, const std::string& name,
                         const TiXmlElement* element);

    // The mask for every mouse or key code.
    static constexpr int kAll = 0x7fffffff;
};

}  // namespace vorl
