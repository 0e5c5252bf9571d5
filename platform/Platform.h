#pragma once
// Platform helpers that the engine and the game use beside the K* classes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Files.h"

namespace plat {

// Turns the engine's backslash paths into native ones ('\' -> '/'). The
// program folder or the per-user folder a path begins with is kept as it is.
std::string nativePath(const std::string& path);

// fopen on a native form of path.
std::FILE* fopen(const std::string& path, const char* mode);

// Data files (pictures, sounds, XML) are read whole into memory: none may be
// larger than this.
constexpr std::uint64_t kMaxDataFileBytes = std::uint64_t{256} << 20;

// What a data file is before anything opens it. Links are followed. Only a
// regular file may be read: a pipe would block the reader for ever and a
// device would never end.
struct DataFileCheck {
    enum Kind { FINE, MISSING, NOT_REGULAR, TOO_LARGE };
    Kind kind = FINE;
    std::uint64_t size = 0;
    // Empty when fine; else what is wrong, e.g. "it is not a regular file".
    std::string problem;
};
DataFileCheck checkDataFile(const std::string& path);
// Whether path names a folder (links followed); false when nothing is there.
bool isFolder(const std::string& path);
// Whether anything is there (a trailing separator is not read as "a folder").
bool exists(const std::string& path);
// Why the folder at path cannot be listed, e.g. "Permission denied"; empty
// when it can be.
std::string listingProblem(const std::string& path);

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

// The event record for tests that watch the program from outside: while a
// record file is set (VORL_RECORD=FILE at start-up, or
// plat::test::setEventRecord), each call appends the line
// "FRAME KIND ARGUMENTS" and flushes it. FRAME is the number of the frame
// under way, counted as the script counts (0 until the first frame has
// begun). A newline, a carriage return or a backslash in KIND or ARGUMENTS
// is written "\n", "\r" or "\\", so an event is always one line. Without a
// file nothing happens.
bool isRecordingEvents();
void recordEvent(const std::string& kind, const std::string& arguments);

// A census of what the process holds, for the event record: the line
// "census WHEN rss=KB heap=KB pictures=N textures=N picturekib=KB
// NAME=COUNT ...", with the resident set read from /proc/self/statm, the
// bytes in use on the heap, the picture files loaded, those made textures
// and the bytes of the pixels they hold (plat::test::PictureMemory), and the
// counts from the source set here (the engine sets one; without it the line
// ends with the pictures). Nothing happens unless the record is on.
using CensusSource = std::string (*)();
void setCensusSource(CensusSource source);
void recordCensus(const std::string& when);
// True once a census line has been recorded (the record closed, false
// again): from then on the game also records the start of each game, its
// result and a census after it, lines that other records go without.
bool isTakingCensus();
// The resident set of the process in KiB; 0 where it cannot be read.
long residentKiB();
// The heap's bytes in use, in KiB.
long heapKiB();

// Closes audio and SDL; called once by main after the game is gone.
void shutdown();

// The signal (SIGINT, SIGTERM or SIGHUP) that asked the run to end, or 0.
// The window takes it as a close request at its next frame, in a scripted
// run too, so the run ends through the usual shutdown.
int quitSignal();
// "SIGTERM (Terminated)", for the log.
std::string quitSignalName();
// After the shutdown: a run ended by a signal ends the process by the same
// signal, so that whoever sent it sees it so (a shell stops its script on a
// Ctrl-C). Does nothing when no signal came.
void endByQuitSignal();

}  // namespace plat
