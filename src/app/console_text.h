#pragma once
// Outside text (an argument, a word of a script) quoted in a console line: control characters are
// written as \n, \r, \t or \xNN, so the message stays one line whatever it quotes.

#include <cstdio>
#include <string>
#include <string_view>

namespace app {

inline std::string printable(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace app
