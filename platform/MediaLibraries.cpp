// SDL_image and SDL_mixer are opened at their first call instead of when the
// program starts. With the two dozen libraries they pull in (codecs,
// fluidsynth, glib, pulse ...) they take about a third of the time from
// launch to the window on the screen; the window does not need them, and the
// pictures and sounds that follow it pay for them once.
//
// Every function of theirs that the platform calls is defined here under its
// own name and forwards to the library's, looked up on its first call. These
// definitions stay out of the program's dynamic symbol table (nothing shared
// is linked against them), so the libraries' calls among their own functions
// still reach their own. A library that cannot be opened makes its calls
// fail as they fail in the library itself, with the loader's reason as SDL's
// error.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace {

struct Library {
    const char* soname;
    std::once_flag opened;
    void* handle = nullptr;
    std::string problem;
};

Library g_image{"libSDL2_image-2.0.so.0", {}, nullptr, {}};
Library g_mixer{"libSDL2_mixer-2.0.so.0", {}, nullptr, {}};

void* symbol(Library& library, const char* name)
{
    std::call_once(library.opened, [&library] {
        library.handle = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
        if (library.handle == nullptr) {
            const char* why = dlerror();
            library.problem = why != nullptr ? why : library.soname;
        }
    });
    if (library.handle == nullptr) {
        SDL_SetError("%s could not be opened: %s", library.soname, library.problem.c_str());
        return nullptr;
    }
    void* found = dlsym(library.handle, name);
    if (found == nullptr) SDL_SetError("%s has no %s", library.soname, name);
    return found;
}

// Whether the library was opened: quitting one that was never used opens
// nothing.
bool opened(const Library& library) { return library.handle != nullptr; }

}  // namespace

// NOLINTBEGIN(bugprone-macro-parentheses): PARAMS and ARGS come with their
// own parentheses, "(int flags)" and "(flags)"; wrapped once more they would
// no longer be a parameter list or a call.

// The library's function, looked up once; FAIL when it is not there.
#define VORL_FORWARD(LIB, RET, NAME, PARAMS, ARGS, FAIL)                                 \
    extern "C" RET SDLCALL NAME PARAMS                                                   \
    {                                                                                    \
        using Function = RET(SDLCALL*) PARAMS;                                           \
        static const Function function = reinterpret_cast<Function>(symbol(LIB, #NAME)); \
        if (function == nullptr) return FAIL;                                            \
        return function ARGS;                                                            \
    }

// The same for a function without a result, called only when the library is
// open.
#define VORL_FORWARD_VOID(LIB, NAME, PARAMS, ARGS)                                       \
    extern "C" void SDLCALL NAME PARAMS                                                  \
    {                                                                                    \
        using Function = void(SDLCALL*) PARAMS;                                          \
        static const Function function = reinterpret_cast<Function>(symbol(LIB, #NAME)); \
        if (function != nullptr) function ARGS;                                          \
    }
// NOLINTEND(bugprone-macro-parentheses)

VORL_FORWARD(g_image, int, IMG_Init, (int flags), (flags), 0)
VORL_FORWARD(g_image, SDL_Surface*, IMG_Load, (const char* file), (file), nullptr)
VORL_FORWARD(g_image, SDL_Surface*, IMG_LoadTGA_RW, (SDL_RWops * src), (src), nullptr)
VORL_FORWARD(g_image, SDL_Surface*, IMG_LoadPNG_RW, (SDL_RWops * src), (src), nullptr)
VORL_FORWARD(g_image, SDL_Surface*, IMG_LoadJPG_RW, (SDL_RWops * src), (src), nullptr)
VORL_FORWARD(g_image, SDL_Surface*, IMG_LoadBMP_RW, (SDL_RWops * src), (src), nullptr)
VORL_FORWARD(g_image, int, IMG_SavePNG, (SDL_Surface * surface, const char* file), (surface, file), -1)

VORL_FORWARD(g_mixer, int, Mix_Init, (int flags), (flags), 0)
VORL_FORWARD(g_mixer, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
             (frequency, format, channels, chunksize), -1)
VORL_FORWARD(g_mixer, int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
             (frequency, format, channels), 0)
VORL_FORWARD(g_mixer, int, Mix_AllocateChannels, (int count), (count), 0)
VORL_FORWARD(g_mixer, Mix_Chunk*, Mix_LoadWAV, (const char* file), (file), nullptr)
VORL_FORWARD(g_mixer, Mix_Music*, Mix_LoadMUSType_RW, (SDL_RWops * src, Mix_MusicType type, int freesrc),
             (src, type, freesrc), nullptr)
VORL_FORWARD(g_mixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops), -1)
VORL_FORWARD(g_mixer, int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops), -1)
VORL_FORWARD(g_mixer, int, Mix_Playing, (int channel), (channel), 0)
VORL_FORWARD(g_mixer, int, Mix_PlayingMusic, (void), (), 0)
VORL_FORWARD(g_mixer, int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
VORL_FORWARD(g_mixer, int, Mix_VolumeMusic, (int volume), (volume), 0)
VORL_FORWARD(g_mixer, int, Mix_HaltChannel, (int channel), (channel), 0)
VORL_FORWARD(g_mixer, int, Mix_HaltMusic, (void), (), 0)
VORL_FORWARD_VOID(g_mixer, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk))
VORL_FORWARD_VOID(g_mixer, Mix_FreeMusic, (Mix_Music * music), (music))
VORL_FORWARD_VOID(g_mixer, Mix_SetPostMix,
                  (void(SDLCALL * mixFunction)(void* udata, Uint8* stream, int len), void* arg), (mixFunction, arg))
VORL_FORWARD_VOID(g_mixer, Mix_CloseAudio, (void), ())

// Quitting a library that was never opened has nothing to do.
extern "C" void SDLCALL IMG_Quit(void)
{
    if (!opened(g_image)) return;
    using Function = void(SDLCALL*)(void);
    static const Function function = reinterpret_cast<Function>(symbol(g_image, "IMG_Quit"));
    if (function != nullptr) function();
}

extern "C" void SDLCALL Mix_Quit(void)
{
    if (!opened(g_mixer)) return;
    using Function = void(SDLCALL*)(void);
    static const Function function = reinterpret_cast<Function>(symbol(g_mixer, "Mix_Quit"));
    if (function != nullptr) function();
}
