// Where a page's time goes until its window's first frame, in one headless Chromium run: the
// CPU profile of cold loads (a new browser context each), summed over the loads, as self time
// by function and as inclusive time for a few functions named on the command line.
//   node profile.mjs PAGE-FOLDER LOADS [FUNCTION...]
// Function names are the program's own only in a build linked with --profiling-funcs; others
// show as wasm-function[N].
import process from 'node:process';
import { launch } from './browsers.mjs';
import { serve } from './serve.mjs';

const [folder, loadsArg, ...watched] = process.argv.slice(2);
if (!folder) {
  console.error('profile.mjs PAGE-FOLDER LOADS [FUNCTION...]');
  process.exit(2);
}
const loads = Number(loadsArg || 3);
const browser = await launch('chromium');
const self = new Map();
const inclusive = new Map(watched.map((name) => [name, 0]));
let total = 0;

function watchFirstFrame() {
  const look = () => {
    const root = document.querySelector('#qt-shadow-container')?.shadowRoot;
    if (root?.querySelector('.qt-window canvas') && document.getElementById('loading')?.hidden) {
      requestAnimationFrame(() => { window.firstFrame = performance.now(); });
      return;
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}

for (let i = 0; i < loads; i++) {
  const server = await serve(folder);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  await page.evaluateOnNewDocument(watchFirstFrame);
  const cdp = await page.createCDPSession();
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
  await cdp.send('Profiler.start');
  await page.goto(server.url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.firstFrame !== undefined, { timeout: 120000 });
  const { profile } = await cdp.send('Profiler.stop');
  await context.close();
  await server.close();

  // Each sample's time, given to its node (self) and to every watched function above it.
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes)
    for (const c of n.children ?? []) parent.set(c, n.id);
  const nameOf = (n) => n.callFrame.functionName || `(${n.callFrame.url.split('/').pop() || 'program'})`;
  for (let s = 0; s < profile.samples.length; s++) {
    const dt = (profile.timeDeltas[s + 1] ?? 0) / 1000;
    const node = nodes.get(profile.samples[s]);
    if (nameOf(node) === '(idle)')
      continue;
    total += dt;
    self.set(nameOf(node), (self.get(nameOf(node)) ?? 0) + dt);
    const seen = new Set();
    for (let id = node.id; id !== undefined; id = parent.get(id)) {
      const name = nameOf(nodes.get(id));
      for (const w of watched) {
        if (!seen.has(w) && name.includes(w)) {
          seen.add(w);
          inclusive.set(w, inclusive.get(w) + dt);
        }
      }
    }
  }
}
await browser.close();
const per = (ms) => `${(ms / loads).toFixed(0)} ms`;
console.log(`${loads} cold loads, busy until the first frame: ${per(total)} a load`);
for (const [name, ms] of inclusive)
  console.log(`  inclusive ${per(ms).padStart(7)}  ${name}`);
console.log('  self time, the 25 largest:');
for (const [name, ms] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25))
  console.log(`  ${per(ms).padStart(7)}  ${name.slice(0, 110)}`);
