#pragma once
// Platform helpers that the engine and the game use beside the K* classes.
#include <cstdio>
#include <string>

namespace plat {

// Turns the engine's backslash paths into native ones ('\' -> '/').
std::string nativePath(const std::string& path);

// fopen on a native form of path.
std::FILE* fopen(const std::string& path, const char* mode);

// The 93 key names, index 0..92 ("left" .. "oem7"), and the index of a name
// (-1 when unknown).
extern const char* const kKeyNames[93];
int keyIndex(const std::string& name);

// The name of the renderer the window draws with ("software", "opengl", ...),
// "" before a window exists. For the log.
const char* rendererName();
// The renderer and why it was chosen ("software, on the window surface:
// SDL_RENDER_DRIVER=software is asked for"), "" before a window exists.
std::string rendererSummary();

// Why the platform could not start its video ("" when it did): no display
// and no headless driver asked for, or the asked-for driver failed. The text
// says how to run the game headless.
std::string videoProblem();

// Closes audio and SDL; called once by main after the game is gone.
void shutdown();

}  // namespace plat
