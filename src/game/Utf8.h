#pragma once

// The one UTF-8 reader and writer of the game folder: short strings (Windows-1251) and block texts
// (UTF-16LE) both pass through UTF-8, and must agree on what a malformed sequence is.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr char32_t Utf8Replacement = 0xFFFD;

// One code point from `s` at `i`, advancing `i`. A malformed, cut, overlong or surrogate sequence,
// or one beyond U+10FFFF, gives U+FFFD and consumes one byte.
inline char32_t NextUtf8(std::string_view s, std::size_t &i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    const std::size_t need = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : 0;
    char32_t cp = need == 1 ? (b0 & 0x1Fu) : need == 2 ? (b0 & 0x0Fu) : (b0 & 0x07u);
    bool ok = need > 0 && i + need < s.size();
    for (std::size_t k = 1; ok && k <= need; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            ok = false;
        else
            cp = (cp << 6) | (b & 0x3Fu);
    }
    static constexpr char32_t MinForLength[4] = {0, 0x80, 0x800, 0x10000};
    if (ok && (cp < MinForLength[need] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
        ok = false;
    if (!ok) {
        ++i;
        return Utf8Replacement;
    }
    i += need + 1;
    return cp;
}

inline void AppendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
