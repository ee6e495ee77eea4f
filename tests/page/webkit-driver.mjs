// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// WebKit as webkit.mjs drives it: WebKitWebDriver on a virtual display, a script run in the
// page with its promise awaited, the page's console and clipboard recorded as it runs, keys
// and focus as a person gives them, and the typical run by keyboard.
import { spawn } from 'node:child_process';
import fs from 'node:fs/promises';
import net from 'node:net';
import path from 'node:path';
import { By, Key } from 'selenium-webdriver';
import { paneLines } from './page.mjs';
import { TYPICAL_PANE, TYPICAL_TRACE, isTraceLine, until } from './typical.mjs';

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// WebKitWebDriver on a display of its own; resolves once it answers.
export async function startDriver() {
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
export function run(driver, fn, ...args) {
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
  const clipboard = navigator.clipboard;
  if (clipboard?.write) {
    const write = clipboard.write.bind(clipboard);
    clipboard.write = (items) => {
      for (const item of items) {
        if (item.types.includes('text/plain'))
          item.getType('text/plain').then((b) => b.text()).then((t) => window.watched.copied.push(t));
      }
      return write(items);
    };
  }
  if (clipboard?.writeText) {
    const writeText = clipboard.writeText.bind(clipboard);
    clipboard.writeText = (text) => {
      window.watched.copied.push(text);
      return writeText(text);
    };
  }
  window.addEventListener('copy', (event) => {
    const text = event.clipboardData?.getData('text/plain');
    if (text)
      window.watched.copied.push(text);
  });
}

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A control focused as Tab would reach it: through the driver (a click on it), see the header.
export async function focus(driver, id) {
  await driver.findElement(By.id(id)).click();
  await pause(30);
}

export async function keys(driver, text) {
  for (const c of text) {
    await driver.actions().sendKeys(c).perform();
    await pause(30);
  }
}

export const watched = (driver) => run(driver, () => window.watched);
export const openBox = (driver) => run(driver, () => {
  const box = document.getElementById('box');
  return box.open ? { role: box.getAttribute('role'), title: document.getElementById('box-title').textContent,
    text: document.getElementById('box-text').textContent, focused: document.activeElement?.id } : null;
});

export async function loaded(driver) {
  await until('the page\'s core', () => run(driver, () => 'ready' in document.documentElement.dataset), 60000);
  await run(driver, watchPage);
}

export async function shot(driver, folder, name) {
  const file = path.join(folder, name);
  await fs.writeFile(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
  return file;
}

// The typical run by keyboard, each control focused as Tab reaches it in the window's order.
export async function typicalRun(driver) {
  const before = (await watched(driver)).lines.length;
  await focus(driver, 'contract');
  await keys(driver, '1000');
  await focus(driver, 'rate');
  await keys(driver, '13');
  await focus(driver, 'ratio1');
  await keys(driver, '30');
  await run(driver, () => document.getElementById('add').focus());
  await keys(driver, Key.ENTER); // 增加付款次数: row 2
  await focus(driver, 'ratio2');
  await keys(driver, '50');
  await run(driver, () => document.getElementById('count').focus());
  await keys(driver, Key.ENTER); // 计算
  const box = await until('the remainder question', () => openBox(driver));
  if (box.title !== '提示' || box.role !== 'alertdialog' || box.focused !== 'box-yes')
    throw new Error(`the question: ${JSON.stringify(box)}`);
  await keys(driver, Key.ENTER); // Yes, the default answer
  await until('the question to close', async () => (await openBox(driver)) === null);
  const trace = await until('the trace', async () => {
    const lines = (await watched(driver)).lines.slice(before).map((l) => l.trim()).filter(isTraceLine);
    return lines.length >= 4 ? lines : null;
  });
  if (trace.join('\n') !== TYPICAL_TRACE.join('\n'))
    throw new Error(`the trace is not the typical run's:\n${trace.join('\n')}`);
  const pane = paneLines(await run(driver, () => document.getElementById('result').innerText));
  if (pane.join('\n') !== TYPICAL_PANE.join('\n'))
    throw new Error(`the result pane is not the typical run's:\n${pane.join('\n')}`);
}
