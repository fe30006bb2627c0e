/*
 * Turns arbitrary bytes into bounded, printable text for log lines. Quoted and OneLine both call
 * Escape, which walks the input one character at a time, has AppendEscaped produce each piece and
 * stops before the piece that would pass the limit. AppendEscaped relies on Utf8Length to tell
 * whole characters from stray bytes.
 */
#include "platform/core/QuotedText.h"

#include <fmt/format.h>

namespace engine {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when the byte starts none.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    // Plain char may be signed, so without the cast bytes from 0x80 up could compare as negative
    // and pass for ASCII.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned code = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
        // 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points past Unicode are not text either.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Appends text[i...] escaped; returns the bytes of `text` it consumed.
std::size_t AppendEscaped(std::string& out, std::string_view text, std::size_t i, bool escapeQuotes) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8Length(text, i);
    if (length == 0) {
        out += fmt::format("\\x{:02X}", c);
        // Consumes just the bad byte, so a valid character right after it is still found.
        return 1;
    }
    if (length > 1) {
        out.append(text.substr(i, length));
        return length;
    }
    switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"':
        case '\\':
            if (escapeQuotes) out += '\\';
            out += static_cast<char>(c);
            break;
        default:
            if (c < 0x20 || c == 0x7F) out += fmt::format("\\x{:02X}", c);
            else out += static_cast<char>(c);
    }
    return 1;
}

std::string Escape(std::string_view text, std::size_t maxBytes, bool escapeQuotes, bool& cut) {
    std::string out;
    std::size_t i = 0;
    cut = false;
    while (i < text.size()) {
        std::string piece;
        const std::size_t used = AppendEscaped(piece, text, i, escapeQuotes);
        // The limit counts escaped bytes and a piece goes in whole or not at all: with 4 of 5
        // bytes used, a newline's two-byte escape is cut.
        if (out.size() + piece.size() > maxBytes) {
            cut = true;
            break;
        }
        out += piece;
        i += used;
    }
    return out;
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t maxBytes) {
    bool cut = false;
    std::string body = Escape(text, maxBytes, true, cut);
    // The quotes and suffix come on top of maxBytes.
    if (cut) return fmt::format("\"{}...\" ({} bytes)", body, text.size());
    return "\"" + body + "\"";
}

std::string OneLine(std::string_view text, std::size_t maxBytes) {
    bool cut = false;
    std::string line = Escape(text, maxBytes, false, cut);
    if (cut) line += "...";
    return line;
}

}  // namespace engine
