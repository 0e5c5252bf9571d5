#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gui/Widget.h"

namespace vorl {

class BorderWidget;
class Graphic;
class Label;
class ListBoxStyle;
class ScrollBar;

// What list boxes and combo boxes share: an ordered list of item Labels
// (owned, all named after the box + "_label", in the style's "textLabel"),
// the selected item, the first visible item, a border and a scroll bar.
// Choices made through these operations report nothing; only choices made
// with the mouse cast GUI event 1.
class ItemListWidget : public InteractiveWidget {
public:
    ItemListWidget(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~ItemListWidget() override;

    // Deletes the items, the border and the scroll bar.
    void release() override;

    // A new item at the end, built from the box's element with the text as
    // its "text" child; then the scroll bar counts it, and the list scrolls
    // to and selects the first item. Requires init.
    void addItem(const std::string& text);
    // Deletes the first item with exactly that text (nothing without
    // items); then, matched or not, as after addItem.
    void removeItem(const std::string& text);
    // The first item with exactly that text; none when no item has it.
    void setSelectedText(const std::string& text);
    // None when there is no such item.
    void setSelectedIndex(int index);
    // The item becomes the first visible one and the scroll bar follows;
    // without such an item no row is shown (index 0) and the bar stays.
    void scrollTo(int index);
    // Empty without a selected item.
    std::string getSelectedText() const;

    int getSelectedIndex() const { return selected_; }
    // -1 when no row is shown.
    int getFirstVisible() const { return first_; }
    int getFirstVisibleIndex() const { return firstIndex_; }
    const std::vector<Label*>& getItems() const { return items_; }
    ScrollBar* getScrollBar() const { return scrollBar_; }
    BorderWidget* getBorder() const { return border_; }
    ListBoxStyle* getStyle() const { return style_; }

protected:
    // The style named by "style" (throws "Style S for KIND widget N could
    // not be found."), the "bkg" picture (throws "Specified background
    // image for KIND widget N could not be found.") and the border, built
    // from root; root's "style" then names the items' LabelStyle.
    void initCommon(TiXmlElement& root, const char* kind);
    // An item of root's first "text" child, left-aligned, at home (relative
    // to the box), appended.
    Label* appendItem(const TiXmlElement& root, const Vector2& home);
    // An item for every "text" child of root, each removed after use; at
    // home, or at homePosition when home is null.
    void readItems(TiXmlElement& root, const Vector2* home);
    // The scroll bar of root with the style's "scrollbar", 16 x height at
    // (x, y), rows = itemsPerPage, total = the item count.
    void buildScrollBar(TiXmlElement& root, int x, int y, int height);
    // Where addItem places a new item.
    virtual Vector2 homePosition(const Label& item) const = 0;
    // The items' font height, from the style's "textLabel", items or not.
    // Throws the messages of an item Label whose style or font is missing.
    int lookUpItemHeight() const;
    // The same, as init looked it up.
    int itemHeight() const;
    int itemsPerPage() const;
    // A page of rows: itemHeight() x itemsPerPage, held within the widest
    // size a widget may have.
    int pageHeight() const;
    // After addItem and removeItem.
    virtual void itemsChanged();
    int count() const { return static_cast<int>(items_.size()); }

    std::vector<Label*> items_;
    int first_ = -1;
    int firstIndex_ = 0;
    int selected_ = -1;
    Graphic* background_ = nullptr;
    ListBoxStyle* style_ = nullptr;
    BorderWidget* border_ = nullptr;
    ScrollBar* scrollBar_ = nullptr;
    int rowHeight_ = 0;

private:
    // The box's attributes with the items' style: what addItem builds from.
    std::unique_ptr<TiXmlElement> itemElement_;
};

// A drop-down list. Its own area is the header, which shows the selected
// item and an arrow; a press on the header drops the list below it, and a
// release on an item chooses it and closes the list.
class ListBox : public ItemListWidget {
public:
    enum State { CLOSED = 0, HEADER_PRESSED = 1, OPEN = 2 };

    ListBox(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~ListBox() override;

    // Throws the style and picture messages for "ListBox" ("arrow",
    // "arrowDown"). No item is required.
    void init() override;
    void render() override;
    // True when the state changed.
    bool handleEvent(EventSender* sender, Event* event) override;

    int getState() const { return state_; }
    // Where the dropped list lies on the screen (inside its frame).
    Rect getListArea() const;

protected:
    Vector2 homePosition(const Label& item) const override;
    // An emptied list closes.
    void itemsChanged() override;

private:
    int state_ = CLOSED;
    Graphic* arrow_ = nullptr;
    Graphic* arrowDown_ = nullptr;
};

// The same list always open in a framed box as tall as a page, the selected
// item indented, the scroll bar inside the right border.
class ComboBox : public ItemListWidget {
public:
    ComboBox(const std::string& name, const TiXmlElement* element, Widget* parent);
    ~ComboBox() override;

    // Throws the style and picture messages for "ComboBox", and
    // "ComboBox::init you must provide at least a element for the ComboBox
    // through the <text> tag." without items.
    void init() override;
    void render() override;
    // Events inside the box are consumed; a release on an item chooses it.
    // While its scroll bar is pressed or dragged the bar gets every event,
    // inside the box or not.
    bool handleEvent(EventSender* sender, Event* event) override;

    int getRowHeight() const { return rowHeight_; }

protected:
    Vector2 homePosition(const Label& item) const override;
};

}  // namespace vorl
