// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The page tried as a user would, in Debian's Chromium and Firefox, headless, against the
// static server on 127.0.0.1:
//   node browser.mjs PAGE-FOLDER OUTPUT-FOLDER [chromium|firefox ...]
// Each browser: the window's texts and Tab order; the typical run by keyboard alone (the trace
// from the console, the pane read from the page) at 1280×800, 768×1024 and 390×844 with a
// screenshot of each; the same by touch on a phone; the fields under odd input and early
// typing (fields.mjs); 减少付款次数 with one row, No and Escape on the question, no second 计算
// while a box is up; markup that tries to run script or load something, and the content
// security policy (content.mjs); 复制 with the clipboard read back; a browser without
// WebAssembly; then the releases and faults of faults.mjs. Chromium also: the typical run through its
// accessibility tree. A browser that is missing fails the run; nothing is skipped.
import fs from 'node:fs/promises';
import path from 'node:path';
import process from 'node:process';
import { key, launch } from './browsers.mjs';
import { faultChecks } from './faults.mjs';
import { contentChecks } from './content.mjs';
import { fieldChecks } from './fields.mjs';
import {
  TAB_STOPS, boxGone, boxShown, focused, grantClipboard, openBox, openPage, paneLines, paneText,
  state, tabTo, traceOf, typeInto, typicalRun, value,
} from './page.mjs';
import { serve } from './serve.mjs';
import { CASES, TITLE, TYPICAL_PANE, TYPICAL_TRACE, checks, releaseOf, until } from './typical.mjs';

const [pageFolder, outFolder, ...asked] = process.argv.slice(2);
if (!pageFolder || !outFolder) {
  console.error('browser.mjs PAGE-FOLDER OUTPUT-FOLDER [chromium|firefox ...]');
  process.exit(2);
}
const browsers = asked.length ? asked : ['chromium', 'firefox'];
await fs.mkdir(outFolder, { recursive: true });
const release = releaseOf(pageFolder);
const WIDE = { width: 1280, height: 800 };
const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

const { check, finish } = checks();

for (const name of browsers) {
  const server = await serve(pageFolder);
  const browser = await launch(name);
  console.log(`${name}: ${await browser.version()}, page at ${server.url}`);
  await grantClipboard(browser, server.url, name);

  await check(`${name}: the window's title, texts, fields and Tab order`, async () => {
    const { page } = await openPage(browser, server.url, WIDE);
    const shown = await page.evaluate(() => ({
      title: document.title, lang: document.documentElement.lang,
      labels: [...document.querySelectorAll('label')].map((l) => `${l.htmlFor}:${l.textContent}`),
      placeholders: [...document.querySelectorAll('input')].map((i) => `${i.id}:${i.placeholder}:${i.inputMode}`),
      buttons: [...document.querySelectorAll('main button')].map((b) => b.textContent),
      rule: document.getElementById('rule').value,
    }));
    const want = {
      title: TITLE.replace(/ {3}/, '\u00a0\u00a0\u00a0'), lang: 'zh-CN',
      labels: ['rule:规则：', 'contract:合同金额：', 'rate: 税  率 ：', 'ratio1:第1次比例: '],
      placeholders: ['contract:元:decimal', 'rate:%:decimal', 'ratio1:%:decimal'],
      buttons: ['复制', '计算', '增加付款次数', '减少付款次数'],
      rule: CASES.defaultRule,
    };
    if (JSON.stringify(shown) !== JSON.stringify(want))
      throw new Error(`shown ${JSON.stringify(shown)}`);
    // From the top of the page, Tab goes through the window's order, and leaves the rule editor.
    const stops = [];
    for (let i = 0; i < TAB_STOPS.length; i++) {
      await key(page, 'Tab');
      stops.push(await focused(page));
    }
    await page.click('#add');
    await tabTo(page, 'ratio1');
    await key(page, 'Tab');
    stops.push(await focused(page));
    await page.close();
    if (JSON.stringify(stops) !== JSON.stringify([...TAB_STOPS, 'ratio2']))
      throw new Error(`Tab stops ${stops.join(' ')}`);
    return `"${shown.title}", Tab: ${stops.join(' → ')}`;
  });

  for (const [label, viewport] of [['1280x800', WIDE], ['768x1024', { width: 768, height: 1024 }], ['390x844', PHONE]]) {
    await check(`${name}: the typical run by keyboard at ${label}`, async () => {
      const { page, consoleLines, errors } = await openPage(browser, server.url, viewport);
      await typicalRun(page, consoleLines);
      const shot = path.join(outFolder, `typical-${name}-${label}.png`);
      await page.screenshot({ path: shot, fullPage: true });
      await page.close();
      if (errors.length)
        throw new Error(`errors: ${errors.join(' / ')}`);
      return `trace and pane as the desktop's, ${shot}`;
    });
  }

  await check(`${name}: the typical run by touch on a phone, typed as its keyboard sends text`, async () => {
    const { page, consoleLines } = await openPage(browser, server.url, PHONE);
    const tapped = async (id) => {
      const where = await page.$eval(`#${id}`, (e) => {
        e.scrollIntoView({ block: 'center' });
        const r = e.getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
      });
      await page.touchscreen.tap(where.x, where.y);
    };
    const sent = async (id, text) => {
      await tapped(id);
      for (const ch of text)
        await page.keyboard.sendCharacter(ch); // an input method's text, no key events
    };
    await sent('contract', '1000');
    await sent('rate', '13');
    await sent('ratio1', '30');
    await tapped('add');
    await sent('ratio2', '50');
    const before = traceOf(consoleLines).length;
    await tapped('count');
    const box = await boxShown(page);
    await tapped('box-yes');
    await boxGone(page);
    const trace = await until('the trace', () => traceOf(consoleLines).slice(before).length >= 4 &&
      traceOf(consoleLines).slice(before));
    const pane = paneLines(await paneText(page));
    const shot = path.join(outFolder, `touch-${name}.png`);
    await page.screenshot({ path: shot, fullPage: true });
    await page.close();
    if (box.title !== '提示')
      throw new Error(`box ${JSON.stringify(box)}`);
    if (JSON.stringify(trace) !== JSON.stringify(TYPICAL_TRACE) || JSON.stringify(pane) !== JSON.stringify(TYPICAL_PANE))
      throw new Error(`trace ${JSON.stringify(trace)}, pane ${JSON.stringify(pane)}`);
    return `taps and sent text, 是 tapped: trace and pane as the desktop's, ${shot}`;
  });

  await fieldChecks({ browser, name, server, pageFolder, check });

  await check(`${name}: 减少付款次数 with one row warns and keeps the row`, async () => {
    const { page } = await openPage(browser, server.url, WIDE);
    await typeInto(page, 'ratio1', '40');
    await page.click('#add');
    await page.click('#remove');
    if (await page.$('#ratio2'))
      throw new Error('the second row stayed');
    await page.click('#remove');
    const box = await boxShown(page);
    await key(page, 'Escape');
    await boxGone(page);
    const kept = await value(page, 'ratio1');
    await page.close();
    if (box.title !== '警告' || box.text !== '已经不能再删除了！' || box.kind !== 'warning' || kept !== '40')
      throw new Error(`box ${JSON.stringify(box)}, row 1 ${kept}`);
    return `"${box.text}", row 1 still holds ${kept}`;
  });

  await check(`${name}: No and Escape on the question change nothing; no second 计算 while a box is up`, async () => {
    const { page, consoleLines } = await openPage(browser, server.url, WIDE);
    await typeInto(page, 'contract', '1000');
    await typeInto(page, 'rate', '13');
    await typeInto(page, 'ratio1', '30');
    const before = await state(page);
    const answers = [];
    for (const answer of ['no', 'escape', 'click behind']) {
      await page.click('#count');
      const box = await boxShown(page);
      if (box.role !== 'alertdialog' || box.title !== '提示' || JSON.stringify(box.buttons) !== '["是","否"]')
        throw new Error(`box ${JSON.stringify(box)}`);
      if (answer === 'no') {
        await page.click('#box-no');
      } else if (answer === 'escape') {
        await key(page, 'Escape');
      } else {
        // A click on 计算 behind the open box lands on its backdrop: still one box, no result.
        const at = await page.$eval('#count', (e) => { const r = e.getBoundingClientRect(); return [r.x + 5, r.y + 5]; });
        await page.mouse.click(...at);
        await new Promise((resolve) => setTimeout(resolve, 300));
        if (!(await openBox(page)))
          throw new Error('the box went with the click behind it');
        await key(page, 'Escape');
      }
      await boxGone(page);
      answers.push(answer);
    }
    const after = await state(page);
    await page.close();
    if (JSON.stringify(after) !== JSON.stringify(before) || traceOf(consoleLines).length)
      throw new Error(`changed: ${JSON.stringify(after)}, trace ${traceOf(consoleLines).join('/')}`);
    return `${answers.join(', ')}: no row added, the pane empty, no trace`;
  });

  await contentChecks({ browser, name, server, pageFolder, check });

  await check(`${name}: 复制 puts the whole clause on the clipboard, as text and markup`, async () => {
    const { page, consoleLines } = await openPage(browser, server.url, PHONE);
    await typicalRun(page, consoleLines);
    await page.$eval('#copy', (e) => e.scrollIntoView());
    const where = await page.$eval('#copy', (e) => { const r = e.getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; });
    await page.touchscreen.tap(...where);
    const said = await until('复制 to say so', () => page.$eval('#copied', (e) => e.textContent));
    const text = await page.evaluate(() => navigator.clipboard.readText());
    if (said !== '已复制全部条款。' || JSON.stringify(paneLines(text)) !== JSON.stringify(TYPICAL_PANE))
      throw new Error(`said "${said}", clipboard ${JSON.stringify(text)}`);
    let markup = 'not read back';
    if (name === 'chromium') {
      // A rule with markup: its HTML too.
      await page.$eval('#rule', (e) => { e.value = '<b>$rate%</b> $upMoney'; });
      await page.click('#count');
      await until('the pane', () => page.$eval('#result', (e) => e.classList.contains('markup')));
      await page.click('#copy');
      const html = await until('the HTML', () => page.evaluate(async () => {
        for (const item of await navigator.clipboard.read()) {
          if (item.types.includes('text/html'))
            return (await item.getType('text/html')).text();
        }
        return null;
      }));
      if (!html.includes('<b>30%</b>'))
        throw new Error(`HTML ${html}`);
      markup = 'HTML read back';
    }
    await page.close();
    return `"${said}", the text read back as the pane's lines, ${markup}`;
  });

  if (name === 'chromium') {
    await check(`${name}: through the accessibility tree: the controls by their desktop names, the boxes as alert dialogs`, async () => {
      const { page, consoleLines } = await openPage(browser, server.url, WIDE);
      const tree = await page.accessibility.snapshot({ interestingOnly: true });
      const nodes = [];
      const walk = (n) => { nodes.push(`${n.role}:${(n.name || '').replace(/\s+/g, ' ')}`); (n.children || []).forEach(walk); };
      walk(tree);
      for (const want of ['textbox:规则', 'textbox:计算结果', 'button:复制', 'textbox:合同金额：', 'button:计算',
        'button:增加付款次数', 'button:减少付款次数', 'textbox: 税 率 ：', 'textbox:第1次比例:']) {
        // Names as the tree folds them: runs of white space as one, none at either end.
        if (!nodes.some((n) => n.replace(/: /, ':').trim() === want.replace(/: /, ':').trim()))
          throw new Error(`no ${want} in ${nodes.join(', ')}`);
      }
      // The typical run, each control found and pressed through the tree.
      const byName = (role, name) => page.locator(`::-p-aria([name="${name}"][role="${role}"])`);
      await byName('textbox', '合同金额：').fill('1000');
      await byName('textbox', '税 率 ：').fill('13');
      await byName('textbox', '第1次比例:').fill('30');
      await byName('button', '增加付款次数').click();
      await byName('textbox', '第2次比例:').fill('50');
      await byName('button', '计算').click();
      await boxShown(page);
      const dialog = (await page.accessibility.snapshot()).children.find((n) => n.role === 'alertdialog');
      if (!dialog || dialog.name !== '提示' || dialog.description !== CASES.question)
        throw new Error(`the dialog in the tree: ${JSON.stringify(dialog)}`);
      await byName('button', '是').click();
      await boxGone(page);
      const trace = await until('the trace', () => traceOf(consoleLines).length >= 4 && traceOf(consoleLines));
      const pane = paneLines(await paneText(page));
      await page.close();
      if (JSON.stringify(trace) !== JSON.stringify(TYPICAL_TRACE) || JSON.stringify(pane) !== JSON.stringify(TYPICAL_PANE))
        throw new Error(`trace ${JSON.stringify(trace)}, pane ${JSON.stringify(pane)}`);
      return `${nodes.length} nodes; the alert dialog "${dialog.name}" described by its text; 计算 and 是 pressed through the tree`;
    });
  }

  await check(`${name}: a browser without WebAssembly is told so in Chinese`, async () => {
    const { page } = await openPage(browser, server.url, WIDE, { beforeLoad: () => { delete globalThis.WebAssembly; }, wait: false });
    const said = await until('the message', () => page.$eval('#status', (e) => e.textContent));
    await page.close();
    if (!said.includes('不支持 WebAssembly'))
      throw new Error(`the page says: ${said}`);
    return `"${said}"`;
  });

  await faultChecks({ browser, name, pageFolder, outFolder, release, check });

  await browser.close();
  await server.close();
}

process.exit(finish('the page in Chromium and Firefox'));
