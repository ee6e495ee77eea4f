// The page against the bare page in one headless Chromium run (packaging/web/bench.sh):
//   node bench.mjs PAGE-FOLDER BARE-FOLDER LOADS
// Each cold load: a new browser context (no cache, no service worker), a fresh count of the
// bytes the server sends, navigation to the window's first frame (the first animation frame
// after Qt's window and canvas stand and the loading indicator is gone). Loads alternate
// between the two pages. Then, in the page, 399 rows added and filled (0.25 each), 计算 pressed
// once, then once more, measured: the longest gap between frames from the key on.
import process from 'node:process';
import { key, launch } from './browsers.mjs';
import { serve } from './serve.mjs';

const [pageFolder, bareFolder, loadsArg] = process.argv.slice(2);
const loads = Number(loadsArg || 7);
const browser = await launch('chromium');
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

// Marks the first frame that shows Qt's window: performance.now() is since navigation.
function watchFirstFrame() {
  const look = () => {
    const root = document.querySelector('#qt-shadow-container')?.shadowRoot;
    const loading = document.getElementById('loading');
    if (root?.querySelector('.qt-window canvas') && loading?.hidden) {
      requestAnimationFrame(() => { window.firstFrame = performance.now(); });
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

async function coldLoad(folder) {
  const server = await serve(folder);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.evaluateOnNewDocument(watchFirstFrame);
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.firstFrame !== undefined, { timeout: 120000 });
  const ms = await page.evaluate(() => window.firstFrame);
  const bytes = server.stats.bytes;
  await context.close();
  await server.close();
  return { ms, bytes };
}

const times = { page: [], bare: [] };
const sent = { page: [], bare: [] };
for (let i = 0; i < loads; i++) {
  for (const [name, folder] of [['page', pageFolder], ['bare', bareFolder]]) {
    const { ms, bytes } = await coldLoad(folder);
    times[name].push(ms);
    sent[name].push(bytes);
  }
}
console.log(`${await browser.version()}, ${loads} cold loads each, 1280x800, medians:`);
for (const name of ['page', 'bare']) {
  console.log(`  ${name}: first frame ${median(times[name]).toFixed(0)} ms ` +
    `(${times[name].map((t) => t.toFixed(0)).join(', ')}), sent ${median(sent[name])} bytes`);
}
console.log(`  ratio, page / bare: first frame ${(median(times.page) / median(times.bare)).toFixed(2)} x, ` +
  `bytes ${(median(sent.page) / median(sent.bare)).toFixed(2)} x`);

// 400 rows: 399 added by the keyboard on 增加付款次数, each field filled, then 计算 twice.
const server = await serve(pageFolder);
const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.setViewport({ width: 1280, height: 800 });
await page.goto(server.url, { waitUntil: 'load' });
await page.waitForFunction(() => document.getElementById('loading').hidden, { timeout: 120000 });
await new Promise((r) => setTimeout(r, 500));
const press = (name, times, modifier) => key(page, name, times, modifier);
await press('Tab', 6, 'Shift'); // the amount
await page.keyboard.type('1000');
await press('Tab', 2); // 增加付款次数
await press(' ', 399);
await press('Tab', 2); // the tax rate
await page.keyboard.type('13');
for (let row = 1; row <= 400; row++) {
  await press('Tab');
  await page.keyboard.type('0.25');
}
// Back to 计算: Shift+Tab past the 400 rows, the tax rate, 减少 and 增加.
await press('Tab', 403, 'Shift');
const lines = [];
page.on('console', (m) => lines.push(...m.text().split('\n')));
async function measuredPress() {
  const before = lines.length;
  // Frames counted from a few before the key, so that a long one around it is seen whole.
  await page.evaluate(() => new Promise((ready) => {
    window.frames = [];
    const tick = (t) => {
      window.frames.push(t);
      if (window.frames.length === 5)
        ready();
      if (window.frames.length < 240)
        requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    window.pressedAt = null;
    document.addEventListener('keydown', () => { window.pressedAt = performance.now(); }, { once: true, capture: true });
  }));
  await press(' ');
  const deadline = Date.now() + 30000;
  while (!lines.slice(before).some((l) => l.trim() === '100 1000.00') && Date.now() < deadline)
    await new Promise((r) => setTimeout(r, 20));
  await new Promise((r) => setTimeout(r, 500));
  return page.evaluate(() => {
    const f = window.frames;
    let longest = 0;
    for (let i = 1; i < f.length; i++) {
      if (f[i] > window.pressedAt)
        longest = Math.max(longest, f[i] - f[i - 1]);
    }
    return { longest };
  });
}
const first = await measuredPress();
const second = await measuredPress();
console.log(`  计算 with 400 rows, longest frame from the key on: first press ${first.longest.toFixed(1)} ms; ` +
  `second press ${second.longest.toFixed(1)} ms`);
await context.close();
await server.close();
await browser.close();
