#pragma once
// Text from outside the game (file contents, names, command-line values) as it may appear in a
// log or error line: quoted, escaped and shortened, so a line stays one readable line whatever
// bytes it echoes.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// `text` in double quotes: quotes, backslashes and control characters escaped, bytes that are
// not UTF-8 shown as \xNN, and anything past `maxBytes` cut at a character boundary and
// replaced by "..." with the full length.
std::string Quoted(std::string_view text, std::size_t maxBytes = 64);

// A whole message made safe to print as one line: control characters and bytes that are not
// UTF-8 escaped, cut to `maxBytes`. Text already passed through Quoted is left as it is.
std::string OneLine(std::string_view text, std::size_t maxBytes = 400);

}  // namespace engine
