// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The page's copy pasted into LibreOffice Writer, case by case (tests/paste/cases.json), in
// Chromium or Firefox with a window on the X display in DISPLAY: each case computed in the
// page, then copied as a person copies it, 复制 (for a case of the whole pane) and Ctrl+C of
// the pane's text selected (Ctrl+A in the pane, or the case's characters), and pasted into a
// new Writer document while the browser keeps the clipboard (tests/paste/check.py). Prints a
// line per copy and "N passed, N failed".
//   node paste.mjs PAGE-FOLDER PIPE chromium|firefox    (an office on the UNO pipe PIPE)
import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import process from 'node:process';
import { key, launch } from './browsers.mjs';
import { boxGone, grantClipboard, openPage, typeInto } from './page.mjs';
import { serve } from './serve.mjs';
import { until } from './typical.mjs';

const [folder, pipe, name] = process.argv.slice(2);
const here = new URL('.', import.meta.url);
const { cases } = JSON.parse(readFileSync(new URL('../paste/cases.json', here), 'utf8'));
const checker = new URL('../paste/check.py', here).pathname;

const pasted = (number) => new Promise((resolve) => {
  execFile('/usr/bin/python3', [checker, String(number), pipe], { timeout: 180000 },
    (error, stdout, stderr) => resolve(error ? (stdout.trim() || String(error)) + stderr : null));
});

// The case computed as a user would: the rule put in (as a paste puts it), the fields typed,
// rows added, 计算, and Yes to a remainder question.
async function computed(browser, url, c) {
  const { page } = await openPage(browser, url, { width: 1280, height: 800 });
  if (c.rule !== null) {
    await page.$eval('#rule', (e, rule) => {
      e.value = rule;
      e.dispatchEvent(new Event('input', { bubbles: true }));
    }, c.rule);
  }
  await typeInto(page, 'contract', c.amount);
  if (c.tax)
    await typeInto(page, 'rate', c.tax);
  for (let k = 1; k < c.rows.length; k++)
    await page.click('#add');
  for (const [k, row] of c.rows.entries())
    await typeInto(page, `ratio${k + 1}`, row);
  await page.click('#count');
  const asked = await until('the result or the question', () => page.evaluate(() => {
    const box = document.getElementById('box');
    if (box.open)
      return 'asked';
    return document.getElementById('result').textContent ? 'shown' : null;
  }), 20000);
  if (asked === 'asked') {
    await page.click('#box-yes');
    await boxGone(page);
  }
  await until('the result', () => page.$eval('#result', (e) => e.textContent.length > 0), 20000);
  return page;
}

async function copied(page, c, how) {
  if (how === '复制') {
    await page.click('#copy');
    const said = await until('复制 to say so', () => page.$eval('#copied', (e) => e.textContent));
    if (said !== '已复制全部条款。')
      throw new Error(`复制 said ${said}`);
    return;
  }
  await page.focus('#result');
  if (c.select === 'all') {
    await key(page, 'KeyA', 1, 'Control');
  } else {
    await page.$eval('#result', (pane, [from, to]) => {
      const text = pane.firstChild;
      getSelection().setBaseAndExtent(text, from, text, to);
    }, c.select);
  }
  await key(page, 'KeyC', 1, 'Control');
}

const server = await serve(folder);
const browser = await launch(name, { headless: false });
let passed = 0;
let failed = 0;
try {
  await grantClipboard(browser, server.url, name);
  for (const [number, c] of cases.entries()) {
    for (const how of c.select === 'all' ? ['复制', 'Ctrl+C'] : ['Ctrl+C']) {
      let problem;
      let page;
      try {
        page = await computed(browser, server.url, c);
        await copied(page, c, how);
        problem = await pasted(number);
      } catch (error) {
        problem = error.message;
      }
      await page?.close();
      if (problem) {
        failed++;
        console.log(`FAIL: ${name}: ${c.name}, ${how}: ${problem}`);
      } else {
        passed++;
        console.log(`ok: ${name}: ${c.name}, ${how}`);
      }
    }
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed || !passed ? 1 : 0);
