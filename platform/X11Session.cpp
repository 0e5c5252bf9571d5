// What the game needs from X11 that SDL does not give: to outlive a display
// that goes away, and to know whether a window manager would act on a full
// screen request.
//
// Xlib meets a broken connection (a logout, a dropped ssh -X, an ended X
// server) inside whatever call reads from it next and calls its I/O error
// handler, whose default ends the process with exit(1). The exit handlers
// then shut SDL down, and SDL's window teardown waits for an event from the
// dead connection for ever, at full speed. Here the handler only notes the
// loss and lets the call return; the window reports it at its next frame and
// keeps SDL away from the display from then on.
//
// Xlib is the one SDL loaded: its functions are looked up there, so nothing
// here runs on another video driver.
#include "Headless.h"
#include "Internal.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct Xlib {
    bool tried = false;
    void* library = nullptr;
    XIOErrorHandler (*setIOErrorHandler)(XIOErrorHandler) = nullptr;
    // Xlib 1.7 and later: what runs once the I/O error handler returned.
    void (*setIOErrorExitHandler)(Display*, XIOErrorExitHandler, void*) = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*getWindowProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                             unsigned long*, unsigned char**) = nullptr;
    int (*freeData)(void*) = nullptr;
    char* (*displayString)(Display*) = nullptr;
    XErrorHandler (*setErrorHandler)(XErrorHandler) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    XImage* (*getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    Window (*createWindow)(Display*, Window, int, int, unsigned, unsigned, unsigned, int, unsigned, Visual*,
                           unsigned long, XSetWindowAttributes*) = nullptr;
    int (*mapRaised)(Display*, Window) = nullptr;
    int (*destroyWindow)(Display*, Window) = nullptr;
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
};

Xlib& xlib()
{
    static Xlib x;
    if (x.tried) return x;
    x.tried = true;
    x.library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x.library) return x;
    auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(x.library, name));
    };
    find(x.setIOErrorHandler, "XSetIOErrorHandler");
    find(x.setIOErrorExitHandler, "XSetIOErrorExitHandler");
    find(x.internAtom, "XInternAtom");
    find(x.getWindowProperty, "XGetWindowProperty");
    find(x.freeData, "XFree");
    find(x.displayString, "XDisplayString");
    find(x.setErrorHandler, "XSetErrorHandler");
    find(x.sync, "XSync");
    find(x.openDisplay, "XOpenDisplay");
    find(x.closeDisplay, "XCloseDisplay");
    find(x.getImage, "XGetImage");
    find(x.createWindow, "XCreateWindow");
    find(x.mapRaised, "XMapRaised");
    find(x.destroyWindow, "XDestroyWindow");
    find(x.sendEvent, "XSendEvent");
    return x;
}

// Set from inside Xlib on the main thread; read by the window.
volatile std::sig_atomic_t g_lost = 0;
char g_lostName[64] = "";

int onIOError(Display* display)
{
    g_lost = 1;
    const char* name = xlib().displayString ? xlib().displayString(display) : nullptr;
    std::snprintf(g_lostName, sizeof g_lostName, "%s", name ? name : "");
    if (!xlib().setIOErrorExitHandler) {
        // An Xlib that exits after this handler would run the exit handlers
        // into the wait described above: end here instead.
        std::fprintf(stderr, "Wendrath: %s\n", plat::detail::displayLostMessage().c_str());
        _exit(1);
    }
    return 0;
}

// Xlib returns from the call that met the broken connection, and every later
// call returns at once.
void onIOErrorExit(Display*, void*) {}

bool x11Of(SDL_Window* window, Display*& display, Window& root)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    root = DefaultRootWindow(display);
    return display != nullptr;
}

// The 32-bit items of a window's property of that type (at most max of
// them); none when it is missing or of another type.
std::vector<unsigned long> property32(Display* display, Window of, Atom property, Atom type, long max)
{
    const Xlib& x = xlib();
    Atom got = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (x.getWindowProperty(display, of, property, 0, max, False, type, &got, &format, &count, &left, &data) ==
            Success &&
        got == type && format == 32) {
        // Xlib hands format-32 items out as longs.
        const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data) x.freeData(data);
    return items;
}

// One window the property names, or None.
Window windowProperty(Display* display, Window of, Atom property)
{
    const std::vector<unsigned long> items = property32(display, of, property, XA_WINDOW, 1);
    return items.size() == 1 ? static_cast<Window>(items[0]) : None;
}

// A window named by a property may be gone: the error that asking about it
// gives ends the process under Xlib's (and SDL's) handler.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// Whether a window manager of the desktop standard runs on the display and
// takes full screen requests.
bool windowManagerActs(Display* display, Window root);

}  // namespace

namespace plat::detail {

void watchDisplay(SDL_Window* window)
{
    Display* display = nullptr;
    Window root = None;
    const Xlib& x = xlib();
    if (!x11Of(window, display, root) || !x.setIOErrorHandler) return;
    x.setIOErrorHandler(onIOError);
    if (x.setIOErrorExitHandler) x.setIOErrorExitHandler(display, onIOErrorExit, nullptr);
}

bool displayLost() { return g_lost != 0; }

std::string displayLostMessage()
{
    const std::string name = g_lostName[0] ? std::string(" ") + g_lostName : std::string();
    return "The connection to the display" + name +
           " was lost (the X server ended, or the session it belonged to): the game cannot be shown any more.";
}

bool windowManagerTakesFullScreen(SDL_Window* window)
{
    const Xlib& x = xlib();
    if (!x.internAtom || !x.getWindowProperty || !x.freeData || !x.setErrorHandler || !x.sync) return true;
    Display* display = nullptr;
    Window root = None;
    if (!window) {
        // Before the window exists: a connection of its own to the display
        // SDL opened (other video drivers switch by themselves).
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "x11") != 0 || !x.openDisplay || !x.closeDisplay) return true;
        display = x.openDisplay(nullptr);
        if (!display) return true;
        root = DefaultRootWindow(display);
        const bool taken = windowManagerActs(display, root);
        x.closeDisplay(display);
        return taken;
    }
    if (!x11Of(window, display, root)) return true;
    return windowManagerActs(display, root);
}

}  // namespace plat::detail

namespace {

bool windowManagerActs(Display* display, Window root)
{
    const Xlib& x = xlib();
    // A window manager of the desktop standard names a window of its own on
    // the root window, and the same window on itself; one that went away
    // leaves the name of a window that is gone or says something else.
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    x.sync(display, False);
    const XErrorHandler before = x.setErrorHandler(ignoreError);
    const Window own = windowProperty(display, root, check);
    const bool alive = own != None && windowProperty(display, own, check) == own;
    x.sync(display, False);
    x.setErrorHandler(before);
    if (!alive) return false;
    const Atom supported = x.internAtom(display, "_NET_SUPPORTED", False);
    const Atom fullScreen = x.internAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    const std::vector<unsigned long> atoms = property32(display, root, supported, XA_ATOM, 4096);
    return std::find(atoms.begin(), atoms.end(), fullScreen) != atoms.end();
}

}  // namespace

namespace plat::test {

bool grabScreen(int& width, int& height, std::vector<std::uint32_t>& pixels)
{
    Display* display = nullptr;
    Window root = None;
    const Xlib& x = xlib();
    if (!x.getImage || !x11Of(plat::detail::window(), display, root)) return false;
    width = DisplayWidth(display, DefaultScreen(display));
    height = DisplayHeight(display, DefaultScreen(display));
    XImage* image = x.getImage(display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                               AllPlanes, ZPixmap);
    if (!image) return false;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int col = 0; col < width; ++col)
            pixels[static_cast<std::size_t>(y) * width + col] =
                0xFF000000u | (static_cast<std::uint32_t>(XGetPixel(image, col, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return true;
}

void movePointerOnScreen(int x, int y) { SDL_WarpMouseGlobal(x, y); }

namespace {

// Runs act on a connection of its own to the window's display, as another
// program would, and waits until the X server has done it.
template <class Act>
bool asAnotherClient(Act act)
{
    Display* display = nullptr;
    Window root = None;
    const Xlib& x = xlib();
    if (!x.openDisplay || !x.closeDisplay || !x.displayString || !x11Of(plat::detail::window(), display, root))
        return false;
    Display* other = x.openDisplay(x.displayString(display));
    if (!other) return false;
    act(other);
    x.sync(other, False);
    x.closeDisplay(other);
    return true;
}

}  // namespace

bool coverScreen(int left, int top, int width, int height)
{
    const Xlib& x = xlib();
    if (!x.createWindow || !x.mapRaised || !x.destroyWindow) return false;
    return asAnotherClient([&](Display* other) {
        XSetWindowAttributes look;
        look.override_redirect = True;
        look.background_pixel = WhitePixel(other, DefaultScreen(other));
        const Window cover = x.createWindow(other, DefaultRootWindow(other), left, top, static_cast<unsigned>(width),
                                            static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                            CopyFromParent, CWOverrideRedirect | CWBackPixel, &look);
        x.mapRaised(other, cover);
        x.sync(other, False);
        x.destroyWindow(other, cover);
    });
}

bool requestCloseThroughDisplay()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const Xlib& x = xlib();
    if (!x.sendEvent || !plat::detail::window() || !SDL_GetWindowWMInfo(plat::detail::window(), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    const Window target = info.info.x11.window;
    return asAnotherClient([&](Display* other) {
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = target;
        close.xclient.message_type = x.internAtom(other, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(x.internAtom(other, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        x.sendEvent(other, target, False, NoEventMask, &close);
    });
}

}  // namespace plat::test
