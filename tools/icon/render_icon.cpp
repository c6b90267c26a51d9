// crystal-render-icon: rasterises the game's SVG icon into a square PNG of a given size, with
// the same SVG loader the game draws its sprites with.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: crystal-render-icon ICON.svg SIZE OUT.png\n");
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    if (*end != '\0' || size < 1 || size > 4096) {
        std::fprintf(stderr, "crystal-render-icon: '%s' is no size from 1 to 4096\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "crystal-render-icon: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    const int side = static_cast<int>(size);
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, side, side);
    SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "crystal-render-icon: %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    // The loader keeps the aspect ratio: a picture that is not square is an error here, since
    // icon themes want exact sizes.
    if (picture->w != side || picture->h != side) {
        std::fprintf(stderr, "crystal-render-icon: %s renders %dx%d, not %dx%d\n", argv[1],
                     picture->w, picture->h, side, side);
        SDL_FreeSurface(picture);
        return 1;
    }
    const int saved = IMG_SavePNG(picture, argv[3]);
    SDL_FreeSurface(picture);
    if (saved != 0) {
        std::fprintf(stderr, "crystal-render-icon: cannot write %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    return 0;
}
