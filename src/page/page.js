// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// The page: the window's form in HTML, on the program's own core (core-api.js). The fields
// admit what the desktop's fields admit, 增加付款次数 and 减少付款次数 add and remove rows as the
// desktop does, and 计算 shows the core's boxes as modal dialogs and its result in the pane;
// 复制 puts the whole clause on the clipboard, as a copy of a selection in the pane puts that
// part. The trace goes to the console.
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

// What of a rule's markup the pane shows: the elements of the desktop's HTML reader that only
// lay text out, with the attributes that only lay it out. No script, style sheet, image,
// frame, form or link target, and no attribute that names an address: nothing runs, nothing
// is fetched, and a click goes nowhere.
const SHOWN = new Set(['a', 'address', 'b', 'big', 'blockquote', 'br', 'caption', 'center', 'cite',
  'code', 'dd', 'dfn', 'div', 'dl', 'dt', 'em', 'font', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'hr',
  'i', 'kbd', 'li', 'nobr', 'ol', 'p', 'pre', 's', 'samp', 'small', 'span', 'strong', 'sub', 'sup',
  'table', 'tbody', 'td', 'tfoot', 'th', 'thead', 'tr', 'tt', 'u', 'ul', 'var']);
const DROPPED = new Set(['script', 'style', 'title', 'head', 'template', 'noscript', 'iframe',
  'object', 'embed', 'svg', 'math', 'textarea', 'select', 'option']);
const ATTRIBUTES = new Set(['align', 'valign', 'colspan', 'rowspan', 'border', 'cellpadding',
  'cellspacing', 'width', 'color', 'bgcolor', 'size', 'face', 'dir', 'start', 'type']);

function shownMarkup(html) {
  // A parsed document of its own: parsing it runs no script and loads nothing.
  const parsed = new DOMParser().parseFromString(html, 'text/html');
  const copy = (from, to) => {
    for (const node of from.childNodes) {
      if (node.nodeType === Node.TEXT_NODE) {
        to.append(node.data);
      } else if (node.nodeType === Node.ELEMENT_NODE) {
        const name = node.localName;
        if (DROPPED.has(name))
          continue;
        if (name === 'img') {
          // Not shown, but where the desktop keeps its place (as an object character), which
          // the copy takes into account: an empty mark.
          const mark = document.createElement('span');
          mark.dataset.object = '';
          to.append(mark);
          continue;
        }
        if (!SHOWN.has(name)) {
          copy(node, to); // its text and what it holds, without itself (html, body, qt ...)
          continue;
        }
        const element = document.createElement(name);
        for (const { name: attribute, value } of node.attributes) {
          if (ATTRIBUTES.has(attribute))
            element.setAttribute(attribute, value);
        }
        // Kept for the copy, which copies what the desktop shows of them; the page applies
        // neither.
        if (node.hasAttribute('style'))
          element.dataset.style = node.getAttribute('style');
        if (name === 'a' && node.hasAttribute('href'))
          element.dataset.link = '';
        copy(node, element);
        to.append(element);
      }
    }
  };
  const shown = document.createDocumentFragment();
  copy(parsed.body, shown);
  return shown;
}

// The pane is editable only so that the browser keeps a caret in it, which the arrow keys move
// and a screen reader reads line by line; no edit is let through, and what an input method
// composes in it is put back.
pane.addEventListener('beforeinput', (event) => event.preventDefault());
pane.addEventListener('input', () => showResult(pane.dataset.text ?? '', pane.classList.contains('markup')));

function showResult(text, markup) {
  pane.classList.toggle('markup', markup);
  pane.dataset.text = text;
  if (markup)
    pane.replaceChildren(shownMarkup(text));
  else
    pane.replaceChildren(text);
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
// it is pasted into; no empty paragraph or space ends the clause.
const BLOCKS = new Set(['address', 'blockquote', 'caption', 'center', 'dd', 'div', 'dl', 'dt', 'h1',
  'h2', 'h3', 'h4', 'h5', 'h6', 'hr', 'li', 'ol', 'p', 'pre', 'table', 'tbody', 'td', 'tfoot', 'th',
  'thead', 'tr', 'ul']);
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
  if (MONOSPACE.has(name))
    f.family = 'monospace';
  if (name === 'a' && 'link' in element.dataset) // a link's colour and underline are the pane's
    f.link = true;
  if (name === 'font') {
    const face = element.getAttribute('face');
    if (face !== null)
      f.family = `'${familyName(face.split(',')[0])}'`;
    const color = element.getAttribute('color');
    if (color !== null)
      f.color = paintedColour(color, false);
    const size = fontSize(element.getAttribute('size') ?? '');
    if (size !== null)
      f.size = size;
  }
  for (const declaration of (element.dataset.style ?? '').split(';')) {
    const colon = declaration.indexOf(':');
    if (colon < 0)
      continue;
    const property = declaration.slice(0, colon).trim().toLowerCase();
    const value = declaration.slice(colon + 1).trim();
    const lower = value.toLowerCase();
    if (property === 'color')
      f.color = paintedColour(value, true);
    else if (property === 'background-color' || property === 'background')
      f.background = paintedColour(value, true);
    else if (property === 'font-family')
      f.family = `'${familyName(value.split(',')[0].replace(/["']/g, ''))}'`;
    else if (property === 'font-size' && /^\d+(\.\d+)?pt$/.test(lower))
      f.points = Number(lower.slice(0, -2));
    else if (property === 'font-weight')
      f.bold = lower === 'bold' || (/^\d+$/.test(lower) && Number(lower) > 400);
    else if (property === 'font-style')
      f.italic = lower === 'italic' || lower === 'oblique';
    else if (property === 'text-decoration') {
      f.underline = lower.includes('underline');
      f.strike = lower.includes('line-through');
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
  if (f.family && f.family !== "''")
    style.push(`font-family:${f.family}`);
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

// What of the pane a selection holds, as the desktop's pane makes it of a table: from one of its
// cells to another, the rectangle of cells between them, each whole; from inside a table to
// outside it, the whole table. { part(text node) -> [from, to), has(node), cells }
function chosen(range) {
  const cellOf = (node) => {
    for (let n = node; n && n !== pane; n = n.parentNode) {
      if (n.localName === 'td' || n.localName === 'th')
        return n;
    }
    return null;
  };
  const tablesOf = (node) => {
    const list = [];
    for (let n = node; n && n !== pane; n = n.parentNode) {
      if (n.localName === 'table')
        list.unshift(n); // outermost first
    }
    return list;
  };
  const first = cellOf(range.startContainer);
  const last = cellOf(range.endContainer);
  if (first && last && first !== last && first.closest('table') === last.closest('table')) {
    const table = first.closest('table');
    const rowOf = (cell) => [...table.rows].indexOf(cell.parentNode);
    const rows = [rowOf(first), rowOf(last)].sort((a, b) => a - b);
    const columns = [first.cellIndex, last.cellIndex].sort((a, b) => a - b);
    const inside = (node) => {
      const cell = cellOf(node);
      if (!cell || cell.closest('table') !== table)
        return false;
      const row = rowOf(cell);
      return row >= rows[0] && row <= rows[1] && cell.cellIndex >= columns[0] && cell.cellIndex <= columns[1];
    };
    return { cells: true, at: () => {}, part: (node) => (inside(node) ? [0, node.data.length] : [0, 0]),
      has: inside, snapshot: () => null, touched: (_, node) => inside(node) };
  }
  const whole = range.cloneRange();
  for (const table of tablesOf(range.startContainer)) {
    if (!table.contains(range.endContainer)) {
      whole.setStartBefore(table);
      break;
    }
  }
  for (const table of tablesOf(range.endContainer)) {
    if (!table.contains(range.startContainer)) {
      whole.setEndAfter(table);
      break;
    }
  }
  // The range's ends met as the pane is walked in order, once each: comparing every node
  // with the range would take time in proportion to the pane's length, for each node.
  const [startNode, startOffset] = [whole.startContainer, whole.startOffset];
  const [endNode, endOffset] = [whole.endContainer, whole.endOffset];
  let started = false;
  let ended = false;
  const inside = () => started && !ended;
  return {
    cells: false, range: whole,
    // Before the child at OFFSET of CONTAINER, and after its last.
    at(container, offset) {
      if (!started && container === startNode && offset === startOffset)
        started = true;
      if (started && !ended && container === endNode && offset === endOffset)
        ended = true;
    },
    part(node) {
      const length = node.data.length;
      let from = inside() ? 0 : length;
      if (node === startNode && !started) {
        from = startOffset;
        started = true;
      }
      let to = inside() ? length : from;
      if (node === endNode && started && !ended) {
        to = endOffset;
        ended = true;
      }
      return [from, Math.max(from, to)];
    },
    has: inside,
    snapshot: () => [started, ended],
    touched: ([wasStarted, wasEnded]) => (wasStarted && !wasEnded) || inside() || (!wasStarted && started),
  };
}

// The lines of a markup pane as the desktop lays them out (a block element starts one, <br>
// breaks one, white space folds outside <pre>), each with the runs of it that the range
// holds: [{ pieces: [{ text, format }], kind, heading, table, row, column, whole }].
function linesOf(selection) {
  const lines = [];
  let line = null;
  let table = null;
  let tables = 0;
  // The inline element that began a line after a block, until its first <br>.
  let splitAt = null;
  // A new line, or the current one where nothing has gone into it yet (not a table's cell).
  const start = (kind, heading, apart = false) => {
    if (line && !apart && !line.shown && line.table === (table?.id ?? null) && !line.cell) {
      Object.assign(line, { kind, heading, closed: false });
      return;
    }
    if (line)
      trimEnd();
    line = { pieces: [], kind, heading, table: table?.id ?? null, row: table?.row ?? 0,
      column: table?.column ?? 0, cell: apart && table !== null, selected: 0, shown: 0, last: '',
      lastSelected: false, closed: false, touched: false };
    lines.push(line);
  };
  const add = (text, format, selected, apart = false) => {
    line.shown += text.length;
    line.last = text[text.length - 1];
    line.lastSelected = selected;
    if (!selected)
      return;
    line.selected += text.length;
    const last = line.pieces[line.pieces.length - 1];
    if (last && last.format === format && !last.apart && !apart)
      last.text += text;
    else
      line.pieces.push({ text, format, apart });
  };
  // A space that ends a line or stands before a line break shows as nothing.
  const trimEnd = () => {
    if (line.kind === 'pre' || line.last !== ' ')
      return;
    line.shown--;
    line.last = '';
    if (line.lastSelected) {
      const last = line.pieces[line.pieces.length - 1];
      last.text = last.text.slice(0, -1);
      line.selected--;
    }
  };
  // The rest of a block, after a block inside it, goes on in a line of its own.
  const reopen = (kind) => {
    if (line.closed)
      start(kind === 'pre' ? 'pre' : 'line', 0);
  };
  const walk = (node, format, kind, heading) => {
    const children = node.childNodes;
    for (let index = 0; index <= children.length; index++) {
      selection.at(node, index);
      const child = children[index];
      if (!child)
        break;
      if (child.nodeType === Node.TEXT_NODE) {
        const [from, to] = selection.part(child);
        const data = child.data;
        // Runs of white space (outside <pre> one space, or none at a line's start) and of the
        // rest; in <pre>, lines.
        const runs = kind === 'pre' ? /\n|[^\n]+/g : /[ \t\n\r\f]+|[^ \t\n\r\f]+/g;
        for (const match of data.matchAll(runs)) {
          const at = match.index;
          const run = match[0];
          if (kind === 'pre' && run === '\n') {
            line.closed = true;
            continue;
          }
          if (kind !== 'pre' && /^[ \t\n\r\f]/.test(run)) {
            if (line.closed || !line.shown || line.last === ' ' || line.last === '\n')
              continue;
            add(' ', format, at >= from && at < to);
            continue;
          }
          reopen(kind);
          // The run's part before the selection, in it, and after it.
          const a = Math.min(Math.max(from - at, 0), run.length);
          const b = Math.min(Math.max(to - at, a), run.length);
          if (a > 0)
            add(run.slice(0, a), format, false);
          if (b > a)
            add(run.slice(a, b), format, true);
          if (b < run.length)
            add(run.slice(b), format, false);
        }
      } else if (child.nodeType === Node.ELEMENT_NODE) {
        const name = child.localName;
        const f = formatOf(child, format);
        if ('object' in child.dataset) {
          // An image's place: no character of its own in the copy, but the line is not empty.
          // After a block, the toolkit puts it (and what follows) in that block's line.
          line.closed = false;
          line.shown++;
          line.last = '\ufffc';
          line.lastSelected = false;
          if (selection.has(child))
            line.selected++;
        } else if (name === 'br') {
          reopen(kind);
          if (splitAt && line.shown) {
            // The toolkit's own break: the first <br> in inline markup that began a line after a
            // block (not after a table) starts a line of its own.
            trimEnd();
            line.closed = true;
            start(kind === 'pre' ? 'pre' : 'line', 0);
          }
          splitAt = null;
          trimEnd();
          add('\n', format, selection.has(child), true);
        } else if (name === 'table') {
          // A table's cells take the characters' format around it, a heading's too.
          const outer = table;
          table = { id: ++tables, row: -1, column: 0 };
          walk(child, f, kind, heading);
          table = outer;
          start('line', 0, true);
          line.closed = true;
          line.afterTable = true;
        } else if (name === 'tr' && table) {
          table.row++;
          table.column = -1;
          walk(child, f, kind, heading);
        } else if ((name === 'td' || name === 'th') && table) {
          table.column++;
          start('line', 0, true);
          const before = selection.snapshot();
          walk(child, f, 'line', 0);
          trimEnd();
          line.touched ||= selection.touched(before, child);
          line.closed = true;
        } else if (BLOCKS.has(name)) {
          splitAt = null;
          const level = name in HEADINGS ? Number(name[1]) : heading;
          const inner = name === 'pre' || kind === 'pre' ? 'pre' : 'line';
          start(inner, level, name === 'hr');
          const before = selection.snapshot();
          walk(child, f, inner, level);
          line.touched ||= selection.touched(before, child);
          // What follows a <div> or an <address> goes on in its line; after any other block,
          // in a line of its own.
          if (name !== 'div' && name !== 'address') {
            trimEnd();
            line.closed = true;
          }
        } else {
          if (line.closed && !line.afterTable && !splitAt)
            splitAt = child;
          walk(child, f, kind, heading);
          if (splitAt === child)
            splitAt = null;
        }
      }
    }
  };
  start('line', 0);
  walk(pane, {}, 'line', 0);
  trimEnd();
  for (const l of lines)
    l.whole = l.selected === l.shown;
  // An empty line beside a table is the toolkit's own, which the pane shows as no line.
  const besideTable = (k) => lines[k].table === null &&
    ((lines[k - 1]?.table ?? null) !== null || (lines[k + 1]?.table ?? null) !== null);
  return lines.filter((l, k) => l.selected > 0 || (l.shown === 0 && l.touched && !besideTable(k)));
}

function clauseOf(range) {
  const rest = document.createRange();
  rest.setStart(range.endContainer, range.endOffset);
  rest.setEnd(pane, pane.childNodes.length);
  if (!pane.classList.contains('markup')) {
    let text = range.toString();
    if (!rest.toString() && text.endsWith('\n'))
      text = text.slice(0, -1);
    return { text, html: '' };
  }
  const selection = chosen(range);
  const lines = linesOf(selection);
  if (!selection.cells) {
    rest.setStart(selection.range.endContainer, selection.range.endOffset);
    rest.setEnd(pane, pane.childNodes.length);
  }
  if (!selection.cells && !rest.toString().trim()) {
    // No empty line, line break or space at the clause's end.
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
        html += `<td>${content}</td>`;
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
