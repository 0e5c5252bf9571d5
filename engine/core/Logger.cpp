#include "engine/core/Logger.h"

#include <unistd.h>

#include "KAppTools.h"
#include "KSystemInfo.h"
#include "Platform.h"
#include "engine/core/Exception.h"

namespace vorl {

namespace {

const char* const kHead[] = {
    "<html>\n",
    "<head>\n",
    "<title> Execution Log File </title>\n",
    "</head>\n",
    "<body bgcolor=\"CCCCCC\">\n",
    "<font face=\"Courier New\" size=\"3\">\n",
    "********************************************************<br />\n",
    "* Execution Log File<br />\n",
    "********************************************************<br /><br /><br /><font size=\"2\">\n",
};

const char* const kFooter[] = {
    "</font><br /><br />********************************************************<br />\n",
    "* Execution Log File<br />\n",
    "********************************************************<br /><br /><br />\n",
    "</font>\n",
    "</body>\n",
    "</html>\n",
};

const char* const kSpecsRule = "= SYSTEM SPECS =========================================<br />\n";

}  // namespace

Logger::~Logger()
{
    // A destructor must not throw: release logs, and logging can fail.
    try {
        release();
    } catch (const Exception&) {
    }
}

std::string Logger::open()
{
    KAppTools::init();
    const std::string path = KAppTools::makeFilePath("VORL.log.html");
    std::string problem;
    bool busy = false;
    // Locked while open: a second copy of the program in the same folder is
    // turned away before it empties the log of the first.
    log_ = plat::openLockedForWriting(path, problem, busy);
    file_ = log_.file;
    if (file_ == nullptr) {
        busy_ = busy;
        return path + " " + problem + ".";
    }

    if (captureStderr_) {
        std::fflush(stderr);
        // Kept, so that stderr is the terminal's again once the log closes.
        if (savedStderr_ < 0) savedStderr_ = dup(STDERR_FILENO);
        dup2(fileno(file_), STDERR_FILENO);
    }

    for (const char* line : kHead) std::fputs(line, file_);

    KSystemInfo info;
    const KOsVersion os = info.getOsVersion();
    std::fputs(kSpecsRule, file_);
    std::fprintf(file_, "&nbsp;&nbsp;&nbsp;Memory Installed: %llu MB<br />\n",
                 static_cast<unsigned long long>(info.getTotalMemory() >> 20));
    std::fprintf(file_, "&nbsp;&nbsp;&nbsp;Audio Driver: %s<br />\n", info.getSoundDevice().c_str());
    std::fprintf(file_, "&nbsp;&nbsp;&nbsp;Video Card Name: %s<br />\n", info.getDisplayDevice().c_str());
    switch (os.platform) {
    case 0: std::fputs("&nbsp;&nbsp;&nbsp;CPU Type: PC<br />\n", file_); break;
    case 1: std::fputs("&nbsp;&nbsp;&nbsp;CPU Type: MAC<br />\n", file_); break;
    case 2: std::fputs("&nbsp;&nbsp;&nbsp;CPU Type: POCKETPC<br />\n", file_); break;
    default: std::fputs("&nbsp;&nbsp;&nbsp;CPU Type: Undefined<br />\n", file_); break;
    }
    std::fprintf(file_, "&nbsp;&nbsp;&nbsp;OS: %s %d %d %d %d<br />\n", os.servicePack.c_str(), os.major, os.minor,
                 os.build, os.platformId);
    std::fputs(kSpecsRule, file_);
    std::fflush(file_);
    return std::string();
}

void Logger::close()
{
    for (const char* line : kFooter) std::fputs(line, file_);
    std::fflush(stderr);
    if (savedStderr_ >= 0) {
        // Nothing written to stderr from now on may land after the footer.
        dup2(savedStderr_, STDERR_FILENO);
        ::close(savedStderr_);
        savedStderr_ = -1;
    }
    plat::closeLocked(log_);
    file_ = nullptr;
}

void Logger::init()
{
    Object::init();
    std::string problem;
    if (file_ == nullptr) problem = open();
    if (file_ == nullptr) {
        // Not registered: leave the object as it was, so its destructor has
        // nothing to undo. The message says where the log was to go and why
        // it could not: it is the last word of a program that stops here.
        Object::release();
        if (busy_) {
            busy_ = false;
            throw Exception("Another copy of the program is already running from the folder " +
                            plat::nativePath(KAppTools::makeFilePath("/")) +
                            " (its log is in use): only one copy can run from a folder at a time.");
        }
        throw Exception("Trying to log a message to a null (probably could not be opened) file: " + problem);
    }
    std::fflush(file_);
    log("New Logger Registered", 3);
    ++count_;
}

void Logger::release()
{
    if (!isInitialised()) return;
    Object::release();
    --count_;
    if (file_ != nullptr) log("Logger Released", 3);
    if (file_ != nullptr && count_ == 0) close();
}

namespace {

// The message as HTML text: a message that holds markup of its own (an XML
// element read from a data file, a path with '&') shows as written instead of
// being taken for the log's own tags.
void writeText(std::FILE* file, const char* text)
{
    for (const char* p = text; *p != '\0'; ++p) {
        switch (*p) {
        case '<': std::fputs("&lt;", file); break;
        case '>': std::fputs("&gt;", file); break;
        case '&': std::fputs("&amp;", file); break;
        default: std::fputc(*p, file); break;
        }
    }
}

}  // namespace

void Logger::log(const char* message, int level)
{
    if (file_ == nullptr) throw Exception("Trying to log a message to a null (probably could not be opened) file.");
    static const char* const kColours[] = {"FF0000", "DD9900", "0000FF", "000000"};
    const bool known = level >= 0 && level <= 3;
    std::fprintf(file_, "<font color=\"%s\">\n", known ? kColours[level] : "000000");
    static const char* const kLeads[] = {"<b>[!] ERROR: ", "<b>(!) WARNING: ", "<b># BOOKMARK: ", "\n >> "};
    if (known) {
        std::fputs(kLeads[level], file_);
        writeText(file_, message);
        std::fputs("</b><br />\n", file_);
    }
    std::fputs("</font>", file_);
    std::fflush(file_);
}

}  // namespace vorl
