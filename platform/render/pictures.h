#pragma once
// The pictures as textures: rasterised by need at the size they are drawn at, kept while the
// room in play draws them, let go once no room in play has drawn them for a while.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

class Pictures {
  public:
    struct Picture {
        SDL_Texture* texture = nullptr;  // nullptr: cannot be loaded (said once)
        int w = 0, h = 0;                // raster pixels
        bool opaque = false;             // every pixel fully opaque
        std::uint64_t serial = 0;        // new for every texture made; never reused
        // Its pixels (premultiplied ARGB8888), kept beside the texture by a software renderer for
        // pictures up to kept_pixels_side a side, which it turns itself; nullptr otherwise.
        SDL_Surface* pixels = nullptr;
        // Every pixel outside the inner box [x0, x1) x [y0, y1) (raster pixels, at least two
        // pixels inside the picture's own edge) is the one colour `rim`: such a picture can be
        // drawn as its inner box and plain fills. An empty box: the whole picture is that colour.
        struct Rim {
            bool uniform = false;
            std::uint8_t r = 0, g = 0, b = 0, a = 0;
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        } rim;
    };

    // Frames a picture stays after the room that drew it is left, so that a room change and
    // back does not rasterise everything again.
    static constexpr long keep_frames = 60;
    static constexpr int kept_pixels_side = 1024;

    Pictures(SDL_Renderer* sdl, std::string sprite_dir);
    ~Pictures();
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The picture rasterised at width x height pixels (SVG), or at its own size (other
    // formats), loaded now when it is not held; marks it drawn in this frame.
    const Picture& get(const std::string& file, int width, int height);

    // A frame of room visit `visit` begins. Once a visit is keep_frames old, pictures no frame
    // of it has drawn are let go; their serials are added to `released`, for caches built on
    // them.
    void begin_frame(long visit, std::vector<std::uint64_t>& released);
    // Lets go of every picture (the raster size changed).
    void clear();

    std::size_t bytes() const { return bytes_; }
    // Bytes of the pixels a software renderer keeps beside the textures, to turn them.
    std::size_t pixel_bytes() const { return pixel_bytes_; }
    std::size_t count() const;
    // Whether the picture is held now, at any size.
    bool holds(const std::string& file) const;
    // Pictures rasterised on the spot, when drawn, since the frame began.
    int rasterised() const { return rasterised_; }

    // Pictures asked for ahead are rasterised by a worker thread and made textures of as frames
    // begin, so that drawing them first costs a frame nothing. False where no thread can be
    // had (then asking ahead does nothing).
    bool start_ahead();
    // Asks for a picture at width x height pixels before it is drawn; held through the visit
    // in play once made.
    void ask_ahead(const std::string& file, int width, int height);
    // Makes textures of what the worker has rasterised: a few MiB of it, or all (begin_frame
    // takes a few each frame).
    void take_ahead(bool all = false);
    static constexpr std::size_t ahead_bytes_per_frame = 4u << 20;
    // Waits until everything asked for ahead is rasterised, and takes it in: for tests.
    void wait_ahead();
    // Pictures not held yet are rasterised on a few threads side by side and held, as get()
    // would one after the other.
    struct Wanted {
        std::string file;
        int w = 0, h = 0;
    };
    void rasterise_together(const std::vector<Wanted>& wanted);
    static constexpr int helper_threads = 3;

  private:
    struct Entry {
        Picture picture;
        std::size_t bytes = 0;
        long last_visit = 0;
    };
    void release(Entry& e);
    // Makes the entry's texture of `surface` (taking it), or reports what failed.
    void adopt(Entry& e, SDL_Surface* surface, const std::string& path);
    void stop_ahead();
    struct Ahead;
    std::unique_ptr<Ahead> ahead_;
    int rasterised_ = 0;

    SDL_Renderer* sdl_;
    bool software_ = false;
    std::string sprite_dir_;
    std::map<std::string, Entry> held_;  // by file@WxH
    std::size_t bytes_ = 0;
    std::size_t pixel_bytes_ = 0;
    std::uint64_t next_serial_ = 1;
    long visit_ = -1;
    long visit_frames_ = 0;  // frames shown of the current visit
    bool swept_ = false;     // the current visit has let go of what it does not draw
};

}  // namespace platform
