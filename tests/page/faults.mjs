// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The page across releases and faults, in Chromium and Firefox: offline after a reload, a new
// release put on the server of a page that ran the old one (with either kind of validators),
// the server answering the page with an error, two copies of the page on one host, a download
// cut halfway, a program file or the page's script missing, service workers missing or
// refusing to register. Each check uses a server of its own (an origin of its own, so no service
// worker of another check).
import fs from 'node:fs/promises';
import path from 'node:path';
import { grantClipboard, openPage, typicalRun } from './page.mjs';
import { serve } from './serve.mjs';
import { until } from './typical.mjs';

const WIDE = { width: 1280, height: 800 };

// A copy of the page's folder (of that release) as the next release: the same files, the
// program's folder and every reference to it under a new release's name (what the build gives
// a changed program). Its name.
export async function nextRelease(folder, release, into) {
  await fs.rm(into, { recursive: true, force: true });
  await fs.cp(folder, into, { recursive: true });
  const next = `${release}-next`;
  await fs.rename(path.join(into, release), path.join(into, next));
  for (const file of ['index.html', 'sw.js']) {
    const text = await fs.readFile(path.join(into, file), 'utf8');
    await fs.writeFile(path.join(into, file), text.split(release).join(next));
    for (const suffix of ['.br', '.gz'])
      await fs.rm(path.join(into, file + suffix), { force: true });
  }
  return next;
}

export async function faultChecks({ browser, name, pageFolder, outFolder, release, check }) {

  // Until the service worker runs and holds this release's program.
  async function offlineReady(page, which) {
    await until(`the service worker with ${which}`, () => page.evaluate(async (wasm) => {
      const registration = await navigator.serviceWorker.ready;
      if (registration.active?.state !== 'activated' || !navigator.serviceWorker.controller)
        return false;
      return Boolean(await caches.match(wasm));
    }, `${which}/core.wasm`));
  }

  // The page's own release and every program file it loaded: each one's release folder.
  const releasesLoaded = (page) => page.evaluate(() => [
    document.documentElement.dataset.release,
    ...performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname)
      .filter((p) => /\.(js|wasm)$/.test(p) && !p.endsWith('/sw.js'))
      .map((p) => p.split('/').slice(-2, -1)[0]),
  ]);

  await check(`${name}: offline after a reload: the typical run from the service worker's cache`, async () => {
    const own = await serve(pageFolder);
    const { page } = await openPage(browser, own.url, WIDE);
    await offlineReady(page, release);
    await own.close(); // the line is gone
    const consoleLines = [];
    page.on('console', (message) => consoleLines.push(...message.text().split('\n')));
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => 'ready' in document.documentElement.dataset, { timeout: 30000 });
    await typicalRun(page, consoleLines);
    await page.close();
    return 'reloaded with the server gone: the typical run passed';
  });

  // Served as this project's server serves it, and as Python's http.server does (no
  // Cache-Control, dates for validators), where the browser may keep the old files by
  // heuristic.
  for (const validators of ['etag', 'dates']) {
  await check(`${name}: a new release, after a reload, runs whole, and the old one's caches are gone (validators: ${validators})`, async () => {
    const next = await nextRelease(pageFolder, release, path.join(outFolder, 'next-release'));
    const own = await serve(pageFolder, { validators });
    const { page } = await openPage(browser, own.url, WIDE);
    await offlineReady(page, release);
    // A cache of the naming of releases before caches were named after their scope.
    await page.evaluate(async () => (await caches.open('payclause-1.0.0-0123456789ab')).put('x', new Response('x')));
    own.serveFolder(path.join(outFolder, 'next-release'));
    const asked = own.stats.paths.length;
    const consoleLines = [];
    page.on('console', (message) => consoleLines.push(...message.text().split('\n')));
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => 'ready' in document.documentElement.dataset, { timeout: 30000 });
    const loaded = await releasesLoaded(page);
    await offlineReady(page, next);
    const caches = await until('only the new release\'s cache', () => page.evaluate(async (want) => {
      const names = await caches.keys();
      return names.length === 1 && names[0].endsWith(` ${want}`) && names;
    }, next));
    await typicalRun(page, consoleLines);
    await page.close();
    await own.close();
    const old = own.stats.paths.slice(asked).filter((p) => p.includes(`/${release}/`));
    if (loaded.some((r) => r !== next))
      throw new Error(`files of another release loaded: ${loaded.join(', ')}`);
    if (old.length)
      throw new Error(`the old release's files were asked for: ${old.join(', ')}`);
    return `${loaded.length - 1} program files, all of ${next}; caches: "${caches[0]}" alone; the typical run passed`;
  });
  }

  for (const status of [503, 502]) {
    await check(`${name}: the server answering the page with ${status}: the stored release opens`, async () => {
      const own = await serve(pageFolder);
      const { page } = await openPage(browser, own.url, WIDE);
      await offlineReady(page, release);
      own.answerPageWith(status);
      const consoleLines = [];
      page.on('console', (message) => consoleLines.push(...message.text().split('\n')));
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => 'ready' in document.documentElement.dataset, { timeout: 30000 });
      const asked = own.stats.paths.filter((p) => p === '/').length;
      await typicalRun(page, consoleLines);
      await page.close();
      await own.close();
      if (asked < 2)
        throw new Error(`the server was asked for the page ${asked} times: the ${status} was never given`);
      return `${status} from the server, the stored release shown; the typical run passed`;
    });
  }

  await check(`${name}: a server already on the next release: the old worker stores nothing of it`, async () => {
    const moved = path.join(outFolder, 'next-release-beside');
    const next = await nextRelease(pageFolder, release, moved);
    // The server keeps the old release's program folder beside the new one's.
    await fs.cp(path.join(pageFolder, release), path.join(moved, release), { recursive: true });
    const own = await serve(pageFolder);
    // The page of this release, but its worker installs while the server has moved on.
    own.serveFolderAfter('/sw.js', moved);
    // The worker's end, seen from its registration on: installed (activated) or failed
    // (redundant).
    const watchWorker = () => {
      const register = ServiceWorkerContainer.prototype.register;
      ServiceWorkerContainer.prototype.register = function (...args) {
        const registered = register.apply(this, args);
        window.workerEnd = registered.then((registration) => new Promise((resolve) => {
          const worker = registration.installing || registration.waiting || registration.active;
          const settled = () => ['activated', 'redundant'].includes(worker.state) && resolve(worker.state);
          worker.addEventListener('statechange', settled);
          settled();
        }));
        return registered;
      };
    };
    const { page } = await openPage(browser, own.url, WIDE, { beforeLoad: watchWorker });
    await page.waitForFunction(() => window.workerEnd !== undefined, { timeout: 30000 });
    const end = await page.evaluate(() => window.workerEnd);
    const names = await page.evaluate(async () => {
      const found = [];
      for (const name of await caches.keys()) {
        for (const request of await (await caches.open(name)).keys())
          found.push(`${name} ${new URL(request.url).pathname}`);
      }
      return found;
    });
    await page.close();
    await own.close();
    if (end !== 'redundant')
      throw new Error(`the old release's worker ended ${end}, not failed`);
    if (names.some((n) => n.split(' ').at(-2) === release))
      throw new Error(`the old release's cache holds: ${names.join(', ')}`);
    return `its installation failed; ${names.length ? `only the next release's worker stored: ${names.length} files` : 'nothing stored'}`;
  });

  await check(`${name}: two copies of the page on one host keep caches of their own`, async () => {
    const both = path.join(outFolder, 'two-copies');
    await fs.rm(both, { recursive: true, force: true });
    await fs.cp(pageFolder, path.join(both, 'a'), { recursive: true });
    await fs.cp(pageFolder, path.join(both, 'b'), { recursive: true });
    const own = await serve(both);
    const seen = [];
    for (const copy of ['a', 'b']) {
      const { page } = await openPage(browser, `${own.url}${copy}/`, WIDE);
      await offlineReady(page, release);
      seen.push(await page.evaluate(() => caches.keys()));
      await page.close();
    }
    await own.close();
    const last = seen.at(-1);
    if (last.length !== 2 || !last.some((n) => n.includes('/a/')) || !last.some((n) => n.includes('/b/')))
      throw new Error(`caches: ${JSON.stringify(seen)}`);
    return `caches: ${last.join(' | ')}`;
  });

  for (const [label, fault, want] of [
    ['a download cut halfway', (own) => own.cutNext('/core.wasm'), '下载不完整'],
    ['a missing program file', (own) => own.missing('/core.wasm'), '找不到计算程序'],
  ]) {
    await check(`${name}: ${label} says so in Chinese, and a reload works`, async () => {
      const own = await serve(pageFolder);
      fault(own);
      const { page } = await openPage(browser, own.url, WIDE, { wait: false });
      const said = await until('the message', () => page.$eval('#status', (e) => e.textContent), 30000);
      const shot = path.join(outFolder, `${label.replace(/ /g, '-')}-${name}.png`);
      await page.screenshot({ path: shot });
      own.missing(null);
      await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#status button')]);
      await page.waitForFunction(() => 'ready' in document.documentElement.dataset, { timeout: 30000 });
      await page.close();
      await own.close();
      if (!said.includes(want))
        throw new Error(`the page says: ${said}`);
      return `"${said.replace('重新加载', '')}", then 重新加载: the page runs, ${shot}`;
    });
  }

  await check(`${name}: the page's script missing: said in Chinese`, async () => {
    const own = await serve(pageFolder);
    own.missing('/page.js');
    const { page } = await openPage(browser, own.url, WIDE, { wait: false });
    const said = await until('the message', () => page.$eval('#status', (e) => e.textContent), 30000);
    await page.close();
    await own.close();
    if (said !== '计算程序的文件未能下载，请检查网络后重新加载本页。')
      throw new Error(`the page says: ${said}`);
    return `"${said}"`;
  });

  for (const [label, breakWorkers] of [
    ['missing', () => { delete Navigator.prototype.serviceWorker; }],
    ['refusing to register', () => {
      ServiceWorkerContainer.prototype.register = () =>
        Promise.reject(new DOMException('The operation is insecure.', 'SecurityError'));
    }],
  ]) {
    await check(`${name}: service workers ${label}: the page runs online and shows nothing alarming`, async () => {
      const own = await serve(pageFolder);
      await grantClipboard(browser, own.url, name);
      const { page, consoleLines, errors } = await openPage(browser, own.url, WIDE, { beforeLoad: breakWorkers });
      await typicalRun(page, consoleLines);
      const shown = await page.evaluate(() => ({
        status: document.getElementById('status').textContent,
        workers: 'serviceWorker' in navigator,
      }));
      await page.close();
      await own.close();
      if (shown.status || errors.length)
        throw new Error(`the page shows ${JSON.stringify(shown)}, errors: ${errors.join(' / ')}`);
      return `the typical run passed, no message, no error (service workers ${shown.workers ? 'refused' : 'absent'})`;
    });
  }
}
