#pragma once
// The game state: every global value of the game, each reachable by its name.

#include <span>
#include <string_view>

namespace state {

// One flat set of numbers shared by every screen and room. Members are named exactly as the
// values they hold; flags are 0 or 1. Default member values are the first values.
struct GameState {
    // Saved: six values per level key.
    double beginning = 0, beginning_diamond = 0, beginning_crown = 0;
    double ac_beginning = 0, ac_beginning_diamond = 0, ac_beginning_crown = 0;
    double origin = 0, origin_diamond = 0, origin_crown = 0;
    double ac_origin = 0, ac_origin_diamond = 0, ac_origin_crown = 0;
    double memories = 0, memories_diamond = 0, memories_crown = 0;
    double ac_memories = 0, ac_memories_diamond = 0, ac_memories_crown = 0;
    double story = 0, story_diamond = 0, story_crown = 0;
    double ac_story = 0, ac_story_diamond = 0, ac_story_crown = 0;
    double neon = 0, neon_diamond = 0, neon_crown = 0;
    double ac_neon = 0, ac_neon_diamond = 0, ac_neon_crown = 0;
    double ball = 0, ball_diamond = 0, ball_crown = 0;
    double ac_ball = 0, ac_ball_diamond = 0, ac_ball_crown = 0;
    double sky = 0, sky_diamond = 0, sky_crown = 0;
    double ac_sky = 0, ac_sky_diamond = 0, ac_sky_crown = 0;
    double starrysky = 0, starrysky_diamond = 0, starrysky_crown = 0;
    double ac_starrysky = 0, ac_starrysky_diamond = 0, ac_starrysky_crown = 0;

    // Saved: skin fragment counts, then the per-level fragment flags.
    double steaks_xianbei = 0, steaks_rainbowcat = 0, steaks_nightmare = 0, steaks_cloud = 0,
           steaks_star = 0;
    double steaks_origin = 0, steaks_ball = 0, steaks_story = 0, steaks_sky = 0,
           steaks_starrysky = 0;

    // Saved: owned skins, challenge progress, deaths and sound settings.
    double rainbowcat = 0, nightmare = 0, mengnan = 0, cloud = 0, star = 0;
    double cl_dark = 0, cl_speed = 0, cl_yaohuang = 0;
    double death = 0;
    double music = 1, sounds = 1;

    // Settings that live for one program run.
    double mobile = 1;
    double zhenshu = 0;
    double skins_choose = 0;

    // The current run.
    double lech = 0, easy = 0, dark = 0;
    double save = 0, save_tongji = 0, save_use = 0, save_diamond = 0;
    double diamond_get = 0, fuhuo = 0, jn_mengnan = 0, paopao = 0;
    double x = 0, y = 0, x_chazhi = 0, y_chazhi = 0;

    // Stage counters of single levels.
    double kaiguan = 0;
    double n_road = 0, n_bgd = 0;
    double b_diban = 0, ball_init = 0, ball_rvi = 0, ball_color = 0, ball_black = 0;
    double m_kaiguan = 0;
    double sky_road = 0, sky_key = 0, sky_kaiguan = 0;
    double starrysky_road = 0, starrysky_key1 = 0, starrysky_key2 = 0, starrysky_kaiguan = 0,
           starrysky_donghua = 0;

    // Menus.
    double bgdc = 0, press = 0;

    // The member called `name`, or nullptr when no value has that name.
    double* find(std::string_view name);
    const double* find(std::string_view name) const;
};

struct GameStateField {
    std::string_view name;
    double GameState::*member;
};

// Every value of the game state, each once, in declaration order.
std::span<const GameStateField> game_state_fields();

// The one game state of the program.
GameState& g();

// Puts every value of g() back to its first value.
void reset();

}  // namespace state
