// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "richtext.h"

#include "utf8.h"

#include <algorithm>
#include <string>

namespace {

// The elements the toolkit's HTML reader knows.
constexpr std::string_view kElements[] = {
    "a",    "address", "b",     "big",   "blockquote", "body",  "br",   "caption", "center",
    "cite", "code",    "dd",    "dfn",   "div",        "dl",    "dt",   "em",      "font",
    "h1",   "h2",      "h3",    "h4",    "h5",         "h6",    "head", "hr",      "html",
    "i",    "img",     "kbd",   "li",    "link",       "meta",  "nobr", "ol",      "p",
    "pre",  "qt",      "s",     "samp",  "script",     "small", "span", "strong",  "style",
    "sub",  "sup",     "table", "tbody", "td",         "tfoot", "th",   "thead",   "title",
    "tr",   "tt",      "u",     "ul",    "var"};

bool isAsciiAlnum(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// Whether the code points from byte at spell the word.
bool startsWith(std::string_view text, std::size_t at, std::u32string_view word, bool anyCase)
{
    for (const char32_t w : word) {
        if (at >= text.size())
            return false;
        const char32_t c = nextCodePoint(text, &at);
        if (c != w && !(anyCase && asciiLower(c) == w))
            return false;
    }
    return true;
}

// The byte after the white space that starts at byte at.
std::size_t pastWhiteSpace(std::string_view text, std::size_t at)
{
    while (at < text.size()) {
        std::size_t next = at;
        if (!isWhiteSpace(nextCodePoint(text, &next)))
            break;
        at = next;
    }
    return at;
}

} // namespace

// The text is read from its start only as far as the question needs: a result pane can hold
// megabytes. Every character looked for by its byte ('<', '>', '?', '&', a line feed) is
// ASCII, whose bytes never stand inside another character's UTF-8, so those searches run over
// the bytes themselves.
bool mightBeRichText(std::string_view text)
{
    if (text.empty())
        return false;
    std::size_t start = pastWhiteSpace(text, 0);

    if (startsWith(text, start, U"<?xml", false)) {
        while (start < text.size()) {
            if (text[start] == '?' && start + 2 < text.size() && text[start + 1] == '>') {
                start += 2;
                break;
            }
            ++start;
        }
        start = pastWhiteSpace(text, start);
    }

    if (startsWith(text, start, U"<!doc", true))
        return true;
    std::size_t open = start;
    while (open < text.size() && text[open] != '<' && text[open] != '\n') {
        if (text[open] == '&' && text.substr(open + 1, 3) == "lt;")
            return true; // written out by someone who wants to see <...>
        ++open;
    }
    if (open >= text.size() || text[open] != '<')
        return false;
    const std::size_t close = text.find('>', open);
    if (close == std::string_view::npos)
        return false;

    std::string tag;
    for (std::size_t i = open + 1; i < close;) {
        const char32_t c = nextCodePoint(text, &i);
        if (isAsciiAlnum(c)) {
            tag += char(asciiLower(c));
        } else if (c == 0x212A) {
            tag += 'k'; // the Kelvin sign, a letter whose lower case is an ASCII k
        } else if (!tag.empty() && isWhiteSpace(c)) {
            break;
        } else if (!tag.empty() && c == U'/' && i == close) {
            break;
        } else if (!isWhiteSpace(c) && (!tag.empty() || c != U'!')) {
            // Not a tag. (Any other letter or digit outside ASCII makes a name no element
            // has, so it ends the question here as well.)
            return false;
        }
    }
    return std::find(std::begin(kElements), std::end(kElements), tag) != std::end(kElements);
}
