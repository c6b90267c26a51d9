#pragma once
// The progress file's text: the table of saved keys, and a tolerant reader and a writer whose
// output reads back exactly as it was written.

#include <cstddef>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "state/game_state.h"

namespace state {

inline constexpr std::string_view kProgressFileName = "fx_fending.dll";

struct SavedKey {
    std::string_view section;
    std::string_view key;
    std::string_view name;  // of the game-state value it holds
    Value value;
    double missing;  // what Load gives when the key is absent or unreadable
};

// All saved keys in the order the file holds them: the game's own, and between them a key per
// level in each section of level records, from the records the levels declared. Valid until
// the next record is declared.
std::span<const SavedKey> saved_keys();

// A saved value reads as a whole number in the 32-bit range; anything else is not one.
enum class Reading { whole, not_whole, out_of_range };
Reading read_whole(std::string_view text, long long& out);
// The text Save writes for a value: the nearest whole number that reads back (NaN: missing).
std::string whole_text(double value, double missing);

// The sections and keys of one progress file. Bytes are read a line at a time: a line that is
// not INI text (broken UTF-8, a NUL or another control byte, an unclosed header, a key with no
// section) is left out on its own, so one stray byte never costs the rest of the file.
class ProgressDoc {
  public:
    ProgressDoc();
    ~ProgressDoc();
    ProgressDoc(ProgressDoc&&) noexcept;
    ProgressDoc& operator=(ProgressDoc&&) noexcept;

    static ProgressDoc parse(std::string_view bytes);

    // Lines that held something but were left out, and the first of them (1-based).
    int dropped_lines() const { return dropped_; }
    int first_dropped_line() const { return first_dropped_; }
    // Keys given again further down, where the later line wins, and the first such earlier
    // line (1-based): lines a save cannot write back.
    int repeated_keys() const { return repeated_; }
    int first_repeated_line() const { return first_repeated_; }
    // Something was there, yet not one line of it reads as INI: not a progress file at all.
    bool foreign() const { return dropped_ > 0 && kept_ == 0; }

    // The value as the file has it; null when the key is absent. Names match ignoring ASCII
    // case, as ordinary INI readers match them.
    const char* value(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string_view value);

    // Table sections and keys in table order, each section followed by the keys the table does
    // not know, then the sections it does not know in file order. Comments are not kept.
    // At most `limit` bytes: the table's whole numbers always go in, and what else does not
    // fit is left out from there on, each key counted in `left_out`.
    std::string render(std::size_t limit = std::numeric_limits<std::size_t>::max(),
                       int* left_out = nullptr) const;

  private:
    struct Ini;
    std::unique_ptr<Ini> ini_;
    int dropped_ = 0, first_dropped_ = 0, kept_ = 0;
    int repeated_ = 0, first_repeated_ = 0;
};

}  // namespace state
