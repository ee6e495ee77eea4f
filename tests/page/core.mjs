// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The page's core under Node.js, through the page's own binding (src/page/core-api.js): the
// calculate command's table of cases and the table of typed edits that the desktop's suite
// runs too (tests/cases), and texts that hold any character.
//   node core.mjs BUILT-CORE.js
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import process from 'node:process';
import { pathToFileURL } from 'node:url';
import { CASES as cases, EDITS as edits, checks, ruleOf } from './typical.mjs';

const [built] = process.argv.slice(2);
if (!built) {
  console.error('core.mjs BUILT-CORE.js');
  process.exit(2);
}
const here = path.dirname(new URL(import.meta.url).pathname);

// The binding beside the program, in a folder whose package is a module, as the page has them.
const folder = await fs.mkdtemp(path.join(os.tmpdir(), 'payclause-core-'));
await fs.copyFile(built, path.join(folder, 'core.js'));
await fs.copyFile(built.replace(/\.js$/, '.wasm'), path.join(folder, 'core.wasm'));
await fs.copyFile(path.join(here, '../../src/page/core-api.js'), path.join(folder, 'core-api.js'));
await fs.writeFile(path.join(folder, 'package.json'), '{"type": "module"}\n');
const { openCore } = await import(pathToFileURL(path.join(folder, 'core-api.js')).href);
let printed = [];
const core = await openCore({ print: (line) => printed.push(line) });

const { check, finish } = checks();
const run = (fields, agreed) => {
  printed = [];
  const outcome = core.calculate(fields, agreed);
  return { outcome, printed: printed.map((l) => `${l}\n`).join('') };
};

for (const c of cases.cases) {
  await check(`the command: ${c.name}`, async () => {
    const fields = { rule: ruleOf(c), contract: c.contract, taxRate: c.tax_rate, ratios: c.ratios };
    let { outcome, printed: written } = run(fields, false);
    if (c.refused !== undefined) {
      assert.deepEqual(outcome, { step: 'refused', box: { kind: 'critical', title: '错误', text: c.refused } });
      assert.equal(written, '');
      return;
    }
    if (c.asked) {
      assert.deepEqual(outcome, { step: 'asked', box: { kind: 'question', title: '提示', text: cases.question } });
      assert.equal(written, '');
      if (c.answer !== 'yes')
        return;
      ({ outcome, printed: written } = run(fields, true));
    }
    assert.deepEqual(outcome, { step: 'done', appended: c.appended ?? null, pane: c.pane, markup: c.markup, trace: c.trace });
    assert.equal(written, c.trace);
  });
}

for (const e of edits.edits) {
  await check(`typed: ${e.field}: ${e.name}`, async () => {
    const judge = e.field === 'amount' ? core.checkAmount : core.checkPercentage;
    let held = '';
    for (const ch of e.typed) {
      if (judge(held + ch) !== 'invalid')
        held += ch;
    }
    assert.equal(held, e.holds);
  });
}

await check('texts with any character reach the core whole', async () => {
  const { outcome } = run({ rule: 'a\u0000b😀$rate\u0001', contract: '100', taxRate: '', ratios: ['100'] }, false);
  assert.equal(outcome.pane, 'a\u0000b😀100\u0001\n');
  assert.deepEqual(core.lastRowWarning(), { kind: 'warning', title: '警告', text: '已经不能再删除了！' });
  assert.equal(core.checkAmount('1\u00002'), 'invalid');
  assert.equal(core.isMarkup('<b>x</b>'), true);
  assert.equal(core.isMarkup('<x>x</x>'), false);
});

await fs.rm(folder, { recursive: true, force: true });
process.exit(finish('core under Node.js'));
