// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

char32_t nextCodePoint(std::string_view text, std::size_t *at)
{
    std::size_t &i = *at;
    const unsigned char b = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t c = 0;
    // The smallest value that needs this many bytes. C0 80 would decode to 0, below 0x80, and so
    // counts as overlong.
    char32_t least = 0;
    if (b < 0x80) {
        ++i;
        return char32_t(b);
    } else if ((b & 0xE0) == 0xC0) {
        length = 2, c = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3, c = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4, c = b & 0x07, least = 0x10000;
    }
    // A lead byte that fits no pattern leaves length at 0 and fails here, as does a sequence cut
    // short by the end of the text, so the loop never reads past it.
    bool wellFormed = length > 0 && i + std::size_t(length) <= text.size();
    for (int k = 1; wellFormed && k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
        wellFormed = isContinuation(next);
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not characters.
    if (!wellFormed || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        // Skip one byte, not the length the lead byte promised, so that a character right after a
        // broken lead is still read: C3 41 gives U+FFFD, then A.
        ++i;
        return kReplacement;
    }
    i += std::size_t(length);
    return c;
}

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    // Each code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
        out += nextCodePoint(text, &i);
    return out;
}

std::size_t codePointCount(std::string_view text)
{
    std::size_t count = 0;
    std::size_t i = 0;
    // Malformed bytes count one each, just as decodeUtf8 emits one replacement for each.
    for (; i < text.size(); ++count)
        nextCodePoint(text, &i);
    return count;
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // U+00A5 becomes C2 A5: the lead byte carries the bits above the low six.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

char32_t asciiLower(char32_t c)
{
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}
