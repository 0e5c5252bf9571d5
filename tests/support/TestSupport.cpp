/*
 * Helpers for files and logs, and two guards that narrow what the process or thread may do. Each
 * guard notes the state it finds in its constructor and puts it back in its destructor, so guards
 * of one kind that overlap must end in reverse order.
 */
#include "support/TestSupport.h"

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tools/headless/HeadlessStart.h"

namespace vorl::testkit {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Makes the missing folders above the file first and replaces what the file held.
void writeFile(const std::string& path, const std::string& contents)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

bool fileExists(const std::string& path) { return fs::exists(path); }

void startHeadless(const std::string& programDir, std::uint32_t clockStart)
{
    headless::startPlatform(programDir, programDir + "/appdata", clockStart);
}

namespace {

// The text of an entry as a reader of the log sees it.
std::string unescapeHtml(const std::string& html)
{
    // One pass from left to right, so text that an entity yields is not read again: "&amp;lt;"
    // becomes "&lt;", not "<". Each branch skips one character less than the entity's length, as
    // the loop adds the last.
    std::string text;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html.compare(i, 4, "&lt;") == 0) text += '<', i += 3;
        else if (html.compare(i, 4, "&gt;") == 0) text += '>', i += 3;
        else if (html.compare(i, 5, "&amp;") == 0) text += '&', i += 4;
        else text += html[i];
    }
    return text;
}

}  // namespace

std::vector<std::string> logEntries(const std::string& logHtml)
{
    // Group 1 is the colour; groups 2 to 5 hold the message of levels 0 to 3, in that order. An
    // entry without a message matches too and adds nothing.
    static const std::regex entry(
        "<font color=\"([0-9A-F]{6})\">\n(?:<b>\\[!\\] ERROR: ([^\n]*)</b><br />\n|<b>\\(!\\) WARNING: ([^\n]*)</b><br "
        "/>\n|"
        "<b># BOOKMARK: ([^\n]*)</b><br />\n|\n >> ([^\n]*)</b><br />\n)?</font>");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(logHtml.begin(), logHtml.end(), entry); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // The alternatives exclude each other, so an entry gives at most one string: a bookmark
        // "x" matches group 4 and becomes "2:x".
        for (int level = 0; level < 4; ++level) {
            if (m[level + 2].matched) out.push_back(std::to_string(level) + ":" + unescapeHtml(m[level + 2].str()));
        }
    }
    return out;
}

// Words without '=' are skipped, and a name that comes twice keeps its last number. A value that
// does not start with a number makes std::stol throw.
std::map<std::string, long> censusNumbers(const std::string& line)
{
    std::map<std::string, long> numbers;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        const std::size_t equals = word.find('=');
        if (equals != std::string::npos) numbers[word.substr(0, equals)] = std::stol(word.substr(equals + 1));
    }
    return numbers;
}

FileSizeLimit::FileSizeLimit(unsigned long maxBytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    // Only the soft limit is changed; the hard limit stays, so the destructor may raise the soft
    // one again without privileges.
    before_ = limit.rlim_cur;
    // Ignored before the limit drops, since the signal's default action ends the process instead
    // of letting the write fail.
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = maxBytes;
    // Set even if setrlimit then fails, because the signal handler has been replaced by now and
    // must be put back.
    limited_ = true;
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (!limited_) return;
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        limit.rlim_cur = before_;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, handler_);
}

namespace {

// Version 3 of the interface spreads the capability bits over two structures, hence the array of
// two; pid 0 means the calling thread.
bool capabilities(__user_cap_data_struct (&data)[2], bool set)
{
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

AsPlainUser::AsPlainUser()
{
    // Another user counts as active at once, while dropped_ stays false and the destructor does
    // nothing.
    if (geteuid() != 0) {
        active_ = true;
        return;
    }
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false)) return;
    effective_[0] = data[0].effective;
    effective_[1] = data[1].effective;
    // Left in the permitted set, so the destructor can take them back.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) data[cap / 32].effective &= ~(1u << (cap % 32));
    dropped_ = capabilities(data, true);
    active_ = dropped_;
}

AsPlainUser::~AsPlainUser()
{
    if (!dropped_) return;
    __user_cap_data_struct data[2] = {};
    // Reads the sets afresh, so that only the effective one is put back and the others stay as
    // they are.
    if (!capabilities(data, false)) return;
    data[0].effective = effective_[0];
    data[1].effective = effective_[1];
    capabilities(data, true);
}

}  // namespace vorl::testkit

// Under LeakSanitizer: the D-Bus library that SDL's X11 video opens (tests
// that run a window on an X server of their own) keeps a buffer to the end of
// the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
