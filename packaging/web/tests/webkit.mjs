// The page tried as a user would in WebKit, Safari's engine: Debian's WebKitGTK MiniBrowser
// driven by its WebDriver (WebKitWebDriver, on a virtual X display), against the static server
// on 127.0.0.1:
//   node webkit.mjs PAGE-FOLDER OUTPUT-FOLDER
// The window appears; the typical run by keyboard (its trace from the console, the result pane
// from what the page copies); an incomplete amount refused with its box and nothing changed;
// the page offline after a reload; a screenshot of each. Two things the driver cannot do as a
// person does, and how the page is shown doing them instead:
// - Its Tab key reaches the page as the key "Unidentified", which the toolkit takes as text.
//   Tab is sent as the browser sends it for a pressed Tab key (a keydown and keyup of "Tab",
//   code 9) to the element with the focus; every other key goes through the driver.
// - The system clipboard cannot be read back under automation. What the page hands to the
//   browser's clipboard (the Clipboard API, or the copy event's data) is recorded as it goes;
//   the toolkit hands over HTML, which is read as the text it pastes as.
import { spawn } from 'node:child_process';
import fs from 'node:fs/promises';
import net from 'node:net';
import path from 'node:path';
import process from 'node:process';
import { Builder, Key } from 'selenium-webdriver';
import { serve } from './serve.mjs';
import {
  TITLE, TYPICAL_PANE, TYPICAL_TRACE, checks, isTraceLine, paneLines, releaseOf, until,
  windowsInPage,
} from './typical.mjs';

const [pageFolder, outFolder] = process.argv.slice(2);
if (!pageFolder || !outFolder) {
  console.error('webkit.mjs PAGE-FOLDER OUTPUT-FOLDER');
  process.exit(2);
}
await fs.mkdir(outFolder, { recursive: true });
const miniBrowser = process.env.PAYCLAUSE_MINIBROWSER ||
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// WebKitWebDriver on a display of its own; resolves once it answers.
async function startDriver() {
  const port = await freePort();
  const child = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x800x24', 'WebKitWebDriver',
    `--port=${port}`], { stdio: ['ignore', 'ignore', 'inherit'], detached: true });
  const url = `http://127.0.0.1:${port}`;
  await until('WebKitWebDriver', async () => {
    try {
      return (await fetch(`${url}/status`)).ok;
    } catch {
      return false;
    }
  }, 30000);
  return { url, stop: () => { try { process.kill(-child.pid, 'SIGTERM'); } catch {} } };
}

// A script run in the page, its promise awaited: FN's source with ARGS.
function run(driver, fn, ...args) {
  return driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    Promise.resolve((${fn}).apply(null, [...arguments].slice(0, -1)))
      .then((value) => done({ value }), (error) => done({ error: String(error) }));`, ...args)
    .then((answer) => {
      if (answer.error)
        throw new Error(answer.error);
      return answer.value;
    });
}

// Run in the page once it runs: the console's lines and what the page copies, kept for the test.
function watchPage() {
  if (window.watched)
    return;
  window.watched = { lines: [], copied: [] };
  const log = console.log.bind(console);
  console.log = (...args) => {
    window.watched.lines.push(...args.join(' ').split('\n'));
    log(...args);
  };
  // The text a copy of HTML (which the toolkit prefers) pastes as: the HTML laid out, read back.
  const htmlText = (html) => {
    const shown = document.createElement('div');
    shown.style.cssText = 'position: fixed; left: -10000px; top: 0; width: 2000px';
    shown.innerHTML = html;
    document.body.append(shown);
    const text = shown.innerText;
    shown.remove();
    return text;
  };
  const clipboard = navigator.clipboard;
  if (clipboard?.write) {
    const write = clipboard.write.bind(clipboard);
    clipboard.write = async (items) => {
      for (const item of items) {
        if (item.types.includes('text/plain'))
          window.watched.copied.push(await (await item.getType('text/plain')).text());
        else if (item.types.includes('text/html'))
          window.watched.copied.push(htmlText(await (await item.getType('text/html')).text()));
      }
      return write(items).catch(() => {});
    };
  }
  if (clipboard?.writeText) {
    const writeText = clipboard.writeText.bind(clipboard);
    clipboard.writeText = (text) => {
      window.watched.copied.push(text);
      return writeText(text).catch(() => {});
    };
  }
  window.addEventListener('copy', (event) => {
    const text = event.clipboardData?.getData('text/plain');
    if (text)
      window.watched.copied.push(text);
  });
}

// Run in the page: a Tab key as the browser sends a pressed one, to the element with the focus
// (the deepest, through the toolkit's shadow root).
function pressTab(shift) {
  let target = document.activeElement;
  while (target?.shadowRoot?.activeElement)
    target = target.shadowRoot.activeElement;
  target = target || document.body;
  for (const type of ['keydown', 'keyup']) {
    target.dispatchEvent(new KeyboardEvent(type, {
      key: 'Tab', code: 'Tab', keyCode: 9, which: 9, shiftKey: shift,
      bubbles: true, cancelable: true, composed: true,
    }));
  }
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function tab(driver, times = 1, shift = false) {
  for (let i = 0; i < times; i++) {
    await run(driver, pressTab, shift);
    await pause(40);
  }
}

async function keys(driver, text) {
  for (const c of text) {
    await driver.actions().sendKeys(c).perform();
    await pause(30);
  }
}

async function chord(driver, modifier, c) {
  await driver.actions().keyDown(modifier).sendKeys(c).keyUp(modifier).perform();
  await pause(40);
}

const windows = (driver) => run(driver, windowsInPage);
const watched = (driver) => run(driver, () => window.watched);

async function windowShown(driver) {
  await until('the window', async () => {
    const hidden = await run(driver, () => document.getElementById('loading').hidden);
    return hidden && (await windows(driver)).length === 1;
  }, 120000);
  await run(driver, () => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await run(driver, watchPage);
}

async function shot(driver, name) {
  const file = path.join(outFolder, name);
  await fs.writeFile(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
  return file;
}

// From 计算 back to the result pane (amount, then pane), select all, copy: what the page copied.
async function paneCopied(driver) {
  const before = (await watched(driver)).copied.length;
  await tab(driver, 2, true);
  await chord(driver, Key.CONTROL, 'a');
  await chord(driver, Key.CONTROL, 'c');
  const copied = await until('the copy', async () => {
    const now = (await watched(driver)).copied;
    return now.length > before ? now[now.length - 1] : null;
  }, 5000).catch(() => null);
  return copied === null ? null : paneLines(copied);
}

// The typical run by keyboard, as browser.mjs does it: backwards out of the rule editor.
async function typicalRun(driver) {
  const before = (await watched(driver)).lines.length;
  await tab(driver, 6, true); // the amount
  await keys(driver, '1000');
  await tab(driver, 2);
  await keys(driver, ' '); // 增加付款次数: row 2
  await tab(driver, 2);
  await keys(driver, '13'); // the tax rate
  await tab(driver);
  await keys(driver, '30');
  await tab(driver);
  await keys(driver, '50');
  await tab(driver, 5, true);
  await keys(driver, ' '); // 计算
  await until('the remainder question', async () => {
    const w = await windows(driver);
    return w.length === 2 && w.some((x) => x.title === '提示') && w.some((x) => x.blocked);
  });
  await driver.actions().sendKeys(Key.ENTER).perform(); // Yes
  await until('the question to close', async () => (await windows(driver)).length === 1);
  const trace = await until('the trace', async () => {
    const lines = (await watched(driver)).lines.slice(before).map((l) => l.trim()).filter(isTraceLine);
    return lines.length >= 4 ? lines : null;
  });
  if (trace.join('\n') !== TYPICAL_TRACE.join('\n'))
    throw new Error(`the trace is not the typical run's:\n${trace.join('\n')}`);
  const pane = await paneCopied(driver);
  if (!pane || pane.join('\n') !== TYPICAL_PANE.join('\n'))
    throw new Error(`the result pane is not the typical run's:\n${pane?.join('\n')}`);
}

const { check, finish } = checks();
const driverProcess = await startDriver();
let server = await serve(pageFolder);
let driver;
try {
  driver = await new Builder().usingServer(driverProcess.url).withCapabilities({
    browserName: 'MiniBrowser',
    'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
  }).build();
  await driver.manage().window().setRect({ width: 1280, height: 800 }).catch(() => {});
  const agent = await driver.executeScript('return navigator.userAgent');
  console.log(`webkit: ${agent}, page at ${server.url}`);

  await check('webkit: the window appears, with the page\'s title and language', async () => {
    await driver.get(server.url);
    await windowShown(driver);
    const [title, lang] = await run(driver, () => [document.title, document.documentElement.lang]);
    if (title.replace(/\u00a0/g, ' ') !== TITLE)
      throw new Error(`page title ${JSON.stringify(title)}`);
    if (lang !== 'zh-CN')
      throw new Error(`lang ${lang}`);
    return `"${title}", lang ${lang}, ${await shot(driver, 'window-webkit.png')}`;
  });

  await check('webkit: typical run by keyboard', async () => {
    await driver.get(server.url);
    await windowShown(driver);
    await typicalRun(driver);
    return `trace and copied pane as expected, ${await shot(driver, 'typical-webkit.png')}`;
  });

  await check('webkit: an incomplete amount is refused and nothing changes', async () => {
    await driver.get(server.url);
    await windowShown(driver);
    await tab(driver, 6, true);
    await keys(driver, '-');
    await tab(driver, 4);
    await keys(driver, '13');
    await tab(driver);
    await keys(driver, '30');
    await tab(driver, 4, true);
    await keys(driver, ' ');
    await until('the critical box', async () => {
      const w = await windows(driver);
      return w.length === 2 && w.some((x) => x.title === '错误') && w.some((x) => x.blocked);
    });
    const file = await shot(driver, 'refusal-webkit.png');
    await driver.actions().sendKeys(Key.ENTER).perform();
    await until('the box to close', async () => (await windows(driver)).length === 1);
    const pane = await paneCopied(driver);
    const traced = (await watched(driver)).lines.filter(isTraceLine);
    if (traced.length)
      throw new Error(`the refused command wrote a trace: ${traced.join(' / ')}`);
    if (pane && pane.length)
      throw new Error(`the result pane is not empty: ${pane.join(' / ')}`);
    return `错误 box, no trace, empty pane, ${file}`;
  });

  await check('webkit: offline after the first visit', async () => {
    await driver.get(server.url);
    await windowShown(driver);
    const release = releaseOf(pageFolder);
    await until('the service worker and its files', () => run(driver, async (wasm) => {
      const registration = await navigator.serviceWorker.ready;
      if (registration.active?.state !== 'activated')
        return false;
      const names = await caches.keys();
      return names.length === 1 && Boolean(await (await caches.open(names[0])).match(wasm));
    }, `${release}/payclause.wasm`));
    const served = server.stats.requests;
    await server.close();
    server = null;
    await driver.navigate().refresh();
    await windowShown(driver);
    await typicalRun(driver);
    return `reloaded with the server stopped (it had answered ${served} requests), the typical run passed, ${await shot(driver, 'offline-webkit.png')}`;
  });
} catch (error) {
  console.log(`FAIL webkit: ${error.stack || error}`);
  await check('webkit: the browser starts', () => { throw error; });
} finally {
  await driver?.quit().catch(() => {});
  await server?.close();
  driverProcess.stop();
}
process.exit(finish('webkit'));
