#include "gui/WidgetFactory.h"

#include <map>

#include "gui/Label.h"
#include "gui/ListBox.h"
#include "gui/TextBox.h"
#include "gui/Widget.h"

namespace vorl {

namespace {

template <class T>
WidgetType plain()
{
    WidgetType kind;
    kind.create = [](const std::string& name, const TiXmlElement* element, Widget* parent) -> Widget* {
        return new T(name, element, parent);
    };
    return kind;
}

// A widget entered in the holder's mouse and key lists with these masks.
template <class T>
WidgetType routed(int mouseMask, int keyMask)
{
    WidgetType kind = plain<T>();
    kind.mouseMask = mouseMask;
    kind.keyMask = keyMask;
    return kind;
}

// The toolkit's own types. Widget classes of later parts of the toolkit add
// their rows here (or through registerType).
std::map<std::string, WidgetType> builtinTypes()
{
    std::map<std::string, WidgetType> types;
    types["Label"] = plain<Label>();
    types["TextArea"] = plain<TextArea>();
    types["TextBox"] = routed<TextBox>(2, WidgetFactory::kAll);
    types["ListBox"] = routed<ListBox>(WidgetFactory::kAll, 0);
    types["ComboBox"] = routed<ComboBox>(WidgetFactory::kAll, 0);
    return types;
}

std::map<std::string, WidgetType>& table()
{
    static std::map<std::string, WidgetType> types = builtinTypes();
    return types;
}

}  // namespace

void WidgetFactory::registerType(const std::string& type, WidgetType kind) { table()[type] = std::move(kind); }

const WidgetType* WidgetFactory::find(const std::string& type)
{
    const auto it = table().find(type);
    return it == table().end() ? nullptr : &it->second;
}

Widget* WidgetFactory::build(const WidgetType& kind, WidgetHolder& holder, const std::string& name,
                             const TiXmlElement* element)
{
    Widget* widget = kind.create(name, element, &holder);
    // The holder owns it from here, so whatever fails below leaves nothing
    // behind once the holder is deleted.
    holder.addWidget(widget, false, false);
    if (kind.enrol) {
        kind.enrol(holder, *widget);
    } else if (auto* interactive = dynamic_cast<InteractiveWidget*>(widget)) {
        if (kind.mouseMask != 0) holder.addMouseRoute(interactive, kind.mouseMask);
        if (kind.keyMask != 0) holder.addKeyRoute(interactive, kind.keyMask);
    }
    if (!widget->isInitialised()) widget->init();
    return widget;
}

}  // namespace vorl
