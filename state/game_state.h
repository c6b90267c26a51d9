#pragma once
// The game state: every global value of the game, each reachable by its name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace state {

// One value of the game state, by its place among the names (`named_values()`).
struct Value {
    std::size_t index = static_cast<std::size_t>(-1);  // the default names no value
    friend bool operator==(Value, Value) = default;
};

// The values every game has, whatever its levels: members named exactly as the values they
// hold; flags are 0 or 1. Default member values are the first values.
struct CoreValues {
    // Saved: skin fragment counts.
    double steaks_xianbei = 0, steaks_rainbowcat = 0, steaks_nightmare = 0, steaks_cloud = 0,
           steaks_star = 0;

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
};

// One flat set of numbers shared by every screen and room: the core values as members, and
// the values the levels declare (their records) through their Value.
struct GameState : CoreValues {
    GameState();

    // Throws std::out_of_range for a Value no declaration gave.
    double& operator[](Value v);
    double operator[](Value v) const;

    // The value called `name`, or nullptr when no value has that name.
    double* find(std::string_view name);
    const double* find(std::string_view name) const;

  private:
    std::vector<double> declared_;  // in declaration order; may trail a late declaration
};

// Declares a value that every game state holds from now on, reachable by name; `first` is
// what a fresh state and reset() give it. Throws std::invalid_argument when the name is taken.
Value declare_value(std::string name, double first);

struct NamedValue {
    std::string_view name;
    Value value;
    double first;
};

// Every value of the game state, each once: the core values in declaration order, then the
// declared ones by name.
std::vector<NamedValue> named_values();
// The value called `name`, if there is one.
std::optional<Value> value_named(std::string_view name);
// The name of v, empty for a Value no declaration gave; it stays valid for the program's run.
std::string_view value_name(Value v);

// The one game state of the program.
GameState& g();

// Puts every value of g() back to its first value.
void reset();

}  // namespace state
