#include "gui/WidgetFactory.h"

#include <map>

#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/ImageButton.h"
#include "gui/Label.h"
#include "gui/ListBox.h"
#include "gui/Selector.h"
#include "gui/Slider.h"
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
WidgetType routed(int mouseMask, int keyMask = 0)
{
    WidgetType kind = plain<T>();
    kind.mouseMask = mouseMask;
    kind.keyMask = keyMask;
    return kind;
}

// Initialised at once, so that its arrows exist: they take the mouse input,
// the selector none.
WidgetType selector()
{
    WidgetType kind = plain<Selector>();
    kind.enrol = [](WidgetHolder& holder, Widget& widget) {
        auto& s = static_cast<Selector&>(widget);
        s.init();
        holder.addMouseRoute(s.getLeftArrow(), WidgetFactory::kAll);
        holder.addMouseRoute(s.getRightArrow(), WidgetFactory::kAll);
    };
    return kind;
}

// The toolkit's own types. Widget classes of later parts of the toolkit add
// their rows here (or through registerType).
std::map<std::string, WidgetType> builtinTypes()
{
    std::map<std::string, WidgetType> types;
    types["Label"] = plain<Label>();
    types["TextArea"] = plain<TextArea>();
    types["Image"] = plain<Image>();
    types["ImageButton"] = routed<ImageButton>(WidgetFactory::kAll);
    types["CheckBox"] = routed<CheckBox>(2);
    types["KeepDownButton"] = routed<KeepDownButton>(18);
    types["Button"] = routed<vorlButton>(WidgetFactory::kAll);
    types["TextButton"] = routed<TextButton>(WidgetFactory::kAll);
    types["Slider"] = routed<Slider>(WidgetFactory::kAll);
    types["Selector"] = selector();
    types["TextBox"] = routed<TextBox>(2, WidgetFactory::kAll);
    types["ListBox"] = routed<ListBox>(WidgetFactory::kAll);
    types["ComboBox"] = routed<ComboBox>(WidgetFactory::kAll);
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
