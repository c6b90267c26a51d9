/*
 * Builds JSON text by appending to a stream as the calls come in, with commas placed
 * automatically. Each key, value and opening bracket first goes through comma(), which looks at
 * two flags to decide whether a separator is due. Nesting is not checked: the caller must pair
 * each begin with its end and follow each key with one value, object or array.
 */
#pragma once
// A small JSON writer for the runner's dumps.

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

namespace sim {

class Json {
  public:
    Json& begin_object() { return open('{'); }
    Json& end_object() { return close('}'); }
    Json& begin_array() { return open('['); }
    Json& end_array() { return close(']'); }
    Json& key(std::string_view k) {
        comma();
        string(k);
        out_ << ':';
        after_key_ = true;
        return *this;
    }
    Json& value(double v) {
        comma();
        if (!std::isfinite(v)) {
            out_ << "null";
        } else if (v == std::floor(v) && std::fabs(v) < 1e15) {
            // Whole numbers print without a fraction or exponent, and the 1e15 limit keeps the
            // cast within long long. Other values get ten significant digits, so a third prints as
            // 0.3333333333.
            out_ << static_cast<long long>(v);
        } else {
            std::ostringstream s;
            s.precision(10);
            s << v;
            out_ << s.str();
        }
        return *this;
    }
    Json& value(bool b) {
        comma();
        out_ << (b ? "true" : "false");
        return *this;
    }
    Json& value(std::string_view s) {
        comma();
        string(s);
        return *this;
    }
    // Without this overload a string literal would convert to bool before string_view and print as
    // true.
    Json& value(const char* s) { return value(std::string_view(s)); }
    Json& null() {
        comma();
        out_ << "null";
        return *this;
    }
    std::string str() const { return out_.str(); }

  private:
    Json& open(char c) {
        comma();
        out_ << c;
        first_ = true;
        return *this;
    }
    Json& close(char c) {
        out_ << c;
        // The container just closed counts as an element of the one around it, so one flag serves
        // any depth without a stack.
        first_ = false;
        return *this;
    }
    void comma() {
        if (after_key_) {
            after_key_ = false;
            return;
        }
        if (!first_) out_ << ',';
        first_ = false;
    }
    void string(std::string_view s) {
        out_ << '"';
        for (char c : s) {
            switch (c) {
                case '"':
                    out_ << "\\\"";
                    break;
                case '\\':
                    out_ << "\\\\";
                    break;
                case '\n':
                    out_ << "\\n";
                    break;
                case '\r':
                    out_ << "\\r";
                    break;
                case '\t':
                    out_ << "\\t";
                    break;
                default:
                    // The cast keeps bytes of 0x80 and above, as in UTF-8 text, from counting as
                    // negative and being escaped.
                    if (static_cast<unsigned char>(c) < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out_ << buf;
                    } else {
                        out_ << c;
                    }
            }
        }
        out_ << '"';
    }
    std::ostringstream out_;
    bool first_ = true;
    bool after_key_ = false;
};

}  // namespace sim
