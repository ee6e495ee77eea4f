// The page tried as a user would, in Debian's Chromium and Firefox, headless, against the
// static server on 127.0.0.1:
//   node browser.mjs PAGE-FOLDER OUTPUT-FOLDER [chromium|firefox ...]
// Each browser: the typical run by keyboard alone at 1280×800 and at a phone's 390×844 (the
// trace read from the console, the result pane through the system clipboard, a screenshot of
// each); a refusal (an incomplete amount gives its critical box and nothing changes); the
// page offline (loaded, the server stopped, reloaded, the typical run again); the message a
// browser without WebAssembly shows; the message boxes as on the desktop; then the releases
// and faults of faults.mjs; the screen reader's mirror (reader.mjs: Chromium's accessibility
// tree, Firefox's markup). Chromium also: Chinese typed into the rule through the input-method
// path, and the page by touch on an emulated phone (touch.mjs). A browser that is missing
// fails the run; nothing is skipped.
import fs from 'node:fs/promises';
import path from 'node:path';
import process from 'node:process';
import { key, launch } from './browsers.mjs';
import { faultChecks } from './faults.mjs';
import { readerChecks } from './reader.mjs';
import { touchChecks } from './touch.mjs';
import {
  COUNT_BUTTON, clickAt, grantClipboard, openPage, paneThroughClipboard, typed, typicalRun, windows,
  windowShown,
} from './page.mjs';
import { serve } from './serve.mjs';
import { TITLE, checks, isTraceLine, releaseOf, until } from './typical.mjs';

const [pageFolder, outFolder, ...asked] = process.argv.slice(2);
if (!pageFolder || !outFolder) {
  console.error('browser.mjs PAGE-FOLDER OUTPUT-FOLDER [chromium|firefox ...]');
  process.exit(2);
}
const browsers = asked.length ? asked : ['chromium', 'firefox'];
await fs.mkdir(outFolder, { recursive: true });
const release = releaseOf(pageFolder);

const { check, finish } = checks();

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

  await touchChecks({ browser, name, url: server.url, outFolder, check });
  await readerChecks({ browser, name, url: server.url, outFolder, check });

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
    const traced = consoleLines.filter(isTraceLine);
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
    await until('the files in its cache', () => page.evaluate(async (wasm) => {
      const names = await caches.keys();
      if (names.length !== 1)
        return false;
      const cache = await caches.open(names[0]);
      return Boolean(await cache.match(wasm));
    }, `${release}/payclause.wasm`));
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

  await check(`${name}: message boxes as on the desktop (the window blocked, Escape as No, no second 计算)`, async () => {
    const { page, consoleLines } = await openPage(browser, server.url, { width: 1280, height: 800 });
    const box = async (title) => until(`the ${title} box`, async () => {
      const w = await windows(page);
      return w.length === 2 && w.some((x) => x.title === title) && w.some((x) => x.blocked);
    });
    const closed = () => until('the box to close', async () => (await windows(page)).length === 1);
    // 减少付款次数 with one row: its warning.
    await key(page, 'Tab', 3, 'Shift'); // row 1, the tax rate, 减少付款次数
    await key(page, ' ');
    await box('警告');
    await key(page, 'Escape');
    await closed();
    // The remainder question, with 计算 pressed again by the mouse while it is up, then Escape.
    await key(page, 'Tab', 3, 'Shift'); // 增加, 计算, the amount
    await typed(page, '1000');
    await key(page, 'Tab', 4); // 计算, 增加, 减少, the tax rate
    await typed(page, '13');
    await key(page, 'Tab');
    await typed(page, '30');
    await key(page, 'Tab', 4, 'Shift'); // 计算
    await key(page, ' ');
    await box('提示');
    await clickAt(page, COUNT_BUTTON);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const during = await windows(page);
    const shot = path.join(outFolder, `question-${name}.png`);
    await page.screenshot({ path: shot });
    await key(page, 'Escape');
    await closed();
    await new Promise((resolve) => setTimeout(resolve, 300));
    const traced = consoleLines.filter(isTraceLine);
    // Refusals, each with its box and nothing changed: a rule with $tax_rate and no tax rate,
    // then a total over 100.
    await key(page, 'Tab', 3); // 增加, 减少, the tax rate
    await key(page, 'a', 1, 'Control');
    await key(page, 'Backspace');
    await key(page, 'Tab', 3, 'Shift'); // 减少, 增加, 计算
    await key(page, ' ');
    await box('错误');
    await key(page, 'Escape');
    await closed();
    await key(page, 'Tab', 3); // 增加, 减少, the tax rate
    await typed(page, '13');
    await key(page, 'Tab'); // row 1
    await key(page, 'a', 1, 'Control');
    await typed(page, '99.5');
    await key(page, 'Tab', 3, 'Shift'); // the tax rate, 减少, 增加
    await key(page, ' '); // row 2
    await key(page, 'Tab', 4); // 减少, the tax rate, row 1, row 2
    await typed(page, '1'); // 100.5 in all
    await key(page, 'Tab', 5, 'Shift'); // row 1, the tax rate, 减少, 增加, 计算
    await key(page, ' ');
    await box('错误');
    await key(page, 'Enter');
    await closed();
    const pane = await paneThroughClipboard(page, 3000);
    const tracedAtEnd = consoleLines.filter(isTraceLine);
    await page.close();
    if (during.length !== 2)
      throw new Error(`计算 pressed while the question was up: ${JSON.stringify(during)}`);
    if (traced.length || tracedAtEnd.length)
      throw new Error(`a command that was answered No or refused wrote a trace: ${tracedAtEnd.join(' / ')}`);
    if (pane.length !== 1 || pane[0] !== '(empty)')
      throw new Error(`the result pane is not empty: ${pane.join(' / ')}`);
    return `警告, 提示 (Escape: No), 错误 twice, one box at a time, no trace, empty pane, ${shot}`;
  });

  await faultChecks({ browser, name, pageFolder, outFolder, release, check });
  server = null;
  await browser.close();
}

process.exit(finish('browsers'));
