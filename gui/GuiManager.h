#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/GuiSystem.h"
#include "engine/core/MapFactory.h"
#include "engine/events/EventListener.h"
#include "gui/Style.h"
#include "gui/Widget.h"

namespace vorl {

class Cursor;
class GuiListener;

// The centre of the GUI toolkit. It loads the style and screen files the
// resource walk queues (styles first), owns the screens and windows by name
// (byte-wise order), the styles, the dialogs and the GUI cursor, and is the
// first key and mouse listener of the EventManager: it routes every key and
// mouse event to the top dialog, else to the modal holder, else to every
// visible holder in name order, and hands what no holder handled on to the
// Engine's own key and mouse lists. The Engine makes it as the singleton
// Singleton<GuiManager> through toolkit(), which the program hands to the
// Engine before its init.
class GuiManager : public MapFactory<WidgetHolder>,
                   public _KeyListener,
                   public _MouseListener,
                   public EventSender,
                   public GuiSystem {
public:
    static constexpr int kMask = 0x7fffffff;

    // Makes and deletes the Singleton<GuiManager> for Engine::setGuiToolkit.
    static GuiToolkit toolkit();

    GuiManager();
    ~GuiManager() override;

    // Joins the EventManager's mouse list, then its key list.
    void init() override;
    void release() override;
    bool isInitialised() const { return MapFactory<WidgetHolder>::isInitialised(); }
    void checkInit() const { MapFactory<WidgetHolder>::checkInit(); }

    void addGuiFile(const std::string& path) override;
    void addStyleFile(const std::string& path) override;
    // The queued style files, then the queued screen files, with their log
    // lines; both queues are emptied.
    void loadAll() override;
    // Throws on an unreadable file and on an "overlay" element without
    // "type" or "name", naming the file.
    void loadGuiFile(const std::string& path);
    void loadStyleFile(const std::string& path);

    bool handleEvent(EventSender* sender, Event* event) override;
    // Deletes the dialogs closed since the last frame, then queues the
    // visible holders (name order), the open dialogs (oldest first) and the
    // cursor.
    void update() override;

    WidgetHolder* getHolder(const std::string& name) const;
    // Over the holders in name order: the holder of that name, else its
    // direct child of that name. Requires init.
    Widget* getWidget(const std::string& name) const;
    Style* getStyle(const std::string& name) const { return styles_.get(name); }
    // Null also for a style of another class.
    template <class T>
    T* getStyleAs(const std::string& name) const
    {
        return styles_.getAs<T>(name);
    }
    const StyleSheet& getStyles() const { return styles_; }

    void listenAll(GuiListener* listener, int mask);
    void unlistenAll(GuiListener* listener, int mask);

    // Builds a Dialog (see gui/Dialog.h) in the DialogStyle named style and
    // puts it on top of the open-dialog stack. Throws "Style S for Dialog
    // widget N could not be found." when no DialogStyle has that name, and
    // the dialog's own errors.
    void showDialog(const std::string& name, GuiListener* listener, const std::string& title, const std::string& text,
                    const std::string& style, int buttons, const std::string& iconSequence, float x, float y,
                    int anchor);
    // Puts a dialog, built and shown already, on top of the open-dialog
    // stack, from where it gets all key and mouse input; the manager owns it
    // from now on.
    void openDialog(InteractiveWidget* dialog);
    // Moves the top dialog to the closed list (deleted at the next update);
    // returns how many stay open; 0 and no change with none open.
    int closeDialog();
    InteractiveWidget* getTopDialog() const { return open_.empty() ? nullptr : open_.back(); }
    int openDialogCount() const { return static_cast<int>(open_.size()); }

    // Replaces the GUI cursor; requires init.
    void setCursor(const std::string& imageName, const std::string& pressedImageName);
    Cursor* getCursor() const { return cursor_; }

    void setModalHolder(WidgetHolder* holder) { modal_ = holder; }
    WidgetHolder* getModalHolder() const { return modal_; }

    const Map& holders() const { return elements(); }

private:
    void deleteCursor();

    std::vector<std::string> guiFiles_;
    std::vector<std::string> styleFiles_;
    std::deque<InteractiveWidget*> open_;
    std::deque<InteractiveWidget*> closed_;
    StyleSheet styles_;
    Cursor* cursor_ = nullptr;
    WidgetHolder* modal_ = nullptr;
};

}  // namespace vorl
