// The page to a screen reader. The toolkit mirrors the window in HTML once the page's button
// 开启屏幕阅读器支持 is pressed; Chromium's accessibility tree (what a screen reader reads, over
// CDP) must then hold every field and button by its desktop name, the fields as text boxes with
// their values, the result pane's text, and each message box as an alert dialog with its title
// and text; the typical run is done through it. Firefox's tree is out of the tests' reach: there
// the mirror's markup is read instead. The toolkit's own patch for this:
// packaging/web/patches/qtbase-wasm-a11y-names-and-boxes.patch.
import path from 'node:path';
import { openPage, windows } from './page.mjs';
import { TYPICAL_PANE, TYPICAL_TRACE, isTraceLine, paneLines, until } from './typical.mjs';

export const READER_BUTTON = '开启屏幕阅读器支持';
// The names a desktop's screen reader reads (tests/e2e/test_atspi.sh), with the runs of spaces
// that an accessibility tree folds into one.
export const NAMES = {
  rule: '规则', amount: '合同金额：', rate: '税 率 ：', row1: '第1次比例:', row2: '第2次比例:',
  pane: '计算结果', count: '计算', add: '增加付款次数', remove: '减少付款次数',
};
const folded = (text) => (text ?? '').replace(/\s+/g, ' ').trim();

// Chromium's accessibility tree, the ignored nodes left out.
export async function tree(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  return nodes.filter((n) => !n.ignored).map((n) => ({
    role: n.role?.value ?? '',
    name: folded(n.name?.value),
    value: n.value?.value ?? '',
    description: folded(n.description?.value),
    node: n.backendDOMNodeId,
  }));
}

// The node of a role and name, once the tree has it.
export const nodeOf = (cdp, role, name, what = `${role} ${name}`) =>
  until(what, async () => (await tree(cdp)).find((n) => n.role === role && n.name === name), 20000);

// Runs fn on a node's element, as a screen reader acts on what its tree shows.
export async function onElement(cdp, node, fn) {
  const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: node.node });
  const { result } = await cdp.send('Runtime.callFunctionOn', {
    objectId: object.objectId, functionDeclaration: fn.toString(), returnByValue: true,
  });
  return result.value;
}
export const press = (cdp, node) => onElement(cdp, node, function () { this.click(); });

// Text typed into a field of the tree: the field takes the browser's focus and the keys go to it,
// as they go from a screen reader's user.
async function typeInto(page, cdp, node, text) {
  await onElement(cdp, node, function () { this.focus(); });
  await new Promise((resolve) => setTimeout(resolve, 100));
  await page.keyboard.type(text, { delay: 30 });
}

// A message box in the tree: its node, then answered by a button of its own window.
async function answerBox(cdp, title, text, button) {
  const box = await nodeOf(cdp, 'alertdialog', title, `the ${title} box in the tree`);
  if (!box.description.includes(text))
    throw new Error(`the ${title} box is described as ${JSON.stringify(box.description)}`);
  const buttons = (await tree(cdp)).filter((n) => n.role === 'button' && button.test(n.name));
  if (buttons.length !== 1)
    throw new Error(`the ${title} box's buttons: ${JSON.stringify(buttons.map((b) => b.name))}`);
  await press(cdp, buttons[0]);
  await until(`the ${title} box to leave the tree`, async () =>
    !(await tree(cdp)).some((n) => n.role === 'alertdialog'));
  return box;
}

export async function readerChecks({ browser, name, url, outFolder, check }) {
  if (name === 'chromium') {
    await check(`${name}: before the window, a button in Chinese turns the screen reader's mirror on`, async () => {
      const context = await browser.createBrowserContext();
      const { page } = await openPage(context, url, { width: 1280, height: 800 });
      const cdp = await page.createCDPSession();
      const before = await tree(cdp);
      const first = before.find((n) => n.role === 'button');
      if (!first || first.name !== READER_BUTTON)
        throw new Error(`the tree's first button: ${JSON.stringify(first)}`);
      if (before.some((n) => /screen reader/i.test(n.name)))
        throw new Error("the toolkit's English button is in the tree");
      // The page's first Tab stop (the first element of the page that takes the focus from
      // the keyboard, ahead of the window's), shown once the keyboard reaches it.
      const stops = await page.evaluate(() => [...document.querySelectorAll('body *')]
        .filter((e) => e.tabIndex >= 0 && !e.hidden && !e.disabled && e.checkVisibility?.() !== false &&
          ['BUTTON', 'INPUT', 'TEXTAREA', 'A'].includes(e.tagName))
        .map((e) => e.id || e.tagName));
      if (stops[0] !== 'reader')
        throw new Error(`the page's Tab stops: ${stops.join(', ')}`);
      await page.evaluate(() => document.getElementById('reader').focus());
      const shot = path.join(outFolder, `reader-button-${name}.png`);
      await page.screenshot({ path: shot });
      await press(cdp, first);
      await nodeOf(cdp, 'textbox', NAMES.rule);
      // Kept for the next visit on this browser: the mirror is there without a press.
      await page.reload({ waitUntil: 'load' });
      await nodeOf(cdp, 'textbox', NAMES.rule, 'the mirror after a reload');
      const shown = await page.evaluate(() => !document.getElementById('reader').hidden);
      await context.close();
      if (shown)
        throw new Error('the button is offered again once the mirror is on');
      return `the first button and Tab stop, on again after a reload, ${shot}`;
    });

    await check(`${name}: the typical run through the accessibility tree`, async () => {
      const context = await browser.createBrowserContext();
      const { page, consoleLines } = await openPage(context, url, { width: 1280, height: 800 });
      const cdp = await page.createCDPSession();
      await press(cdp, await nodeOf(cdp, 'button', READER_BUTTON));
      const all = await until('every field and button', async () => {
        const nodes = await tree(cdp);
        const has = (role, n) => nodes.find((x) => x.role === role && x.name === n);
        const wanted = [['textbox', NAMES.rule], ['textbox', NAMES.amount], ['textbox', NAMES.rate],
          ['textbox', NAMES.row1], ['textbox', NAMES.pane], ['button', NAMES.count],
          ['button', NAMES.add], ['button', NAMES.remove]];
        return wanted.every(([role, n]) => has(role, n)) ? nodes : null;
      }, 20000).catch(async (error) => {
        const nodes = await tree(cdp);
        throw new Error(`${error.message}; the tree: ${JSON.stringify(nodes.map((n) => [n.role, n.name]))}`);
      });
      const rule = all.find((n) => n.name === NAMES.rule);
      if (!rule.value.startsWith('付款比例：$rate%'))
        throw new Error(`the rule's value: ${JSON.stringify(rule.value)}`);
      // A warning box, answered through the tree.
      await press(cdp, await nodeOf(cdp, 'button', NAMES.remove));
      await answerBox(cdp, '警告', '已经不能再删除了！', /^OK$/);
      await typeInto(page, cdp, await nodeOf(cdp, 'textbox', NAMES.amount), '1000');
      await press(cdp, await nodeOf(cdp, 'button', NAMES.add));
      await typeInto(page, cdp, await nodeOf(cdp, 'textbox', NAMES.rate), '13');
      await typeInto(page, cdp, await nodeOf(cdp, 'textbox', NAMES.row1), '30');
      await typeInto(page, cdp, await nodeOf(cdp, 'textbox', NAMES.row2), '50');
      // The fields' own elements (the toolkit's hidden text input, named after the field with
      // the focus, holds what its input method saw).
      const typed = (await tree(cdp)).filter((n) => n.role === 'textbox' &&
        [NAMES.amount, NAMES.rate, NAMES.row1, NAMES.row2].includes(n.name) && /^[0-9.]*$/.test(n.value))
        .map((n) => `${n.name}=${n.value}`);
      await press(cdp, await nodeOf(cdp, 'button', NAMES.count));
      const shot = path.join(outFolder, `reader-question-${name}.png`);
      await until('the question', async () => (await windows(page)).length === 2);
      await page.screenshot({ path: shot });
      await answerBox(cdp, '提示', '倒算', /^(&?Yes|是)/);
      const trace = await until('the trace', () => {
        const lines = consoleLines.map((l) => l.trim()).filter(isTraceLine);
        return lines.length >= 4 ? lines : null;
      });
      const pane = await until('the result in the tree', async () => {
        const node = (await tree(cdp)).find((n) => n.role === 'textbox' && n.name === NAMES.pane);
        return node?.value ? paneLines(node.value) : null;
      });
      await context.close();
      if (trace.join('\n') !== TYPICAL_TRACE.join('\n'))
        throw new Error(`the trace:\n${trace.join('\n')}\n(fields: ${typed.join(', ')})`);
      if (pane.join('\n') !== TYPICAL_PANE.join('\n'))
        throw new Error(`the result pane in the tree:\n${pane.join('\n')}`);
      return `${typed.join(', ')}; 警告 and 提示 as alert dialogs; trace and pane as expected, ${shot}`;
    });
    return;
  }

  await check(`${name}: the screen reader's mirror in the page's markup`, async () => {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context, url, { width: 1280, height: 800 });
    const markup = () => page.evaluate(() => {
      const root = document.querySelector('#screen > #qt-shadow-container')?.shadowRoot;
      const visible = (e) => !e.hidden && e.ariaHidden !== 'true' && e.getAttribute('aria-hidden') !== 'true';
      return {
        first: document.body.firstElementChild?.id,
        toolkitButtons: [...root.querySelectorAll('button.hidden-visually-read-by-screen-reader')]
          .filter(visible).length,
        fields: [...root.querySelectorAll('input, textarea')].filter(visible).map((e) =>
          `${e.tagName.toLowerCase()}|${e.getAttribute('aria-label')}|${e.readOnly ? 'readonly' : ''}`),
        buttons: [...root.querySelectorAll('.qt-window-a11y-container button')].filter(visible)
          .map((e) => e.textContent.trim()),
        boxes: [...root.querySelectorAll('[role="alertdialog"]')].filter(visible).map((e) =>
          `${e.getAttribute('aria-label')}|${e.getAttribute('aria-description')}`),
      };
    });
    const off = await markup();
    if (off.first !== 'reader' || off.toolkitButtons !== 0)
      throw new Error(`before the button: ${JSON.stringify(off)}`);
    await page.evaluate(() => document.getElementById('reader').click());
    const folds = (list) => list.map((x) => x.split('|').map(folded).join('|'));
    const on = await until('the mirror', async () => {
      const m = await markup();
      return m.fields.length >= 5 ? m : null;
    }, 20000);
    const expected = [`textarea|${NAMES.rule}|`, `input|${NAMES.amount}|`, `input|${NAMES.rate}|`,
      `input|${NAMES.row1}|`, `textarea|${NAMES.pane}|readonly`];
    const fields = folds(on.fields);
    const missing = expected.filter((e) => !fields.includes(e));
    const buttons = [NAMES.count, NAMES.add, NAMES.remove].filter((b) => !on.buttons.includes(b));
    if (missing.length || buttons.length)
      throw new Error(`not in the mirror: ${[...missing, ...buttons].join(', ')}; it has ${JSON.stringify(on)}`);
    // A message box as an alert dialog, named and described.
    await page.evaluate((remove) => {
      const root = document.querySelector('#screen > #qt-shadow-container').shadowRoot;
      [...root.querySelectorAll('button')].find((b) => b.textContent === remove).click();
    }, NAMES.remove);
    const box = await until('the box in the markup', async () => (await markup()).boxes[0]);
    await context.close();
    if (box !== '警告|已经不能再删除了！')
      throw new Error(`the box: ${box}`);
    return `${fields.join(', ')}; buttons ${[NAMES.count, NAMES.add, NAMES.remove].join(', ')}; alertdialog ${box}`;
  });
}
