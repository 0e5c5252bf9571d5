#include "KGameWindow.h"

#include "Headless.h"
#include "Internal.h"
#include "KAppTools.h"
#include "Platform.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace plat {

struct WindowImpl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The frame is drawn straight into the window when the software
    // renderer shows it pixel for pixel; only a window of another size (full
    // screen) needs the frame as a texture of its own, scaled into it at
    // each flip.
    SDL_Texture* frame = nullptr;
    bool software = false;
    bool direct = false;
    int width = 0;
    int height = 0;
    KWindowHook hook = nullptr;
    int maxFrameRate = 0;
    double frameDeadlineMs = 0;
    unsigned clockGeneration = 0;
    // Starts true: the dummy driver never reports focus, and a new X11
    // window gets its focus-gained message anyway.
    bool active = true;
    bool quitRequested = false;
    float fadeLevel = 1.0f;
    // Full screen made by the platform, where no window manager would act
    // on SDL's request; with the window's place and size before it.
    bool ownFullScreen = false;
    SDL_Rect windowed{0, 0, 0, 0};
};

}  // namespace plat

namespace {

// Both point at the window last constructed or last opened, and they change together. They own
// nothing: the KGameWindow deletes its own impl.
KGameWindow* g_current = nullptr;
plat::WindowImpl* g_currentImpl = nullptr;

// The largest rectangle of the frame's aspect centred in an output area.
SDL_Rect letterbox(int outW, int outH, int frameW, int frameH)
{
    if (outW <= 0 || outH <= 0 || frameW <= 0 || frameH <= 0) return SDL_Rect{0, 0, frameW, frameH};
    const double scale = std::min(static_cast<double>(outW) / frameW, static_cast<double>(outH) / frameH);
    const int w = static_cast<int>(std::lround(frameW * scale));
    const int h = static_cast<int>(std::lround(frameH * scale));
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

// The window's own SDL objects; the pictures' textures too when it is the
// current window. Once the display is gone they are only forgotten: SDL would
// wait for ever for the display to confirm the window's end.
void destroySdlObjects(plat::WindowImpl& w, bool pictures)
{
    if (!plat::detail::displayLost()) {
        if (pictures) plat::detail::destroyAllTextures();
        if (w.frame) SDL_DestroyTexture(w.frame);
        if (w.renderer) SDL_DestroyRenderer(w.renderer);
        if (w.window) SDL_DestroyWindow(w.window);
    }
    w.frame = nullptr;
    w.renderer = nullptr;
    w.window = nullptr;
}

// Input is read as state once a frame; only presses come as events, so that a
// press let go within one frame is still seen (see notePress).
void ignoreInputEvents()
{
    // clang-format off
    static const Uint32 ranges[][2] = {
        {SDL_KEYDOWN, SDL_TEXTEDITING_EXT},
        {SDL_MOUSEMOTION, SDL_MOUSEWHEEL},
        {SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED},
        {SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE},
        {SDL_FINGERDOWN, SDL_FINGERMOTION},
        {SDL_DOLLARGESTURE, SDL_MULTIGESTURE},
    };
    // clang-format on
    for (const auto& r : ranges)
        for (Uint32 type = r[0]; type <= r[1]; ++type)
            if (type != SDL_KEYMAPCHANGED && type != SDL_KEYDOWN && type != SDL_MOUSEBUTTONDOWN)
                SDL_EventState(type, SDL_IGNORE);
}

// Without a window manager nothing acts on SDL's full screen request (the
// desktop standard's window state): the window would stay as it was while
// SDL reports it the size of the screen, so that the frame is scaled for the
// screen and cut by the window. There the window is made borderless, as
// large as its display and placed on it, which an X server does at once.
bool placeOwnFullScreen(plat::WindowImpl& w, bool fullScreen)
{
    if (fullScreen) {
        if (!w.ownFullScreen) {
            SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
            SDL_GetWindowSize(w.window, &w.windowed.w, &w.windowed.h);
        }
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w.window)), &bounds) != 0) return false;
        SDL_SetWindowBordered(w.window, SDL_FALSE);
        SDL_SetWindowSize(w.window, bounds.w, bounds.h);
        SDL_SetWindowPosition(w.window, bounds.x, bounds.y);
        SDL_RaiseWindow(w.window);
        w.ownFullScreen = true;
    } else if (w.ownFullScreen) {
        SDL_SetWindowSize(w.window, w.windowed.w, w.windowed.h);
        SDL_SetWindowPosition(w.window, w.windowed.x, w.windowed.y);
        SDL_SetWindowBordered(w.window, SDL_TRUE);
        w.ownFullScreen = false;
    }
    return true;
}

// Where the next frame is drawn; called while the window is the target.
bool aimAtFrame(plat::WindowImpl& w)
{
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(w.renderer, &outW, &outH);
    const bool direct = w.software && outW == w.width && outH == w.height;
    if (direct != w.direct) plat::detail::forgetShownFrame();
    w.direct = direct;
    if (w.direct) {
        if (w.frame) SDL_DestroyTexture(w.frame);
        w.frame = nullptr;
        return true;
    }
    if (!w.frame) {
        w.frame = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w.width, w.height);
        if (!w.frame) return false;
        SDL_SetTextureScaleMode(w.frame, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(w.frame, SDL_BLENDMODE_NONE);
    }
    return SDL_SetRenderTarget(w.renderer, w.frame) == 0;
}

void captureFrame(plat::WindowImpl& w)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w.width) * static_cast<std::size_t>(w.height));
    const SDL_Rect all{0, 0, w.width, w.height};
    if (SDL_RenderReadPixels(w.renderer, &all, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w.width * 4) != 0) return;
    // What the player sees is opaque, whatever the blends left in the alpha.
    for (std::uint32_t& p : pixels) p |= 0xFF000000u;
    plat::detail::storeFrame(std::move(pixels), w.width, w.height);
    std::vector<std::string>& shots = plat::detail::pendingScreenshots();
    for (const std::string& file : shots)
        if (!plat::test::saveFramePng(file))
            std::fprintf(stderr, "Screenshot %s could not be written.\n", file.c_str());
    shots.clear();
}

}  // namespace

namespace plat::detail {

SDL_Window* window() { return g_currentImpl ? g_currentImpl->window : nullptr; }
SDL_Renderer* renderer() { return g_currentImpl ? g_currentImpl->renderer : nullptr; }

void windowToFrame(int wx, int wy, int& fx, int& fy)
{
    fx = wx;
    fy = wy;
    if (!g_currentImpl || !g_currentImpl->window) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(g_currentImpl->window, &ww, &wh);
    const SDL_Rect r = letterbox(ww, wh, g_currentImpl->width, g_currentImpl->height);
    if (r.w <= 0 || r.h <= 0) return;
    fx = static_cast<int>(std::floor((wx - r.x) * static_cast<double>(g_currentImpl->width) / r.w));
    fy = static_cast<int>(std::floor((wy - r.y) * static_cast<double>(g_currentImpl->height) / r.h));
}

void closeWindowResources()
{
    if (g_currentImpl) destroySdlObjects(*g_currentImpl, true);
}

}  // namespace plat::detail

KGameWindow::KGameWindow() : impl_(new plat::WindowImpl)
{
    g_current = this;
    g_currentImpl = impl_;
}

KGameWindow::~KGameWindow()
{
    // Only the current window owns the pictures' textures.
    destroySdlObjects(*impl_, g_current == this);
    if (g_current == this) {
        g_current = nullptr;
        g_currentImpl = nullptr;
    }
    delete impl_;
}

KGameWindow* KGameWindow::current() { return g_current; }

bool KGameWindow::isHardwareAccelerated()
{
    if (plat::detail::config().noAcceleration) return false;
    KAppTools::init();
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetNumRenderDrivers() > 0;
}

bool KGameWindow::createGameWindow(int width, int height, int bitsPerPixel, bool windowed, const char* title)
{
    KAppTools::init();
    if (width <= 0 || height <= 0 || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
    g_current = this;
    g_currentImpl = impl_;
    destroySdlObjects(*impl_, true);
    plat::detail::forgetKeymap();

    plat::WindowImpl& w = *impl_;
    // The window is made once, hidden until its renderer exists, and made for
    // OpenGL from the start when OpenGL will draw it: SDL would otherwise make
    // it again for the context, and map a first window only to destroy it.
    const plat::detail::RendererChoice choice = plat::detail::chooseRenderer();
    Uint32 flags = SDL_WINDOW_HIDDEN;
    const bool ownFullScreen = !windowed && !plat::detail::windowManagerTakesFullScreen(nullptr);
    if (!windowed && !ownFullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (choice.openglWindow) flags |= SDL_WINDOW_OPENGL;
    w.window =
        SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w.window) return false;
    // No vsync: the frame cap is the platform's own.
    std::string why = choice.why;
    if (!choice.software) {
        w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!w.renderer) why = "the accelerated renderer could not start (" + std::string(SDL_GetError()) + ")";
    }
    if (!w.renderer) {
        // The software renderer draws into the window's own surface, which
        // must not be an OpenGL texture in turn.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    w.width = width;
    w.height = height;
    const std::string name = w.renderer ? plat::rendererName() : "";
    w.software = name == "software";
    if (!w.renderer || !aimAtFrame(w)) {
        destroySdlObjects(w, true);
        return false;
    }
    plat::detail::watchDisplay(w.window);
    w.ownFullScreen = false;
    if (ownFullScreen) {
        placeOwnFullScreen(w, true);
        SDL_SetRenderTarget(w.renderer, nullptr);
        aimAtFrame(w);
    }
    plat::detail::setRendererSummary(name + (w.software ? ", on the window surface: " : ": ") + why);
    SDL_ShowWindow(w.window);
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    ignoreInputEvents();
    setMaxFrameRate(w.maxFrameRate);
    return true;
}

void KGameWindow::setMessageHook(KWindowHook hook) { impl_->hook = hook; }

void KGameWindow::setMaxFrameRate(int framesPerSecond)
{
    impl_->maxFrameRate = framesPerSecond;
    impl_->clockGeneration = plat::detail::clockGeneration();
    if (framesPerSecond > 0)
        impl_->frameDeadlineMs = static_cast<double>(plat::detail::nowMs()) + 1000.0 / framesPerSecond;
}

namespace {

void dispatch(KGameWindow* self, plat::WindowImpl& w, unsigned message, std::uintptr_t first)
{
    const bool handle = w.hook ? w.hook(self, message, first, 0) : true;
    if (!handle) return;
    if (message == K_MSG_ACTIVATEAPP) w.active = first != 0;
    else if (message == K_MSG_CLOSE || message == K_MSG_QUIT) w.quitRequested = true;
}

// Events after which the window's contents must be drawn again: true for
// those of the window itself.
bool noteRedraw(const SDL_Event& e)
{
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) plat::detail::forgetShownFrame();
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: plat::detail::forgetShownFrame(); return true;
    default: return false;
    }
}

// Shows the frame drawn last: at the flip that drew it, and again whenever
// the window's contents are lost while it waits inactive (uncovered on a
// screen that keeps nothing of a covered window), so that a paused game
// stays on the screen. Drawn straight into the window, the frame is still
// in the window's surface; else it is still in its own texture.
void present(plat::WindowImpl& w)
{
    if (!w.direct) {
        SDL_SetRenderTarget(w.renderer, nullptr);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(w.renderer, &outW, &outH);
        const SDL_Rect dst = letterbox(outW, outH, w.width, w.height);
        // Only the bars beside a letterboxed frame need clearing.
        if (dst.x > 0 || dst.y > 0 || dst.w < outW || dst.h < outH) {
            SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
            SDL_RenderClear(w.renderer);
        }
        SDL_RenderCopy(w.renderer, w.frame, nullptr, &dst);
    }
    SDL_RenderPresent(w.renderer);
    aimAtFrame(w);
}

void dispatchSdl(KGameWindow* self, plat::WindowImpl& w, const SDL_Event& e)
{
    if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN) {
        plat::detail::notePress(e);
        return;
    }
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: dispatch(self, w, K_MSG_ACTIVATEAPP, 1); return;
        case SDL_WINDOWEVENT_FOCUS_LOST: dispatch(self, w, K_MSG_ACTIVATEAPP, 0); return;
        case SDL_WINDOWEVENT_CLOSE: dispatch(self, w, K_MSG_CLOSE, 0); return;
        default: dispatch(self, w, 0x8000u + e.type, e.window.event); return;
        }
    }
    if (e.type == SDL_QUIT) {
        dispatch(self, w, K_MSG_QUIT, 0);
        return;
    }
    dispatch(self, w, 0x8000u + e.type, 0);
}

// A display that went away ends the game as any failure does: nothing can
// be shown, and nothing would ever activate or close the window.
void stopIfDisplayLost()
{
    if (plat::detail::displayLost()) throw std::runtime_error(plat::detail::displayLostMessage());
}

// A quit signal is a close request that no hook can refuse.
void takeQuitSignal(KGameWindow* self, plat::WindowImpl& w)
{
    if (plat::quitSignal() == 0 || w.quitRequested) return;
    dispatch(self, w, K_MSG_QUIT, 0);
    w.quitRequested = true;
}

void deliverPosted(KGameWindow* self, plat::WindowImpl& w)
{
    std::deque<plat::detail::PostedEvent>& q = plat::detail::postedEvents();
    while (!q.empty()) {
        const plat::detail::PostedEvent e = q.front();
        q.pop_front();
        dispatch(self, w, e.message, e.first);
    }
}

}  // namespace

void KGameWindow::processEvents()
{
    plat::WindowImpl& w = *impl_;
    plat::detail::forgetPresses();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
    plat::detail::updateJoysticks();
    plat::detail::runScriptFrame();
    deliverPosted(this, w);
    const bool scripted = plat::detail::scriptActive();
    SDL_Event e;
    while (SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&e)) {
        noteRedraw(e);
        if (e.type == SDL_KEYMAPCHANGED) plat::detail::forgetKeymap();
        if (!scripted) dispatchSdl(this, w, e);
    }
    stopIfDisplayLost();
    takeQuitSignal(this, w);
}

bool KGameWindow::isQuitRequested() { return impl_->quitRequested; }

void KGameWindow::flipBackBuffer(bool, bool)
{
    plat::WindowImpl& w = *impl_;
    bool drawn = false;
    if (w.renderer && (w.direct || w.frame)) {
        // A frame like the one on the screen is not drawn or shown again.
        drawn = plat::detail::drawFrame(w.fadeLevel);
        if (drawn && w.fadeLevel < 1.0f) {
            SDL_SetRenderDrawBlendMode(w.renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, static_cast<Uint8>(std::lround((1.0f - w.fadeLevel) * 255.0f)));
            SDL_RenderFillRect(w.renderer, nullptr);
        }
        if (plat::detail::captureWanted()) captureFrame(w);
        if (drawn) present(w);
    }
    plat::detail::countFlip(drawn);

    if (w.maxFrameRate > 0) {
        const double period = 1000.0 / w.maxFrameRate;
        const double now = static_cast<double>(plat::detail::nowMs());
        if (w.clockGeneration != plat::detail::clockGeneration()) {
            w.clockGeneration = plat::detail::clockGeneration();
            w.frameDeadlineMs = now + period;
        }
        if (plat::detail::manualPacing()) {
            w.frameDeadlineMs = now + period;
        } else {
            if (now < w.frameDeadlineMs) plat::detail::waitUntil(w.frameDeadlineMs);
            // From the later of the deadline and the frame's end: a slow
            // frame is not made up for by a burst of short ones.
            w.frameDeadlineMs = std::max(w.frameDeadlineMs, now) + period;
        }
    }

    stopIfDisplayLost();
    const bool synthetic = plat::detail::config().headless || plat::detail::scriptActive();
    while (!w.active && !w.quitRequested) {
        takeQuitSignal(this, w);
        if (w.quitRequested) break;
        if (!plat::detail::postedEvents().empty()) {
            deliverPosted(this, w);
            continue;
        }
        if (synthetic) {
            if (!plat::detail::scriptHasMoreSteps()) {
                const std::string& file = plat::detail::scriptFile();
                throw std::logic_error((file.empty()
                                            ? std::string("The window is left inactive with nothing")
                                            : "The script " + file + " leaves the window inactive with no step") +
                                       " to activate it again: the game would wait for ever.");
            }
            // Each wait of a blocked flip counts as a frame of the script.
            plat::detail::idleTick(100);
            plat::detail::runScriptFrame();
            continue;
        }
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) {
            if (noteRedraw(e) && w.renderer && (w.direct || w.frame)) present(w);
            dispatchSdl(this, w, e);
        }
        stopIfDisplayLost();
    }
}

bool KGameWindow::setFullscreen(bool fullScreen)
{
    plat::WindowImpl& w = *impl_;
    if (!w.window) return false;
    bool done;
    if (w.ownFullScreen || (fullScreen && !plat::detail::windowManagerTakesFullScreen(w.window)))
        done = placeOwnFullScreen(w, fullScreen);
    else done = SDL_SetWindowFullscreen(w.window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    // The next frame goes where the new size needs it.
    if (w.renderer) {
        SDL_SetRenderTarget(w.renderer, nullptr);
        aimAtFrame(w);
        plat::detail::forgetShownFrame();
    }
    plat::recordEvent("window", isFullscreen() ? "fullscreen" : "windowed");
    return done;
}

bool KGameWindow::isFullscreen() const
{
    if (!impl_->window) return false;
    return impl_->ownFullScreen || (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void KGameWindow::setFadeLevel(float level)
{
    if (std::isnan(level)) return;
    impl_->fadeLevel = std::clamp(level, 0.0f, 1.0f);
}

float KGameWindow::getFadeLevel() const { return impl_->fadeLevel; }

// The size asked for in createGameWindow, not the window's size on the desktop; 0 before the first
// attempt to open it.
int KGameWindow::getWidth() const { return impl_->width; }

int KGameWindow::getHeight() const { return impl_->height; }
