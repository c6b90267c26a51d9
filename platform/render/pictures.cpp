/*
 * Turns picture files into SDL textures, held in a map by file and size. A picture comes in
 * through get() when it is drawn, through rasterise_together() on helper threads, or through
 * ask_ahead() and the worker behind it; each way ends in adopt(), which makes the texture and
 * counts its bytes. begin_frame() opens a frame: it takes in what the worker has finished and,
 * once in a visit, sweeps out what that visit has not drawn. The map and the renderer belong to
 * the calling thread, and the worker shares only the Ahead queues, under their lock.
 */
#include "platform/render/pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "engine/text.h"
#include "platform/render/turning.h"

namespace platform {
namespace {

// Compares backwards from the last character. Only `s` is put in lower case, so `tail` must be
// given in lower case: "A.SVG" ends with ".svg".
bool ends_with(const std::string& s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    return std::equal(tail.rbegin(), tail.rend(), s.rbegin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

// True when no pixel lets anything behind it show through.
bool fully_opaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    // Pixels are read as Uint32 below, so an alpha format of another width counts as not opaque.
    // That costs no more than the covering shortcut in prepare_sprite().
    bool opaque = s->format->BytesPerPixel == 4;
    const Uint32 amask = s->format->Amask;
    for (int y = 0; opaque && y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & amask) != amask) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

// Pixels of the picture's one colour kept around the inner box, so that smoothing at the box's
// edge samples only that colour.
constexpr int rim_margin = 2;

// The one colour around the picture's middle, if its edge is all one colour.
Pictures::Picture::Rim find_rim(SDL_Surface* s) {
    Pictures::Picture::Rim rim;
    // A rim left at its defaults has `uniform` false, which keeps frame_rim() from being used.
    if (s->format->BytesPerPixel != 4 || s->w < 1 || s->h < 1) return rim;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return rim;
    auto row = [s](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    };
    const Uint32 c = row(0)[0];
    // A fully transparent pixel is one colour whatever its channels say.
    const Uint32 amask = s->format->Amask;
    auto same = [c, amask](Uint32 p) {
        return p == c || (amask && (p & amask) == 0 && (c & amask) == 0);
    };
    // The top left pixel sets the colour, and the whole edge must match it before the inside is
    // searched.
    bool edge = true;
    for (int x = 0; edge && x < s->w; ++x) edge = same(row(0)[x]) && same(row(s->h - 1)[x]);
    for (int y = 0; edge && y < s->h; ++y) edge = same(row(y)[0]) && same(row(y)[s->w - 1]);
    if (edge) {
        // The box starts inside out, so the first differing row sets it. If no row differs, x0
        // stays above x1 and the rim keeps its empty box.
        int x0 = s->w, y0 = s->h, x1 = 0, y1 = 0;
        for (int y = 0; y < s->h; ++y) {
            const Uint32* r = row(y);
            int first = 0;
            while (first < s->w && same(r[first])) ++first;
            if (first == s->w) continue;
            // Needs no lower bound: the pixel at `first` differs, so the search stops there at the
            // latest.
            int last = s->w - 1;
            while (same(r[last])) --last;
            x0 = std::min(x0, first), x1 = std::max(x1, last + 1);
            y0 = std::min(y0, y), y1 = y + 1;
        }
        rim.uniform = true;
        if (x0 < x1) {
            // With differing pixels in columns 10 to 19 of a picture 100 wide, x0 and x1 are 10
            // and 20, and become 8 and 22 with the margin. The clamps keep the box inside the
            // picture.
            rim.x0 = std::max(0, x0 - rim_margin), rim.x1 = std::min(s->w, x1 + rim_margin);
            rim.y0 = std::max(0, y0 - rim_margin), rim.y1 = std::min(s->h, y1 + rim_margin);
        }
        SDL_GetRGBA(c, s->format, &rim.r, &rim.g, &rim.b, &rim.a);
        // Transparent pixels matched whatever their channels held, so those of this one pixel mean
        // nothing.
        if (amask && (c & amask) == 0) rim.r = rim.g = rim.b = 0;
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return rim;
}

}  // namespace

namespace {

// The picture of `file` rasterised at width x height (SVG) or at its own size: the part of
// loading that needs no renderer, so a worker thread may do it. nullptr with SDL's error set.
SDL_Surface* rasterise(const std::string& path, const std::string& file, int width, int height) {
    // The bytes are read here, from regular files only: SDL would block on a FIFO, and its SVG
    // loader crashes when handed a directory.
    const std::optional<std::string> bytes = engine::read_file(path);
    // Failures found here set SDL's error themselves, because adopt() prints SDL_GetError() as the
    // reason.
    if (!bytes) {
        SDL_SetError("not a readable file");
        return nullptr;
    }
    // SDL takes the length as an int, so a larger file would not survive the cast below.
    if (bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        SDL_SetError("too large");
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    if (SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()))) {
        surface =
            ends_with(file, ".svg") ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_Load_RW(rw, 0);
        // Neither loader closes the stream as called here, so it is closed once for both. It reads
        // straight from `bytes`, which must outlive it.
        SDL_RWclose(rw);
    }
    return surface;
}

// "a.svg" at 64 x 48 becomes "a.svg@64x48". holds() relies on the '@' straight after the file
// name.
std::string key_of(const std::string& file, int width, int height) {
    return file + '@' + std::to_string(width) + 'x' + std::to_string(height);
}

}  // namespace

// Pictures asked for ahead are rasterised by a worker thread; the textures are made on the
// renderer's thread as the frames begin.
struct Pictures::Ahead {
    SDL_Thread* thread = nullptr;
    // Guards jobs, done, busy and stop. The worker touches neither `queued` nor the generation
    // below, so the renderer's thread may read those without it.
    SDL_mutex* lock = nullptr;
    SDL_cond* wake = nullptr;
    SDL_cond* idle = nullptr;
    struct Job {
        std::string key, path, file;
        int w = 0, h = 0;
        // The value of Ahead::generation when the job was asked for; clear() raises that one,
        // which marks older jobs as out of date.
        long generation = 0;
        SDL_Surface* surface = nullptr;  // the result
        // SDL keeps its error per thread, so the worker's message has to travel with the job.
        std::string error;
    };
    std::deque<Job> jobs, done;
    // busy stays true from the first job taken until the queue is found empty, not just during one
    // job.
    bool busy = false, stop = false;
    long generation = 0;
    std::set<std::string> queued;  // keys asked for and not yet taken in

    static int run(void* data) {
        auto* a = static_cast<Ahead*>(data);
        SDL_LockMutex(a->lock);
        while (!a->stop) {
            if (a->jobs.empty()) {
                a->busy = false;
                SDL_CondBroadcast(a->idle);
                // Waiting gives up the lock. The loop then looks at `stop` and `jobs` afresh, so a
                // wake-up without cause does no harm.
                SDL_CondWait(a->wake, a->lock);
                continue;
            }
            a->busy = true;
            Job job = std::move(a->jobs.front());
            a->jobs.pop_front();
            // Rasterising is the slow part and runs unlocked, so the renderer's thread can ask and
            // take in meanwhile.
            SDL_UnlockMutex(a->lock);
            job.surface = rasterise(job.path, job.file, job.w, job.h);
            if (!job.surface) job.error = SDL_GetError();
            SDL_LockMutex(a->lock);
            a->done.push_back(std::move(job));
        }
        SDL_UnlockMutex(a->lock);
        return 0;
    }
};

Pictures::Pictures(SDL_Renderer* sdl, std::string sprite_dir)
    : sdl_(sdl), sprite_dir_(std::move(sprite_dir)) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// The worker is joined before the pictures go. The renderer must still exist here, since clear()
// destroys textures made from it.
Pictures::~Pictures() {
    stop_ahead();
    clear();
}

std::size_t Pictures::count() const {
    return static_cast<std::size_t>(std::count_if(
        held_.begin(), held_.end(), [](const auto& kv) { return kv.second.picture.texture; }));
}

bool Pictures::holds(const std::string& file) const {
    const std::string prefix = file + '@';
    // Keys sort by text, so all sizes of one file lie side by side from here. Entries that failed
    // to load have no texture and do not count.
    for (auto it = held_.lower_bound(prefix); it != held_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        if (it->second.picture.texture) return true;
    }
    return false;
}

void Pictures::release(Entry& e) {
    if (!e.picture.texture) return;
    SDL_DestroyTexture(e.picture.texture);
    e.picture.texture = nullptr;
    if (e.picture.pixels) {
        // e.bytes stands in both totals when pixels are kept, so both must be lowered before it is
        // zeroed.
        pixel_bytes_ -= e.bytes;
        SDL_FreeSurface(e.picture.pixels);
    }
    e.picture.pixels = nullptr;
    bytes_ -= e.bytes;
    e.bytes = 0;
}

void Pictures::clear() {
    for (auto& [key, e] : held_) release(e);
    held_.clear();
    // What was asked for ahead is of the old size: dropped as it comes.
    if (ahead_) {
        SDL_LockMutex(ahead_->lock);
        // The job in the worker's hands and the finished ones cannot be called back here;
        // take_ahead() sees their old generation and frees them.
        ++ahead_->generation;
        for (Ahead::Job& j : ahead_->jobs) ahead_->queued.erase(j.key);
        ahead_->jobs.clear();
        SDL_UnlockMutex(ahead_->lock);
    }
}

void Pictures::begin_frame(long visit, std::vector<std::uint64_t>& released) {
    rasterised_ = 0;
    if (visit != visit_) {
        // Must be set before take_ahead(), which stamps new entries with it.
        visit_ = visit;
        visit_frames_ = 1;
        swept_ = false;
        take_ahead();
        return;
    }
    ++visit_frames_;
    take_ahead();
    // The first frame of a visit counts as 1, so the sweep comes as the 60th begins, and then not
    // again in that visit.
    if (swept_ || visit_frames_ < keep_frames) return;
    swept_ = true;
    for (auto it = held_.begin(); it != held_.end();) {
        Entry& e = it->second;
        // A picture that cannot be loaded stays known, so it is not tried and reported again.
        if (e.last_visit == visit_ || !e.picture.texture) {
            ++it;
            continue;
        }
        released.push_back(e.picture.serial);
        release(e);
        it = held_.erase(it);
    }
}

// `surface` is freed here in every case. When it is nullptr, the caller must have left the reason
// in SDL's error.
void Pictures::adopt(Entry& e, SDL_Surface* surface, const std::string& path) {
    SDL_Texture* texture = nullptr;
    if (surface) {
        e.picture.opaque = fully_opaque(surface);
        e.picture.rim = find_rim(surface);
        texture = SDL_CreateTextureFromSurface(sdl_, surface);
        if (texture && software_ && surface->w <= kept_pixels_side &&
            surface->h <= kept_pixels_side)
            e.picture.pixels = premultiplied(surface);
        SDL_FreeSurface(surface);
    }
    if (texture) {
        // The size comes from the texture, as formats other than SVG ignore the size asked for.
        SDL_QueryTexture(texture, nullptr, nullptr, &e.picture.w, &e.picture.h);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        e.picture.texture = texture;
        e.picture.serial = next_serial_++;
        // Four bytes a pixel: 200 x 100 gives 80000. The cast comes first so that the product is
        // not worked out in int.
        e.bytes = static_cast<std::size_t>(e.picture.w) * e.picture.h * 4;
        if (e.picture.pixels) pixel_bytes_ += e.bytes;
        bytes_ += e.bytes;
    } else {
        std::fprintf(stderr, "render: cannot load picture %s (%s); drawing a magenta box\n",
                     path.c_str(), SDL_GetError());
    }
}

const Pictures::Picture& Pictures::get(const std::string& file, int width, int height) {
    const std::string key = key_of(file, width, height);
    // The entry is made before loading and stays if that fails, so a broken file is tried once per
    // key until clear(). Map entries do not move, so the returned reference holds until the
    // picture is let go.
    auto [it, fresh] = held_.try_emplace(key);
    Entry& e = it->second;
    e.last_visit = visit_;
    if (!fresh) return e.picture;
    ++rasterised_;
    const std::string path = sprite_dir_ + file;
    adopt(e, rasterise(path, file, width, height), path);
    return e.picture;
}

bool Pictures::start_ahead() {
    if (ahead_) return true;
    auto a = std::make_unique<Ahead>();
    a->lock = SDL_CreateMutex();
    a->wake = SDL_CreateCond();
    a->idle = SDL_CreateCond();
    if (a->lock && a->wake && a->idle)
        a->thread = SDL_CreateThread(&Ahead::run, "pictures", a.get());
    // Any of the three may be missing here. ahead_ stays empty, which turns the other ahead calls
    // into no-ops.
    if (!a->thread) {
        if (a->idle) SDL_DestroyCond(a->idle);
        if (a->wake) SDL_DestroyCond(a->wake);
        if (a->lock) SDL_DestroyMutex(a->lock);
        return false;
    }
    // The thread holds a pointer to the Ahead itself, which stays where it is when its owner
    // changes.
    ahead_ = std::move(a);
    return true;
}

void Pictures::stop_ahead() {
    if (!ahead_) return;
    Ahead& a = *ahead_;
    SDL_LockMutex(a.lock);
    // Set under the lock, or the worker could miss the signal between testing `stop` and going to
    // wait.
    a.stop = true;
    SDL_CondSignal(a.wake);
    SDL_UnlockMutex(a.lock);
    // Waits out the job in hand at most; queued ones are not begun. Only after this may the
    // queues, conditions and lock be freed.
    SDL_WaitThread(a.thread, nullptr);
    for (auto* q : {&a.jobs, &a.done})
        for (Ahead::Job& j : *q)
            if (j.surface) SDL_FreeSurface(j.surface);
    SDL_DestroyCond(a.idle);
    SDL_DestroyCond(a.wake);
    SDL_DestroyMutex(a.lock);
    ahead_.reset();
}

void Pictures::ask_ahead(const std::string& file, int width, int height) {
    if (!ahead_) return;
    std::string key = key_of(file, width, height);
    if (held_.count(key) || ahead_->queued.count(key)) return;
    Ahead& a = *ahead_;
    // Copied in here because the key is moved into the job below.
    a.queued.insert(key);
    SDL_LockMutex(a.lock);
    a.jobs.push_back(
        {std::move(key), sprite_dir_ + file, file, width, height, a.generation, nullptr, {}});
    SDL_CondSignal(a.wake);
    SDL_UnlockMutex(a.lock);
}

void Pictures::take_ahead(bool all) {
    if (!ahead_) return;
    Ahead& a = *ahead_;
    std::deque<Ahead::Job> done;
    SDL_LockMutex(a.lock);
    // A frame takes in a few pictures at most: making textures costs too (a GL upload).
    std::size_t bytes = 0;
    // The limit is tested before each picture, so one always gets in, however large. Of several 3
    // MiB pictures, two are taken: 3 is under 4, 6 is not.
    while (!a.done.empty() && (all || done.empty() || bytes < ahead_bytes_per_frame)) {
        const Ahead::Job& j = a.done.front();
        if (j.surface) bytes += std::size_t(j.surface->w) * j.surface->h * 4;
        done.push_back(std::move(a.done.front()));
        a.done.pop_front();
    }
    // Textures are made after unlocking, so the worker is not held up by them.
    SDL_UnlockMutex(a.lock);
    for (Ahead::Job& j : done) {
        a.queued.erase(j.key);
        // Drawn meanwhile (rasterised on the spot), or asked for at a size since let go.
        if (j.generation != a.generation || held_.count(j.key)) {
            if (j.surface) SDL_FreeSurface(j.surface);
            continue;
        }
        Entry& e = held_[j.key];
        // Made for the room in play: it stays through this visit's sweep like what it draws.
        e.last_visit = visit_;
        // Puts the worker's message back as this thread's error for adopt() to print; "%s" keeps
        // percent signs in it from being read as formats.
        if (!j.surface) SDL_SetError("%s", j.error.c_str());
        adopt(e, j.surface, j.path);
    }
}

void Pictures::rasterise_together(const std::vector<Wanted>& wanted) {
    struct Job {
        std::string key, path, file;
        int w, h;
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    std::vector<Job> jobs;
    std::set<std::string> seen;
    for (const Wanted& w : wanted) {
        std::string key = key_of(w.file, w.w, w.h);
        // Drops what is held and what the list repeats, so each key is rasterised once.
        if (held_.count(key) || !seen.insert(key).second) continue;
        jobs.push_back({std::move(key), sprite_dir_ + w.file, w.file, w.w, w.h, nullptr, {}});
    }
    // A single picture gains nothing from threads and is left to get().
    if (jobs.size() < 2) return;
    struct Shared {
        std::vector<Job>* jobs;
        std::atomic<std::size_t> next{0};
    } shared{&jobs};
    auto work = [](void* data) {
        auto* sh = static_cast<Shared*>(data);
        // fetch_add hands each index to one thread only, so the jobs themselves need no lock.
        for (std::size_t i; (i = sh->next.fetch_add(1)) < sh->jobs->size();) {
            Job& j = (*sh->jobs)[i];
            j.surface = rasterise(j.path, j.file, j.w, j.h);
            if (!j.surface) j.error = SDL_GetError();
        }
        return 0;
    };
    std::vector<SDL_Thread*> helpers;
    // This thread works too: two jobs need one helper, ten get all three.
    const std::size_t count = std::min<std::size_t>(helper_threads, jobs.size() - 1);
    for (std::size_t t = 0; t < count; ++t)
        if (SDL_Thread* th = SDL_CreateThread(work, "pictures", &shared)) helpers.push_back(th);
    // Also finishes every job alone if no helper could be started.
    work(&shared);
    // The helpers use `shared` and `jobs` on this stack, so they must end before the results are
    // read.
    for (SDL_Thread* th : helpers) SDL_WaitThread(th, nullptr);
    for (Job& j : jobs) {
        auto [it, fresh] = held_.try_emplace(j.key);
        Entry& e = it->second;
        e.last_visit = visit_;
        if (!fresh) {
            if (j.surface) SDL_FreeSurface(j.surface);
            continue;
        }
        if (!j.surface) SDL_SetError("%s", j.error.c_str());
        ++rasterised_;
        adopt(e, j.surface, j.path);
    }
}

void Pictures::wait_ahead() {
    if (!ahead_) return;
    Ahead& a = *ahead_;
    // Both tests below are needed: a job may be queued before the worker wakes, and the last one
    // may be in hand with the queue empty.
    SDL_LockMutex(a.lock);
    while (a.busy || !a.jobs.empty()) SDL_CondWait(a.idle, a.lock);
    SDL_UnlockMutex(a.lock);
    take_ahead(true);
}

}  // namespace platform
