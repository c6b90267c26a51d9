// bare-sdl: the reference for ./scripts/bench --compare. A window opened the way the game opens
// its own, showing 30 frames a second with SDL_Delay in between: clear and present, nothing
// else. With --layers it also draws the main menu's three backdrop pictures, tinted, every
// frame, as a bare program would without any cache.
//
//   bare-sdl [SECONDS] [--layers SPRITE_DIR]      SECONDS 0 (the default): until closed
//
// With CRYSTAL_REPORT_FIRST_FRAME set it says on stderr when its first frame was shown, on the
// same clock as the game (steady_clock).

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Layer {
    const char* file;
    int y, h;
    Uint8 r, g, b;  // the tint the menu gives it at its first hue
};

// spr_choose_bgd, spr_choose_mountains and spr_choose_bgd_zhelan, deepest first.
const Layer layers[] = {
    {"spr_choose_bgd.svg", 0, 720, 0, 255, 138},
    {"spr_choose_mountains.svg", 460, 260, 26, 225, 134},
    {"spr_choose_bgd_zhelan.svg", 0, 720, 0, 255, 138},
};

}  // namespace

int main(int argc, char** argv) {
    long seconds = 0;
    std::string sprite_dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--layers" && i + 1 < argc) {
            sprite_dir = argv[++i];
        } else {
            char* end = nullptr;
            seconds = std::strtol(argv[i], &end, 10);
            if (*end != '\0' || seconds < 0) {
                std::fprintf(stderr, "usage: bare-sdl [SECONDS] [--layers SPRITE_DIR]\n");
                return 2;
            }
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare-sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
            : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        std::fprintf(stderr, "bare-sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, 1280, 720);
    std::vector<SDL_Texture*> textures;
    if (!sprite_dir.empty()) {
        for (const Layer& l : layers) {
            const std::string path = sprite_dir + "/" + l.file;
            SDL_Texture* t = IMG_LoadTexture(renderer, path.c_str());
            if (!t) {
                std::fprintf(stderr, "bare-sdl: cannot load %s: %s\n", path.c_str(),
                             IMG_GetError());
                return 1;
            }
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t, l.r, l.g, l.b);
            textures.push_back(t);
        }
    }
    const bool report = std::getenv("CRYSTAL_REPORT_FIRST_FRAME") != nullptr;
    const Uint64 frame_ms = 1000 / 30;
    Uint64 next = SDL_GetTicks64();
    bool open = true;
    for (long frame = 0; open && (seconds == 0 || frame < seconds * 30); ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) open = false;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (std::size_t i = 0; i < textures.size(); ++i) {
            const SDL_Rect dst{0, layers[i].y, 1280, layers[i].h};
            SDL_RenderCopy(renderer, textures[i], nullptr, &dst);
        }
        SDL_RenderPresent(renderer);
        if (frame == 0 && report) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            std::fprintf(stderr, "first frame shown: %lld\n", static_cast<long long>(ns.count()));
        }
        next += frame_ms;
        const Uint64 now = SDL_GetTicks64();
        if (next > now)
            SDL_Delay(static_cast<Uint32>(next - now));
        else
            next = now;
    }
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
