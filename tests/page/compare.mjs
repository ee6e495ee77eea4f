// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The page is the window, shown by comparing the two: rules in markup generated from a seed
// (markup-rules.mjs), each computed (amount 1000, rows 40 and 60) and copied by the real
// window (tests/support/copy_many, offscreen: Ctrl+A or a part selected, then Ctrl+C) and by
// the page in Chromium and Firefox (the same selection, its copy event), must give the same
// plain text and HTML that says the same thing: the same characters in the same blocks
// (lines, whole headings, preformatted lines, table cells by row and column) with the same
// bold, italic, underline, strike-out, colour, background, size, family and super- or
// subscript; a copy of nothing must leave the clipboard on both. The toolkit's and the core's
// decision whether a rule is markup (the page's) must agree on every rule too. Prints each
// difference (the first few whole) and "N passed, N failed".
//   node compare.mjs PAGE-FOLDER COPY_MANY [COUNT [SEED]]   COUNT generated rules (default 2000)
//   node compare.mjs PAGE-FOLDER COPY_MANY --fixed          the kept cases (FIXED) alone
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import process from 'node:process';
import { launch } from './browsers.mjs';
import { FIXED, rules } from './markup-rules.mjs';
import { openPage, typeInto } from './page.mjs';
import { serve } from './serve.mjs';

const [folder, copyMany, countText = '2000', seedText = '51'] = process.argv.slice(2);
if (!folder || !copyMany) {
  console.error('compare.mjs PAGE-FOLDER COPY_MANY [COUNT [SEED] | --fixed]');
  process.exit(2);
}
const cases = countText === '--fixed' ? FIXED : rules(Number(countText), Number(seedText));

// The window's copies.
const work = mkdtempSync(path.join(tmpdir(), 'payclause-compare-'));
let window;
try {
  writeFileSync(path.join(work, 'cases.json'), JSON.stringify(cases));
  execFileSync(copyMany, [path.join(work, 'cases.json'), path.join(work, 'window.json')], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, stdio: ['ignore', 'ignore', 'pipe'],
    maxBuffer: 64 * 1024 * 1024,
  });
  window = JSON.parse(readFileSync(path.join(work, 'window.json'), 'utf8'));
} finally {
  rmSync(work, { recursive: true, force: true });
}
if (window.length !== cases.length)
  throw new Error(`the window copied ${window.length} of ${cases.length} rules`);

// In the page: each case's rule put in, 计算 pressed, the selection made and the copy event
// fired at the pane as Ctrl+C fires it; what the page's handler put in the event's data, or
// null where it let the browser's own copy run.
async function pageCopies(batch) {
  const pane = document.getElementById('result');
  const ruleField = document.getElementById('rule');
  const SPACE = /[ \t\n\r\f\v\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]/;
  const out = [];
  for (const c of batch) {
    ruleField.value = c.rule;
    ruleField.dispatchEvent(new Event('input', { bubbles: true }));
    document.getElementById('count').click();
    await new Promise((resolve) => setTimeout(resolve, 0));
    const selection = getSelection();
    if (c.select === 'all') {
      selection.selectAllChildren(pane);
    } else {
      const shown = [];
      const walker = document.createTreeWalker(pane, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        for (let k = 0; k < node.data.length; k++) {
          if (!SPACE.test(node.data[k]))
            shown.push([node, k]);
        }
      }
      const n = shown.length;
      const from = Math.min(Math.max(Math.floor(c.select[0] * n), 0), n);
      const to = Math.min(Math.max(Math.ceil(c.select[1] * n), from + 1), n);
      selection.removeAllRanges();
      if (n > 0) {
        const range = document.createRange();
        range.setStart(...shown[Math.min(from, n - 1)]);
        range.setEnd(shown[to - 1][0], shown[to - 1][1] + 1);
        selection.addRange(range);
      }
    }
    const event = new ClipboardEvent('copy', { clipboardData: new DataTransfer(), bubbles: true,
      cancelable: true });
    pane.dispatchEvent(event);
    const data = event.clipboardData; // Firefox's event holds a copy of the one given
    out.push(event.defaultPrevented
      ? { text: data.getData('text/plain'), html: data.getData('text/html') || null } : null);
  }
  return out;
}

// What an HTML copy says, for comparing: its blocks, each with its runs of characters and
// what is set on them, adjacent runs of the same settings joined (run in a browser).
function canonical(html) {
  if (html === null)
    return null;
  const body = new DOMParser().parseFromString(html, 'text/html').body;
  const blocks = [];
  let block = null;
  const start = (kind) => {
    block = { kind, runs: [] };
    blocks.push(block);
  };
  const add = (text, format) => {
    if (!text)
      return;
    if (!block)
      start('line');
    const marks = Object.keys(format).sort().map((k) => `${k}=${format[k]}`).join(';');
    const last = block.runs[block.runs.length - 1];
    if (last && last[1] === marks)
      last[0] += text;
    else
      block.runs.push([text, marks]);
  };
  const colour = (value) => {
    const probe = document.createElement('span');
    probe.style.color = value;
    return probe.style.color || `unread:${value}`;
  };
  const walk = (node, format) => {
    for (const child of node.childNodes) {
      if (child.nodeType === Node.TEXT_NODE) {
        add(child.data, format);
        continue;
      }
      if (child.nodeType !== Node.ELEMENT_NODE)
        continue;
      const name = child.localName;
      const f = { ...format };
      if (name === 'br') {
        add('\n', format);
        continue;
      }
      if (name === 'div' || /^h[1-6]$/.test(name) || name === 'pre') {
        start(name === 'div' ? 'line' : name);
        walk(child, f);
        block = null;
        continue;
      }
      if (name === 'table') {
        [...child.rows].forEach((row, r) => [...row.cells].forEach((cell, c) => {
          start(`cell ${r},${c} span ${cell.rowSpan},${cell.colSpan}`);
          walk(cell, f);
        }));
        block = null;
        continue;
      }
      if (['b', 'i', 'u', 's', 'sup', 'sub'].includes(name))
        f[name] = true;
      if (name === 'font' && child.hasAttribute('size'))
        f.size = child.getAttribute('size');
      const style = child.style;
      if (style) {
        if (style.fontFamily)
          f.family = style.fontFamily.replace(/"/g, "'");
        if (style.fontSize)
          f.pt = style.fontSize;
        if (style.color)
          f.color = colour(style.color);
        if (style.backgroundColor)
          f.background = colour(style.backgroundColor);
      }
      walk(child, f);
    }
  };
  walk(body, {});
  return blocks.filter((b) => b.runs.length);
}

const server = await serve(folder);
let passed = 0;
let failed = 0;
const shown = [];
const report = (text) => {
  failed++;
  if (shown.length < 12)
    shown.push(text);
};
const markupDifferences = window.filter((w) => w.markup.toolkit !== w.markup.core).length;
if (markupDifferences)
  report(`markup decision: the toolkit and the core differ on ${markupDifferences} rules`);
else
  passed++;
try {
  for (const name of ['chromium', 'firefox']) {
    const browser = await launch(name);
    try {
      const { page } = await openPage(browser, server.url, { width: 1280, height: 800 });
      await typeInto(page, 'contract', '1000');
      await page.click('#add');
      await typeInto(page, 'ratio1', '40');
      await typeInto(page, 'ratio2', '60');
      const copies = [];
      for (let k = 0; k < cases.length; k += 100)
        copies.push(...await page.evaluate(pageCopies, cases.slice(k, k + 100)));
      const canon = await page.evaluate((pairs, source) => {
        const canonicalOf = new Function(`return (${source})`)();
        return pairs.map(([a, b]) => [JSON.stringify(canonicalOf(a)), JSON.stringify(canonicalOf(b))]);
      }, copies.map((p, k) => [window[k].html, p?.html ?? null]), canonical.toString());
      let differences = 0;
      for (const [k, c] of cases.entries()) {
        const w = window[k];
        const p = copies[k];
        const wText = w.text ?? null;
        const pText = p?.text ?? null;
        if (wText !== pText || canon[k][0] !== canon[k][1]) {
          differences++;
          report(`${name}: ${JSON.stringify(c)}\n    window text ${JSON.stringify(wText)}\n    page   text ${JSON.stringify(pText)}` +
            `\n    window html ${canon[k][0]}\n    page   html ${canon[k][1]}\n    window raw  ${w.html}\n    page   raw  ${p?.html}`);
        } else {
          passed++;
        }
      }
      console.log(`${name}: ${cases.length - differences} of ${cases.length} rules copied as the window copies them`);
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
