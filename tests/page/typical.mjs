// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// What every driver of the page expects of it (browser.mjs in Chromium and Firefox, webkit.mjs
// in WebKit, core.mjs under Node.js): the typical run's trace and result pane, the window's
// title, the tables of cases, and each check's line with the closing count.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import process from 'node:process';

export const TITLE = '合同金额大小写转换   By quenfar';
// Amount 1000, tax rate 13, rows 30 and 50, 计算, and Yes to the remainder question: what the
// result pane and the trace hold, as every driver of the typical run reads it (tests/e2e).
const expected = (name) => readFileSync(new URL(`../e2e/${name}`, import.meta.url), 'utf8')
  .split('\n').filter((line) => line);
export const TYPICAL_PANE = expected('typical-run.pane');
export const TYPICAL_TRACE = expected('typical-run.trace');
// The desktop's tables of cases (tests/cases): the calculate command's and the typed edits'.
const table = (name) => JSON.parse(readFileSync(new URL(`../cases/${name}`, import.meta.url), 'utf8'));
export const CASES = table('calculate.json');
export const EDITS = table('typed-edits.json');
// A case's rule: its own (repeated as it says), or the default one.
export const ruleOf = (c) => (c.rule === undefined ? CASES.defaultRule : c.rule.repeat(c.rule_repeat ?? 1));
// The release a page's folder holds: its program's files are in a folder of that name.
export const releaseOf = (folder) =>
  readFileSync(path.join(folder, 'index.html'), 'utf8').match(/data-release="([^"]+)"/)[1];

// A line of the trace: a percentage and an amount.
export const isTraceLine = (line) => /^-?[0-9]+(\.[0-9]*)? -?[0-9]+(\.[0-9]*)?$/.test(line.trim());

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

// Run in the page (as its source text, by each driver): an image from another origin, an
// inline script and, with objects, an object, each of which the page's content security
// policy stops; done gets the directives reported (sorted) once all have come, or after 5 s.
export function policyProbe(elsewhere, objects, done) {
  const seen = [];
  const want = objects ? 3 : 2;
  document.addEventListener('securitypolicyviolation', (e) => {
    seen.push(e.effectiveDirective || e.violatedDirective);
    if (seen.length === want)
      done(seen.sort());
  });
  const img = document.createElement('img');
  img.src = `${elsewhere}icons/32.png`;
  document.body.append(img);
  const script = document.createElement('script');
  script.textContent = 'window.ran = 1';
  document.body.append(script);
  if (objects) {
    const object = document.createElement('object');
    object.data = `${elsewhere}icons/payclause.svg`;
    document.body.append(object);
  }
  setTimeout(() => done(seen.sort()), 5000);
}
