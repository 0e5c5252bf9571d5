/*
 * Reduces window captures, frame-time logs and event records to the figures of a launch. Captures
 * become grids of block hashes, which settle compares backwards from the last one to find where
 * the picture stopped changing. A log is first read into starts, ends and shown flags of equal
 * length, and frameFigures relies on that when it indexes all three together. The functions keep
 * no state between calls, and empty input gives default figures, -1 or "-".
 */
#include "probe_figures.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace probe {

// Hashes pixel by pixel into the block each pixel falls in, so a change in one place alters only
// that block. The size is rounded up to whole blocks: 800 x 600 gives 50 across and 38 down, the
// lowest row covering only 8 lines of pixels.
Capture captureOf(const std::uint32_t* pixels, int width, int height, std::size_t bytesPerLine, double ms)
{
    Capture c;
    c.ms = ms;
    c.width = width;
    c.height = height;
    const int across = (width + kBlock - 1) / kBlock, down = (height + kBlock - 1) / kBlock;
    c.blocks.assign(static_cast<std::size_t>(across * down), 1469598103934665603ULL);
    const auto* bytes = reinterpret_cast<const unsigned char*>(pixels);
    for (int y = 0; y < height; ++y) {
        // Rows are found by bytes, not by width, because a line may be padded at its end.
        const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + static_cast<std::size_t>(y) * bytesPerLine);
        std::uint64_t* line = &c.blocks[static_cast<std::size_t>((y / kBlock) * across)];
        for (int x = 0; x < width; ++x) {
            std::uint64_t& h = line[x / kBlock];
            h = (h ^ (row[x] & 0xFFFFFF)) * 1099511628211ULL;
        }
    }
    return c;
}

// Expects the captures in order of time. With animatedMs 1000 and a last capture at 3000, blocks
// that differ from it at 2000 or later are left out; the picture counts as settled only if the
// matching stretch began at 1000 or before.
Settling settle(const std::vector<Capture>& caps, double animatedMs)
{
    Settling s;
    if (caps.empty()) return s;
    const Capture& last = caps.back();
    std::vector<char> animated(last.blocks.size(), 0);
    // Runs from the newest capture back and stops at the first one too old. Each block is counted
    // once, however often it changed.
    for (std::size_t i = caps.size(); i-- > 0 && caps[i].ms >= last.ms - animatedMs;)
        if (caps[i].sameGrid(last))
            for (std::size_t b = 0; b < last.blocks.size(); ++b)
                if (caps[i].blocks[b] != last.blocks[b] && !animated[b]) {
                    animated[b] = 1;
                    ++s.animated;
                }
    const auto equal = [&](const Capture& c) {
        if (!c.sameGrid(last)) return false;
        for (std::size_t b = 0; b < last.blocks.size(); ++b)
            if (!animated[b] && c.blocks[b] != last.blocks[b]) return false;
        return true;
    };
    // The last capture always matches itself, so the walk starts there and ends at the first
    // capture that differs.
    s.from = caps.size() - 1;
    while (s.from > 0 && equal(caps[s.from - 1])) --s.from;
    // A window that changes now and then outside its animated blocks (a
    // figure that moves every second or two) comes to the last capture only
    // a moment before the last stretch, however long the watch.
    s.settled = caps[s.from].ms <= last.ms - 2 * animatedMs;
    return s;
}

// Reads pairs of a letter and a time in nanoseconds until one cannot be parsed. Afterwards the
// three lists have the same length, one entry per finished frame.
FrameLog readFrameLog(std::istream& in)
{
    FrameLog log;
    char kind = 0;
    long long ns = 0;
    while (in >> kind >> ns) {
        const double ms = static_cast<double>(ns) / 1e6;
        if (kind == 'F') {
            // A frame that logged no W ends where the next one starts.
            if (log.ends.size() < log.starts.size()) log.ends.push_back(ms);
            log.starts.push_back(ms);
            log.shown.push_back(false);
        } else if (kind == 'W' && log.ends.size() < log.starts.size()) {
            log.ends.push_back(ms);
        } else if (kind == 'P') {
            if (log.firstShown < 0) log.firstShown = ms;
            // Two starts mean that frame 1 has begun. This time is kept even if that frame is
            // dropped below for having no end.
            if (log.starts.size() >= 2 && log.loopShown < 0) log.loopShown = ms;
            if (!log.shown.empty()) log.shown.back() = true;
        }
    }
    // The last frame's work has no end in the log.
    if (log.ends.size() < log.starts.size()) {
        log.starts.pop_back();
        log.shown.pop_back();
    }
    return log;
}

double quantile(std::vector<double> values, double q)
{
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    // The small subtraction makes a whole product fall on its own rank: for 4 values and q 0.5, 2
    // becomes index 1, the second smallest. The max keeps q 0 at the first value.
    const auto rank = static_cast<std::size_t>(std::max(0.0, q * static_cast<double>(values.size()) - 1e-9));
    return values[std::min(rank, values.size() - 1)];
}

FrameFigures frameFigures(const FrameLog& log, double framesPerSecond)
{
    FrameFigures f;
    // Frame 0 is left out and an interval needs two more starts, so three are the least for which
    // intervals is not empty and max_element below has something to point at.
    if (log.starts.size() < 3) return f;
    const double period = 1000.0 / framesPerSecond;
    std::vector<double> intervals, drawn;
    f.worstFrame = 1;
    for (std::size_t k = 1; k < log.starts.size(); ++k) {
        const double work = log.ends[k] - log.starts[k];
        ++f.frames;
        if (log.shown[k]) drawn.push_back(work);
        if (work > log.ends[f.worstFrame] - log.starts[f.worstFrame]) f.worstFrame = k;
        if (work > 8) ++f.over8;
        if (work > period) ++f.overBudget;
        // The last frame has work but no following start, so it adds no interval.
        if (k + 1 < log.starts.size()) {
            const double gap = log.starts[k + 1] - log.starts[k];
            intervals.push_back(gap);
            // At 60 frames per second the limit is 25 ms. A long gap counts once, however many
            // periods it spans.
            if (gap > 1.5 * period) ++f.missed;
        }
    }
    f.valid = true;
    f.worst = log.ends[f.worstFrame] - log.starts[f.worstFrame];
    f.startMedian = quantile(intervals, 0.5);
    f.startP99 = quantile(intervals, 0.99);
    f.startMax = *std::max_element(intervals.begin(), intervals.end());
    // If no frame from 1 on was presented, drawn is empty and both figures are -1.
    f.drawnMedian = quantile(drawn, 0.5);
    f.drawnP99 = quantile(drawn, 0.99);
    return f;
}

// With "5 game arcade" and "5 show InGame" in the record, frame 7 gives
// "game-arcade+show-InGame@2". An entry hidden on a later frame stays, as the answer is what was
// last shown, not what is still open.
std::string lastShownBefore(std::istream& record, std::size_t frame)
{
    std::vector<std::string> shown;  // on that frame, in the record's order
    std::size_t shownFrame = 0;
    for (std::string line; std::getline(record, line);) {
        std::istringstream words(line);
        std::size_t f = 0;
        std::string kind, what;
        // Lines with fewer than three words or no leading number are skipped, and so are those of
        // later frames.
        if (!(words >> f >> kind >> what) || f > frame) continue;
        if (kind == "show" || kind == "game" || kind == "dialog") {
            if (f != shownFrame) shown.clear();
            shown.push_back(kind + "-" + what);
            shownFrame = f;
        } else if (kind == "hide" && f == shownFrame) {
            // A screen shown and hidden on the same frame (the splash while
            // the data tree loads) was not what that frame showed.
            shown.erase(std::remove(shown.begin(), shown.end(), "show-" + what), shown.end());
        }
    }
    if (shown.empty()) return "-";
    std::string names = shown.front();
    for (std::size_t i = 1; i < shown.size(); ++i) names += "+" + shown[i];
    return names + "@" + std::to_string(frame - shownFrame);
}

}  // namespace probe
