// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The page tried as a user would in WebKit, Safari's engine: Debian's WebKitGTK MiniBrowser
// driven by its WebDriver (WebKitWebDriver, on a virtual X display), against the static server
// on 127.0.0.1:
//   node webkit.mjs PAGE-FOLDER OUTPUT-FOLDER
// The page and its title; the typical run by keyboard (its trace from the console, the result
// pane read from the page); a refusal with its box and nothing changed; lone surrogates and a
// result too long; markup that runs and loads nothing; the content security policy; 复制; the
// next release and the server answering 503 and 502 after a visit, then offline; a screenshot of
// each (the driver itself in webkit-driver.mjs). Two things the driver cannot do as a person
// does, and how the page is shown doing them instead:
// - Its Tab key reaches the page as the key "Unidentified", and a Tab event a script sends
//   moves no focus. Where the run would press Tab, the driver focuses the next control of the
//   window's order instead (a click on a field; a button focused by script, then Enter); the
//   order itself is proven in Chromium and Firefox.
// - The system clipboard cannot be read back under automation. What the page hands to the
//   browser's clipboard (the Clipboard API, or the copy event's data) is recorded as it goes.
import fs from 'node:fs/promises';
import path from 'node:path';
import process from 'node:process';
import { Builder, By, Key } from 'selenium-webdriver';
import { nextRelease } from './faults.mjs';
import { serve } from './serve.mjs';
import { paneLines } from './page.mjs';
import { CASES, TITLE, TYPICAL_PANE, checks, isTraceLine, policyProbe, releaseOf, ruleOf, until } from './typical.mjs';
import {
  focus, keys, loaded, openBox, pause, run, shot as shotIn, startDriver, typicalRun, watched,
} from './webkit-driver.mjs';

const [pageFolder, outFolder] = process.argv.slice(2);
if (!pageFolder || !outFolder) {
  console.error('webkit.mjs PAGE-FOLDER OUTPUT-FOLDER');
  process.exit(2);
}
await fs.mkdir(outFolder, { recursive: true });
const miniBrowser = process.env.PAYCLAUSE_MINIBROWSER ||
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const shot = (driver, name) => shotIn(driver, outFolder, name);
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

  await check('webkit: the page, with its title and language', async () => {
    await driver.get(server.url);
    await loaded(driver);
    const [title, lang] = await run(driver, () => [document.title, document.documentElement.lang]);
    if (title.replace(/\u00a0/g, ' ') !== TITLE)
      throw new Error(`page title ${JSON.stringify(title)}`);
    if (lang !== 'zh-CN')
      throw new Error(`lang ${lang}`);
    return `"${title}", lang ${lang}, ${await shot(driver, 'window-webkit.png')}`;
  });

  await check('webkit: typical run by keyboard', async () => {
    await driver.get(server.url);
    await loaded(driver);
    await typicalRun(driver);
    return `trace and pane as the desktop's, ${await shot(driver, 'typical-webkit.png')}`;
  });

  await check('webkit: 复制 hands the whole clause to the clipboard', async () => {
    const before = (await watched(driver)).copied.length;
    await driver.findElement(By.id('copy')).click();
    const said = await until('复制 to say so', () => run(driver, () => document.getElementById('copied').textContent));
    const copied = await until('the copy', async () => {
      const now = (await watched(driver)).copied;
      return now.length > before ? now[now.length - 1] : null;
    }, 5000);
    if (paneLines(copied).join('\n') !== TYPICAL_PANE.join('\n'))
      throw new Error(`copied ${JSON.stringify(copied)}, said ${said}`);
    return `"${said}", the pane's text handed over`;
  });

  await check('webkit: a refusal shows its box and nothing changes', async () => {
    await driver.get(server.url);
    await loaded(driver);
    await focus(driver, 'rate');
    await keys(driver, '13');
    await focus(driver, 'ratio1');
    await keys(driver, '30');
    await driver.findElement(By.id('count')).click();
    const box = await until('the critical box', () => openBox(driver));
    const file = await shot(driver, 'refusal-webkit.png');
    await keys(driver, Key.ENTER);
    await until('the box to close', async () => (await openBox(driver)) === null);
    const pane = await run(driver, () => document.getElementById('result').textContent);
    const traced = (await watched(driver)).lines.filter(isTraceLine);
    const want = CASES.cases.find((c) => c.name === 'amount empty').refused;
    if (box.title !== '错误' || box.text !== want || box.role !== 'alertdialog')
      throw new Error(`the box: ${JSON.stringify(box)}`);
    if (traced.length || pane)
      throw new Error(`changed: trace ${traced.join(' / ')}, pane ${pane}`);
    return `"${box.text}", no trace, empty pane, ${file}`;
  });

  await check('webkit: markup in a rule runs nothing and loads nothing', async () => {
    await driver.get(server.url);
    await loaded(driver);
    const asked = server.stats.paths.length;
    // The server must be seen recording the page's own requests, or "nothing fetched" below
    // would say nothing.
    if (asked === 0)
      throw new Error('the server recorded no request, not even the page\'s own');
    await run(driver, () => {
      document.getElementById('rule').value = '<b>$rate%</b><img src="/probe/img.png" onerror="window.ran=1">' +
        '<script>window.ran=2</script><style>@import url(/probe/import.css);</style><a href="/probe/link">链接</a>';
    });
    await focus(driver, 'contract');
    await keys(driver, '1000');
    await focus(driver, 'ratio1');
    await keys(driver, '100');
    await driver.findElement(By.id('count')).click();
    await until('the pane', () => run(driver, () => document.getElementById('result').classList.contains('markup')));
    await driver.findElement(By.css('#result a')).click();
    await pause(500);
    const seen = await run(driver, () => ({ ran: window.ran ?? null, url: location.pathname }));
    const fetched = server.stats.paths.slice(asked).filter((p) => p.startsWith('/probe'));
    if (seen.ran !== null || seen.url !== '/' || fetched.length)
      throw new Error(`seen ${JSON.stringify(seen)}, fetched ${fetched.join(' ')}`);
    return 'no script ran, nothing fetched, the link went nowhere';
  });

  await check('webkit: lone surrogates and a result too long, as the window has them', async () => {
    const outcomes = [];
    for (const name of ['lone surrogates in the rule read as the window reads them',
      'a result over a million characters, refused before the question']) {
      const c = CASES.cases.find((k) => k.name === name);
      await driver.get(server.url);
      await loaded(driver);
      // The rule, and a number field's text, as pasted.
      const held = await run(driver, (rule) => {
        document.getElementById('rule').value = rule;
        const field = document.getElementById('contract');
        field.focus();
        document.execCommand('insertText', false, '1\uD8000');
        return field.value;
      }, ruleOf(c));
      await focus(driver, 'contract');
      await keys(driver, c.contract);
      for (let i = 1; i < c.ratios.length; i++)
        await driver.findElement(By.id('add')).click();
      for (const [i, r] of c.ratios.entries()) {
        await focus(driver, `ratio${i + 1}`);
        await keys(driver, r);
      }
      await driver.findElement(By.id('count')).click();
      if (held !== '')
        throw new Error(`the amount field took the paste: ${JSON.stringify(held)}`);
      if (c.pane !== undefined) {
        const pane = await until('the pane', () => run(driver, () => document.getElementById('result').dataset.text));
        if (pane !== c.pane)
          throw new Error(`pane ${JSON.stringify(pane)}`);
        outcomes.push(`pane ${JSON.stringify(pane)}`);
      } else {
        const box = await until('the box', () => openBox(driver));
        if (box.text !== c.refused)
          throw new Error(`box ${JSON.stringify(box)}`);
        outcomes.push(`"${box.text}"`);
      }
    }
    return `the amount field refused the paste; ${outcomes.join(', ')}`;
  });

  await check('webkit: the content security policy: the page runs under it, and what it stops is reported', async () => {
    const other = await serve(pageFolder); // another origin: a port of its own
    await driver.get(server.url);
    await loaded(driver);
    const reported = await driver.executeAsyncScript(`(${policyProbe}).apply(null, arguments)`,
      other.url, false);
    const ran = await run(driver, () => window.ran ?? null);
    await other.close();
    if (!['img-src,script-src', 'img-src,script-src-elem'].includes(reported.join(',')) || ran !== null ||
        other.stats.paths.length)
      throw new Error(`reported ${reported.join(',')}, ran ${ran}, fetched ${other.stats.paths.join(' ')}`);
    // Classic WebDriver reads no console here: the page's own report of each violation stands for it.
    return `stopped and reported to the page: ${reported.join(', ')}`;
  });

  await check('webkit: after the first visit, the next release (the earlier naming\'s cache gone), the server answering the page with 503, then 502, then gone', async () => {
    await driver.get(server.url);
    await loaded(driver);
    const stored = (which) => until(`the service worker with ${which}`, () => run(driver, async (wasm) => {
      const registration = await navigator.serviceWorker.ready;
      if (registration.active?.state !== 'activated')
        return false;
      const names = await caches.keys();
      return names.length === 1 && Boolean(await (await caches.open(names[0])).match(wasm)) && names;
    }, `${which}/core.wasm`));
    await stored(releaseOf(pageFolder));
    // A cache of the naming of releases before caches were named after their scope, then the
    // next release put on the server: once its worker takes over, its cache is the only one.
    await run(driver, async () => (await caches.open('payclause-1.0.0-0123456789ab')).put('x', new Response('x')));
    const next = await nextRelease(pageFolder, releaseOf(pageFolder), path.join(outFolder, 'next-release-webkit'));
    server.serveFolder(path.join(outFolder, 'next-release-webkit'));
    await driver.navigate().refresh();
    await loaded(driver);
    const caches = await stored(next);
    // A server that answers the page with an error: the stored release opens.
    for (const status of [503, 502]) {
      server.answerPageWith(status);
      await driver.navigate().refresh();
      await loaded(driver);
      await typicalRun(driver);
    }
    const served = server.stats.requests;
    await server.close();
    server = null;
    await driver.navigate().refresh();
    await loaded(driver);
    await typicalRun(driver);
    return `caches: "${caches[0]}" alone; with the page answered 503, then 502, then with the server stopped (it had answered ${served} requests): the typical run passed each time, ${await shot(driver, 'offline-webkit.png')}`;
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
