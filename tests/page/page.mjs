// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The page as puppeteer drives it in Chromium and Firefox: a page opened with its console
// kept, keys and text as a person gives them, the typical run by keyboard alone, and what the
// page shows read back from it.
import { key } from './browsers.mjs';
import { TYPICAL_PANE, TYPICAL_TRACE, isTraceLine, until } from './typical.mjs';

// The Tab stops of the window, in the desktop's order (the 复制 control beside the pane).
export const TAB_STOPS = ['rule', 'result', 'copy', 'contract', 'count', 'add', 'remove', 'rate', 'ratio1'];

export async function grantClipboard(browser, url, name) {
  if (name === 'chromium')
    await browser.defaultBrowserContext().overridePermissions(url, ['clipboard-read', 'clipboard-write',
      'clipboard-sanitized-write']);
}

// Until the page's core is loaded (its number fields then take typing).
export async function ready(page) {
  await page.waitForFunction(() => 'ready' in document.documentElement.dataset, { timeout: 30000 });
}

// A page at its address with the viewport given, its console's lines kept and the core loaded.
export async function openPage(browser, url, viewport, { beforeLoad, wait = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (beforeLoad)
    await page.evaluateOnNewDocument(beforeLoad);
  const consoleLines = [];
  const errors = [];
  page.on('console', (message) => consoleLines.push(...message.text().split('\n')));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url, { waitUntil: 'load' });
  if (wait)
    await ready(page);
  return { page, consoleLines, errors };
}

// Text typed as a keyboard types it, a key at a time.
export async function typed(page, text) {
  await page.keyboard.type(text, { delay: 10 });
}

// A field's text typed into it (the field focused by a click), a key at a time.
export async function typeInto(page, id, text) {
  await page.click(`#${id}`);
  await typed(page, text);
}

export const focused = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.localName);

// Moves the focus with Tab (or Shift+Tab) until the element of that id has it.
export async function tabTo(page, id, backwards = false) {
  for (let i = 0; i < 40; i++) {
    if (await focused(page) === id)
      return;
    await key(page, 'Tab', 1, backwards ? 'Shift' : null);
  }
  throw new Error(`Tab never reached #${id}`);
}

export const value = (page, id) => page.$eval(`#${id}`, (e) => e.value);
export const paneText = (page) => page.$eval('#result', (e) => e.innerText);
export const paneLines = (text) => text.replace(/\r/g, '').split('\n').map((l) => l.replace(/\s+$/, '')).filter((l) => l);

// The open message box: its role, title, text and the buttons shown, or null.
export const openBox = (page) => page.evaluate(() => {
  const box = document.getElementById('box');
  if (!box.open)
    return null;
  return {
    role: box.getAttribute('role'),
    kind: box.dataset.kind,
    title: document.getElementById('box-title').textContent,
    text: document.getElementById('box-text').textContent,
    buttons: [...box.querySelectorAll('button')].filter((b) => !b.hidden).map((b) => b.textContent),
    focused: document.activeElement?.id,
  };
});

export async function boxShown(page) {
  return until('a message box', () => openBox(page), 10000);
}

export async function boxGone(page) {
  await until('the message box to close', async () => (await openBox(page)) === null, 10000);
}

// What a check compares before and after a refusal: every field, the rows and the pane.
export const state = (page) => page.evaluate(() => ({
  fields: [...document.querySelectorAll('input, textarea')].map((e) => `${e.id}=${e.value}`),
  pane: document.getElementById('result').innerHTML,
}));

export function traceOf(consoleLines) {
  return consoleLines.filter(isTraceLine);
}

// The typical run by keyboard alone, as the desktop's: amount 1000, tax rate 13, rows 30 and
// 50 (增加付款次数 by Enter), 计算, and Enter on the question's default answer, Yes.
export async function typicalRun(page, consoleLines) {
  await page.evaluate(() => document.activeElement?.blur());
  await tabTo(page, 'contract');
  await typed(page, '1000');
  await tabTo(page, 'rate');
  await typed(page, '13');
  await key(page, 'Tab');
  await typed(page, '30');
  await tabTo(page, 'add', true);
  await key(page, 'Enter');
  await tabTo(page, 'ratio2');
  await typed(page, '50');
  await tabTo(page, 'count', true);
  const before = traceOf(consoleLines).length;
  await key(page, 'Enter');
  const box = await boxShown(page);
  if (box.title !== '提示' || box.focused !== 'box-yes')
    throw new Error(`the question: ${JSON.stringify(box)}`);
  await key(page, 'Enter');
  await boxGone(page);
  const trace = await until('the trace', () => {
    const lines = traceOf(consoleLines).slice(before);
    return lines.length >= TYPICAL_TRACE.length && lines;
  });
  const pane = paneLines(await paneText(page));
  if (JSON.stringify(trace) !== JSON.stringify(TYPICAL_TRACE))
    throw new Error(`trace ${JSON.stringify(trace)}`);
  if (JSON.stringify(pane) !== JSON.stringify(TYPICAL_PANE))
    throw new Error(`pane ${JSON.stringify(pane)}`);
  if (await value(page, 'ratio3') !== '20')
    throw new Error(`row 3 holds ${await value(page, 'ratio3')}`);
}
