// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 text as code points, and back, which code points are white space, and ASCII letters in
// lower case. A byte that starts no well-formed sequence reads as U+FFFD, so that text from
// outside never makes a reader skip or misplace characters.
std::u32string decodeUtf8(std::string_view text);
// The code point that starts at byte *at of the text, read as decodeUtf8 reads it, with *at
// moved past it: for a reader that needs only the start of a long text. *at < text.size().
char32_t nextCodePoint(std::string_view text, std::size_t *at);
// The number of code points decodeUtf8 reads in the text, without decoding them all.
std::size_t codePointCount(std::string_view text);
void appendUtf8(std::string &out, char32_t c);

// White space as the desktop's toolkit knows it (QChar::isSpace): the ASCII controls from tab
// to carriage return, and Unicode's space separators, line and paragraph separators and next
// line.
bool isWhiteSpace(char32_t c);

// An ASCII capital letter in lower case; any other code point as it is.
char32_t asciiLower(char32_t c);
