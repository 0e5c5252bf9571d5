/*
 * Runs two text lists on one base: a header that drops its list, and a framed list that stays
 * open. Each init resolves style, pictures and border, turns the "text" children into Labels and
 * builds the scroll bar last, because these steps overwrite attributes of one shared XML element.
 * Mouse events go to the bar, whose position scrollTo copies back into the list, or become a row
 * number plus firstIndex_. Adding or removing an item ends in itemsChanged, which resets scroll
 * and selection.
 */
#include "gui/ListBox.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "KGraphic.h"
#include "engine/core/Exception.h"
#include "engine/core/SafeDelete.h"
#include "engine/core/Singleton.h"
#include "engine/fonts/Font.h"
#include "engine/fonts/FontManager.h"
#include "engine/resources/Graphic.h"
#include "gui/BorderWidget.h"
#include "gui/GuiManager.h"
#include "gui/Label.h"
#include "gui/ScrollBar.h"
#include "gui/Style.h"
#include "gui/Xml.h"

namespace vorl {

namespace {

void fill(const Rect& area, const Colour& c)
{
    KGraphic::drawRect(area.left, area.top, area.right, area.bottom, static_cast<float>(c.r), static_cast<float>(c.g),
                       static_cast<float>(c.b), 1.0f);
}

}  // namespace

// ---------------------------------------------------------------- ItemListWidget

ItemListWidget::ItemListWidget(const std::string& name, const TiXmlElement* element, Widget* parent)
    : InteractiveWidget(name, element, parent)
{
}

ItemListWidget::~ItemListWidget() { ItemListWidget::release(); }

// Must run while root's "style" still names the box's own style; init later overwrites it for the
// items, and buildScrollBar does so again.
void ItemListWidget::initCommon(TiXmlElement& root, const char* kind)
{
    style_ = requireStyle<ListBoxStyle>(&root, kind);
    background_ = requirePicture(style_->bkg, "background", kind);
}

// Does nothing unless initialised. The list is swapped out first, so items_ is already empty while
// the Labels are being deleted.
void ItemListWidget::release()
{
    if (!isInitialised()) return;
    std::vector<Label*> doomed;
    doomed.swap(items_);
    for (Label* item : doomed) delete item;
    safeDelete(border_);
    safeDelete(scrollBar_);
    InteractiveWidget::release();
    first_ = -1;
    selected_ = -1;
}

// The unique_ptr owns the Label until the list holds it, so an exception from init or push_back
// deletes it. Alignment is set after init, which would otherwise leave the box's own "align" on
// the item.
Label* ItemListWidget::appendItem(const TiXmlElement& root, const Vector2& home)
{
    auto item = std::make_unique<Label>(name_ + "_label", &root, this);
    item->init();
    item->setAlign(Label::LEFT);
    item->setPosition(home);
    items_.push_back(item.get());
    return item.release();
}

// root must already carry the items' LabelStyle, because itemElement_ keeps its attributes for
// addItem. Removing each child moves the loop on and leaves no "text" for the scroll bar's
// element.
void ItemListWidget::readItems(TiXmlElement& root, const Vector2* home)
{
    // Each item is built from the box's attributes and its own "text" child
    // only, as if it were the first remaining one: the whole element for
    // every item would make loading quadratic in the number of items.
    const TiXmlElement own = xml::attributesOf(root);
    itemElement_ = std::make_unique<TiXmlElement>(own);
    while (TiXmlElement* text = root.FirstChildElement("text")) {
        TiXmlElement element = own;
        element.InsertEndChild(*text);
        Label* item = appendItem(element, home != nullptr ? *home : Vector2());
        if (home == nullptr) item->setPosition(homePosition(*item));
        root.RemoveChild(text);
    }
}

void ItemListWidget::buildScrollBar(TiXmlElement& root, int x, int y, int height)
{
    root.SetAttribute("style", style_->scrollbar->getName());
    // ScrollBar::init replaces this width by its up arrow's width plus two border widths, so code
    // that aligns the bar's right edge must ask for the real one.
    root.SetAttribute("width", 16);
    root.SetAttribute("height", height);
    root.SetAttribute("y", y);
    root.SetAttribute("x", x);
    scrollBar_ = new ScrollBar(name_ + "_scrollbar", &root, this);
    scrollBar_->init();
    // Rows go before the total, as setTotal works out the face's height from both.
    scrollBar_->setRows(itemsPerPage());
    scrollBar_->setTotal(count());
    scrollBar_->setScrollPosition(0);
}

int ItemListWidget::lookUpItemHeight() const
{
    // The font an item Label would take: the bar and the page are sized
    // from it also while the list is empty.
    const std::string itemName = name_ + "_label";
    const LabelStyle* labels = Singleton<GuiManager>::instance()->getStyleAs<LabelStyle>(style_->textLabel);
    if (labels == nullptr) {
        throw Exception("Style " + style_->textLabel + " for Label widget " + itemName + " could not be found.");
    }
    const Font* font = Singleton<FontManager>::instance()->getFont(labels->font);
    if (font == nullptr) {
        throw Exception("Font " + labels->font + " for Label widget " + itemName + " could not be found.");
    }
    return font->getHeight();
}

int ItemListWidget::itemHeight() const { return rowHeight_; }

int ItemListWidget::itemsPerPage() const { return style_->itemsPerPage; }

// Multiplied in 64 bits: a height of 40000 times 65535 rows is 2621400000, more than an int holds.
// A negative product becomes 0.
int ItemListWidget::pageHeight() const
{
    const long long page = static_cast<long long>(itemHeight()) * itemsPerPage();
    return static_cast<int>(std::clamp(page, 0LL, static_cast<long long>(xml::kMaxCoordinate)));
}

void ItemListWidget::addItem(const std::string& text)
{
    checkInit();
    // An item of the box's own attributes, as a declared item would be: the
    // items' style and the text as the one "text" child.
    TiXmlElement element = *itemElement_;
    // LinkEndChild hands each node to its new parent, so the local copy of the element frees them
    // all at the end.
    auto* textElement = new TiXmlElement("text");
    textElement->LinkEndChild(new TiXmlText(text));
    element.LinkEndChild(textElement);
    Label* item = appendItem(element, Vector2());
    item->setPosition(homePosition(*item));
    // Reading XML folds runs of spaces: the item gets the text as given.
    item->setText(text);
    itemsChanged();
}

void ItemListWidget::removeItem(const std::string& text)
{
    checkInit();
    if (items_.empty()) return;
    const auto it =
        std::find_if(items_.begin(), items_.end(), [&](const Label* item) { return item->getText() == text; });
    if (it != items_.end()) {
        Label* doomed = *it;
        items_.erase(it);
        delete doomed;
    }
    itemsChanged();
}

// The total is set first, so that scrollTo places the bar's face by the new count. In an emptied
// list index 0 does not exist, and first_ and selected_ both become -1.
void ItemListWidget::itemsChanged()
{
    scrollBar_->setTotal(count());
    scrollTo(0);
    setSelectedIndex(0);
}

void ItemListWidget::setSelectedText(const std::string& text)
{
    checkInit();
    selected_ = -1;
    for (int i = 0; i < count(); ++i) {
        if (items_[static_cast<std::size_t>(i)]->getText() == text) {
            selected_ = i;
            return;
        }
    }
}

// Index 3 in a list of 3 becomes -1; render and getSelectedText rely on selected_ being either -1
// or a valid index.
void ItemListWidget::setSelectedIndex(int index)
{
    checkInit();
    selected_ = index >= 0 && index < count() ? index : -1;
}

// Any existing index will do: item 9 of 10 shows one row, as the render loops stop at count().
// Without a valid index first_ is -1, while firstIndex_ is 0 and can still be added to a row
// number.
void ItemListWidget::scrollTo(int index)
{
    checkInit();
    if (index < 0 || index >= count()) {
        first_ = -1;
        firstIndex_ = 0;
        return;
    }
    first_ = index;
    firstIndex_ = index;
    scrollBar_->setScrollPosition(index);
    scrollBar_->updateFace();
}

std::string ItemListWidget::getSelectedText() const
{
    checkInit();
    return selected_ >= 0 ? items_[static_cast<std::size_t>(selected_)]->getText() : std::string();
}

// ---------------------------------------------------------------- ListBox

ListBox::ListBox(const std::string& name, const TiXmlElement* element, Widget* parent)
    : ItemListWidget(name, element, parent)
{
}

ListBox::~ListBox() { ListBox::release(); }

// The border is built and styled before the items, because homePosition needs its width. "style"
// must name the items' LabelStyle before readItems copies the attributes.
void ListBox::init()
{
    InteractiveWidget::init();
    xml::Parsed parsed(elementText_);
    TiXmlElement* root = parsed.root();
    initCommon(*root, "ListBox");
    arrow_ = requirePicture(style_->arrow, "arrow", "ListBox");
    arrowDown_ = requirePicture(style_->arrowDown, "arrowDown", "ListBox");
    const int width = static_cast<int>(rect_.getWidth());
    const int height = static_cast<int>(rect_.getHeight());
    border_ = new BorderWidget(name_ + "_border", root, this);
    border_->init();
    border_->setStyle(style_->border);
    border_->setSize(width, height);

    root->SetAttribute("style", style_->textLabel);
    rowHeight_ = lookUpItemHeight();
    readItems(*root, nullptr);

    // The bar stands at the right edge of the dropped list, a page high
    // also while there are no items yet.
    buildScrollBar(*root, static_cast<int>(rect_.getWidth() - 17.0f), static_cast<int>(rect_.getHeight() + 1.0f),
                   pageHeight());
    setSelectedIndex(0);
    scrollTo(0);
    border_->setPosition(0, 0);
}

// Centred vertically in the header and cut to a whole pixel: a header of 24 and an item of 15 give
// 12 - 7.5 = 4.5, so y is 4.
Vector2 ListBox::homePosition(const Label& item) const
{
    return Vector2(static_cast<float>(border_->getBorderWidth() + 2),
                   static_cast<float>(static_cast<int>(rect_.getHeight() * 0.5f - item.getRect().getHeight() * 0.5f)));
}

// handleEvent ignores a box without items, so one left open while empty could not be closed with
// the mouse.
void ListBox::itemsChanged()
{
    ItemListWidget::itemsChanged();
    if (items_.empty()) state_ = CLOSED;
}

// Covers only the rows in use: 3 items of height 20 in a page of 5 make it 60 high, not 100.
Rect ListBox::getListArea() const
{
    const Rect header = getAbsoluteRect();
    const float top = header.bottom + 1.0f;
    const int rows = std::min(count(), itemsPerPage());
    return Rect(header.left + 1.0f, top, header.right - 1.0f, top + static_cast<float>(rows * itemHeight()));
}

// Scrolling alone returns false, as state_ stays the same. HEADER_PRESSED already counts as
// dropped, so the button can go down on the header and be released on a row to choose it. Clicking
// the header of an open list leaves it open; a choice or a press elsewhere outside the list closes
// it.
bool ListBox::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    if (event->getType() != Event::MOUSE || items_.empty()) return false;
    const auto* mouse = static_cast<const MouseEvent*>(event);
    const Vector2 p = mouse->getPosition();
    const int code = mouse->getCode();
    const int before = state_;
    if (getAbsoluteRect().contains(p)) {
        // A press or drag of the bar ends where its release lands, here too.
        if (scrollBar_->getPress() != ScrollBar::NONE && scrollBar_->handleEvent(sender, event)) {
            scrollTo(scrollBar_->getScrollPosition());
        }
        if (code == MouseEvent::LEFT_RELEASED) {
            if (state_ != CLOSED) state_ = OPEN;
        } else if (code == MouseEvent::LEFT_PRESSED && mouse->isLeftHeld() && state_ != HEADER_PRESSED) {
            state_ = HEADER_PRESSED;
        }
    } else if (state_ != CLOSED) {
        // The bar lies over the right end of the rows, so it is asked first; a click it takes must
        // not choose an item.
        if (scrollBar_->handleEvent(sender, event)) {
            scrollTo(scrollBar_->getScrollPosition());
        } else {
            const Rect area = getListArea();
            const bool inList = area.contains(p);
            const int height = itemHeight();
            const int rows = std::min(count(), itemsPerPage());
            if (code == MouseEvent::LEFT_RELEASED && inList && height > 0) {
                // The frame's last line lies on the area's bottom edge: it
                // picks no row.
                const int row = static_cast<int>(p.y - area.top) / height;
                if (row < rows) {
                    // With the area's top at 100, rows of 20 and firstIndex_ 3, a release at y 145
                    // is row 45 / 20 = 2 and selects item 5. Selection and state are set before
                    // the event is cast, so they are up to date for its receivers.
                    setSelectedIndex(row + firstIndex_);
                    state_ = CLOSED;
                    castGuiEvent(GUI_CHANGED);
                }
            } else if (code == MouseEvent::LEFT_PRESSED && !inList) {
                state_ = CLOSED;
            }
        }
    }
    return state_ != before;
}

void ListBox::render()
{
    checkInit();
    const Rect header = getAbsoluteRect();
    background_->drawTiled(header);
    border_->render();
    if (selected_ >= 0) items_[static_cast<std::size_t>(selected_)]->render();
    Graphic* arrow = state_ == HEADER_PRESSED ? arrowDown_ : arrow_;
    arrow->draw(
        toPixel(header.right - static_cast<float>(border_->getBorderWidth()) - static_cast<float>(arrow->getWidth())),
        toPixel(header.top + static_cast<float>(border_->getBorderHeight())));
    if (state_ == CLOSED || items_.empty()) return;

    const int height = itemHeight();
    const int page = itemsPerPage();
    const float length = static_cast<float>(static_cast<long long>(std::min(count(), page)) * height);
    // The frame is a filled rectangle with the background laid over it one pixel further in; the 2
    // allows for its top and bottom lines.
    fill(Rect(header.left, header.bottom, header.right, header.bottom + length + 2.0f), style_->listborder);
    fill(Rect(header.left + 1.0f, header.bottom + 1.0f, header.right - 1.0f, header.bottom + 1.0f + length),
         style_->listbkg);
    // Only a bar with something to scroll: more items than rows, and a
    // track between its arrows.
    if (scrollBar_->isActive()) scrollBar_->render();
    if (first_ < 0) return;
    for (int i = 0; i < page && first_ + i < count(); ++i) {
        const int index = first_ + i;
        Label* item = items_[static_cast<std::size_t>(index)];
        // The same Label also serves the header, so its home is put back after drawing. Rows are
        // placed relative to the box: with a header of 24 and rows of 20, row 2 is at y 24 + 1 +
        // 40 = 65.
        const Vector2 home = item->getPosition();
        item->setPosition(Vector2(1.0f, rect_.getHeight() + 1.0f + static_cast<float>(i * height)));
        item->render();
        item->setPosition(home);
    }
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(const std::string& name, const TiXmlElement* element, Widget* parent)
    : ItemListWidget(name, element, parent)
{
}

ComboBox::~ComboBox() { ComboBox::release(); }

// The check for a "text" child comes before readItems, which removes them all. The bar is moved
// after it is built, once its real width is known.
void ComboBox::init()
{
    InteractiveWidget::init();
    xml::Parsed parsed(elementText_);
    TiXmlElement* root = parsed.root();
    initCommon(*root, "ComboBox");
    border_ = new BorderWidget(name_ + "_border", root, this);
    border_->init();
    border_->setStyle(style_->border);

    root->SetAttribute("style", style_->textLabel);
    if (root->FirstChildElement("text") == nullptr) {
        throw Exception("ComboBox::init you must provide at least a element for the ComboBox through the <text> tag.");
    }
    const int bw = border_->getBorderWidth();
    const int bh = border_->getBorderHeight();
    const Vector2 start(static_cast<float>(bw + 2), 0.0f);
    rowHeight_ = lookUpItemHeight();
    readItems(*root, &start);

    const int page = pageHeight();
    // The rows decide the height: borders of 3 and 5 rows of 18 give 6 + 90 = 96.
    rect_.bottom = rect_.top + static_cast<float>(2 * bh + page);
    border_->setSize(static_cast<int>(rect_.getWidth()), static_cast<int>(rect_.getHeight()));

    buildScrollBar(*root, 0, 0, page);
    // Inside the right border.
    scrollBar_->setPosition(
        static_cast<int>(rect_.getWidth() - static_cast<float>(bw) - scrollBar_->getRect().getWidth()), bh);
    setSelectedIndex(0);
    // Follows the bar's setPosition, so that updateFace works from the bar's final place.
    scrollTo(0);
    border_->setPosition(0, 0);
}

// The value is never seen, as render positions each row just before drawing it.
Vector2 ComboBox::homePosition(const Label&) const { return Vector2(); }

// Once the bar has declined an event, a move returns false, a press inside returns true, and a
// release on the frame returns true without choosing anything.
bool ComboBox::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    if (event->getType() != Event::MOUSE || items_.empty()) return false;
    const auto* mouse = static_cast<const MouseEvent*>(event);
    const Vector2 p = mouse->getPosition();
    const Rect box = getAbsoluteRect();
    const bool inside = box.contains(p);
    // A press on the bar owns the events up to its end, wherever they land.
    if (!inside && scrollBar_->getPress() == ScrollBar::NONE) return false;
    if (scrollBar_->handleEvent(sender, event)) {
        scrollTo(scrollBar_->getScrollPosition());
        return true;
    }
    if (!inside || mouse->getCode() == MouseEvent::MOVED) return false;
    if (mouse->getCode() != MouseEvent::LEFT_RELEASED) return true;
    const float bw = static_cast<float>(border_->getBorderWidth());
    const float bh = static_cast<float>(border_->getBorderHeight());
    const Rect inner(box.left + bw, box.top + bh, box.right - bw, box.bottom - bh);
    if (!inner.contains(p)) return true;
    const int page = itemsPerPage();
    // An inner height of 92 with 5 rows gives 18; in the 2 pixels left over the division below
    // yields row 5, which the test against page rejects. A page of 0 is never used as a divisor.
    const int rowHeight = page > 0 ? static_cast<int>(inner.getHeight() / static_cast<float>(page)) : 0;
    if (rowHeight <= 0) return false;
    // The inner area's bottom edge is the border's first line: no row.
    const int row = static_cast<int>(p.y - inner.top) / rowHeight;
    const int index = row + firstIndex_;
    // A release 40 pixels down in rows of 18 is row 2, with firstIndex_ 4 item 6. On a blank row
    // below the last item the event is not consumed.
    if (row >= page || index >= count()) return false;
    setSelectedIndex(index);
    castGuiEvent(GUI_CHANGED);
    return true;
}

void ComboBox::render()
{
    checkInit();
    background_->drawTiled(getAbsoluteRect());
    border_->render();
    if (items_.empty()) return;
    const int page = itemsPerPage();
    if (scrollBar_->isActive()) scrollBar_->render();
    if (first_ < 0) return;
    const int bw = border_->getBorderWidth();
    const int bh = border_->getBorderHeight();
    for (int i = 0; i < page && first_ + i < count(); ++i) {
        const int index = first_ + i;
        Label* item = items_[static_cast<std::size_t>(index)];
        item->setPosition(bw + (index == selected_ ? 12 : 2), bh + i * rowHeight_);
        item->render();
    }
}

}  // namespace vorl
