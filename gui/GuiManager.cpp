/*
 * Loads styles and screens from files, keeps the screens by name, and passes input and drawing on
 * to them, to the open dialogs and to the cursor. Paths are queued first and read by loadAll.
 * Input goes to one receiver when a dialog or modal holder is present, and otherwise to the whole
 * map. Dialogs move from the open list to the closed list and are deleted at the next update, or
 * in release if that comes first.
 */
#include "gui/GuiManager.h"

#include "Platform.h"

#include <tinyxml.h>

#include "engine/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/SafeDelete.h"
#include "engine/core/Singleton.h"
#include "engine/events/EventManager.h"
#include "engine/overlays/Cursor.h"
#include "gui/Dialog.h"
#include "gui/GuiListener.h"
#include "gui/GuiScreen.h"
#include "gui/Xml.h"

namespace vorl {

GuiToolkit GuiManager::toolkit()
{
    GuiToolkit toolkit;
    toolkit.create = []() -> GuiSystem* {
        Singleton<GuiManager>::create();
        return Singleton<GuiManager>::instance();
    };
    toolkit.destroy = [] {
        if (Singleton<GuiManager>::isCreated()) Singleton<GuiManager>::destroy();
    };
    return toolkit;
}

GuiManager::GuiManager() : _KeyListener(kMask), _MouseListener(kMask) {}

GuiManager::~GuiManager()
{
    // An exception leaving a destructor would end the program, so one thrown by release stops
    // here.
    try {
        GuiManager::release();
    } catch (const Exception&) {
    }
}

void GuiManager::init()
{
    MapFactory<WidgetHolder>::init();
    _MouseListener::init();
    _KeyListener::init();
}

void GuiManager::release()
{
    if (!isInitialised()) return;
    Logger::log("Deleting GuiManager", 3);
    guiFiles_.clear();
    styleFiles_.clear();
    styles_.clear();
    while (!open_.empty()) {
        InteractiveWidget* dialog = open_.back();
        open_.pop_back();
        delete dialog;
    }
    while (!closed_.empty()) {
        InteractiveWidget* dialog = closed_.front();
        closed_.pop_front();
        delete dialog;
    }
    deleteCursor();
    // modal_ borrows a holder from the map, so it is cleared before the map is released.
    modal_ = nullptr;
    MapFactory<WidgetHolder>::release();
    if (_MouseListener::isInitialised()) _MouseListener::release();
    if (_KeyListener::isInitialised()) _KeyListener::release();
}

void GuiManager::addGuiFile(const std::string& path) { guiFiles_.push_back(path); }

void GuiManager::addStyleFile(const std::string& path) { styleFiles_.push_back(path); }

// Styles go first because widgets look theirs up by name while their screen is being initialised.
// Swapping each queue into a local empties the member, so a second call loads just the paths added
// since.
void GuiManager::loadAll()
{
    Logger::log("Loading Style Files", 2);
    std::vector<std::string> styles;
    styles.swap(styleFiles_);
    for (const std::string& path : styles) {
        Logger::log(path, 3);
        loadStyleFile(path);
    }
    Logger::log("Style Files Loading Finished", 2);
    Logger::log("Loading Gui Files", 2);
    std::vector<std::string> screens;
    screens.swap(guiFiles_);
    for (const std::string& path : screens) {
        Logger::log(path, 3);
        loadGuiFile(path);
    }
    Logger::log("Gui Files Loading Finished", 2);
}

void GuiManager::loadStyleFile(const std::string& path) { styles_.loadFile(path); }

void GuiManager::loadGuiFile(const std::string& path)
{
    checkInit();
    TiXmlDocument document;
    std::string problem;
    if (!xml::loadFile(document, path, &problem))
        throw Exception("Screen file " + path + " could not be read: " + problem);
    for (const TiXmlNode* node = document.RootElement()->FirstChild(); node != nullptr; node = node->NextSibling()) {
        const TiXmlElement* element = node->ToElement();
        if (element == nullptr || element->ValueStr() != "overlay") continue;
        const char* type = element->Attribute("type");
        if (type == nullptr)
            throw Exception("An overlay element in screen file " + path + " has no \"type\" attribute.");
        const std::string kind = type;
        if (kind != "GuiScreen" && kind != "Window") continue;
        const char* nameAttribute = element->Attribute("name");
        if (nameAttribute == nullptr) {
            throw Exception("An overlay element of type " + kind + " in screen file " + path +
                            " has no \"name\" attribute.");
        }
        const std::string name = nameAttribute;
        WidgetHolder* holder = nullptr;
        if (kind == "GuiScreen") {
            holder = new GuiScreen(name, element);
        } else {
            holder = new Window(name, element);
        }
        try {
            // The holder joins the map only after a successful init. On failure it is deleted
            // here, while holders added earlier from the same file stay.
            holder->init();
        } catch (...) {
            delete holder;
            throw;
        }
        // put returns the holder that had this name before, if there was one. It is deleted here,
        // so modal_ must let go of it first.
        if (WidgetHolder* old = put(name, holder)) {
            Logger::log(
                "There are two WidgetHolders with the name " + name + ", one of them will be overridden: " + name, 1);
            if (modal_ == old) modal_ = nullptr;
            delete old;
        }
    }
}

// The top dialog comes before the modal holder, and that before the map. The first two cases count
// as handled whatever the receiver answers, so the engine gets an event from here only when
// neither exists and no holder took it.
bool GuiManager::handleEvent(EventSender* sender, Event* event)
{
    checkInit();
    if (!open_.empty()) {
        EventListener* top = open_.back();
        top->handleEvent(sender, event);
        return true;
    }
    if (modal_ != nullptr) {
        EventListener* holder = modal_;
        holder->handleEvent(sender, event);
        return true;
    }
    bool handled = false;
    for (const auto& entry : elements()) {
        EventListener* holder = entry.second;
        // The call stands left of ||, so every holder gets the event even after one has handled
        // it; the other way round, the first true would cut off the rest.
        handled = holder->handleEvent(sender, event) || handled;
    }
    if (!handled && Singleton<Engine>::isCreated()) Singleton<Engine>::instance()->handleEvent(sender, event);
    return handled;
}

void GuiManager::update()
{
    checkInit();
    // Closed dialogs are deleted here and not in closeDialog, because a listener may close a
    // dialog while that dialog's handleEvent is still running.
    while (!closed_.empty()) {
        InteractiveWidget* dialog = closed_.back();
        closed_.pop_back();
        delete dialog;
    }
    for (const auto& entry : elements())
        if (entry.second->isVisible()) entry.second->draw();
    for (InteractiveWidget* dialog : open_) dialog->draw();
    if (cursor_ != nullptr) cursor_->draw();
}

WidgetHolder* GuiManager::getHolder(const std::string& name) const { return find(name); }

Widget* GuiManager::getWidget(const std::string& name) const
{
    checkInit();
    // The first match in map order wins, and a holder's own name is tried before its children.
    for (const auto& entry : elements()) {
        if (entry.first == name) return entry.second;
        if (Widget* child = entry.second->getWidget(name)) return child;
    }
    return nullptr;
}

void GuiManager::listenAll(GuiListener* listener, int mask)
{
    checkInit();
    for (const auto& entry : elements()) entry.second->addListenerToAll(listener, mask);
}

void GuiManager::unlistenAll(GuiListener* listener, int mask)
{
    checkInit();
    for (const auto& entry : elements()) entry.second->removeListenerFromAll(listener, mask);
}

void GuiManager::showDialog(const std::string& name, GuiListener* listener, const std::string& title,
                            const std::string& text, const std::string& style, int buttons,
                            const std::string& iconSequence, float x, float y, int anchor)
{
    checkInit();
    DialogStyle* found = getStyleAs<DialogStyle>(style);
    if (found == nullptr) throw Exception("Style " + style + " for Dialog widget " + name + " could not be found.");
    // The constructor builds the whole dialog; if it throws, openDialog is not reached and the
    // list of open dialogs stays as it was.
    openDialog(new Dialog(name, listener, title, text, found, buttons, iconSequence, x, y, anchor));
}

// The manager owns the dialog from here on and deletes it later. Hover is dropped on the holders
// because they get no mouse events from handleEvent while a dialog is open, and so could not
// notice the mouse leaving.
void GuiManager::openDialog(InteractiveWidget* dialog)
{
    checkInit();
    open_.push_back(dialog);
    for (const auto& entry : elements()) entry.second->dropHover(nullptr);
    plat::recordEvent("dialog", dialog->name());
}

// Closes the newest dialog and returns how many remain: with three open the result is 2. Zero
// means that the last one was closed or that none was open.
int GuiManager::closeDialog()
{
    if (open_.empty()) return 0;
    closed_.push_back(open_.back());
    open_.pop_back();
    return static_cast<int>(open_.size());
}

void GuiManager::setCursor(const std::string& imageName, const std::string& pressedImageName)
{
    checkInit();
    deleteCursor();
    cursor_ = new Cursor(imageName, pressedImageName);
    cursor_->init();
    cursor_->setShown(true);
    Singleton<EventManager>::instance()->setLockedMouseListener(static_cast<_MouseListener*>(cursor_));
}

void GuiManager::deleteCursor()
{
    if (cursor_ == nullptr) return;
    if (Singleton<EventManager>::isCreated()) {
        EventManager* events = Singleton<EventManager>::instance();
        // The lock is given up only if this cursor holds it, and before the delete, so that the
        // event manager is not left with a pointer to a deleted cursor.
        if (events->getLockedMouseListener() == static_cast<_MouseListener*>(cursor_))
            events->setLockedMouseListener(nullptr);
    }
    safeDelete(cursor_);
}

}  // namespace vorl
