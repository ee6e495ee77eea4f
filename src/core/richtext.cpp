/*
 * Guesses whether a text is meant as HTML or as plain text, looking only at its beginning. The
 * UTF-8 is decoded to code points, white space and an XML declaration are skipped, and then a
 * doctype or an escaped &lt; settles it at once. Otherwise the first tag decides: its name, in
 * lower case, has to be in the element table.
 */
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

bool startsWith(const std::u32string &text, std::size_t at, std::u32string_view word, bool anyCase)
{
    // The min keeps the unsigned subtraction from wrapping when at lies past the end; nothing is
    // left then, so no non-empty word matches.
    if (text.size() - std::min(at, text.size()) < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        const char32_t c = text[at + k];
        // Only the text's character is lowered, so with anyCase the word itself has to be given in
        // lower case.
        if (c != word[k] && !(anyCase && asciiLower(c) == word[k]))
            return false;
    }
    return true;
}

} // namespace

bool mightBeRichText(std::string_view utf8)
{
    const std::u32string text = decodeUtf8(utf8);
    if (text.empty())
        return false;
    std::size_t start = 0;
    while (start < text.size() && isWhiteSpace(text[start]))
        ++start;

    if (startsWith(text, start, U"<?xml", false)) {
        // A declaration without ?> after it uses up the whole text, which then counts as plain.
        while (start < text.size()) {
            if (text[start] == U'?' && start + 2 < text.size() && text[start + 1] == U'>') {
                start += 2;
                break;
            }
            ++start;
        }
        while (start < text.size() && isWhiteSpace(text[start]))
            ++start;
    }

    if (startsWith(text, start, U"<!doc", true))
        return true;
    std::size_t open = start;
    // The search ends at a line break, so "a <b>" is rich but "a\n<b>" is not.
    while (open < text.size() && text[open] != U'<' && text[open] != U'\n') {
        if (text[open] == U'&' && startsWith(text, open + 1, U"lt;", false))
            return true; // written out by someone who wants to see <...>
        ++open;
    }
    if (open >= text.size() || text[open] != U'<')
        return false;
    const std::size_t close = text.find(U'>', open);
    if (close == std::u32string::npos)
        return false;

    std::string tag;
    // "<BR/>" gives br and "<p class=x>" gives p, while "</b>" is refused at its slash because no
    // name has begun.
    for (std::size_t i = open + 1; i < close; ++i) {
        const char32_t c = text[i];
        if (isAsciiAlnum(c)) {
            tag += char(asciiLower(c));
        } else if (c == 0x212A) {
            tag += 'k'; // the Kelvin sign, a letter whose lower case is an ASCII k
        } else if (!tag.empty() && isWhiteSpace(c)) {
            break;
        } else if (!tag.empty() && c == U'/' && i + 1 == close) {
            break;
        } else if (!isWhiteSpace(c) && (!tag.empty() || c != U'!')) {
            // Not a tag. (Any other letter or digit outside ASCII makes a name no element
            // has, so it ends the question here as well.)
            return false;
        }
    }
    // "<>" leaves the name empty, which matches no element.
    return std::find(std::begin(kElements), std::end(kElements), tag) != std::end(kElements);
}
