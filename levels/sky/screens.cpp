// The screens' contents. Markers stand on road that the screen they lead to also covers, so
// the crystal, which stays where it touched the marker, lands on road. Cloud road only joins
// solid road where a bubble is meant to carry the crystal on.

#include "levels/sky/screens.h"

#include <vector>

#include "engine/numbers.h"
#include "levels/sky/bubbles.h"
#include "levels/sky/level.h"
#include "play/road.h"

namespace levels {

// Works on a copy, so it can follow `at` inside a table. The list replaces the item's earlier
// states instead of adding to them, and an empty list leaves an item that made() turns down in
// every state.
ScreenItem ScreenItem::when(std::initializer_list<int> states) const {
    ScreenItem out = *this;
    out.switches = 0;
    // Bit s stands for state s, so {1, 3, 4} gives 2 + 8 + 16 = 26. List states from 0 to 4, since
    // made() looks at no other bit.
    for (int s : states) out.switches |= 1u << s;
    return out;
}

// Leaves the switch states as they are, so made() asks for both conditions.
ScreenItem ScreenItem::while_no_diamond() const {
    ScreenItem out = *this;
    out.until_diamond = true;
    return out;
}

ScreenItem ScreenItem::only_normal() const {
    ScreenItem out = *this;
    out.normal_only = true;
    return out;
}

ScreenItem ScreenItem::in_easy(double at_x, double at_y, double scale_x, double scale_y) const {
    ScreenItem out = *this;
    out.easy_placed = true;
    out.easy = {at_x, at_y, scale_x, scale_y};
    return out;
}

// sky_init::build reads both values once before its loop, so one build judges all its items by the
// same state. A switch touched later changes `sky_kaiguan` without starting a build, so road tied
// to a state comes or goes with the next one.
bool ScreenItem::made(double sky_kaiguan, double diamond_get) const {
    if (until_diamond && diamond_get != 0) return false;
    // Written so that NaN, which no comparison holds for, is no state either.
    if (!(sky_kaiguan >= 0 && sky_kaiguan <= 4)) return false;
    // With the mask 26, state 3 gives 26 >> 3 = 3, whose lowest bit is set, so the item is made;
    // state 2 gives 6, whose lowest bit is clear, so it is not.
    return (switches >> engine::clamp_int(sky_kaiguan, 0, 4)) & 1u;
}

namespace {

using cloud = road_sky_cloud_1;
using pickup = sky_paopao;
using remover = sky_paopao_destroy;

// --- normal set: roads 80 pixels across; the easy set is made from it ---

const std::vector<ScreenItem>& normal_0() {
    // Built on the first call and kept until the program ends, so the span that sky_screen returns
    // stays valid between builds. A scale of 1 is 100 pixels: the entry column covers x 600 to 680
    // and y 40 to 400, and the road from x 200 at scale 4 meets it at x 600.
    static const std::vector<ScreenItem> s = {
        at<road_sky_1>(600, 40, 0.8, 3.6),  // the entry column
        at<road_sky_1>(200, 320, 4, 0.8),
        at<road_sky_1>(120, 220, 0.8, 1.8),
        at<road_sky_1>(120, 400, 0.8, 2.6),
        // the last stretch, only inside the bubble: along, down, and back past the needle
        at<cloud>(200, 500, 6.8, 0.8),
        at<cloud>(800, 560, 0.8, 1.4),
        at<cloud>(560, 620, 2.5, 0.8),
        at<next_sky>(640, 80),
        at<button_end_sky>(640, 660),
        at<pickup>(160, 580),
        at<remover>(720, 660),
        at<lock_sky>(160, 500),
        at<lock_sky>(400, 360),
        at<lock_unvisible_sky>(280, 400, 0.8, 0.6),
        at<kaiguan_sky_4>(160, 260).when({3}),
    };
    return s;
}

const std::vector<ScreenItem>& normal_1() {
    static const std::vector<ScreenItem> s = {
        at<road_sky_1>(600, 40, 0.8, 3.6),
        // westward over two turning crosses, with a resting pad between them
        at<road_sky_1>(490, 160, 1.1, 0.8),
        at<road_sky_2>(410, 200),
        at<road_sky_1>(240, 180, 0.9, 0.8),
        at<road_sky_2>(160, 240),
        at<road_sky_1>(120, 40, 0.8, 1.2),
        // eastward down to the bubble; a sailing cloud to the diamond, clouds back up
        at<road_sky_1>(680, 220, 2.4, 0.8),
        at<road_sky_1>(840, 300, 0.8, 3.4),
        at<road_sky_cloud_2>(730, 580, 1.2, 0.6).only_normal(),
        at<road_sky_1>(470, 580, 0.8, 0.6).only_normal(),
        at<cloud>(470, 360, 0.8, 2.2),
        at<cloud>(470, 300, 1.3, 0.8),
        at<back_sky>(640, 360),
        at<next_sky>(160, 80),
        at<pickup>(880, 580),
        at<remover>(640, 280),
        at<game_diamond_sky>(510, 610).while_no_diamond(),
    };
    return s;
}

const std::vector<ScreenItem>& normal_2() {
    static const std::vector<ScreenItem> s = {
        at<road_sky_1>(120, 40, 0.8, 3.6),
        at<road_sky_1>(200, 40, 4.8, 0.8),  // back along the top
        at<road_sky_3>(200, 200, 9.2, 0.8),
        at<road_sky_1>(1040, 40, 0.8, 1.6),
        at<road_sky_2>(640, 330),  // down through the cross to the way on
        at<road_sky_1>(600, 410, 0.8, 3.1),
        at<road_sky_1>(120, 400, 0.8, 1.2),
        at<cloud>(120, 520, 0.8, 1).when({1, 3, 4}),
        at<cloud>(120, 600, 0.8, 1).when({1, 3, 4}).in_easy(120, 620, 1, 0.9),
        at<back_sky>(640, 80),
        at<next_sky>(640, 680),
        at<pickup>(1080, 80),
        at<remover>(160, 160),
        at<kaiguan_sky_2>(160, 680).when({1}),
    };
    return s;
}

const std::vector<ScreenItem>& normal_3() {
    // The road and pad of states 2 to 4 close the gap from x 450 to 770, so they and the pickup
    // need the same list. Switch 1 removes itself in states 1 and 2 but not later: made in state 3
    // or 4, it would set `sky_kaiguan` back to 1.
    static const std::vector<ScreenItem> s = {
        at<road_sky_1>(120, 40, 0.8, 6.2),
        at<road_sky_3>(200, 600, 1.6, 0.8),
        at<road_sky_1>(360, 600, 2.4, 0.8),
        at<road_sky_1>(600, 600, 0.8, 1.2),
        at<road_sky_3>(200, 240, 2.5, 0.6),  // a walkway that ends in the air until switch 2
        at<road_sky_1>(450, 240, 2.4, 0.6).when({2, 3, 4}),
        at<road_sky_1>(690, 230, 0.8, 0.8).when({2, 3, 4}),
        at<cloud>(770, 250, 1.3, 0.6),
        at<cloud>(840, 290, 0.6, 1.6),
        at<road_sky_1>(840, 400, 2.4, 0.8),
        at<road_sky_1>(1000, 280, 0.8, 1.6),
        at<back_sky>(160, 80),
        at<next_sky>(1040, 320),
        at<remover>(1040, 400),
        at<pickup>(730, 270).when({2, 3, 4}),
        at<kaiguan_sky>(140, 600).when({0, 1, 2}),
    };
    return s;
}

const std::vector<ScreenItem>& normal_4() {
    static const std::vector<ScreenItem> s = {
        // in from screen 3, west along the top, down the column to the bottom row
        at<road_sky_1>(680, 280, 4, 0.8),
        at<road_sky_1>(360, 200, 4, 0.8),
        at<road_sky_1>(280, 200, 0.8, 4.8),
        at<road_sky_1>(100, 600, 6.6, 0.8),
        // the key hangs on cloud: up from the bubble, then into the needle on solid road
        at<cloud>(100, 420, 0.8, 1.8).only_normal(),
        at<cloud>(100, 360, 1.8, 0.8).in_easy(100, 360, 1.7, 2.3),
        at<back_sky>(440, 670),
        at<pickup>(140, 670),
        at<remover>(320, 400).in_easy(320, 440),
        at<remover>(720, 320).in_easy(720, 340),
        at<key_sky>(240, 400).in_easy(240, 440),
        at<kaiguan_sky_3>(320, 220).when({0, 1, 2, 3}),
        at<suipian_sky>(320, 220).when({4}),
    };
    return s;
}

// --- easy set: the normal set by rule ---
//
// Roads 100 pixels across where the normal set's are 80, each piece grown about its middle, so
// every join, marker and pickup of the normal set stays on road; locks grown to bar them; the
// switches end at 2, so switches 3 and 4 are left out, a state past 2 never comes, and the
// diamond and the fragment, with the road that only leads to the diamond, are left out too.

constexpr double narrow = 0.8, wide = 1, easy_lock = 1.25;
constexpr unsigned easy_states = 0b00111;  // the switch states the easy set reaches

bool left_out_of_easy(const ScreenItem& item) {
    const engine::KindInfo* k = item.kind;
    return item.normal_only || k == &engine::kind_info<kaiguan_sky_3>() ||
           k == &engine::kind_info<kaiguan_sky_4>() ||
           k == &engine::kind_info<game_diamond_sky>() || k == &engine::kind_info<suipian_sky>();
}

// A scale of 80 pixels across made 100, the piece's middle kept (road sprites are 100 pixels
// square, placed by their top left corner).
void widen(double& at, double& scale) {
    if (scale != narrow) return;
    at -= 50 * (wide - narrow);
    scale = wide;
}

ScreenItem easier(ScreenItem item) {
    const unsigned states = item.switches & easy_states;
    item.switches = states == easy_states ? 0b11111 : states;
    if (item.easy_placed) {
        item.x = item.easy.x;
        item.y = item.easy.y;
        item.sx = item.easy.sx;
        item.sy = item.easy.sy;
    } else if (item.kind->is_a(engine::kind_info<play::road>()) ||
               item.kind->is_a(engine::kind_info<play::road_cloud>())) {
        widen(item.x, item.sx);
        widen(item.y, item.sy);
    } else if (item.kind == &engine::kind_info<lock_sky>()) {
        item.sx = item.sy = easy_lock;
    }
    return item;
}

std::vector<ScreenItem> easy_set(const std::vector<ScreenItem>& normal) {
    std::vector<ScreenItem> out;
    for (const ScreenItem& item : normal)
        if (!left_out_of_easy(item) && (item.switches & easy_states) != 0)
            out.push_back(easier(item));
    return out;
}

template <const std::vector<ScreenItem>& (*Normal)()>
const std::vector<ScreenItem>& easy_table() {
    static const std::vector<ScreenItem> s = easy_set(Normal());
    return s;
}

}  // namespace

std::span<const ScreenItem> sky_screen(int n, bool easy) {
    using Table = const std::vector<ScreenItem>& (*)();
    static constexpr Table normal[] = {normal_0, normal_1, normal_2, normal_3, normal_4};
    static constexpr Table easier[] = {easy_table<normal_0>, easy_table<normal_1>,
                                       easy_table<normal_2>, easy_table<normal_3>,
                                       easy_table<normal_4>};
    if (n < 0 || n >= sky_screens) return {};
    return easy ? easier[n]() : normal[n]();
}

}  // namespace levels
