// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The page: the window's form in HTML, on the program's own core (core-api.js). The fields
// admit what the desktop's fields admit, 增加付款次数 and 减少付款次数 add and remove rows as the
// desktop does, and 计算 shows the core's boxes as modal dialogs and its result in the pane;
// 复制 puts the whole clause on the clipboard, as a copy of a selection in the pane puts that
// part. The trace goes to the console. A rule's markup is read as the desktop reads it
// (markup.js).
import { readRule } from './markup.js';

const $ = (id) => document.getElementById(id);
const rule = $('rule');
const contract = $('contract');
const taxRate = $('rate');
const rows = $('rows');
const pane = $('result');
const box = $('box');
const status = $('status');
const copied = $('copied');
const notice = $('notice');

// --- The core, loaded once; what cannot load is said in Chinese ---------------------------------

class Fault extends Error {}

function sayFault(text) {
  status.replaceChildren(text);
  const again = document.createElement('button');
  again.type = 'button';
  again.textContent = '重新加载';
  again.addEventListener('click', () => location.reload());
  status.append(again);
}

// The program's file (core.wasm beside this script), fetched and compiled here, so that a
// missing file and a cut download are told apart from each other.
async function compileProgram(imports) {
  let response;
  try {
    response = await fetch(new URL('core.wasm', import.meta.url));
  } catch {
    throw new Fault('无法下载计算程序，请检查网络后重新加载本页。');
  }
  if (!response.ok)
    throw new Fault(`找不到计算程序（core.wasm，HTTP ${response.status}），请重新加载本页；若仍如此，请告知网站管理员。`);
  let bytes;
  try {
    bytes = await response.arrayBuffer();
  } catch {
    throw new Fault('计算程序下载不完整，请检查网络后重新加载本页。');
  }
  try {
    return await WebAssembly.instantiate(bytes, imports);
  } catch {
    throw new Fault('计算程序下载不完整或已损坏，请检查网络后重新加载本页。');
  }
}

async function loadCore() {
  if (typeof WebAssembly !== 'object')
    throw new Fault('这个浏览器不支持 WebAssembly，无法计算。请换用较新的浏览器（Chrome、Edge、Firefox 或 Safari）。');
  let api;
  try {
    api = await import('./core-api.js');
  } catch {
    throw new Fault('计算程序的文件未能下载，请检查网络后重新加载本页。');
  }
  let failed;
  const failure = new Promise((resolve, reject) => { failed = reject; });
  return Promise.race([failure, api.openCore({
    print: (line) => console.log(line), // the trace, a line at a time
    instantiateWasm(imports, receive) {
      compileProgram(imports).then((r) => receive(r.instance, r.module), failed);
      return {};
    },
  })]);
}

const coreReady = loadCore();
let core = null; // once loaded: it judges each edit of a number field from then on
coreReady.then((loaded) => {
  core = loaded;
  // What was typed before the core could judge it, judged now, a character at a time as the
  // desktop's fields judge typing: nothing they refuse stays, nothing they admit is lost.
  for (const field of numberFields()) {
    const judge = judges.get(field)(core);
    let held = '';
    for (const ch of field.value) {
      if (judge(held + ch) !== 'invalid')
        held += ch;
    }
    if (held !== field.value)
      field.value = held;
    remember(field);
  }
  document.documentElement.dataset.ready = '';
}, (error) => {
  sayFault(error instanceof Fault ? error.message : '计算程序未能启动，请重新加载本页。');
  console.error(error);
});

// --- The number fields: an edit their validator calls invalid is undone -------------------------
// They take typing from the first moment (a field that refused it would lose what is typed,
// and keep a screen reader out of its typing mode); until the core is ready the text waits.

const kept = new WeakMap(); // field -> { value, start, end } before the edit under way
const judges = new WeakMap(); // field -> (core) => its validator

function numberFields() {
  return [contract, taxRate, ...rows.querySelectorAll('input')];
}

function remember(field) {
  kept.set(field, { value: field.value, start: field.selectionStart, end: field.selectionEnd });
}

function guard(field, judge) {
  judges.set(field, judge);
  remember(field);
  field.addEventListener('beforeinput', () => remember(field));
  field.addEventListener('input', () => {
    if (!core)
      return;
    const before = kept.get(field);
    if (judge(core)(field.value) !== 'invalid') {
      remember(field);
      return;
    }
    field.value = before.value;
    field.setSelectionRange(before.start, before.end);
  });
}

guard(contract, (core) => core.checkAmount);
guard(taxRate, (core) => core.checkPercentage);
guard($('ratio1'), (core) => core.checkPercentage);

// --- Rows ---------------------------------------------------------------------------------------

function ratioFields() {
  return [...rows.querySelectorAll('input')];
}

function addRow() {
  const n = ratioFields().length + 1;
  const row = document.createElement('div');
  row.className = 'row';
  const label = document.createElement('label');
  label.htmlFor = `ratio${n}`;
  label.textContent = `第${n}次比例:`;
  const field = document.createElement('input');
  field.id = `ratio${n}`;
  field.inputMode = 'decimal';
  field.placeholder = '%';
  field.autocomplete = 'off';
  row.append(label, field);
  rows.append(row);
  guard(field, (core) => core.checkPercentage);
  return field;
}

// --- Message boxes: modal dialogs, the rest of the page inert -----------------------------------

// One box at a time: a box asked for while another is up (presses made while the core was
// loading, answered together) opens once that one is closed.
let boxesBefore = Promise.resolve();

// The answer: 'yes', 'no' (also Escape) or 'ok'.
function showBox(shown) {
  const answer = boxesBefore.then(() => openBox(shown));
  boxesBefore = answer;
  return answer;
}

function openBox({ kind, title, text }) {
  return new Promise((resolve) => {
    box.dataset.kind = kind;
    $('box-title').textContent = title;
    $('box-text').textContent = text;
    const question = kind === 'question';
    $('box-yes').hidden = $('box-no').hidden = !question;
    $('box-ok').hidden = question;
    box.returnValue = '';
    box.addEventListener('close', () => {
      $('box-said').replaceChildren();
      resolve(box.returnValue || (question ? 'no' : 'ok'));
    }, { once: true });
    // A notice said before the box is not said again when the page comes back from behind it.
    notice.replaceChildren();
    box.showModal();
    // Enter answers with the focused button: Yes for the question, as the desktop's default.
    $(question ? 'box-yes' : 'box-ok').focus();
    // The title and text once more, in the box's own status region once the box is in the
    // accessibility tree (a region is heard as it changes, not as it appears): Firefox takes
    // the page behind a modal box out of its tree, and Orca, whose focus was in it, comes to
    // rest in the box without a word and then names only the button the focus reaches.
    setTimeout(() => box.open && $('box-said').replaceChildren(`${title} ${text}`), 250);
  });
}

// What a screen reader is told while the focus stays where it is (a row added or removed,
// the result written), in the page's status region: each notice a new text there, so that
// the same words twice are said twice.
function say(kind, n) {
  coreReady.then((loaded) => notice.replaceChildren(loaded.notice(kind, n)), () => {});
}

$('add').addEventListener('click', () => {
  addRow();
  say('added', ratioFields().length);
});

$('remove').addEventListener('click', async () => {
  const fields = ratioFields();
  if (fields.length === 1) {
    await showBox((await coreReady).lastRowWarning());
    return;
  }
  fields.at(-1).closest('.row').remove();
  say('removed', fields.length);
});

// --- 计算 -------------------------------------------------------------------------------------

// The rule as the desktop's editor reads it back: its separators of lines and paragraphs as
// line feeds, and a no-break space as a plain one.
const plainRule = () => rule.value.replace(/[\u2028\u2029]/g, '\n').replace(/\u00a0/g, ' ');

let calculating = false;
$('count').addEventListener('click', async () => {
  if (calculating || box.open)
    return;
  calculating = true;
  try {
    const core = await coreReady;
    const fields = {
      rule: plainRule(), contract: contract.value, taxRate: taxRate.value,
      ratios: ratioFields().map((f) => f.value),
    };
    let outcome = core.calculate(fields);
    if (outcome.step === 'refused') {
      await showBox(outcome.box);
      return;
    }
    if (outcome.step === 'asked') {
      if (await showBox(outcome.box) !== 'yes')
        return;
      outcome = core.calculate(fields, true);
    }
    if (outcome.appended !== null) {
      const field = addRow();
      field.value = outcome.appended; // written by the program: not judged as typing
      remember(field);
    }
    showResult(outcome.pane, outcome.markup);
    say('result', ratioFields().length);
  } catch (error) {
    if (!(error instanceof Fault))
      throw error;
  } finally {
    calculating = false;
  }
});

// --- The result pane ----------------------------------------------------------------------------

// The pane is editable only so that the browser keeps a caret in it, which the arrow keys move
// and a screen reader reads line by line; no edit is let through, and what an input method
// composes in it is put back.
pane.addEventListener('beforeinput', (event) => event.preventDefault());
pane.addEventListener('input', () => showResult(pane.dataset.text ?? '', pane.classList.contains('markup')));

function showResult(text, markup) {
  pane.classList.toggle('markup', markup);
  pane.dataset.text = text;
  read = markup ? readRule(text, document) : null;
  pane.replaceChildren(markup ? read.shown : text);
  copied.textContent = '';
}

// --- What a copy of the pane puts on the clipboard ---------------------------------------------

// As the window's copy does (ClauseClipboard.h), however the pane is copied (复制, Ctrl+C or ⌘C,
// the context menu, a long press's copy): the selected lines as plain text, without the
// result's closing newline when the selection reaches the end, a table's cells separated by a
// tab and its rows ending with a line break; for a markup rule, HTML as well with the user's
// own markup as the desktop's pane shows it and nothing of the page's: a colour only as the
// desktop paints it (#rrggbb), a font by its name alone (code, tt, kbd, samp and pre as the
// generic monospace), a size only up to what word processors take, a table as a table, a
// whole heading as a heading (part of one as its characters), preformatted lines as <pre>.
// Each other line a <div>, which word processors take as a paragraph of their own default
// style (a <p> becomes a "body text" style), the last one bare, so that it joins the paragraph
// it is pasted into; no empty paragraph or space ends the clause. The lines are those of the
// document the desktop's toolkit makes of the markup (markup.js), so they are the window's.
// The weight and size the desktop's toolkit gives a heading's text, the size as an HTML size
// (normal: 3); its sixth level has neither.
const HEADINGS = { h1: 6, h2: 5, h3: 4, h4: 3, h5: 2, h6: null };
const MONOSPACE = new Set(['code', 'tt', 'kbd', 'samp', 'pre']);
const ITALIC = new Set(['i', 'em', 'cite', 'dfn', 'var', 'address']);
const LARGEST_POINT_SIZE = 999;
// The colour names the desktop's toolkit knows: SVG's.
const COLOUR_NAMES = new Set(('aliceblue antiquewhite aqua aquamarine azure beige bisque black ' +
  'blanchedalmond blue blueviolet brown burlywood cadetblue chartreuse chocolate coral ' +
  'cornflowerblue cornsilk crimson cyan darkblue darkcyan darkgoldenrod darkgray darkgreen ' +
  'darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid darkred darksalmon ' +
  'darkseagreen darkslateblue darkslategray darkslategrey darkturquoise darkviolet deeppink ' +
  'deepskyblue dimgray dimgrey dodgerblue firebrick floralwhite forestgreen fuchsia gainsboro ' +
  'ghostwhite gold goldenrod gray grey green greenyellow honeydew hotpink indianred indigo ivory ' +
  'khaki lavender lavenderblush lawngreen lemonchiffon lightblue lightcoral lightcyan ' +
  'lightgoldenrodyellow lightgray lightgreen lightgrey lightpink lightsalmon lightseagreen ' +
  'lightskyblue lightslategray lightslategrey lightsteelblue lightyellow lime limegreen linen ' +
  'magenta maroon mediumaquamarine mediumblue mediumorchid mediumpurple mediumseagreen ' +
  'mediumslateblue mediumspringgreen mediumturquoise mediumvioletred midnightblue mintcream ' +
  'mistyrose moccasin navajowhite navy oldlace olive olivedrab orange orangered orchid ' +
  'palegoldenrod palegreen paleturquoise palevioletred papayawhip peachpuff peru pink plum ' +
  'powderblue purple red rosybrown royalblue saddlebrown salmon sandybrown seagreen seashell ' +
  'sienna silver skyblue slateblue slategray slategrey snow springgreen steelblue tan teal ' +
  'thistle tomato turquoise violet wheat white whitesmoke yellow yellowgreen').split(' '));
const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
  .replace(/"/g, '&quot;');
const hex2 = (n) => Math.min(255, Math.max(0, n)).toString(16).padStart(2, '0');
let colourCanvas = null;

// Whether the desktop's toolkit reads a '#' colour (alpha first where there are 8 digits).
const readableHex = (word) => /^#([0-9a-f]{3}|[0-9a-f]{6}|[0-9a-f]{8}|[0-9a-f]{9}|[0-9a-f]{12})$/i.test(word);

// A colour as the desktop's toolkit reads it, as #rrggbb, or null for one it does not paint
// (unreadable, transparent, none of it opaque): an SVG name in any case and with spaces, or '#'
// with 3, 6, 8 (alpha first), 9 or 12 hexadecimal digits; in a style also rgb() and rgba().
function paintedColour(value, inStyle) {
  const v = value.trim();
  const hex = /^#([0-9a-f]+)$/i.exec(v);
  if (hex) {
    const d = hex[1];
    const at = (k, n) => parseInt(d.substr(k, n), 16);
    let rgb;
    let alpha = 255;
    if (d.length === 3)
      rgb = [at(0, 1) * 17, at(1, 1) * 17, at(2, 1) * 17];
    else if (d.length === 6)
      rgb = [at(0, 2), at(2, 2), at(4, 2)];
    else if (d.length === 8)
      [alpha, ...rgb] = [at(0, 2), at(2, 2), at(4, 2), at(6, 2)];
    else if (d.length === 9)
      rgb = [at(0, 3) >> 4, at(3, 3) >> 4, at(6, 3) >> 4];
    else if (d.length === 12)
      rgb = [at(0, 4) >> 8, at(4, 4) >> 8, at(8, 4) >> 8];
    else
      return null;
    return alpha === 0 ? null : `#${rgb.map(hex2).join('')}`;
  }
  const fn = inStyle && /^rgba?\(([^)]*)\)$/i.exec(v);
  if (fn) {
    const parts = fn[1].split(',').map((p) => p.trim());
    if (parts.length < 3 || parts.length > 4)
      return null;
    const rgb = parts.slice(0, 3).map((p) => (p.endsWith('%') ? Math.round(parseFloat(p) * 2.55) : parseInt(p, 10)));
    if (rgb.some(Number.isNaN) || (parts.length === 4 && !(Number(parts[3]) > 0)))
      return null;
    return `#${rgb.map(hex2).join('')}`;
  }
  // A style's value is one word; an attribute's name may have spaces in it.
  if (inStyle && /\s/.test(v))
    return null;
  const name = v.replace(/\s/g, '').toLowerCase();
  if (!COLOUR_NAMES.has(name))
    return null;
  colourCanvas ??= document.createElement('canvas').getContext('2d');
  colourCanvas.fillStyle = '#000000';
  colourCanvas.fillStyle = name;
  return colourCanvas.fillStyle;
}

// A font's name alone: no control character, and nothing that could end the quoted name or
// its attribute.
const familyName = (name) => name.replace(/[\p{Cc}\p{Cf}\p{Zl}\p{Zp}"'\\;<>&]/gu, '')
  .replace(/\s+/g, ' ').trim();

// A <font>'s size as an HTML size from 1 to 7 ("+1" is one above the normal 3), or null.
function fontSize(value) {
  const size = /^[+-]\d+$/.test(value) ? 3 + Number(value) : /^\d+$/.test(value) ? Number(value) : NaN;
  return Number.isNaN(size) ? null : Math.min(7, Math.max(1, size));
}

// What an element of the pane sets on the characters it holds, as the desktop's toolkit reads
// the rule's markup (its tags, a <font>'s attributes, the style attribute it kept).
function formatOf(element, inherited) {
  const name = element.localName;
  const f = { ...inherited };
  if (name === 'b' || name === 'strong' || name === 'th')
    f.bold = true;
  // A heading's weight and size, which its text takes (and a table in it).
  if (HEADINGS[name]) {
    f.headingBold = true;
    f.headingSize = HEADINGS[name];
    f.size = undefined;
    f.bold = undefined;
  }
  if (ITALIC.has(name))
    f.italic = true;
  if (name === 'u')
    f.underline = true;
  if (name === 's')
    f.strike = true;
  if (name === 'sup' || name === 'sub')
    f.align = name;
  if (name === 'big' || name === 'small')
    f.size = name === 'big' ? 4 : 2;
  // The toolkit's fixed font, named by the generic monospace; a <font face> of one family
  // inside sets a family but leaves the list of them, which names the font.
  if (MONOSPACE.has(name))
    f.families = f.family = 'monospace';
  if (name === 'a' && 'link' in element.dataset) // a link's colour and underline are the pane's
    f.link = true;
  if (name === 'font') {
    const face = element.getAttribute('face');
    // A list of families names them all (the first is used); one family leaves the list.
    if (face !== null && face.includes(','))
      f.families = f.family = `'${familyName(face.split(',')[0])}'`;
    else if (face !== null)
      f.family = `'${familyName(face)}'`;
    const color = element.getAttribute('color');
    if (color !== null)
      f.color = paintedColour(color, false);
    const size = fontSize(element.getAttribute('size') ?? '');
    if (size !== null)
      f.size = size;
  }
  const style = element.dataset.style ?? '';
  for (const [index, declaration] of style.split(';').entries()) {
    const colon = declaration.indexOf(':');
    if (colon < 0)
      continue;
    const property = declaration.slice(0, colon).trim().toLowerCase();
    const value = declaration.slice(colon + 1).trim();
    const lower = value.toLowerCase();
    // A '#' colour the toolkit cannot read fails its declaration; failing the first one, where
    // the style begins with it, fails the whole style (the toolkit's style reader does so).
    if (/#/.test(value) && !value.split(/[\s,()]+/).every((word) => !word.startsWith('#') || readableHex(word))) {
      if (index === 0 && !/^\s/.test(style))
        return f;
      continue;
    }
    if (property === 'color')
      f.color = paintedColour(value, true);
    else if (property === 'background-color' || property === 'background')
      f.background = paintedColour(value, true);
    else if (property === 'font-family') {
      f.families = f.family = `'${familyName(value.split(',')[0].replace(/["']/g, ''))}'`;
    }
    else if (property === 'font-size' && /^\d+(\.\d+)?pt$/.test(lower))
      f.points = Number(lower.slice(0, -2));
    else if (property === 'font-size' && /^\d+(\.\d+)?px$/.test(lower))
      f.points = inherited.points; // in pixels, which the copy does not give: undoes a size in points here
    else if (property === 'font-weight')
      f.bold = lower === 'bold' || (/^\d+$/.test(lower) && Number(lower) > 400);
    else if (property === 'font-style')
      f.italic = lower === 'italic' || lower === 'oblique';
    else if (property === 'text-decoration') {
      // Each value adds its line, and none takes them all away.
      for (const word of lower.split(/\s+/)) {
        if (word === 'none')
          f.underline = f.strike = false;
        else if (word === 'underline')
          f.underline = true;
        else if (word === 'line-through')
          f.strike = true;
      }
    } else if (property === 'vertical-align')
      f.align = lower === 'super' ? 'sup' : lower === 'sub' ? 'sub' : null;
  }
  return f;
}

// The markup a run of characters with this format is copied with, in the window's order; within
// a whole heading, its size and weight are the heading's.
function wrapped(text, f, asHeading) {
  let html = escapeHtml(text).replace(/\n/g, '<br>');
  const wrap = (tag, attributes = '') => { html = `<${tag}${attributes}>${html}</${tag}>`; };
  if (f.align)
    wrap(f.align);
  if (f.strike)
    wrap('s');
  if (f.underline && !f.link)
    wrap('u');
  if (f.italic)
    wrap('i');
  const bold = f.bold ?? f.headingBold;
  const size = f.size ?? f.headingSize;
  if (bold && !asHeading)
    wrap('b');
  if (size && size !== 3 && !asHeading)
    wrap('font', ` size="${size}"`);
  const style = [];
  const family = f.families ?? f.family;
  if (family && family !== "''")
    style.push(`font-family:${family}`);
  if (f.points > 0 && f.points <= LARGEST_POINT_SIZE)
    style.push(`font-size:${f.points}pt`);
  if (f.color && !f.link)
    style.push(`color:${f.color}`);
  if (f.background)
    style.push(`background-color:${f.background}`);
  if (style.length)
    wrap('span', ` style="${style.join(';')}"`);
  return html;
}

// The pane's markup as the desktop's toolkit read it (markup.js): its document, and which node
// of it each of the pane's text nodes, <br> and image marks came from.
let read = null;

// The format of a node's characters: its element's on its parent's (one object per element, so
// that characters of one format are one run).
function formatOfNode(k) {
  read.formatCache ??= new Map([[0, {}]]);
  const cache = read.formatCache;
  const path = [];
  let at = k;
  while (!cache.has(at)) {
    path.push(at);
    at = read.formats[at].parent;
  }
  for (let n = path.length - 1; n >= 0; n--) {
    const node = read.formats[path[n]];
    // A background is inherited only from inline markup into inline markup (and by a table's
    // cells from their row); a block's is its own text's alone.
    const parent = read.formats[node.parent];
    let inherited = cache.get(node.parent);
    const keeps = (parent.tag === 'tr' && (node.tag === 'td' || node.tag === 'th')) ||
      (node.display === 'inline' && parent.display === 'inline');
    if (inherited.background && !keeps)
      inherited = { ...inherited, background: undefined };
    cache.set(path[n], node.element ? formatOf(node.element, inherited) : inherited);
  }
  return cache.get(k);
}

// Where in the document a boundary of the pane's selection stands: the place of the first
// character at or after it (a start) or just after the last one before it (an end); before
// everything, the document's start, and after everything, its end.
function placeOf(container, offset, isEnd) {
  const doc = read.document;
  const placesOf = (node) => doc.byNode.get(read.nodeOf.get(node)) ?? [];
  const shows = (ch) => ch.c !== undefined && !/[\s\ufffc]/u.test(ch.c);
  // The nearest character's place after the boundary (its start) or before it (its end), and
  // whether a character that shows stands on that side.
  const nearest = (backward) => {
    let place = null;
    let showing = false;
    // The characters on that side, nearest first; true once both are known.
    const take = (list) => {
      for (let k = 0; k < list.length; k++) {
        const ch = list[backward ? list.length - 1 - k : k];
        place ??= backward ? ch.pos + 1 : ch.pos;
        showing ||= shows(ch);
        if (showing)
          return true;
      }
      return false;
    };
    if (container.nodeType === Node.TEXT_NODE && read.nodeOf.has(container)) {
      const side = placesOf(container).filter((ch) => (backward ? ch.i < offset : ch.i >= offset));
      if (take(side))
        return { place, showing };
    }
    const walker = document.createTreeWalker(pane, NodeFilter.SHOW_ALL);
    const deepestLast = (node) => {
      walker.currentNode = node;
      while (walker.lastChild())
        node = walker.currentNode;
      return node;
    };
    let node;
    if (container.nodeType === Node.TEXT_NODE) {
      walker.currentNode = container;
      node = backward ? walker.previousNode() : walker.nextNode();
    } else {
      const child = container.childNodes[offset];
      if (backward) {
        walker.currentNode = child ?? deepestLast(container);
        node = child ? walker.previousNode() : walker.currentNode === container ? walker.previousNode() : walker.currentNode;
      } else if (child) {
        walker.currentNode = child;
        node = child;
      } else {
        deepestLast(container);
        node = walker.nextNode();
      }
    }
    for (; node && node !== pane; node = backward ? walker.previousNode() : walker.nextNode()) {
      if (read.nodeOf.has(node) && take(placesOf(node)))
        break;
    }
    return { place, showing };
  };
  // With nothing that shows before it, a selection starts at the document's start; with
  // nothing after it, it reaches the document's end (as Ctrl+A or a drag to the end does).
  const before = nearest(true);
  const after = nearest(false);
  if (isEnd)
    return after.showing ? (before.place ?? 0) : doc.length - 1;
  return before.showing ? (after.place ?? doc.length - 1) : 0;
}

// The tables a place stands in, the outermost first.
const holds = (item, pos) => pos >= item.start && pos <= item.end;
const tablesAt = (pos) => read.document.tables.filter((t) => holds(t, pos)).sort((a, b) => a.start - b.start);
const cellAt = (table, pos) => table.order.find((c) => holds(c, pos)) ?? null;

// A selection from ANCHOR to POSITION as the desktop's pane holds it: one that leaves a table
// holds the whole table; one from a cell to another of the same table, the rectangle of cells
// between them. -> { from, to } or { table, rows: [first, after last], columns: [the same] }
function heldSelection(anchor, position) {
  const positionChain = tablesAt(position);
  const anchorChain = tablesAt(anchor);
  let i = 0;
  while (i < Math.min(positionChain.length, anchorChain.length) && positionChain[i] === anchorChain[i])
    i++;
  if (i < positionChain.length || i < anchorChain.length) {
    if (i < positionChain.length)
      position = positionChain[i].end + 1;
    if (position < anchor) {
      if (i < anchorChain.length)
        anchor = anchorChain[i].end + 1;
    } else if (i < anchorChain.length) {
      anchor = anchorChain[i].start - 1;
    }
  }
  const common = i > 0 ? positionChain[i - 1] : null;
  if (common) {
    const p = cellAt(common, position);
    const a = cellAt(common, anchor);
    if (p && a && p !== a) {
      const rows = [Math.min(p.row, a.row), Math.max(p.row + p.rowSpan, a.row + a.rowSpan)];
      const columns = [Math.min(p.column, a.column), Math.max(p.column + p.colSpan, a.column + a.colSpan)];
      return { table: common, rows, columns };
    }
  }
  return { from: Math.min(anchor, position), to: Math.max(anchor, position) };
}

// A link's characters after the first one a named anchor took: no longer the link, but in the
// link's colour and underline, as the toolkit leaves them.
const LINK_COLOUR = '#0000ff';
const unlinkedFormats = new WeakMap();
function unlinked(format) {
  if (!format.link)
    return format;
  if (!unlinkedFormats.has(format))
    unlinkedFormats.set(format, { ...format, link: false, color: LINK_COLOUR, underline: true });
  return unlinkedFormats.get(format);
}

// A block's characters from FROM to TO as runs of one format each, marks left out, line
// breaks as '\n'.
function piecesOf(block, from, to) {
  const pieces = [];
  let node = -1;
  let nodeFormat = null;
  for (const ch of block.chars) {
    if (ch.pos < from || ch.pos >= to || ch.c === '\ufffc')
      continue;
    if (ch.k !== node) {
      node = ch.k;
      nodeFormat = formatOfNode(node);
    }
    const format = ch.unlinked ? unlinked(nodeFormat) : nodeFormat;
    const c = ch.c === '\u2028' ? '\n' : ch.c;
    const last = pieces[pieces.length - 1];
    if (last && last.format === format)
      last.text += c;
    else
      pieces.push({ text: c, format });
  }
  return pieces;
}

// Drops the spaces of a line's runs that stand before a line break, and at its end when the
// selection reaches the block's end.
function trimSpaceBeforeBreaks(line, toTheEnd) {
  let beforeBreak = toTheEnd;
  for (let p = line.pieces.length - 1; p >= 0; p--) {
    const chars = [...line.pieces[p].text];
    for (let k = chars.length - 1; k >= 0; k--) {
      if (chars[k] === '\n')
        beforeBreak = true;
      else if (chars[k] === ' ' && beforeBreak)
        chars.splice(k, 1);
      else
        beforeBreak = false;
    }
    line.pieces[p].text = chars.join('');
  }
}

function lineOf(block, pieces, whole) {
  const cell = block.cell;
  return { pieces, whole, heading: block.heading, kind: block.nonBreakable ? 'pre' : 'line',
    table: cell ? cell.table.id : null, row: cell?.row ?? 0, column: cell?.column ?? 0,
    rowSpan: cell?.rowSpan ?? 1, colSpan: cell?.colSpan ?? 1 };
}

// The lines of the pane's document that a selection holds, as the window's copy makes them:
// [{ pieces: [{ text, format }], kind, heading, table, row, column, rowSpan, colSpan, whole }].
function linesOf(range) {
  const doc = read.document;
  const held = heldSelection(placeOf(range.startContainer, range.startOffset, false),
    placeOf(range.endContainer, range.endOffset, true));
  const lines = [];
  if (held.table) {
    for (let row = held.rows[0]; row < held.rows[1]; row++) {
      for (let column = held.columns[0]; column < held.columns[1]; column++) {
        const cell = held.table.grid[row]?.[column];
        if (!cell || cell.row !== row || cell.column !== column)
          continue;
        for (const block of cell.seq.filter((item) => !item.cells)) {
          const line = lineOf(block, piecesOf(block, -Infinity, Infinity), true);
          trimSpaceBeforeBreaks(line, true);
          lines.push(line);
        }
      }
    }
    return lines;
  }
  const { from, to } = held;
  const inTable = (b) => b && b.cell !== null;
  const firstIndex = doc.blocks.findIndex((b) => from <= b.end);
  let lastIndex = doc.blocks.findIndex((b) => to <= b.end);
  if (lastIndex < 0)
    lastIndex = doc.blocks.length - 1;
  for (let k = Math.max(firstIndex, 0); k <= lastIndex; k++) {
    const block = doc.blocks[k];
    // A selection that starts at a line's end, or ends at a line's start, holds none of it.
    const none = (k === firstIndex && block.length > 1 && from === block.end && k !== lastIndex) ||
      (k === lastIndex && k !== firstIndex && to === block.pos);
    // The empty paragraph the toolkit keeps before and after a table shows as no line.
    const besideTable = block.chars.length === 0 && !inTable(block) &&
      (inTable(doc.blocks[k - 1]) || inTable(doc.blocks[k + 1]));
    if (none || besideTable)
      continue;
    const line = lineOf(block, piecesOf(block, from, to), from <= block.pos && to >= block.end);
    if (!block.nonBreakable)
      trimSpaceBeforeBreaks(line, to >= block.end);
    lines.push(line);
  }
  if (to >= doc.length - 1) {
    // No empty paragraph, line break or space at the clause's end: the result's closing
    // newline shows as a space or stands as the rule's closing <br>, inside its inline markup
    // or not.
    while (lines.length) {
      const end = lines[lines.length - 1];
      while (end.pieces.length) {
        const last = end.pieces[end.pieces.length - 1];
        last.text = last.text.replace(/[ \n]+$/, '');
        if (last.text)
          break;
        end.pieces.pop();
      }
      if (end.pieces.length || end.table !== null || lines.length === 1)
        break;
      lines.pop();
    }
  }
  return lines;
}

function clauseOf(range) {
  if (!pane.classList.contains('markup')) {
    const rest = document.createRange();
    rest.setStart(range.endContainer, range.endOffset);
    rest.setEnd(pane, pane.childNodes.length);
    let text = range.toString();
    if (!rest.toString() && text.endsWith('\n'))
      text = text.slice(0, -1);
    return { text, html: '' };
  }
  const lines = linesOf(range);
  const textOf = (l) => l.pieces.map((p) => p.text).join('');
  const text = lines.map((l, k) => {
    const before = lines[k - 1];
    const separator = k === 0 ? '' : l.table !== null && l.table === before.table && l.row === before.row &&
      l.column !== before.column ? '\t' : '\n';
    return separator + textOf(l);
  }).join('');
  if (!text)
    return { text: '', html: '' };
  const inline = (l) => {
    const asHeading = l.whole && l.heading > 0 && l.table === null;
    return l.pieces.filter((p) => p.text).map((p) => wrapped(p.text, p.format, asHeading)).join('');
  };
  let body = '';
  for (let k = 0; k < lines.length;) {
    const l = lines[k];
    if (l.table !== null) {
      let html = '<table>';
      let row = null;
      while (k < lines.length && lines[k].table === l.table) {
        const cell = lines[k];
        if (cell.row !== row) {
          html += (row === null ? '' : '</tr>') + '<tr>';
          row = cell.row;
        }
        let content = inline(cell);
        for (k++; k < lines.length && lines[k].table === l.table && lines[k].row === cell.row &&
          lines[k].column === cell.column; k++)
          content += '<br>' + inline(lines[k]);
        const spans = (cell.rowSpan > 1 ? ` rowspan="${cell.rowSpan}"` : '') +
          (cell.colSpan > 1 ? ` colspan="${cell.colSpan}"` : '');
        html += `<td${spans}>${content}</td>`;
      }
      body += html + '</tr></table>';
      continue;
    }
    const html = inline(l);
    if (l.whole && l.heading > 0)
      body += `<h${l.heading}>${html}</h${l.heading}>`;
    else if (l.kind === 'pre')
      body += `<pre>${html}</pre>`;
    else if (k + 1 < lines.length)
      body += `<div>${html}</div>`;
    else
      body += html;
    k++;
  }
  return { text, html: `<html><head><meta charset="utf-8"></head><body>${body}</body></html>` };
}

// Ctrl+C or ⌘C, the context menu's copy and a long press's copy of a selection in the pane.
document.addEventListener('copy', (event) => {
  const selection = getSelection();
  if (!selection.rangeCount || selection.isCollapsed)
    return;
  const range = selection.getRangeAt(0);
  if (!pane.contains(range.commonAncestorContainer) || !event.clipboardData)
    return;
  const { text, html } = clauseOf(range);
  if (!text) {
    // Nothing that shows: no copy at all, so that the clipboard keeps what it held.
    selection.collapseToStart();
    return;
  }
  event.clipboardData.setData('text/plain', text);
  if (html)
    event.clipboardData.setData('text/html', html);
  event.preventDefault();
});

// --- 复制 -------------------------------------------------------------------------------------

function copiedSay(text, failed = false) {
  copied.classList.toggle('failed', failed);
  copied.textContent = text;
}

// The last way, where the clipboard's interface is missing: the pane's text selected and copied.
function copyBySelection() {
  const selection = getSelection();
  selection.selectAllChildren(pane);
  const done = document.execCommand('copy');
  selection.removeAllRanges();
  return done;
}

$('copy').addEventListener('click', () => {
  if (!pane.textContent) {
    copiedSay('还没有计算结果。');
    return;
  }
  const whole = document.createRange();
  whole.selectNodeContents(pane);
  const { text, html } = clauseOf(whole);
  if (!text) {
    copiedSay('计算结果中没有可复制的文字。');
    return;
  }
  const said = () => copiedSay('已复制全部条款。');
  const failed = () => copiedSay('未能复制：请选中结果后复制（手机上长按选择）。', true);
  // Handed to the clipboard within the click itself, as Safari asks.
  try {
    if (navigator.clipboard && window.ClipboardItem) {
      const parts = { 'text/plain': new Blob([text], { type: 'text/plain' }) };
      if (html)
        parts['text/html'] = new Blob([html], { type: 'text/html' });
      navigator.clipboard.write([new ClipboardItem(parts)]).then(said, () => {
        navigator.clipboard.writeText(text).then(said, () => (copyBySelection() ? said() : failed()));
      });
    } else if (navigator.clipboard) {
      navigator.clipboard.writeText(text).then(said, () => (copyBySelection() ? said() : failed()));
    } else {
      copyBySelection() ? said() : failed();
    }
  } catch {
    copyBySelection() ? said() : failed();
  }
});

// --- Offline ------------------------------------------------------------------------------------

// The service worker keeps this release for a visit without a line; a browser without one
// (or that refuses it) simply goes without. Registered once the core runs and the page has
// loaded, so that storing the release never slows the first answer on a slow line.
coreReady.then(() => {
  if (!('serviceWorker' in navigator))
    return;
  const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
  if (document.readyState === 'complete')
    register();
  else
    addEventListener('load', register, { once: true });
}, () => {});
