// Decoding pictures and samples ahead on worker threads (KPrefetch).
//
// The workers take the files in their order. A picture is only tried and
// keeps nothing but its size, so they take any picture still waiting; a
// sample's sound is kept until it is asked for, so they hold no more than
// kSamplesHeld of them at a time (started, or decoded and not yet taken),
// and decoded sound does not pile up while a large file holds up the line.
// Within that bound the samples decode while the caller is still busy with
// the files before them, or with anything else. They only decode: the caller makes
// the sound objects, and learns of each success or failure when it asks for
// that file, as if it had decoded the file itself. A picture is only tried:
// its size or its failure is kept, not its pixels, which are decoded again
// when it is first drawn.
#include "KPrefetch.h"

#include "Headless.h"
#include "Internal.h"
#include "Pictures.h"
#include "Platform.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace plat {

struct PrefetchQueue {
    struct Job {
        KPrefetch::Kind kind = KPrefetch::PICTURE;
        std::string path;
        // WAITING: not started; DECODING: a worker or the caller has it;
        // DONE: decoded (or failed), waiting to be taken; GONE: taken or dropped.
        enum State { WAITING, DECODING, DONE, GONE } state = WAITING;
        int width = 0;  // a picture that decodes
        int height = 0;
        Mix_Chunk* chunk = nullptr;
        std::string problem;
        // The file as the worker found it, by the one stat made of it: its
        // data-file check, and a picture's identity for the picture cache.
        DataFileCheck check;
        bool checked = false;
        FileIdentity identity;
        bool identified = false;
        bool awaitingDevice = false;  // a sample's worker waits for the sound device
        bool declined = false;        // not decoded ahead: the caller does it
        bool passedOver = false;      // asked for after later files: never taken
    };

    std::mutex lock;
    std::condition_variable workable;  // workers: work to start, the device, or the end
    std::condition_variable done;      // the caller: a job decoded
    std::vector<Job> jobs;
    std::size_t next = 0;  // jobs before it are started, taken or passed over
    std::size_t head = 0;  // jobs before it were taken or passed over
    // Samples started and not yet taken or dropped: they hold their sound.
    static constexpr std::size_t kSamplesHeld = 32;
    std::size_t held = 0;
    bool stopping = false;
    bool soundReady = false;    // the device is open: samples may be decoded
    bool soundOff = false;      // it could not be opened
    bool deviceComing = false;  // a thread of its own opens it: it will be one or the other
    // SDL's own threads: SDL frees what it keeps for a thread (its error
    // text) when one of its threads ends, not when another kind does.
    std::vector<SDL_Thread*> workers;
    PrefetchQueue* outer = nullptr;  // the one this replaced, alive until this ends
    std::vector<SDL_PixelFormat*> formats;

    // Decodes outside the lock; the device's format is fixed while it is open.
    // The file is looked at once, before anything opens it.
    static void decode(Job& job, const std::string& path, KPrefetch::Kind kind)
    {
        struct stat st;
        job.check = plat::detail::checkDataFile(path, st);
        job.checked = true;
        if (job.check.kind == DataFileCheck::NOT_REGULAR) {
            job.declined = true;
        } else if (kind == KPrefetch::PICTURE) {
            plat::detail::pictureFileDecodes(path, job.check, job.width, job.height, job.problem);
            if (job.check.kind != DataFileCheck::MISSING) {
                job.identity = plat::detail::identityOf(path, st);
                job.identified = true;
            }
        } else {
            if (job.check.kind == DataFileCheck::FINE) job.chunk = plat::detail::decodeOggSample(path);
            job.declined = job.chunk == nullptr;
        }
    }

    // The first job a worker may start, or jobs.size(); more: some job is
    // still waiting.
    std::size_t startable(bool& more)
    {
        while (next < jobs.size() && jobs[next].state != Job::WAITING) ++next;
        more = next < jobs.size();
        for (std::size_t i = next; i < jobs.size(); ++i)
            if (jobs[i].state == Job::WAITING && (jobs[i].kind == KPrefetch::PICTURE || held < kSamplesHeld)) return i;
        return jobs.size();
    }

    void work()
    {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            std::size_t start = jobs.size();
            bool more = false;
            workable.wait(hold, [&] {
                if (stopping) return true;
                start = startable(more);
                return start < jobs.size() || !more;
            });
            if (stopping || start >= jobs.size()) return;
            Job& job = jobs[start];
            job.state = Job::DECODING;
            if (job.kind == KPrefetch::SAMPLE) {
                ++held;
                job.awaitingDevice = true;
                workable.wait(hold, [this] { return stopping || soundReady || soundOff; });
                job.awaitingDevice = false;
                if (stopping) return;
                if (!soundReady) {
                    job.declined = true;
                    job.state = Job::DONE;
                    done.notify_all();
                    continue;
                }
            }
            const std::string path = job.path;
            const KPrefetch::Kind kind = job.kind;
            Job result;
            hold.unlock();
            decode(result, path, kind);
            hold.lock();
            result.kind = job.kind;
            result.path = std::move(job.path);
            result.passedOver = job.passedOver;
            result.state = Job::DONE;
            job = std::move(result);
            if (job.passedOver) drop(job);
            done.notify_all();
        }
    }

    // The check a worker made of the file, waited for when it is being
    // decoded; false when no worker has it, or when its worker waits for a
    // sound device that only the caller would open. Only the next few files
    // are looked at: the walk asks for the one it is at.
    bool checked(const std::string& path, DataFileCheck& out)
    {
        std::unique_lock<std::mutex> hold(lock);
        const std::size_t end = std::min(jobs.size(), head + kLookedAt);
        for (std::size_t i = head; i < end; ++i) {
            Job& job = jobs[i];
            if (job.path != path || job.state == Job::GONE) continue;
            if (job.state == Job::WAITING) return false;
            done.wait(hold,
                      [this, &job] { return job.state != Job::DECODING || (job.awaitingDevice && !deviceComing); });
            if (job.state != Job::DONE || !job.checked) return false;
            out = job.check;
            return true;
        }
        return false;
    }
    static constexpr std::size_t kLookedAt = 16;

    // Frees what was decoded for a job that will not be asked for.
    void drop(Job& job)
    {
        if (job.kind == KPrefetch::SAMPLE && job.state == Job::DONE) --held;
        if (job.chunk) Mix_FreeChunk(job.chunk);
        job.chunk = nullptr;
        job.state = Job::GONE;
    }

    // The job of that file, once decoded; null when the file is not here or
    // was not decoded ahead. The caller owns what the job holds.
    bool take(KPrefetch::Kind kind, const std::string& path, Job& out)
    {
        std::unique_lock<std::mutex> hold(lock);
        if (workers.empty()) return false;
        std::size_t found = head;
        while (found < jobs.size() &&
               !(jobs[found].kind == kind && jobs[found].path == path && jobs[found].state != Job::GONE))
            ++found;
        if (found == jobs.size()) return false;
        // Files are asked for in order: those before this one that were not
        // asked for never will be.
        for (std::size_t i = head; i < found; ++i) {
            if (jobs[i].state == Job::WAITING || jobs[i].state == Job::DONE) drop(jobs[i]);
            else if (jobs[i].state == Job::DECODING) jobs[i].passedOver = true;
        }
        head = found + 1;
        workable.notify_all();
        Job& job = jobs[found];
        if (job.state == Job::WAITING) {
            // Not started yet: decoding it here is as quick as waiting.
            job.state = Job::GONE;
            return false;
        }
        done.wait(hold, [&job] { return job.state == Job::DONE; });
        out = job;
        if (job.kind == KPrefetch::SAMPLE) --held;
        job.chunk = nullptr;
        job.state = Job::GONE;
        workable.notify_all();
        return !out.declined;
    }

    void soundDevice(bool open)
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            (open ? soundReady : soundOff) = true;
        }
        workable.notify_all();
    }

    void stop()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        workable.notify_all();
        for (SDL_Thread* t : workers) SDL_WaitThread(t, nullptr);
        workers.clear();
        for (Job& job : jobs) drop(job);
        plat::detail::releasePixelFormats(formats);
    }
};

}  // namespace plat

namespace {

// The queue alive. The main thread sets it; the thread opening the sound
// device ahead tells it the outcome, under the lock.
std::mutex g_queueLock;
plat::PrefetchQueue* g_queue = nullptr;

}  // namespace

namespace plat::detail {

bool takeDecodedAhead(const std::string& path, int& width, int& height, std::string& problem, plat::FileIdentity& id,
                      bool& identified)
{
    PrefetchQueue::Job job;
    if (!g_queue || !g_queue->take(KPrefetch::PICTURE, path, job)) return false;
    width = job.width;
    height = job.height;
    problem = job.problem;
    id = job.identity;
    identified = job.identified;
    return true;
}

bool takeSampleDecodedAhead(const std::string& path, Mix_Chunk*& chunk)
{
    PrefetchQueue::Job job;
    if (!g_queue || !g_queue->take(KPrefetch::SAMPLE, path, job)) return false;
    chunk = job.chunk;
    return true;
}

void soundDeviceTried(bool open)
{
    // Every queue alive waits for the device, the replaced ones too.
    const std::lock_guard<std::mutex> hold(g_queueLock);
    for (PrefetchQueue* q = g_queue; q != nullptr; q = q->outer) q->soundDevice(open);
}

}  // namespace plat::detail

plat::DataFileCheck KPrefetch::check(const std::string& path)
{
    const std::string native = plat::nativePath(path);
    plat::DataFileCheck found;
    if (g_queue && g_queue->checked(native, found)) return found;
    return plat::checkDataFile(native);
}

KPrefetch::KPrefetch(const std::vector<File>& files) : queue_(new plat::PrefetchQueue), previous_(g_queue)
{
    plat::PrefetchQueue& q = *queue_;
    // Samples decode only into the device's own format, and never for the
    // recording back end of the tests, which opens no device.
    const bool samples = !plat::test::isRecordingAudio();
    for (const File& file : files) {
        if (file.kind == SAMPLE && !samples) continue;
        q.jobs.emplace_back();
        q.jobs.back().kind = file.kind;
        q.jobs.back().path = plat::nativePath(file.path);
    }
    const bool anySample =
        std::any_of(q.jobs.begin(), q.jobs.end(), [](const plat::PrefetchQueue::Job& j) { return j.kind == SAMPLE; });
    q.deviceComing = anySample && plat::detail::openSoundDeviceAhead();
    const std::size_t cores = static_cast<std::size_t>(std::max(1, SDL_GetCPUCount()));
    const std::size_t threads = std::min<std::size_t>({cores, 8, q.jobs.size()});
    if (threads > 0) {
        // The decoders set themselves up once, here, rather than racing to do
        // it in the workers.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        q.formats = plat::detail::holdPixelFormats();
        // Fewer workers, or none, when threads cannot be made: the caller
        // then decodes what no worker does.
        for (std::size_t i = 0; i < threads; ++i) {
            SDL_Thread* t = SDL_CreateThread(
                [](void* queue) {
                    static_cast<plat::PrefetchQueue*>(queue)->work();
                    return 0;
                },
                "vorl-decode", &q);
            if (!t) break;
            q.workers.push_back(t);
        }
    }
    // The device's state and the queue are taken together: an opening ahead
    // that ends after this tells this queue.
    const std::lock_guard<std::mutex> hold(g_queueLock);
    const int device = plat::detail::soundDeviceState();
    if (device >= 0) q.soundDevice(device > 0);
    q.outer = g_queue;
    g_queue = queue_;
}

KPrefetch::~KPrefetch()
{
    {
        const std::lock_guard<std::mutex> hold(g_queueLock);
        g_queue = previous_;
    }
    queue_->stop();
    delete queue_;
}
