// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The page's fields in Chromium and Firefox as odd input meets them: every refusal of the
// calculate command's table with its box and nothing changed, the table of typed edits, texts
// with lone surrogates in each field, and typing and pressing before the core has loaded.
import { key } from './browsers.mjs';
import { boxGone, boxShown, openBox, openPage, state, traceOf, typeInto, value } from './page.mjs';
import { serve } from './serve.mjs';
import { CASES, EDITS, ruleOf, until } from './typical.mjs';

const WIDE = { width: 1280, height: 800 };

// Text put into a field as a paste puts it: one edit, judged as one.
async function pasted(page, id, text) {
  await page.click(`#${id}`);
  await page.evaluate((t) => document.execCommand('insertText', false, t), text);
}

export async function fieldChecks({ browser, name, server, pageFolder, check }) {
  await check(`${name}: every refusal of 计算 shows its box, and nothing changes`, async () => {
    const { page, consoleLines } = await openPage(browser, server.url, WIDE);
    const said = [];
    for (const c of CASES.cases.filter((c) => c.refused !== undefined)) {
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => 'ready' in document.documentElement.dataset);
      if (c.rule !== undefined) {
        await page.$eval('#rule', (e) => { e.value = ''; });
        // A long rule, or one with a lone surrogate (no key types that), as pasted.
        if (c.rule_repeat || /[\uD800-\uDFFF]/u.test(c.rule))
          await pasted(page, 'rule', ruleOf(c));
        else
          await typeInto(page, 'rule', c.rule);
      }
      await typeInto(page, 'contract', c.contract);
      await typeInto(page, 'rate', c.tax_rate);
      for (let i = 1; i < c.ratios.length; i++)
        await page.click('#add');
      for (const [i, r] of c.ratios.entries())
        await typeInto(page, `ratio${i + 1}`, r);
      const before = await state(page);
      const traced = traceOf(consoleLines).length;
      await page.click('#count');
      const box = await boxShown(page).catch(async () => {
        throw new Error(`${c.name}: no box; the fields ${JSON.stringify(await state(page))}`);
      });
      if (box.role !== 'alertdialog' || box.title !== '错误' || box.text !== c.refused ||
          JSON.stringify(box.buttons) !== '["确定"]' || box.focused !== 'box-ok')
        throw new Error(`${c.name}: box ${JSON.stringify(box)}`);
      await key(page, 'Enter');
      await boxGone(page);
      const after = await state(page);
      if (JSON.stringify(after) !== JSON.stringify(before) || traceOf(consoleLines).length !== traced)
        throw new Error(`${c.name}: changed from ${JSON.stringify(before)} to ${JSON.stringify(after)}`);
      said.push(box.text);
    }
    await page.close();
    return `${said.length} refusals: ${said.join(' / ')}`;
  });

  await check(`${name}: the typed edits refused and kept, as the desktop's fields`, async () => {
    const { page } = await openPage(browser, server.url, WIDE);
    const ids = { amount: 'contract', rate: 'rate', ratio: 'ratio1', added: 'ratio2' };
    let n = 0;
    for (const e of EDITS.edits) {
      await page.reload({ waitUntil: 'load' });
      await page.waitForFunction(() => 'ready' in document.documentElement.dataset);
      if (e.field === 'added')
        await page.click('#add');
      await typeInto(page, ids[e.field], e.typed);
      const held = await value(page, ids[e.field]);
      if (held !== e.holds)
        throw new Error(`${e.field}: ${e.name}: typed ${e.typed}, holds ${held}, not ${e.holds}`);
      n++;
    }
    await page.close();
    return `${n} edits`;
  });

  await check(`${name}: lone surrogates in each field read as the window reads them`, async () => {
    const { page } = await openPage(browser, server.url, WIDE);
    // A number field refuses the paste whole, as the window's validator does.
    const held = [];
    for (const id of ['contract', 'rate', 'ratio1']) {
      await pasted(page, id, '1\uD8000');
      held.push(await value(page, id));
    }
    const c = CASES.cases.find((k) => k.name === 'lone surrogates in the rule read as the window reads them');
    await page.$eval('#rule', (e) => { e.value = ''; });
    await pasted(page, 'rule', c.rule);
    await typeInto(page, 'contract', c.contract);
    await typeInto(page, 'ratio1', c.ratios[0]);
    await page.click('#count');
    const pane = await until('the pane', () => page.$eval('#result', (e) => e.dataset.text));
    await page.close();
    if (held.some((h) => h !== ''))
      throw new Error(`the number fields hold ${JSON.stringify(held)}`);
    if (pane !== c.pane)
      throw new Error(`pane ${JSON.stringify(pane)}, not ${JSON.stringify(c.pane)}`);
    return `the number fields refused the paste; the rule's pane ${JSON.stringify(pane)}, as the window's`;
  });

  await check(`${name}: typed and pressed before the core has loaded: judged, then acted on, one box at a time`, async () => {
    const own = await serve(pageFolder);
    const release = own.holdBack('/core.wasm');
    const page = await browser.newPage();
    await page.setViewport(WIDE);
    const consoleLines = [];
    page.on('console', (message) => consoleLines.push(...message.text().split('\n')));
    await page.goto(own.url, { waitUntil: 'domcontentloaded' });
    await page.waitForSelector('#ratio1');
    await typeInto(page, 'contract', '1000abc');
    await typeInto(page, 'rate', '1x3');
    await typeInto(page, 'ratio1', '3e0');
    await page.click('#add');
    await typeInto(page, 'ratio2', 'abc,1e5');
    await page.click('#remove'); // the second row goes, no box
    await page.click('#remove'); // the warning, once the core is ready
    await page.click('#count'); // the question after it
    const early = await page.evaluate(() => ({
      ready: 'ready' in document.documentElement.dataset,
      fields: ['contract', 'rate', 'ratio1'].map((id) => document.getElementById(id).value),
      rows: document.querySelectorAll('#rows input').length,
    }));
    release();
    const first = await boxShown(page);
    const open = await page.evaluate(() => document.querySelectorAll('dialog[open]').length);
    const judged = await page.evaluate(() => ['contract', 'rate', 'ratio1'].map((id) => document.getElementById(id).value));
    await key(page, 'Enter');
    // The next box takes its place once it is closed.
    const second = await until('the question', async () => {
      const box = await openBox(page);
      return box?.title === '提示' && box;
    }, 10000);
    await key(page, 'Enter'); // Yes
    await boxGone(page);
    const trace = await until('the trace', () => traceOf(consoleLines).length >= 3 && traceOf(consoleLines));
    const last = await value(page, 'ratio2');
    await page.close();
    await own.close();
    if (early.ready || JSON.stringify(early.fields) !== '["1000abc","1x3","3e0"]' || early.rows !== 1)
      throw new Error(`before the core: ${JSON.stringify(early)}`);
    if (JSON.stringify(judged) !== '["1000","13","30"]')
      throw new Error(`judged as ${JSON.stringify(judged)}`);
    if (first.title !== '警告' || open !== 1 || second.title !== '提示')
      throw new Error(`boxes ${JSON.stringify(first)} (${open} open), then ${JSON.stringify(second)}`);
    if (JSON.stringify(trace) !== '["30 300.00","70 700.00","100 1000.00"]' || last !== '70')
      throw new Error(`trace ${JSON.stringify(trace)}, row 2 ${last}`);
    return `typed ${JSON.stringify(early.fields)}, judged ${JSON.stringify(judged)}; 警告, then 提示 alone; Yes computed`;
  });
}
