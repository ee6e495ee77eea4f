// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include "numberlocale.h"

#include <string_view>

// What the window's number fields admit, said of a field's text (UTF-8) the way the desktop's
// validators say it: Acceptable, Intermediate (not yet, but it could become acceptable: the
// field keeps it) or Invalid (the field refuses the edit that made it). The desktop's fields
// ask their own validators; the page asks these, which give the same answers.
enum class Validity { Invalid, Intermediate, Acceptable };

// The contract amount field: a double validator with two decimals, no bounds and the
// scientific notation, in the locale's characters. Acceptable is a number the locale reads
// (its digit groups of three, an exponent mark and sign), within the range of a binary64
// floating-point number; Intermediate what is on the way to one (empty, a lone sign, a
// trailing exponent mark, misplaced digit groups, a number beyond that range); Invalid a
// character that is no part of a number, a third decimal, a second point or exponent mark, a
// sign elsewhere than at the start or after the exponent mark, a group separator that follows
// no digit or stands after the point.
Validity checkAmountText(std::string_view text, const NumberLocale &locale);

// The tax rate and ratio fields, on the pattern 100|([0-9]{0,2}[\.][0-9]{1,2}): Acceptable
// when the whole text matches it, Intermediate when the text is the start of a match (empty,
// one or two digits, those and a point), Invalid otherwise.
Validity checkPercentageText(std::string_view text);
