// The tutorial's init entities: each builds its room's road at creation and then draws the
// room's explanation on a note card every frame, also after a death.

#include <string_view>
#include <vector>

#include "engine/draw.h"
#include "levels/beginning/level.h"
#include "levels/scheme.h"

namespace levels {

namespace {

struct Note {
    double x, y;
    // These are views, not copies, so the text must outlive the entity; the string literals used
    // below do.
    std::vector<std::string_view> lines;
};

constexpr double text_size = 22;
constexpr double line_height = 30;

// A light card behind each note, so that the black letters read on the night backdrop.
void draw_note(engine::World& w, engine::DrawList& d, const Note& n) {
    std::size_t widest = 0;
    // Only the longest line sets the card's width. The division counts bytes, so a one-byte letter
    // such as an ASCII digit would count as a third of a letter and leave the card too narrow.
    for (std::string_view line : n.lines) {
        // Letters of these notes are all three bytes wide in UTF-8.
        widest = std::max(widest, line.size() / 3);
    }
    const double width = static_cast<double>(widest) * text_size;
    // The last row takes 24 instead of 30, as no row follows it.
    const double height = static_cast<double>(n.lines.size()) * line_height - 6;
    // Without the card's sprite the text is still drawn, just with nothing behind it.
    if (const engine::Sprite* card = w.sprite("spr_beginning_note")) {
        engine::SpriteDraw s;
        s.sprite = card;
        s.x = n.x - 12;
        s.y = n.y - 12;
        // The scale is the wanted size over 100. Two lines of 15 letters give a width of 330 and a
        // height of 54, so the card is scaled by 3.58 and 0.78.
        s.sx = (width + 28) / 100;
        s.sy = (height + 24) / 100;
        s.alpha = 0.92;
        d.sprite(s);
    }
    double y = n.y;
    for (std::string_view line : n.lines) {
        d.text(std::string(line), n.x, y, {text_size, engine::black});
        y += line_height;
    }
}

// One tutorial room: its pieces, its music and its notes.
struct beginning_init : level_init {
    beginning_init(std::vector<Action> pieces, std::vector<Note> notes, bool music)
        : pieces(std::move(pieces)), notes(std::move(notes)), music(music) {}
    std::vector<Action> pieces;
    std::vector<Note> notes;
    bool music;

    void on_create() override {
        depth = -50;  // the notes stay above the turning windmill
        // Only beginning_init_1 passes true; the other three kinds leave the music alone.
        if (music) start_level_music(world(), "beginning");
        perform(pieces);
    }
    void on_draw(engine::DrawList& d) override {
        for (const Note& n : notes) draw_note(world(), d, n);
    }
};

}  // namespace

struct beginning_init_1 : beginning_init {
    beginning_init_1()
        : beginning_init(
              {make<road_beginning_2>(435, 20).scale(4, 6.8)},
              {{900, 140, {"在本游戏中，您需要控制水晶移动", "到终点，当然也就是移动鼠标了。"}},
               {900, 580, {"点击“继续”按钮，进入下一面。"}}},
              true) {}
};
CRYSTAL_KIND(beginning_init_1, level_init);

// The pieces meet edge to edge at 100 pixels per unit of scale: 145 + 1.8 * 100 = 325, where the
// top arm starts, and 20 + 5.2 * 100 = 540, where the bottom one does. Moving or rescaling one
// means adjusting its neighbours, or the road gets a gap.
struct beginning_init_2 : beginning_init {
    beginning_init_2()
        : beginning_init({make<road_beginning_2>(145, 540).scale(6.4, 1.5),
                          make<road_beginning_2>(145, 20).scale(1.8, 5.2),
                          make<road_beginning_2>(325, 20).scale(6.8, 1.5)},
                         {{340, 350, {"水晶不能离开道路，否则会死。"}}}, false) {}
};
CRYSTAL_KIND(beginning_init_2, level_init);

// The first four pieces stack into one column, each starting where the last ends: 50 + 210 = 260,
// 260 + 120 = 380, 380 + 120 = 500.
struct beginning_init_3 : beginning_init {
    beginning_init_3()
        : beginning_init(
              {make<road_beginning_2>(770, 50).scale(1.7, 2.1),
               make<road_beginning_3>(770, 260).scale(1.8, 1.2),
               make<road_beginning_3>(850, 380).scale(1.8, 1.2),
               make<road_beginning_2>(770, 500).scale(1.7, 1.1),
               make<road_beginning_2>(1000, 160).scale(1.6, 1),
               make<road_beginning_4>(650, 600).scale(1.6, 1.6),
               make<road_beginning_2>(100, 100).scale(1.5, 4.1),
               make<road_beginning_2>(100, 510).scale(4.3, 1.2)},
              {{980,
                60,
                {"钻石是游戏中的收集物。", "达成完美条件必须收集※", "一般关卡只有一个钻石※"}},
               {350,
                400,
                {"风车是游戏中较难的一种", "道路，待在中间区域等待时机",
                 "是最好的选择，不要莽闯。"}}},
              false) {}
};
CRYSTAL_KIND(beginning_init_3, level_init);

// The top road ends at 100 + 9.2 * 100 = 1020, where the right-hand one begins; the branch at y
// 300 starts at the top road's lower edge and reaches the piece at y 500.
struct beginning_init_4 : beginning_init {
    beginning_init_4()
        : beginning_init({make<road_beginning_2>(100, 100).scale(9.2, 2),
                          make<road_beginning_2>(1020, 100).scale(1.6, 6),
                          make<road_beginning_2>(530, 300).scale(1.6, 2),
                          make<road_beginning_3>(460, 500).scale(1.6, 1.2),
                          make<road_beginning_2>(200, 500).scale(1.6, 2.1)},
                         {{420, 20, {"右边的锁会挡住你的去路，", "请先去下边拿到钥匙。"}}}, false) {
    }
};
CRYSTAL_KIND(beginning_init_4, level_init);

}  // namespace levels
