// The page tried as a user would, in Debian's Chromium and Firefox, headless, against the
// static server on 127.0.0.1:
//   node browser.mjs PAGE-FOLDER OUTPUT-FOLDER [chromium|firefox ...]
// Each browser: the typical run by keyboard alone at 1280×800 and at a phone's 390×844 (the
// trace read from the console, the result pane through the system clipboard, a screenshot of
// each); a refusal (an incomplete amount gives its critical box and nothing changes); the
// page offline (loaded, the server stopped, reloaded, the typical run again); the message a
// browser without WebAssembly shows. Chromium also: Chinese typed into the rule through the
// input-method path. A browser that is missing fails the run; nothing is skipped.
import fs from 'node:fs/promises';
import path from 'node:path';
import process from 'node:process';
import { key, launch } from './browsers.mjs';
import { serve } from './serve.mjs';

const [pageFolder, outFolder, ...asked] = process.argv.slice(2);
if (!pageFolder || !outFolder) {
  console.error('browser.mjs PAGE-FOLDER OUTPUT-FOLDER [chromium|firefox ...]');
  process.exit(2);
}
const browsers = asked.length ? asked : ['chromium', 'firefox'];
await fs.mkdir(outFolder, { recursive: true });

const TITLE = '合同金额大小写转换   By quenfar';
const TYPICAL_PANE = [
  '付款比例：30%,小写金额：300.00,大写金额：叁佰元整,税率为：13,不含税金额：265.49,税额为：34.51',
  '付款比例：50%,小写金额：500.00,大写金额：伍佰元整,税率为：13,不含税金额：442.48,税额为：57.52',
  '付款比例：20%,小写金额：200.00,大写金额：贰佰元整,税率为：13,不含税金额：176.99,税额为：23.01',
];
const TYPICAL_TRACE = ['30 300.00', '50 500.00', '20 200.00', '100 1000.00'];
// The page's windows as Qt puts them in the shadow root of its container in the screen
// element: their titles, and which one is blocked by a modal box.
async function windows(page) {
  return page.evaluate(() => {
    const root = document.querySelector('#screen > #qt-shadow-container')?.shadowRoot;
    if (!root)
      return [];
    return [...root.querySelectorAll('.qt-window')].map((w) => ({
      title: (w.querySelector('.window-name')?.textContent ?? '').trim(),
      blocked: w.classList.contains('blocked'),
    }));
  });
}

async function until(what, condition, timeout = 60000) {
  const start = Date.now();
  for (;;) {
    const value = await condition();
    if (value)
      return value;
    if (Date.now() - start > timeout)
      throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

async function typed(page, text) {
  await page.keyboard.type(text, { delay: 30 });
}

// A page of the site opened fresh, with its console collected; resolves once the window stands.
async function openPage(browser, url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const consoleLines = [];
  page.on('console', (message) => consoleLines.push(...message.text().split('\n')));
  page.on('pageerror', (error) => consoleLines.push(`page error: ${error.message}`));
  await page.goto(url, { waitUntil: 'load' });
  await windowShown(page);
  return { page, consoleLines };
}

async function windowShown(page) {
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
async function typicalRun(page, consoleLines) {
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
    const lines = consoleLines.slice(before).map((l) => l.trim()).filter((l) => /^[0-9]+ [0-9.]+$/.test(l));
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
async function paneThroughClipboard(page, wait = 10000) {
  await page.evaluate(() => navigator.clipboard.writeText('(empty)'));
  await key(page, 'Tab', 2, 'Shift');
  await key(page, 'a', 1, 'Control');
  await key(page, 'c', 1, 'Control');
  const text = await until('the clipboard', async () => {
    const t = await page.evaluate(() => navigator.clipboard.readText());
    return t !== '(empty)' ? t : null;
  }, wait).catch(() => '(empty)');
  return text.replace(/\r/g, '').split('\n').map((l) => l.replace(/\s+$/, '')).filter((l) => l);
}

async function grantClipboard(browser, url, name) {
  if (name === 'chromium') {
    await browser.defaultBrowserContext().overridePermissions(new URL(url).origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  }
}

const results = [];
async function check(label, body) {
  const start = Date.now();
  try {
    const said = await body();
    results.push({ label, ok: true });
    console.log(`ok   ${label} (${Date.now() - start} ms)${said ? `: ${said}` : ''}`);
  } catch (error) {
    results.push({ label, ok: false });
    console.log(`FAIL ${label}: ${error.stack || error}`);
  }
}

for (const name of browsers) {
  let server = await serve(pageFolder);
  const browser = await launch(name);
  console.log(`${name}: ${await browser.version()}, page at ${server.url}`);
  await grantClipboard(browser, server.url, name);

  await check(`${name}: the page's title and language, and the window's`, async () => {
    const { page } = await openPage(browser, server.url, { width: 1280, height: 800 });
    const [title, lang] = await page.evaluate(() => [document.title, document.documentElement.lang]);
    await page.close();
    if (title.replace(/\u00a0/g, ' ') !== TITLE)
      throw new Error(`page title ${JSON.stringify(title)}`);
    if (lang !== 'zh-CN')
      throw new Error(`lang ${lang}`);
    return `"${title}", lang ${lang}`;
  });

  for (const [label, viewport] of [
    ['1280x800', { width: 1280, height: 800 }],
    ['390x844', { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }],
  ]) {
    await check(`${name}: typical run by keyboard at ${label}`, async () => {
      const { page, consoleLines } = await openPage(browser, server.url, viewport);
      await typicalRun(page, consoleLines);
      const shot = path.join(outFolder, `typical-${name}-${label}.png`);
      await page.screenshot({ path: shot });
      await page.close();
      return `trace and clipboard as expected, ${shot}`;
    });
  }

  await check(`${name}: an incomplete amount is refused and nothing changes`, async () => {
    const { page, consoleLines } = await openPage(browser, server.url, { width: 1280, height: 800 });
    await key(page, 'Tab', 6, 'Shift'); // the amount
    await typed(page, '-');
    await key(page, 'Tab', 4); // 计算, 增加付款次数, 减少付款次数, tax rate
    await typed(page, '13');
    await key(page, 'Tab');
    await typed(page, '30');
    await key(page, 'Tab', 4, 'Shift'); // tax rate, 减少, 增加, 计算
    await key(page, ' ');
    await until('the critical box', async () => {
      const w = await windows(page);
      return w.length === 2 && w.some((x) => x.title === '错误') && w.some((x) => x.blocked);
    });
    const shot = path.join(outFolder, `refusal-${name}.png`);
    await page.screenshot({ path: shot });
    await key(page, 'Enter');
    await until('the box to close', async () => (await windows(page)).length === 1);
    const pane = await paneThroughClipboard(page, 3000); // nothing to copy: waits it out
    const traced = consoleLines.filter((l) => /^[0-9]+ [0-9.]+$/.test(l.trim()));
    await page.close();
    if (traced.length)
      throw new Error(`the refused command wrote a trace: ${traced.join(' / ')}`);
    if (pane.length !== 1 || pane[0] !== '(empty)')
      throw new Error(`the result pane is not empty: ${pane.join(' / ')}`);
    return `错误 box, no trace, empty pane, ${shot}`;
  });

  if (name === 'chromium') {
    await check(`${name}: Chinese through the input method into the rule`, async () => {
      const { page, consoleLines } = await openPage(browser, server.url, { width: 1280, height: 800 });
      const cdp = await page.createCDPSession();
      await key(page, 'End', 1, 'Control'); // the rule's end
      await cdp.send('Input.imeSetComposition', { text: 'shouqi', selectionStart: 6, selectionEnd: 6 });
      await cdp.send('Input.imeSetComposition', { text: '首期', selectionStart: 2, selectionEnd: 2 });
      await cdp.send('Input.insertText', { text: '；首期' });
      const before = consoleLines.length;
      await key(page, 'Tab', 6, 'Shift');
      await typed(page, '1000');
      await key(page, 'Tab', 4);
      await typed(page, '13');
      await key(page, 'Tab');
      await typed(page, '100');
      await key(page, 'Tab', 4, 'Shift');
      await key(page, ' ');
      await until('the trace', () => consoleLines.slice(before).some((l) => l.trim() === '100 1000.00'));
      const pane = await paneThroughClipboard(page);
      await page.close();
      const expected = '付款比例：100%,小写金额：1000.00,大写金额：壹仟元整,税率为：13,不含税金额：884.96,税额为：115.04；首期';
      if (pane.join('\n') !== expected)
        throw new Error(`the result pane:\n${pane.join('\n')}`);
      return pane[0];
    });
  }

  await check(`${name}: without WebAssembly the page says so in Chinese`, async () => {
    // A browser without it: the page's scripts find no WebAssembly object.
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
    await page.goto(server.url, { waitUntil: 'load' });
    const said = await until('the message', () => page.evaluate(() =>
      document.getElementById('loading').classList.contains('failed') &&
      document.getElementById('status').textContent), 20000);
    await page.close();
    if (!said.includes('不支持 WebAssembly'))
      throw new Error(`the page says: ${said}`);
    return said;
  });

  await check(`${name}: offline after the first visit`, async () => {
    const { page } = await openPage(browser, server.url, { width: 1280, height: 800 });
    await until('the service worker', () => page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      return registration.active?.state === 'activated';
    }));
    await until('the files in its cache', () => page.evaluate(async () => {
      const names = await caches.keys();
      if (names.length !== 1)
        return false;
      const cache = await caches.open(names[0]);
      return Boolean(await cache.match('payclause.wasm'));
    }));
    const served = server.stats.requests;
    await server.close();
    const consoleLines = [];
    page.on('console', (message) => consoleLines.push(...message.text().split('\n')));
    await page.reload({ waitUntil: 'load' });
    await windowShown(page);
    await typicalRun(page, consoleLines);
    await page.close();
    return `reloaded with the server stopped (it had answered ${served} requests), the typical run passed`;
  });
  server = null;
  await browser.close();
}

const failed = results.filter((r) => !r.ok).length;
if (results.length === 0)
  console.log('no browser check ran');
console.log(`browsers: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed || results.length === 0 ? 1 : 0);
