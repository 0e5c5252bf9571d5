// Picture files decoded for their first draw on worker threads.
//
// A job is a picture source's decoding; the source holds it until the first
// draw takes its pixels. Workers start when jobs are queued (one per core,
// at most 8) and end when none is waiting, so an idle game has no thread of
// them. The urgent jobs, those of the frame about to be drawn, go first;
// the drawing thread decodes a job itself rather than wait for a worker to
// start it. The lock guards every job's state and the queues; the source
// pointer to its job is the drawing thread's alone.
#include "Pictures.h"

#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace plat {

struct DecodeJob {
    std::string path;
    Uint32 plain = 0;
    // WAITING in a queue, DECODING on a worker or the drawing thread, DONE.
    enum State { WAITING, DECODING, DONE } state = WAITING;
    bool dropped = false;  // its source does not want it: whoever ends it frees it
    detail::DrawPixels outcome;
};

}  // namespace plat

namespace {

using plat::DecodeJob;

constexpr int kAheadWorkers = 2;

struct Decoding {
    std::mutex lock;
    std::condition_variable done;  // a job done, or a worker ended
    std::deque<DecodeJob*> urgent;
    std::deque<DecodeJob*> ahead;
    int workers = 0;
    bool finished = false;  // a job finished since decodingFinishedSince asked
};

// Never destroyed: a worker may still be ending as the program does.
Decoding& decoding()
{
    static Decoding& d = *new Decoding;
    return d;
}

void freeJob(DecodeJob* job)
{
    if (job->outcome.pixels) SDL_FreeSurface(job->outcome.pixels);
    delete job;
}

// The job's outcome is in: it waits for its take, or goes when dropped.
// Under the lock.
void finish(Decoding& d, DecodeJob* job, plat::detail::DrawPixels&& outcome)
{
    job->outcome = std::move(outcome);
    job->state = DecodeJob::DONE;
    d.finished = true;
    if (job->dropped) freeJob(job);
    d.done.notify_all();
}

int work(void*)
{
    plat::detail::countDecodesAsAhead();
    Decoding& d = decoding();
    std::unique_lock<std::mutex> hold(d.lock);
    for (;;) {
        std::deque<DecodeJob*>& from = d.urgent.empty() ? d.ahead : d.urgent;
        if (from.empty()) break;
        DecodeJob* job = from.front();
        from.pop_front();
        job->state = DecodeJob::DECODING;
        const std::string path = job->path;
        const Uint32 plain = job->plain;
        hold.unlock();
        plat::detail::DrawPixels outcome = plat::detail::decodeForDrawing(path, plain);
        hold.lock();
        finish(d, job, std::move(outcome));
    }
    --d.workers;
    d.done.notify_all();
    return 0;
}

// One more worker while there are waiting jobs that no worker will reach
// soon. Under the lock.
void startWorkers(Decoding& d)
{
    // Pictures for a screen to come have time: two workers decode them, so
    // that a screen's worth of them does not hold eight pictures' decoding
    // buffers at once nor take the cores from the frame being drawn.
    const int most = d.urgent.empty() ? kAheadWorkers : std::min(8, std::max(1, SDL_GetCPUCount()));
    const std::size_t waiting = d.urgent.size() + d.ahead.size();
    if (d.workers == 0) {
        // The decoders set themselves up once, here, rather than racing to.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        // SDL shares one description of each true-colour pixel format among
        // all surfaces, made at the first use and freed with the last; the
        // workers' decoders and conversions come and go. Held from before
        // the first worker on, the formats are made once and never freed
        // under a worker.
        static const std::vector<SDL_PixelFormat*> formats = plat::detail::holdPixelFormats();
        static_cast<void>(formats);
    }
    while (d.workers < most && static_cast<std::size_t>(d.workers) < waiting) {
        // SDL's own threads: SDL frees what it keeps for a thread (its error
        // text) when one of its threads ends.
        SDL_Thread* t = SDL_CreateThread(work, "vorl-pixels", nullptr);
        if (!t) break;
        SDL_DetachThread(t);
        ++d.workers;
    }
}

bool removeFrom(std::deque<DecodeJob*>& queue, DecodeJob* job)
{
    const auto at = std::find(queue.begin(), queue.end(), job);
    if (at == queue.end()) return false;
    queue.erase(at);
    return true;
}

}  // namespace

namespace plat::detail {

void queueDecoding(PictureSource& s, Uint32 plain, bool urgent)
{
    if (s.job) {
        // Wanted by the frame now: it goes ahead of what is for later.
        Decoding& d = decoding();
        std::lock_guard<std::mutex> hold(d.lock);
        if (urgent && s.job->state == DecodeJob::WAITING && removeFrom(d.ahead, s.job)) {
            d.urgent.push_back(s.job);
            startWorkers(d);
        }
        return;
    }
    auto* job = new DecodeJob;
    job->path = s.path;
    job->plain = plain;
    s.job = job;
    Decoding& d = decoding();
    std::lock_guard<std::mutex> hold(d.lock);
    (urgent ? d.urgent : d.ahead).push_back(job);
    startWorkers(d);
}

DrawPixels takeDecoding(PictureSource& s)
{
    DecodeJob* job = s.job;
    s.job = nullptr;
    if (!job) return {};
    Decoding& d = decoding();
    std::unique_lock<std::mutex> hold(d.lock);
    if (job->state == DecodeJob::WAITING) {
        // Quicker than waiting for a worker to come to it.
        if (!removeFrom(d.urgent, job)) removeFrom(d.ahead, job);
        job->state = DecodeJob::DECODING;
        hold.unlock();
        DrawPixels outcome = decodeForDrawing(job->path, job->plain);
        delete job;
        return outcome;
    }
    d.done.wait(hold, [job] { return job->state == DecodeJob::DONE; });
    DrawPixels outcome = std::move(job->outcome);
    job->outcome.pixels = nullptr;
    delete job;
    return outcome;
}

void dropDecoding(PictureSource& s)
{
    DecodeJob* job = s.job;
    s.job = nullptr;
    if (!job) return;
    Decoding& d = decoding();
    std::lock_guard<std::mutex> hold(d.lock);
    switch (job->state) {
    case DecodeJob::WAITING:
        if (!removeFrom(d.urgent, job)) removeFrom(d.ahead, job);
        freeJob(job);
        break;
    case DecodeJob::DECODING: job->dropped = true; break;
    case DecodeJob::DONE: freeJob(job); break;
    }
}

std::size_t decodedBytes(const PictureSource& s)
{
    if (!s.job) return 0;
    Decoding& d = decoding();
    std::lock_guard<std::mutex> hold(d.lock);
    const SDL_Surface* pixels = s.job->state == DecodeJob::DONE ? s.job->outcome.pixels : nullptr;
    return pixels ? static_cast<std::size_t>(pixels->pitch) * static_cast<std::size_t>(pixels->h) : 0;
}

bool decodingFinishedSince()
{
    Decoding& d = decoding();
    std::lock_guard<std::mutex> hold(d.lock);
    const bool finished = d.finished;
    d.finished = false;
    return finished;
}

void stopDecoding()
{
    Decoding& d = decoding();
    std::unique_lock<std::mutex> hold(d.lock);
    std::deque<DecodeJob*> urgent, ahead;
    urgent.swap(d.urgent);
    ahead.swap(d.ahead);
    d.done.wait(hold, [&d] { return d.workers == 0; });
    d.urgent.swap(urgent);
    d.ahead.swap(ahead);
}

}  // namespace plat::detail

namespace plat::test {

void awaitDecoding()
{
    Decoding& d = decoding();
    std::unique_lock<std::mutex> hold(d.lock);
    startWorkers(d);
    d.done.wait(hold, [&d] { return d.workers == 0 && d.urgent.empty() && d.ahead.empty(); });
}

}  // namespace plat::test
