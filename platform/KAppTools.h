#pragma once
// Process-wide services of the platform: program folder, paths, the millisecond
// counter, the per-user folder, message boxes, folder listings and web pages.
//
// Paths: the engine builds Windows-style paths ("data\gui\"). Every operation
// here that touches the file system turns backslashes into '/' itself
// (plat::nativePath); makeFilePath keeps them so log lines show the path the
// caller built. A folder the system names (the program folder, the per-user
// folder) is never converted: a backslash in it is part of a name.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class KAppTools {
public:
    // Starts SDL and learns the program folder: the executable's, or
    // VORL_PROGRAM_DIR made absolute against the folder the program was
    // started from. Idempotent; the answer is true once the platform is up.
    static bool init();

    // "/" or "\" gives the program folder with its trailing separator; an
    // absolute name ("/x" or "C:...") comes back unchanged; anything else is
    // joined to the program folder.
    static std::string makeFilePath(const std::string& name);

    // 32-bit millisecond counter; only differences (modulo 2^32) mean anything.
    static std::uint32_t getMilliseconds();

    // The per-user data folder without a trailing separator (created when
    // missing): the folder of setAppDataFolderName's name in $XDG_DATA_HOME
    // when that is an absolute path, else in $HOME/.local/share; the program
    // folder when no name was set, there is no absolute home or the folder
    // cannot be made.
    static std::string getAppDataFolder();
    // The per-user folder's name, one folder name and the program's own (the
    // platform has none): set before the first getAppDataFolder.
    static void setAppDataFolderName(const std::string& name);

    // Modal message box. Headless runs record it instead (plat::test).
    static void messageBox(const std::string& caption, const std::string& text);

    // Lists a folder ("dir\*.*" or "dir/"): calls back once per entry, "." and
    // ".." first, then the names in upper-cased byte order ("_" after the
    // letters, ties by the exact bytes), as Windows lists them. flags is 0x10
    // for a folder; every symbolic link also has 0x400, so a symlink to a
    // folder has 0x10 | 0x400 and a walk can decide not to follow it. The
    // whole folder is read before the first call. Stops when the callback
    // answers false; nothing is called for a folder that cannot be listed.
    using EnumCallback = std::function<bool(const std::string& name, unsigned flags)>;
    static void enumerateFiles(const std::string& pattern, const EnumCallback& callback);

    // Opens an address in the user's browser: it is handed to the system's
    // opener (xdg-open) as one argument, never through a shell, and watched
    // only for a moment (the maximise wish cannot be passed on). The answer
    // is false, with the reason in problem when given, when the page cannot
    // be opened: an address longer than kMaxUrlLength (refused whole rather
    // than cut), an opener that cannot be started, or one that fails at once
    // (no browser to start). Headless and scripted runs record the address
    // instead.
    static constexpr std::size_t kMaxUrlLength = 2047;
    static bool openUrl(const std::string& url, bool maximise, std::string* problem = nullptr);
};

// Flag bits of enumerateFiles entries.
constexpr unsigned K_FILE_DIRECTORY = 0x10;
constexpr unsigned K_FILE_SYMLINK = 0x400;
