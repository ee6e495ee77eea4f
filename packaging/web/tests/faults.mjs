// The page across releases and faults, in Chromium and Firefox: a new release put on the
// server of a page that ran the old one, a download cut halfway, service workers missing or
// refusing to register. Each check uses a server of its own (an origin of its own, so no
// service worker of another check).
import fs from 'node:fs/promises';
import path from 'node:path';
import { serve } from './serve.mjs';
import { grantClipboard, typicalRun, windowShown } from './page.mjs';
import { until } from './typical.mjs';

export async function faultChecks({ browser, name, pageFolder, outFolder, release, check }) {
  // A copy of the page's folder as the next release: the same files, the program's folder and
  // every reference to it under a new release's name (what the build gives a changed program).
  async function nextRelease(folder, into) {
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

  // Until the service worker runs and holds this release's program.
  async function offlineReady(page, which) {
    await until(`the service worker with ${which}`, () => page.evaluate(async (wasm) => {
      const registration = await navigator.serviceWorker.ready;
      if (registration.active?.state !== 'activated')
        return false;
      return Boolean(await caches.match(wasm));
    }, `${which}/payclause.wasm`));
  }

  // The page's own file and every program file it loaded: each one's release folder.
  const releasesLoaded = (page) => page.evaluate(() => [
    document.documentElement.dataset.release,
    ...performance.getEntriesByType('resource').map((entry) => new URL(entry.name).pathname)
      .filter((p) => /\.(js|wasm)$/.test(p) && !p.endsWith('/sw.js'))
      .map((p) => p.split('/').slice(-2, -1)[0]),
  ]);

  await check(`${name}: a new release, after a reload, runs whole, and the old one's cache is gone`, async () => {
    const next = await nextRelease(pageFolder, path.join(outFolder, 'next-release'));
    const own = await serve(pageFolder); // an origin of its own: no service worker yet
    await grantClipboard(browser, own.url, name);
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(own.url, { waitUntil: 'load' });
    await windowShown(page);
    await offlineReady(page, release);
    own.serveFolder(path.join(outFolder, 'next-release'));
    const asked = own.stats.paths.length;
    const consoleLines = [];
    page.on('console', (message) => consoleLines.push(...message.text().split('\n')));
    await page.reload({ waitUntil: 'load' });
    await windowShown(page);
    const loaded = await releasesLoaded(page);
    await offlineReady(page, next);
    await until('only the new release\'s cache', () => page.evaluate(async (want) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === want;
    }, `payclause-${next}`));
    await typicalRun(page, consoleLines);
    await page.close();
    await own.close();
    const old = own.stats.paths.slice(asked).filter((p) => p.includes(`/${release}/`));
    if (loaded.some((r) => r !== next))
      throw new Error(`files of another release loaded: ${loaded.join(', ')}`);
    if (old.length)
      throw new Error(`the old release's files were asked for: ${old.join(', ')}`);
    return `${loaded.length - 1} program files, all of ${next}; caches: payclause-${next} alone; the typical run passed`;
  });

  await check(`${name}: a download cut halfway says so in Chinese, and a reload works`, async () => {
    const own = await serve(pageFolder);
    own.cutNext('/payclause.wasm');
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(own.url, { waitUntil: 'load' });
    const said = await until('the message', () => page.evaluate(() =>
      document.getElementById('loading').classList.contains('failed') &&
      !document.getElementById('reload').hidden && document.getElementById('status').textContent), 30000);
    const shot = path.join(outFolder, `download-cut-${name}.png`);
    await page.screenshot({ path: shot });
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#reload')]);
    await windowShown(page);
    await page.close();
    await own.close();
    if (!said.includes('下载中断'))
      throw new Error(`the page says: ${said}`);
    return `"${said}", then 重新加载: the window, ${shot}`;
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
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 800 });
      await page.evaluateOnNewDocument(breakWorkers);
      const consoleLines = [];
      const errors = [];
      page.on('console', (message) => consoleLines.push(...message.text().split('\n')));
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(own.url, { waitUntil: 'load' });
      await windowShown(page);
      await typicalRun(page, consoleLines);
      const shown = await page.evaluate(() => ({
        loading: !document.getElementById('loading').hidden,
        failed: document.getElementById('loading').classList.contains('failed'),
        workers: 'serviceWorker' in navigator,
      }));
      await page.close();
      await own.close();
      if (shown.loading || shown.failed || errors.length)
        throw new Error(`the page shows ${JSON.stringify(shown)}, errors: ${errors.join(' / ')}`);
      return `the typical run passed, no message, no error (service workers ${shown.workers ? 'refused' : 'absent'})`;
    });
  }
}
