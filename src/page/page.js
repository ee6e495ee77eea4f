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
        if (!SHOWN.has(name)) {
          copy(node, to); // its text and what it holds, without itself (html, body, qt, img ...)
          continue;
        }
        const element = document.createElement(name);
        for (const { name: attribute, value } of node.attributes) {
          if (ATTRIBUTES.has(attribute))
            element.setAttribute(attribute, value);
        }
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
// result's closing newline when the selection reaches the end; for a markup rule, HTML as well
// with the user's own markup as the pane shows it and nothing of the page's (no font, size,
// colour or margin of its own, no link target). Each line a <div>, which word processors take
// as a paragraph of their own default style (a <p> becomes a "body text" style), the last one
// bare, so that it joins the paragraph it is pasted into and no empty paragraph follows.
const BLOCKS = new Set(['address', 'blockquote', 'caption', 'center', 'dd', 'div', 'dl', 'dt', 'h1',
  'h2', 'h3', 'h4', 'h5', 'h6', 'hr', 'li', 'ol', 'p', 'pre', 'table', 'tbody', 'td', 'tfoot', 'th',
  'thead', 'tr', 'ul']);
// The markup a shown element stands for in what is copied (the rest copy their text alone).
const INLINE = { b: 'b', strong: 'b', i: 'i', em: 'i', cite: 'i', dfn: 'i', var: 'i', u: 'u', s: 's',
  sub: 'sub', sup: 'sup' };
const escapeHtml = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// A <font>'s size as an HTML size from 1 to 7 ("+1" is one above the normal 3), or null.
function fontSize(value) {
  const size = /^[+-]\d+$/.test(value) ? 3 + Number(value) : /^\d+$/.test(value) ? Number(value) : NaN;
  return Number.isNaN(size) ? null : Math.min(7, Math.max(1, size));
}

// The opening and closing markup an element of the pane stands for.
function wrapping(element) {
  const name = element.localName;
  if (INLINE[name])
    return [`<${INLINE[name]}>`, `</${INLINE[name]}>`];
  let open = '', close = '';
  const size = name === 'big' ? 4 : name === 'small' ? 2 : name === 'font' ? fontSize(element.getAttribute('size') ?? '') : null;
  if (name === 'font') {
    const style = [];
    const face = element.getAttribute('face');
    if (face)
      style.push(`font-family:'${face.split(',')[0].trim().replace(/["'\\;<>&]/g, '')}'`);
    const color = element.getAttribute('color');
    if (color && /^#?[0-9a-z]+$/i.test(color))
      style.push(`color:${escapeHtml(color)}`);
    if (style.length) {
      open += `<span style="${style.join(';')}">`;
      close = '</span>' + close;
    }
  }
  if (size !== null && size !== 3) {
    open += `<font size="${size}">`;
    close = '</font>' + close;
  }
  return [open, close];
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
  const atEnd = !rest.toString().trim();
  // The lines as the pane lays them out: a block element starts one, <br> breaks one, and
  // white space folds as the pane folds it.
  const lines = [];
  let line = null;
  const start = (heading = 0) => {
    if (!line || line.text || line.breaks) {
      line = { html: '', text: '', heading, breaks: false, fresh: true };
      lines.push(line);
    } else {
      line.heading = heading;
    }
  };
  const walk = (node, heading) => {
    for (const child of node.childNodes) {
      if (child.nodeType === Node.TEXT_NODE) {
        let text = child.data.replace(/[ \t\n\r\f]+/g, ' ');
        if (line.fresh || line.text.endsWith(' '))
          text = text.replace(/^ /, '');
        if (!text)
          continue;
        line.text += text;
        line.html += escapeHtml(text);
        line.fresh = false;
      } else if (child.nodeType === Node.ELEMENT_NODE) {
        const name = child.localName;
        if (name === 'br') {
          line.text = line.text.replace(/ $/, '') + '\n';
          line.html = line.html.replace(/ $/, '') + '<br>';
          line.breaks = true;
          line.fresh = true;
        } else if (BLOCKS.has(name)) {
          const level = /^h[1-6]$/.test(name) ? Number(name[1]) : heading;
          start(level);
          walk(child, level);
          start(heading);
        } else {
          const [open, close] = wrapping(child);
          line.html += open;
          walk(child, heading);
          line.html += close;
        }
      }
    }
  };
  start();
  walk(range.cloneContents(), 0);
  for (const l of lines) {
    l.text = l.text.replace(/ $/, '');
    l.html = l.html.replace(/ $/, '');
  }
  while (lines.length > 1 && !lines[lines.length - 1].text && !lines[lines.length - 1].breaks)
    lines.pop();
  if (atEnd) {
    const last = lines[lines.length - 1];
    last.text = last.text.replace(/\n$/, '');
    last.html = last.html.replace(/<br>$/, '');
  }
  const body = lines.map((l, k) => (l.heading ? `<h${l.heading}>${l.html}</h${l.heading}>`
    : k + 1 < lines.length ? `<div>${l.html}</div>` : l.html)).join('');
  return { text: lines.map((l) => l.text).join('\n'),
    html: `<html><head><meta charset="utf-8"></head><body>${body}</body></html>` };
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
