// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The page's weight and speed, measured (not a test: it prints figures):
//   node bench.mjs PAGE-FOLDER [LIGHTHOUSE-CLI]
// In Debian's Chromium against the test server on 127.0.0.1:
// - the bytes a cold load takes until 计算 answers (the typical run's fields set as soon as the
//   page's core runs), as served (brotli), by file;
// - the same on a slow phone line, for real: Chromium's network emulation at 1.6 Mbit/s down,
//   750 kbit/s up and 150 ms round trips, and its processor 4 times slower: the time from the
//   navigation to 计算's answer, median of 5 cold loads;
// - the form's first contentful paint against a bare HTML page with one label from the same
//   server, 9 cold loads of each, alternating, and the ratio of the medians;
// - the copy of the largest result the command allows, selected and copied, and by 复制, and
//   the same of a markup result of 40,000 lines;
// - with LIGHTHOUSE-CLI (the lighthouse package's cli.js): Lighthouse's mobile run (its own
//   simulated slow 4G and 4 × processor) of the page: the four categories and the total
//   blocking time.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import { launch } from './browsers.mjs';
import { serve } from './serve.mjs';

const [pageFolder, lighthouse] = process.argv.slice(2);
if (!pageFolder) {
  console.error('bench.mjs PAGE-FOLDER [LIGHTHOUSE-CLI]');
  process.exit(2);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page's folder with a bare page beside it: one label, as plain as a page can be.
const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'payclause-bench-'));
await fs.cp(pageFolder, folder, { recursive: true });
await fs.writeFile(path.join(folder, 'bare.html'), '<!doctype html><html lang="zh-CN"><head>' +
  '<meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">' +
  '<title>bare</title></head><body><label>合同金额：</label></body></html>\n');
const server = await serve(folder);
const browser = await launch('chromium');
console.log(`${await browser.version()}, ${os.cpus().length} × ${os.cpus()[0].model}`);

// A cold load (a context of its own: no cache, no service worker) until 计算 answers; the
// time from the navigation, and what the server sent meanwhile.
async function untilAnswered({ slow = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  const cdp = await page.createCDPSession();
  if (slow) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8,
    });
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  }
  const sent = server.stats.bytes;
  const asked = server.stats.paths.length;
  await page.evaluateOnNewDocument(() => {
    // As soon as the core runs: the typical run's fields, 计算 and Yes.
    const go = () => {
      const set = (id, v) => { document.getElementById(id).value = v; };
      set('contract', '1000');
      set('rate', '13');
      set('ratio1', '100');
      document.getElementById('count').click();
      const done = () => {
        if (document.getElementById('result').textContent)
          window.answeredAt = performance.now();
        else
          requestAnimationFrame(done);
      };
      done();
    };
    new MutationObserver((_, observer) => {
      if ('ready' in document.documentElement.dataset) {
        observer.disconnect();
        go();
      }
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
  });
  await page.goto(server.url, { waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction(() => window.answeredAt, { timeout: 120000, polling: 50 });
  const answeredAt = await page.evaluate(() => window.answeredAt);
  const bytes = server.stats.bytes - sent;
  const paths = server.stats.paths.slice(asked);
  await context.close();
  return { answeredAt, bytes, paths };
}

const fast = await untilAnswered();
console.log(`until 计算 answers, as served: ${fast.bytes} bytes (${(fast.bytes / 1024).toFixed(1)} KiB) in ${fast.paths.length} requests: ${fast.paths.join(' ')}`);
for (const file of ['index.html', 'page.js', 'markup.js', 'core-api.js', 'core.js', 'core.wasm']) {
  const release = (await fs.readdir(pageFolder)).find((f) => /^\d+\.\d+\.\d+-/.test(f));
  const at = file === 'index.html' ? path.join(pageFolder, file) : path.join(pageFolder, release, file);
  const raw = (await fs.stat(at)).size;
  const br = (await fs.stat(`${at}.br`).catch(() => null))?.size ?? raw;
  console.log(`  ${file}: ${raw} bytes, ${br} as .br`);
}

const slow = [];
for (let i = 0; i < 5; i++)
  slow.push((await untilAnswered({ slow: true })).answeredAt);
console.log(`slow phone line (1.6 Mbit/s, 150 ms, 4 × processor): 计算 answered ${slow.map((t) => Math.round(t)).join(', ')} ms after the navigation; median ${Math.round(median(slow))} ms`);

async function firstPaint(address) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(address, { waitUntil: 'load' });
  const fcp = await page.waitForFunction(() =>
    performance.getEntriesByName('first-contentful-paint')[0]?.startTime, { polling: 20 });
  const value = await fcp.jsonValue();
  await context.close();
  return value;
}
const form = [];
const bare = [];
for (let i = 0; i < 9; i++) {
  form.push(await firstPaint(server.url));
  bare.push(await firstPaint(`${server.url}bare.html`));
}
console.log(`first contentful paint: the form ${form.map((t) => t.toFixed(0)).join(', ')} ms; the bare page ${bare.map((t) => t.toFixed(0)).join(', ')} ms; medians ${median(form).toFixed(1)} / ${median(bare).toFixed(1)} ms = ${(median(form) / median(bare)).toFixed(2)} ×`);

// A copy of the largest result the command allows (100 installments of a rule of about 10,000
// characters: a million), the pane selected and copied (the copy event's handler making the
// clipboard's text, and for markup its HTML), and 复制 until it says so; median of 5 each.
// And a markup result of 40,000 lines (a rule of 400 lines, each ending with <br>).
for (const [kind, rule] of [['plain rule', `第$rate期${'款'.repeat(9960)}$lowMoney元`],
  ['markup rule', `<p><b>第$rate期</b>${'款'.repeat(9960)}$lowMoney元</p>`],
  ['rule of 400 lines in markup', '第$rate期<br>'.repeat(400)]]) {
  const page = await browser.newPage();
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => 'ready' in document.documentElement.dataset);
  await browser.defaultBrowserContext().overridePermissions(server.url, ['clipboard-read', 'clipboard-write',
    'clipboard-sanitized-write']);
  const shown = await page.evaluate(async (text) => {
    const set = (id, value) => {
      const field = document.getElementById(id);
      field.value = value;
      field.dispatchEvent(new Event('input', { bubbles: true }));
    };
    set('rule', text);
    set('contract', '1000');
    for (let k = 1; k < 100; k++)
      document.getElementById('add').click();
    for (let k = 1; k <= 100; k++)
      set(`ratio${k}`, '1');
    document.getElementById('count').click();
    const pane = document.getElementById('result');
    while (!pane.textContent)
      await new Promise((resolve) => setTimeout(resolve, 20));
    return pane.textContent.length;
  }, rule);
  // The first copy lays out the markup's document as the desktop's toolkit does, which later
  // copies reuse: printed apart.
  const selected = [];
  for (let i = 0; i < 6; i++) {
    selected.push(await page.evaluate(() => {
      const pane = document.getElementById('result');
      getSelection().selectAllChildren(pane);
      const start = performance.now();
      document.execCommand('copy');
      const time = performance.now() - start;
      getSelection().removeAllRanges();
      return time;
    }));
  }
  const button = [];
  for (let i = 0; i < 6; i++) {
    await page.$eval('#copied', (e) => { e.textContent = ''; });
    const start = Date.now();
    await page.click('#copy');
    await page.waitForFunction(() => document.getElementById('copied').textContent, { polling: 5 });
    button.push(Date.now() - start);
  }
  console.log(`copy of a ${kind}'s result, ${shown} characters shown: the selection copied ${median(selected.slice(1)).toFixed(1)} ms (the first ${selected[0].toFixed(1)} ms), 复制 until it says so ${median(button.slice(1))} ms (medians of 5)`);
  await page.close();
}

await browser.close();
if (lighthouse) {
  const report = path.join(folder, 'lighthouse.json');
  execFileSync(process.execPath, [lighthouse, server.url, '--output=json', `--output-path=${report}`,
    '--only-categories=performance,accessibility,best-practices,seo', '--quiet',
    `--chrome-flags=--headless=new --disable-gpu --no-first-run --disable-background-networking --disable-component-update --disable-sync${process.getuid?.() === 0 ? ' --no-sandbox' : ''}`],
  { env: { ...process.env, CHROME_PATH: process.env.PAYCLAUSE_CHROMIUM || '/usr/bin/chromium' }, stdio: 'inherit' });
  const lhr = JSON.parse(await fs.readFile(report, 'utf8'));
  const scores = Object.values(lhr.categories).map((c) => `${c.title} ${Math.round(c.score * 100)}`);
  const audit = (id) => lhr.audits[id]?.displayValue;
  console.log(`Lighthouse ${lhr.lighthouseVersion} (mobile): ${scores.join(', ')}; FCP ${audit('first-contentful-paint')}, LCP ${audit('largest-contentful-paint')}, TBT ${audit('total-blocking-time')}, CLS ${audit('cumulative-layout-shift')}, Speed Index ${audit('speed-index')}`);
  for (const [id, a] of Object.entries(lhr.audits)) {
    if (a.score !== null && a.score < 1 && a.scoreDisplayMode === 'binary')
      console.log(`  not passed: ${id}: ${a.title}`);
  }
}
await server.close();
await fs.rm(folder, { recursive: true, force: true });
