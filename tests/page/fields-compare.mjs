// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// What the page's number fields admit is what the window's admit, shown by comparing the two:
// edits generated from a seed (key-sequences.mjs), in the contract amount and a ratio field,
// made in the real window's fields (tests/support/type_many, offscreen: the line edit's own
// editing under its validator) and in the page's, in Chromium and Firefox (typed as a keyboard
// types, through the browser's editing commands, the caret moved and text deleted in the middle),
// must leave the same text. The page writes numbers as the C locale does (zh_CN's characters);
// in a locale whose decimal point is a comma (de_DE) the window's validators are compared with
// the core's checks, which the page asks, under that locale. Prints "N passed, N failed".
//   node fields-compare.mjs PAGE-FOLDER TYPE_MANY [COUNT [SEED]]   COUNT per locale (default 50000)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import process from 'node:process';
import { launch } from './browsers.mjs';
import { sequences } from './key-sequences.mjs';
import { openPage } from './page.mjs';
import { serve } from './serve.mjs';

const [folder, typeMany, countText = '50000', seedText = '7'] = process.argv.slice(2);
if (!folder || !typeMany) {
  console.error('fields-compare.mjs PAGE-FOLDER TYPE_MANY [COUNT [SEED]]');
  process.exit(2);
}
const count = Number(countText);
const seed = Number(seedText);

// The window's fields and the core's checks, in a locale.
function windowTyped(list, locale) {
  const work = mkdtempSync(path.join(tmpdir(), 'payclause-fields-'));
  try {
    writeFileSync(path.join(work, 'in.json'), JSON.stringify(list));
    execFileSync(typeMany, [path.join(work, 'in.json'), path.join(work, 'out.json')], {
      env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', LC_ALL: locale, LANG: locale },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    return JSON.parse(readFileSync(path.join(work, 'out.json'), 'utf8'));
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

// The same edits in the page's fields, as typing makes them (run in the page).
async function pageTyped(batch) {
  const fields = { amount: document.getElementById('contract'), percentage: document.getElementById('ratio1') };
  // As a key does it: beforeinput first (an editing command fires none), then the edit.
  const edit = (field, inputType, command, data = null) => {
    const before = new InputEvent('beforeinput', { inputType, data, bubbles: true, cancelable: true });
    if (field.dispatchEvent(before))
      document.execCommand(command, false, data);
  };
  const out = [];
  for (const { field: name, ops } of batch) {
    const field = fields[name];
    field.focus();
    field.value = '';
    field.setSelectionRange(0, 0);
    for (const [kind, value] of ops) {
      if (kind === 'type') {
        edit(field, 'insertText', 'insertText', value);
      } else if (kind === 'backspace') {
        edit(field, 'deleteContentBackward', 'delete');
      } else if (kind === 'delete') {
        edit(field, 'deleteContentForward', 'forwardDelete');
      } else {
        const at = Math.min(Math.max(Math.floor(value * (field.value.length + 1)), 0), field.value.length);
        field.setSelectionRange(at, at);
      }
    }
    out.push(field.value);
  }
  return out;
}

let passed = 0;
let failed = 0;
const shown = [];
const differ = (what, list, got, want) => {
  const bad = [];
  for (let k = 0; k < list.length; k++) {
    if (got[k] !== want[k])
      bad.push(k);
  }
  if (bad.length) {
    failed++;
    for (const k of bad.slice(0, 5))
      shown.push(`${what}: ${JSON.stringify(list[k])}: ${JSON.stringify(got[k])}, the window ${JSON.stringify(want[k])}`);
  } else {
    passed++;
  }
  console.log(`${what}: ${list.length - bad.length} of ${list.length} edit sequences left as the window leaves them`);
};

const plain = sequences(count, seed);
const comma = sequences(count, seed + 1);
const inC = windowTyped(plain, 'C');
const inComma = windowTyped(comma, 'de_DE.UTF-8');
differ('the core in the C locale', plain, inC.map((r) => r.core), inC.map((r) => r.window));
differ('the core in de_DE (decimal comma)', comma, inComma.map((r) => r.core), inComma.map((r) => r.window));

const server = await serve(folder);
try {
  for (const name of ['chromium', 'firefox']) {
    const browser = await launch(name);
    try {
      const { page } = await openPage(browser, server.url, { width: 1280, height: 800 });
      const typed = [];
      for (let k = 0; k < plain.length; k += 2000)
        typed.push(...await page.evaluate(pageTyped, plain.slice(k, k + 2000)));
      differ(`the page in ${name}`, plain, typed, inC.map((r) => r.window));
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
for (const text of shown)
  console.log(`FAIL: ${text}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed || !passed ? 1 : 0);
