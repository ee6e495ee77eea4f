// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

// Whether a text pane given this text (UTF-8) with its format left automatic shows it as
// markup, as the desktop's toolkit decides it: after leading white space (and a leading
// <?xml ...?>), a <!doctype, an "&lt;" before the first line break, or a first tag, before the
// first line break, that names an element the toolkit's HTML reader knows (<b>, <p>, <table>,
// ...; letters in any case).
bool mightBeRichText(std::string_view text);
