// What the browser tests do with a page in Chromium and Firefox (puppeteer): open it and wait
// for its window, type, run the typical run, read the result pane through the clipboard, and
// press a point of the window.
import { key } from './browsers.mjs';
import {
  TYPICAL_PANE, TYPICAL_TRACE, isTraceLine, paneLines, until, windowsInPage,
} from './typical.mjs';

// The page's windows: their titles, and which one is blocked by a modal box.
export const windows = (page) => page.evaluate(windowsInPage);

export async function typed(page, text) {
  await page.keyboard.type(text, { delay: 30 });
}

// A page of the site opened fresh, with its console collected; resolves once the window stands.
export async function openPage(browser, url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const consoleLines = [];
  page.on('console', (message) => consoleLines.push(...message.text().split('\n')));
  page.on('pageerror', (error) => consoleLines.push(`page error: ${error.message}`));
  await page.goto(url, { waitUntil: 'load' });
  await windowShown(page);
  return { page, consoleLines };
}

export async function windowShown(page) {
  await until('the window', async () => {
    const hidden = await page.evaluate(() => document.getElementById('loading').hidden);
    return hidden && (await windows(page)).length === 1;
  });
  // Two animation frames: the window's first one painted.
  await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// The typical run by keyboard alone. Focus starts in the rule editor, where Tab is typed, so the
// way out is backwards: the focus order is rule, result pane, amount, 计算, 增加付款次数,
// 减少付款次数, tax rate, the ratio rows.
export async function typicalRun(page, consoleLines) {
  const before = consoleLines.length;
  await key(page, 'Tab', 6, 'Shift'); // the amount
  await typed(page, '1000');
  await key(page, 'Tab', 2);
  await key(page, ' '); // 增加付款次数: row 2
  await key(page, 'Tab', 2);
  await typed(page, '13'); // the tax rate
  await key(page, 'Tab');
  await typed(page, '30'); // row 1
  await key(page, 'Tab');
  await typed(page, '50'); // row 2
  await key(page, 'Tab', 5, 'Shift');
  await key(page, ' '); // 计算
  await until('the remainder question', async () => {
    const w = await windows(page);
    return w.length === 2 && w.some((x) => x.title === '提示');
  });
  await key(page, 'Enter'); // Yes: a third installment takes the rest
  await until('the question to close', async () => (await windows(page)).length === 1);
  const trace = await until('the trace', () => {
    const lines = consoleLines.slice(before).map((l) => l.trim()).filter(isTraceLine);
    return lines.length >= 4 ? lines : null;
  });
  if (trace.join('\n') !== TYPICAL_TRACE.join('\n'))
    throw new Error(`the trace is not the typical run's:\n${trace.join('\n')}`);
  const pane = await paneThroughClipboard(page);
  if (pane.join('\n') !== TYPICAL_PANE.join('\n'))
    throw new Error(`the result pane is not the typical run's:\n${pane.join('\n')}`);
  return { trace, pane };
}

// From 计算, back to the result pane (amount, then pane), select all, copy; the clipboard read
// back as the page reads it.
export async function paneThroughClipboard(page, wait = 10000) {
  await page.evaluate(() => navigator.clipboard.writeText('(empty)'));
  await key(page, 'Tab', 2, 'Shift');
  await key(page, 'a', 1, 'Control');
  await key(page, 'c', 1, 'Control');
  const text = await until('the clipboard', async () => {
    const t = await page.evaluate(() => navigator.clipboard.readText());
    return t !== '(empty)' ? t : null;
  }, wait).catch(() => '(empty)');
  return paneLines(text);
}

// For the browser's own pages, or a context's (an incognito one: storage of its own).
export async function grantClipboard(browserOrContext, url, name) {
  if (name === 'chromium') {
    const context = browserOrContext.defaultBrowserContext?.() ?? browserOrContext;
    await context.overridePermissions(new URL(url).origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  }
}

// Where 计算 stands in the window on a wide page: the button column is the grid's middle, and
// 计算 its top row.
export const COUNT_BUTTON = { widthFraction: 0.5, y: 25 };

// A mouse click at a point of the window: across at a fraction of the page's width, down in
// pixels.
export async function clickAt(page, { widthFraction, y }) {
  const width = await page.evaluate(() => innerWidth);
  await page.mouse.click(Math.round(width * widthFraction), y);
}
