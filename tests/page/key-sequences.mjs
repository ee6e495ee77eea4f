// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Edits of a number field generated from a seed (the same seed, the same edits), for comparing
// what the window's fields and the page's admit (fields-compare.mjs): characters typed at the
// caret (digits, full-width and other scripts' digits, signs, points, commas, exponent marks,
// spaces, no-break spaces, letters), the caret moved into the middle, and deletions before and
// after it.
//   sequences(COUNT, SEED) -> [{ field: 'amount' | 'percentage', ops: [OP...] }]
//   OP: ['type', CHARACTER] | ['backspace'] | ['delete'] | ['caret', FRACTION of the text's length]

import { random } from './seeded.mjs';

const CHARACTERS = [
  ...'0123456789'.repeat(4), ...'０１２３４５６７８９', ...'٠١٢٣٤٥٦٧٨٩', ...'०१२३',
  '+', '-', '+', '-', '.', '.', '.', '．', ',', ',', '，', 'e', 'E', 'e', ' ', '\u00a0', 'a', 'x', '元',
];

export function sequences(count, seed) {
  const next = random(seed);
  const list = [];
  for (let k = 0; k < count; k++) {
    const ops = [];
    const length = 1 + Math.floor(next() * 12);
    for (let n = 0; n < length; n++) {
      const r = next();
      if (r < 0.75)
        ops.push(['type', CHARACTERS[Math.floor(next() * CHARACTERS.length)]]);
      else if (r < 0.85)
        ops.push(['caret', next()]);
      else if (r < 0.95)
        ops.push(['backspace']);
      else
        ops.push(['delete']);
    }
    list.push({ field: k % 2 ? 'percentage' : 'amount', ops });
  }
  return list;
}
