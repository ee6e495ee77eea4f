// The page in a hand: Chromium's emulation of a phone held upright (390×844, touch), the typical
// run done by taps and text sent as a phone's keyboard sends it (no Tab key), the keyboard each
// field asks for, a swipe over the result pane, and half the page taken by the keyboard. And
// the window as it stands on three sizes of page, after the typical run, for the README.
import path from 'node:path';
import { NAMES } from './reader.mjs';
import { grantClipboard, openPage, typicalRun, windows } from './page.mjs';
import { TYPICAL_PANE, TYPICAL_TRACE, isTraceLine, paneLines, until } from './typical.mjs';

export const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };

// Where the window's widgets stand on a page of this size, as the screen reader's mirror places
// them (each element under its widget), read once in a page of its own with the mirror on;
// the boxes' buttons from the remainder question, there answered No.
async function places(browser, url, viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => localStorage.setItem('payclause-screen-reader', 'on'));
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  const read = () => page.evaluate(() => {
    const root = document.querySelector('#screen > #qt-shadow-container')?.shadowRoot;
    const found = {};
    for (const e of root?.querySelectorAll('.qt-window-a11y-container > *') ?? []) {
      const r = e.getBoundingClientRect();
      const name = (e.getAttribute('aria-label') || e.textContent || '').replace(/\s+/g, ' ').trim();
      if (name && r.width > 0 && r.height > 0 && e.getAttribute('aria-hidden') !== 'true')
        found[name] = { x: r.x + r.width / 2, y: r.y + r.height / 2, top: r.top, bottom: r.bottom, left: r.left, right: r.right };
    }
    return found;
  });
  const at = await until('the mirror', async () => {
    const found = await read();
    return found[NAMES.count] && found[NAMES.amount] && found[NAMES.pane] ? found : null;
  }, 30000);
  await context.close();
  return at;
}

const tap = async (page, { x, y }) => {
  await page.touchscreen.tap(Math.round(x), Math.round(y));
  await new Promise((resolve) => setTimeout(resolve, 150));
};
// Text as a phone's keyboard sends it: each character an input of the hidden text input.
const send = async (page, text) => {
  for (const character of text) {
    await page.keyboard.sendCharacter(character);
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
};
// The browser's keyboard focus: the toolkit's hidden text input, with the keyboard it asks for.
const keyboard = (page) => page.evaluate(() => {
  const input = document.activeElement;
  return input && 'data-qinputcontext' in input ? { mode: input.inputMode || 'text',
    top: input.getBoundingClientRect().top, seen: visualViewport.height } : null;
});
async function keyboardFor(page, what, mode) {
  const k = await until(`the phone's keyboard for ${what}`, () => keyboard(page), 5000)
    .catch(() => null);
  if (!k)
    throw new Error(`a tap on ${what} left the browser's focus on ${await page.evaluate(() => document.activeElement?.outerHTML.slice(0, 80))}`);
  if (k.mode !== mode)
    throw new Error(`${what} asks for the ${k.mode} keyboard, not the ${mode} one`);
  return k;
}
const below = (p, rows, pitch) => ({ ...p, x: p.x, y: p.y + rows * pitch });

export async function touchChecks({ browser, name, url, outFolder, check }) {
  if (name !== 'chromium')
    return;
  await check(`${name}: the typical run by touch on a phone (${PHONE.width}x${PHONE.height})`, async () => {
    const at = await places(browser, url, PHONE);
    const pitch = at[NAMES.rate].y - at[NAMES.amount].y; // one row of fields
    const context = await browser.createBrowserContext();
    await grantClipboard(context, url, name);
    const { page, consoleLines } = await openPage(context, url, PHONE);
    const modes = [];
    await tap(page, at[NAMES.amount]);
    modes.push(`amount ${(await keyboardFor(page, 'the amount', 'decimal')).mode}`);
    await send(page, '1000');
    await tap(page, at[NAMES.add]); // row 2 under row 1: the buttons and the pane one row down
    await tap(page, at[NAMES.rate]);
    modes.push(`tax rate ${(await keyboardFor(page, 'the tax rate', 'decimal')).mode}`);
    await send(page, '13');
    await tap(page, at[NAMES.row1]);
    modes.push(`row 1 ${(await keyboardFor(page, 'row 1', 'decimal')).mode}`);
    await send(page, '30');
    await tap(page, below(at[NAMES.row1], 1, pitch));
    await keyboardFor(page, 'row 2', 'decimal');
    await send(page, '50');
    await tap(page, at[NAMES.rule]);
    modes.push(`rule ${(await keyboardFor(page, 'the rule', 'text')).mode}`);
    await tap(page, below(at[NAMES.count], 1, pitch));
    await until('the remainder question', async () => {
      const w = await windows(page);
      return w.length === 2 && w.some((x) => x.title === '提示');
    });
    const yes = await page.evaluate(() => {
      const root = document.querySelector('#screen > #qt-shadow-container').shadowRoot;
      const box = [...root.querySelectorAll('.qt-window')].find((w) => !w.classList.contains('blocked'));
      const r = box.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    });
    const boxShot = path.join(outFolder, `touch-question-${name}.png`);
    await page.screenshot({ path: boxShot });
    // Yes: the first of the box's two buttons side by side at its foot (No the second).
    await tap(page, { x: yes.left + 0.31 * (yes.right - yes.left), y: yes.bottom - 27 });
    await until('the question to close', async () => (await windows(page)).length === 1);
    const trace = await until('the trace', () => {
      const lines = consoleLines.map((l) => l.trim()).filter(isTraceLine);
      return lines.length >= 4 ? lines : null;
    });
    if (trace.join('\n') !== TYPICAL_TRACE.join('\n'))
      throw new Error(`the trace is not the typical run's:\n${trace.join('\n')}`);
    // The pane (two rows down now: the remainder's row added), copied as a phone's user would
    // not, but as the test can read it back: a tap, then select all and copy.
    const pane = { ...at[NAMES.pane], y: at[NAMES.pane].top + 2 * pitch + 40 };
    await page.evaluate(() => navigator.clipboard.writeText('(empty)'));
    await tap(page, pane);
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.press('c');
    await page.keyboard.up('Control');
    const copied = await until('the clipboard', async () => {
      const t = await page.evaluate(() => navigator.clipboard.readText());
      return t !== '(empty)' ? t : null;
    }, 10000);
    if (paneLines(copied).join('\n') !== TYPICAL_PANE.join('\n'))
      throw new Error(`the result pane:\n${copied}`);
    await tap(page, pane); // a tap clears the selection, for the screenshot
    const shot = path.join(outFolder, `typical-touch-${name}-390x844.png`);
    await page.screenshot({ path: shot });
    await context.close();
    return `keyboards: ${modes.join(', ')}; trace and pane as expected; ${shot}, ${boxShot}`;
  });

  await check(`${name}: on a phone a swipe scrolls the result pane, and the keyboard hides no field`, async () => {
    const at = await places(browser, url, PHONE);
    const pitch = at[NAMES.rate].y - at[NAMES.amount].y;
    const context = await browser.createBrowserContext();
    const { page } = await openPage(context, url, PHONE);
    // A rule long enough to fill the pane past its height: every field's text, many times.
    await tap(page, at[NAMES.rule]);
    await page.keyboard.sendCharacter('；以上各期款项于收到发票后十个工作日内支付'.repeat(40));
    await tap(page, at[NAMES.amount]);
    await send(page, '1000');
    await tap(page, at[NAMES.rate]);
    await send(page, '13');
    await tap(page, at[NAMES.row1]);
    await send(page, '100');
    await tap(page, at[NAMES.count]);
    await new Promise((resolve) => setTimeout(resolve, 800));
    const paneClip = {
      x: Math.round(at[NAMES.pane].left + 4), y: Math.round(at[NAMES.pane].top + 4),
      width: Math.round(at[NAMES.pane].right - at[NAMES.pane].left - 24), height: 120,
    };
    const region = () => page.screenshot({ clip: paneClip, encoding: 'base64' });
    const before = await region();
    const swipe = async (from, to) => {
      const x = Math.round(at[NAMES.pane].x);
      const touch = await page.touchscreen.touchStart(x, Math.round(from));
      for (let i = 1; i <= 10; i++)
        await touch.move(x, Math.round(from + ((to - from) * i) / 10));
      await touch.end();
      await new Promise((resolve) => setTimeout(resolve, 1500)); // the fling settles
    };
    await swipe(at[NAMES.pane].bottom - 30, at[NAMES.pane].top + 30); // up: the text moves up
    const swiped = await region();
    const swipeShot = path.join(outFolder, `touch-swiped-${name}.png`);
    await page.screenshot({ path: swipeShot });
    await swipe(at[NAMES.pane].top + 30, at[NAMES.pane].bottom - 30); // and back to its top
    const back = await region();
    if (swiped === before)
      throw new Error('the swipe did not move the result pane');
    if (back !== before)
      throw new Error('a swipe back did not bring the pane to its top (text selected, not scrolled?)');

    // Rows enough to reach past the lower half, the last one tapped, then the keyboard up.
    for (let i = 0; i < 6; i++)
      await tap(page, below(at[NAMES.add], i, pitch));
    const last = below(at[NAMES.row1], 6, pitch);
    await tap(page, last);
    await keyboardFor(page, 'row 7', 'decimal');
    await page.setViewport({ ...PHONE, height: PHONE.height / 2 });
    const seen = await until('the field in sight', async () => {
      const k = await keyboard(page);
      return k && k.top >= 0 && k.top < k.seen - 10 ? k : null;
    }, 10000).catch(async () => {
      throw new Error(`with half the page, the field's cursor is at ${JSON.stringify(await keyboard(page))}`);
    });
    await send(page, '7');
    const shot = path.join(outFolder, `touch-keyboard-${name}.png`);
    await page.screenshot({ path: shot });
    await context.close();
    return `pane swiped and back, ${swipeShot}; row 7's cursor at ${Math.round(seen.top)} of ${seen.seen} px, ${shot}`;
  });

  for (const [label, viewport] of [['768x1024', { width: 768, height: 1024 }],
    ['1280x800', { width: 1280, height: 800 }]]) {
    await check(`${name}: the window on a ${label} page after the typical run`, async () => {
      const context = await browser.createBrowserContext();
      await grantClipboard(context, url, name);
      const { page, consoleLines } = await openPage(context, url, viewport);
      await typicalRun(page, consoleLines);
      await page.keyboard.press('Tab'); // the selection off the pane for the screenshot
      const shot = path.join(outFolder, `layout-${name}-${label}.png`);
      await page.screenshot({ path: shot });
      await context.close();
      return shot;
    });
  }
}

