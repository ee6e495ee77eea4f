// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The page's core: the desktop's own C++ (the calculate command, what the number fields
// admit, whether a result is markup) compiled to WebAssembly (core.js loads core.wasm), behind
// plain functions of texts. The page (page.js) and the suite under Node.js both use it.
import loadCore from './core.js';

const VALIDITY = ['invalid', 'intermediate', 'acceptable'];
const NOTICES = ['added', 'removed', 'result'];

// A text as the window hands it to the core: a UTF-16 unit that pairs with none (pasted from
// somewhere broken) has no UTF-8 form, and the desktop's toolkit writes a question mark for
// each, so the page does too. (Emscripten's stringToUTF8 would join it with the unit after it
// into another character.) With the u flag, the class matches only surrogates that pair with
// none.
const asTheWindowReadsIt = (text) => text.replace(/[\uD800-\uDFFF]/gu, '?');

// openCore(options): the core, once its program is loaded and compiled. options go to the
// module: print (a line of the trace; the console's by default), locateFile.
export async function openCore(options = {}) {
  const m = await loadCore(options);
  // Each text as UTF-8 bytes in the module's memory, its address and its count of bytes.
  const withTexts = (texts, body) => {
    const args = [];
    const owned = [];
    try {
      for (const text of texts.map(asTheWindowReadsIt)) {
        const size = m.lengthBytesUTF8(text);
        const at = m._malloc(size + 1);
        if (!at)
          throw new Error('the core has no memory left');
        owned.push(at);
        m.stringToUTF8(text, at, size + 1);
        args.push(at, size);
      }
      return body(...args);
    } finally {
      owned.forEach((at) => m._free(at));
    }
  };
  // A string of the module's malloc, taken and freed; an object from its JSON.
  const taken = (at) => {
    if (!at)
      throw new Error('the core gave no answer');
    try {
      return m.UTF8ToString(at);
    } finally {
      m._free(at);
    }
  };
  const answer = (at) => JSON.parse(taken(at));
  return {
    // fields: { rule, contract, taxRate, ratios: [text, ...] }. The answer:
    //   { step: 'refused' | 'asked', box: { kind, title, text } }
    //   { step: 'done', appended: text or null, pane, markup, trace }
    // 'asked': run again with agreed on a Yes. The trace goes to print as well.
    calculate(fields, agreed = false) {
      const ratios = fields.ratios.map((r) => `${r}\n`).join('');
      return answer(withTexts([fields.rule, fields.contract, fields.taxRate, ratios],
        (...args) => m._pc_calculate(...args, agreed ? 1 : 0)));
    },
    lastRowWarning: () => answer(m._pc_last_row_warning()),
    // 'invalid' (the edit is refused), 'intermediate' (kept), 'acceptable'.
    checkAmount: (text) => VALIDITY[withTexts([text], (at, size) => m._pc_check_amount(at, size))],
    checkPercentage: (text) =>
      VALIDITY[withTexts([text], (at, size) => m._pc_check_percentage(at, size))],
    isMarkup: (text) => withTexts([text], (at, size) => m._pc_might_be_rich_text(at, size)) === 1,
    // What a screen reader is told: 'added' or 'removed' (row n), 'result' (n installments).
    notice: (kind, n) => taken(m._pc_notice(NOTICES.indexOf(kind), n)),
  };
}
