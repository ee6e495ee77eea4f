// What every driver of the page expects and asks of it (browser.mjs in Chromium and Firefox,
// webkit.mjs in WebKit): the typical run's trace and result pane, the window's title, and how
// the page's windows are found.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import process from 'node:process';

export const TITLE = '合同金额大小写转换   By quenfar';
// Amount 1000, tax rate 13, rows 30 and 50, 计算, and Yes to the remainder question: what the
// result pane and the trace hold, as every driver of the typical run reads it (tests/e2e).
const expected = (name) => readFileSync(new URL(`../../../tests/e2e/${name}`, import.meta.url), 'utf8')
  .split('\n').filter((line) => line);
export const TYPICAL_PANE = expected('typical-run.pane');
export const TYPICAL_TRACE = expected('typical-run.trace');
// The release a page's folder holds: its program's files are in a folder of that name.
export const releaseOf = (folder) =>
  readFileSync(path.join(folder, 'index.html'), 'utf8').match(/data-release="([^"]+)"/)[1];

// A line of the trace: a percentage and an amount.
export const isTraceLine = (line) => /^[0-9]+ [0-9.]+$/.test(line.trim());

// Run in the page: its windows as Qt puts them in the shadow root of its container in the
// screen element, with their titles and whether a modal box blocks them.
export function windowsInPage() {
  const root = document.querySelector('#screen > #qt-shadow-container')?.shadowRoot;
  if (!root)
    return [];
  return [...root.querySelectorAll('.qt-window')].map((w) => ({
    title: (w.querySelector('.window-name')?.textContent ?? '').trim(),
    blocked: w.classList.contains('blocked'),
  }));
}

export async function until(what, condition, timeout = 60000) {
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

// The result pane's lines from copied text, as a contract's author pastes them.
export const paneLines = (text) =>
  text.replace(/\r/g, '').split('\n').map((l) => l.replace(/\s+$/, '')).filter((l) => l);

// Each check's line, and the closing count (an empty run fails).
export function checks() {
  const results = [];
  return {
    async check(label, body) {
      // PAYCLAUSE_CHECKS: only the checks whose label it matches (a developer's rerun).
      if (process.env.PAYCLAUSE_CHECKS && !new RegExp(process.env.PAYCLAUSE_CHECKS).test(label))
        return;
      const start = Date.now();
      try {
        const said = await body();
        results.push({ label, ok: true });
        console.log(`ok   ${label} (${Date.now() - start} ms)${said ? `: ${said}` : ''}`);
      } catch (error) {
        results.push({ label, ok: false });
        console.log(`FAIL ${label}: ${error.stack || error}`);
      }
    },
    finish(what) {
      const failed = results.filter((r) => !r.ok).length;
      if (results.length === 0)
        console.log(`no ${what} check ran`);
      console.log(`${what}: ${results.length - failed} passed, ${failed} failed`);
      return failed || results.length === 0 ? 1 : 0;
    },
  };
}
