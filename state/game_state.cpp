/*
 * Gives each game value a number and a name, and turns either into a double inside a GameState.
 * Numbers below the size of kFields pick a CoreValues member; higher ones pick a slot of
 * declared_, in the order declare_value was called. The list of declarations is shared by the
 * program, while each state holds its own numbers and may lag behind that list. Name lookups go
 * through value_named to a Value, which operator[] then resolves.
 */
#include "state/game_state.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <stdexcept>

namespace state {
namespace {

// The name is spelled once, so a table row cannot name one value and point at another.
struct CoreField {
    std::string_view name;
    double CoreValues::*member;
};

#define CRYSTAL_FIELD(n)   \
    CoreField {            \
#n, &CoreValues::n \
    }

// A row's position is its Value index, so steaks_xianbei is 0 and press, the last of 53 rows, is
// 52. Keep the struct's order, since named_values promises it.
constexpr std::array kFields{
    CRYSTAL_FIELD(steaks_xianbei),
    CRYSTAL_FIELD(steaks_rainbowcat),
    CRYSTAL_FIELD(steaks_nightmare),
    CRYSTAL_FIELD(steaks_cloud),
    CRYSTAL_FIELD(steaks_star),
    CRYSTAL_FIELD(rainbowcat),
    CRYSTAL_FIELD(nightmare),
    CRYSTAL_FIELD(mengnan),
    CRYSTAL_FIELD(cloud),
    CRYSTAL_FIELD(star),
    CRYSTAL_FIELD(cl_dark),
    CRYSTAL_FIELD(cl_speed),
    CRYSTAL_FIELD(cl_yaohuang),
    CRYSTAL_FIELD(death),
    CRYSTAL_FIELD(music),
    CRYSTAL_FIELD(sounds),
    CRYSTAL_FIELD(mobile),
    CRYSTAL_FIELD(zhenshu),
    CRYSTAL_FIELD(skins_choose),
    CRYSTAL_FIELD(lech),
    CRYSTAL_FIELD(easy),
    CRYSTAL_FIELD(dark),
    CRYSTAL_FIELD(save),
    CRYSTAL_FIELD(save_tongji),
    CRYSTAL_FIELD(save_use),
    CRYSTAL_FIELD(save_diamond),
    CRYSTAL_FIELD(diamond_get),
    CRYSTAL_FIELD(fuhuo),
    CRYSTAL_FIELD(jn_mengnan),
    CRYSTAL_FIELD(paopao),
    CRYSTAL_FIELD(x),
    CRYSTAL_FIELD(y),
    CRYSTAL_FIELD(x_chazhi),
    CRYSTAL_FIELD(y_chazhi),
    CRYSTAL_FIELD(kaiguan),
    CRYSTAL_FIELD(n_road),
    CRYSTAL_FIELD(n_bgd),
    CRYSTAL_FIELD(b_diban),
    CRYSTAL_FIELD(ball_init),
    CRYSTAL_FIELD(ball_rvi),
    CRYSTAL_FIELD(ball_color),
    CRYSTAL_FIELD(ball_black),
    CRYSTAL_FIELD(m_kaiguan),
    CRYSTAL_FIELD(sky_road),
    CRYSTAL_FIELD(sky_key),
    CRYSTAL_FIELD(sky_kaiguan),
    CRYSTAL_FIELD(starrysky_road),
    CRYSTAL_FIELD(starrysky_key1),
    CRYSTAL_FIELD(starrysky_key2),
    CRYSTAL_FIELD(starrysky_kaiguan),
    CRYSTAL_FIELD(starrysky_donghua),
    CRYSTAL_FIELD(bgdc),
    CRYSTAL_FIELD(press),
};

#undef CRYSTAL_FIELD

// The size check alone would accept one member listed twice and another left out; comparing each
// pair at compile time rules that out.
consteval bool members_distinct() {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        for (std::size_t j = i + 1; j < kFields.size(); ++j) {
            if (kFields[i].member == kFields[j].member) return false;
        }
    }
    return true;
}

// Distinct rows, as many as the struct has doubles: the table reaches every member.
static_assert(members_distinct());
static_assert(sizeof(CoreValues) == kFields.size() * sizeof(double),
              "every CoreValues member needs a row in kFields");

struct Declared {
    std::string name;
    double first;
};

// Declarations come from registrars before main and never move afterwards.
std::deque<Declared>& declared() {
    // Built on first call, so a registrar in any file can declare before main. A deque keeps its
    // elements in place when it grows at the end, so views of their names stay valid.
    static std::deque<Declared> values;
    return values;
}

std::size_t declared_index(Value v) {
    // A default Value has the largest index, which is still far past the end after the
    // subtraction, so it throws here.
    if (v.index < kFields.size() || v.index - kFields.size() >= declared().size())
        throw std::out_of_range("no game-state value has this place");
    return v.index - kFields.size();
}

}  // namespace

GameState::GameState() {
    for (const Declared& d : declared()) declared_.push_back(d.first);
}

double& GameState::operator[](Value v) {
    if (v.index < kFields.size()) return this->*kFields[v.index].member;
    const std::size_t i = declared_index(v);
    // A state made before a later declaration takes the value up at its first value.
    while (declared_.size() <= i) declared_.push_back(declared()[declared_.size()].first);
    // Growing may move the vector, so don't hold a reference to a declared value while reaching
    // one declared later.
    return declared_[i];
}

double GameState::operator[](Value v) const {
    if (v.index < kFields.size()) return this->*kFields[v.index].member;
    const std::size_t i = declared_index(v);
    // A const state can't grow, so a slot it lacks reads as its first value.
    return i < declared_.size() ? declared_[i] : declared()[i].first;
}

double* GameState::find(std::string_view name) {
    const std::optional<Value> v = value_named(name);
    return v ? &(*this)[*v] : nullptr;
}

const double* GameState::find(std::string_view name) const {
    return const_cast<GameState*>(this)->find(name);
}

Value declare_value(std::string name, double first) {
    if (value_named(name)) throw std::invalid_argument("game-state value declared twice: " + name);
    declared().push_back({std::move(name), first});
    // The first declaration gets 53 + 1 - 1 = 53, just after the core rows.
    return Value{kFields.size() + declared().size() - 1};
}

std::vector<NamedValue> named_values() {
    // A fresh struct supplies the first values, whatever g() holds now.
    const CoreValues core;
    std::vector<NamedValue> out;
    for (std::size_t i = 0; i < kFields.size(); ++i)
        out.push_back({kFields[i].name, Value{i}, core.*kFields[i].member});
    for (std::size_t i = 0; i < declared().size(); ++i)
        out.push_back({declared()[i].name, Value{kFields.size() + i}, declared()[i].first});
    // Registrars declare in the order the program's files start, which no one chose.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(kFields.size()), out.end(),
              [](const NamedValue& a, const NamedValue& b) { return a.name < b.name; });
    return out;
}

std::optional<Value> value_named(std::string_view name) {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (kFields[i].name == name) return Value{i};
    for (std::size_t i = 0; i < declared().size(); ++i)
        if (declared()[i].name == name) return Value{kFields.size() + i};
    return std::nullopt;
}

std::string_view value_name(Value v) {
    if (v.index < kFields.size()) return kFields[v.index].name;
    if (v.index - kFields.size() < declared().size())
        return declared()[v.index - kFields.size()].name;
    return {};
}

GameState& g() {
    static GameState state;
    return state;
}

void reset() {
    // References to g() and its core members survive, but pointers to declared values don't, as
    // their storage is replaced.
    g() = GameState{};
}

}  // namespace state
