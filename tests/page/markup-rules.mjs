// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Rules in markup, generated from a seed (the same seed, the same rules), for comparing what the
// window and the page copy of them (compare.mjs): every element and attribute the pane shows,
// nested and mixed, with entities, white space and placeholders, and for each a selection: the
// whole pane, or a part given as fractions of its visible characters.
//   rules(COUNT, SEED) -> [{ rule, select: 'all' | [FROM, TO] }]

import { random } from './seeded.mjs';

const TEXTS = ['第$rate期', '$lowMoney', '$upMoney', '付款', '元整', ' ', '  ', 'a b', '&amp;', '&lt;',
  '&gt;', '&#x4E00;', '&nbsp;', '&quot;', '\t', 'x', '，', '合同 金额'];
const COLOURS = ['red', '#c00000', '#abc', '#80ff0000', '#00ff0000', 'nonsense', 'transparent',
  'BLUE', 'Dark Red', 'rgb(0,128,0)', 'rgba(255,0,0,0)', 'ff0000', 'rebeccapurple', '#12345'];
const SIZES = ['1', '2', '3', '5', '7', '+1', '-2', '0', '9'];
const FACES = ['宋体', 'SimSun,serif', 'a&#10;b', 'Courier New', '黑体 ', 'Noto&#9;Sans'];
const STYLES = [
  () => `color:${pick(COLOURS)}`, () => `background-color:${pick(COLOURS)}`,
  () => `font-size:${pick(['14pt', '9pt', '100000pt', '12px'])}`,
  () => `font-family:${pick(['宋体', "'Noto Serif'", 'monospace', 'Kai, serif'])}`,
  () => `font-weight:${pick(['bold', '600', 'normal', '300'])}`,
  () => `font-style:${pick(['italic', 'normal'])}`,
  () => `text-decoration:${pick(['underline', 'line-through', 'none'])}`,
  () => `vertical-align:${pick(['super', 'sub'])}`,
];
const INLINE = ['b', 'i', 'u', 's', 'strong', 'em', 'sup', 'sub', 'code', 'tt', 'kbd', 'samp', 'big',
  'small', 'font', 'font', 'span', 'span', 'a'];
const BLOCKS = ['p', 'div', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'pre'];

let next = Math.random;
const pick = (list) => list[Math.floor(next() * list.length)];
const chance = (p) => next() < p;

function attributes(name) {
  if (name === 'font') {
    const parts = [];
    if (chance(0.5))
      parts.push(`color="${pick(COLOURS)}"`);
    if (chance(0.4))
      parts.push(`size="${pick(SIZES)}"`);
    if (chance(0.4))
      parts.push(`face="${pick(FACES)}"`);
    return parts.length ? ' ' + parts.join(' ') : '';
  }
  if (name === 'span' || (chance(0.15) && name !== 'a'))
    return ` style="${Array.from({ length: 1 + Math.floor(next() * 2) }, () => pick(STYLES)()).join(';')}"`;
  if (name === 'a')
    return pick([' href="javascript:alert(1)"', ' href="http://127.0.0.1:9/"', ' name="x"', '']);
  return '';
}

function text() {
  return pick(TEXTS);
}

function inline(depth) {
  const name = pick(INLINE);
  return `<${name}${attributes(name)}>${content(depth + 1, 3)}</${name}>`;
}

function block(depth) {
  const name = pick(BLOCKS);
  if (name === 'pre')
    return `<pre>${pick(['a    b\tc $rate', '第$rate期\n$lowMoney', '  x  '])}${chance(0.3) ? inline(depth + 1) : ''}</pre>`;
  return `<${name}${attributes(name)}>${content(depth + 1, 3)}</${name}>`;
}

function table(depth) {
  const rows = 1 + Math.floor(next() * 2);
  const columns = 1 + Math.floor(next() * 3);
  let html = `<table${chance(0.3) ? ' border="1" width="100%"' : ''}>`;
  for (let r = 0; r < rows; r++) {
    html += '<tr>';
    for (let c = 0; c < columns; c++) {
      const cell = chance(0.2) ? 'th' : 'td';
      html += `<${cell}>${content(depth + 2, 2)}</${cell}>`;
    }
    html += '</tr>';
  }
  return html + '</table>';
}

function node(depth) {
  const r = next();
  if (depth > 3 || r < 0.35)
    return text();
  if (r < 0.65)
    return inline(depth);
  if (r < 0.75)
    return depth < 2 ? block(depth) : text();
  if (r < 0.83)
    return '<br>';
  if (r < 0.88)
    return depth < 2 ? table(depth) : text();
  if (r < 0.91)
    return '<img src="http://127.0.0.1:9/a.png">';
  return pick(['第$rate期', '$lowMoney']);
}

function content(depth, most) {
  let html = '';
  const count = 1 + Math.floor(next() * most);
  for (let k = 0; k < count; k++)
    html += node(depth);
  return html;
}

export function rules(count, seed) {
  next = random(seed);
  const list = [];
  for (let k = 0; k < count; k++) {
    // Markup from the first tag on (the pane takes it for markup), now and then after a word,
    // over several lines, or ending with the rule's own line break.
    let rule = chance(0.5) ? block(0) : inline(0);
    if (chance(0.15))
      rule = `第$rate期${rule}`;
    rule += content(1, 3);
    if (chance(0.2))
      rule += `\n${content(1, 2)}`;
    if (chance(0.15))
      rule += '<br>';
    const select = chance(0.6) ? 'all' : [next() * 0.6, 0.4 + next() * 0.6];
    list.push({ rule, select });
  }
  return list;
}

// The rules whose copies were found wrong or different once, each kept as a case: a table, the
// colours the pane does not paint, a font's name with a line break, sizes, the monospace
// elements, pre's spaces, the clause's end inside inline markup, part of a heading, a link,
// a result with nothing that shows, and a selection from one cell of a table to another; then
// how the desktop reads markup where a browser reads it otherwise: elements nested as written,
// white space kept or dropped after a block and in nested inline markup, the line after a
// table, a style the toolkit cannot read from its first declaration, a named anchor before a
// link, a family inside a monospace element, sizes in pixels, a block's and a heading's own
// format, text decorations added up, and an empty block at the end.
export const FIXED = [
  { rule: '<table><tr><td>第$rate期</td><td>$lowMoney</td></tr></table>', select: 'all' },
  { rule: '<table border="1" width="100%"><tr><td><b>第$rate期</b></td></tr><tr><td>$lowMoney</td></tr></table>', select: 'all' },
  { rule: '<table><tr><td>第$rate期</td><td>$lowMoney</td></tr><tr><td>$upMoney</td><td>元</td></tr></table>', select: [0.1, 0.3] },
  { rule: '<span style="background-color:transparent">第$rate期</span> $lowMoney', select: 'all' },
  { rule: '<font color="nonsense">甲</font><span style="color:transparent">乙</span><span style="color:rgba(255,0,0,0)">丙</span><font color="red">丁</font><span style="background-color:#ff0">戊</span>$rate', select: 'all' },
  { rule: '<font face="a&#10;b" color="red">字</font>$rate', select: 'all' },
  { rule: '<span style="font-size:100000pt">大</span><span style="font-size:14pt">中</span>$rate', select: 'all' },
  { rule: '<p><code>c</code><tt>t</tt><kbd>k</kbd><samp>s</samp>$rate</p>', select: 'all' },
  { rule: '<pre>a    b\tc $rate</pre>', select: 'all' },
  { rule: '<b>第$rate期<br></b>', select: 'all' },
  { rule: '<b>第$rate期', select: 'all' },
  { rule: '<h1>第$rate期付款</h1>', select: 'all' },
  { rule: '<h1>第$rate期付款</h1>', select: [0.09, 0.25] },
  { rule: '<a href="javascript:alert(1)">第$rate期</a>', select: 'all' },
  { rule: '<a name="x"><u>第$rate期</u></a>', select: 'all' },
  { rule: '<p><b>第$rate期</b>付款$lowMoney元</p>', select: 'all' },
  { rule: '<p><i>斜</i><u>线</u><font color="#c00000">红</font><font size="5">大</font>m<sup>2</sup>H<sub>2</sub>O $rate</p>', select: 'all' },
  { rule: '<h6><img src="http://127.0.0.1:9/a.png"></h6>$upMoney', select: 'all' },
  { rule: '<b></b>', select: 'all' },
  { rule: '<h1><table><tr><td>第$rate期</td><td>$lowMoney</td></tr></table></h1>', select: 'all' },
  { rule: '<h4>付款</h4><table><tr><td>第$rate期</td><td>$lowMoney</td></tr></table>', select: [0.2, 0.9] },
  { rule: '<h1>第$rate期<h2>付款</h2>$lowMoney</h1>', select: 'all' },
  { rule: '<p>第$rate期<div>付款</div>元<p>整</p></p>', select: 'all' },
  { rule: '<div><br>付款</div>a b元整，', select: 'all' },
  { rule: '<h4>&lt;</h4>&nbsp;', select: [0.07, 0.96] },
  { rule: '第$rate期<h1>&lt;，</h1>&nbsp;<s> </s>\n合同 金额', select: 'all' },
  { rule: '<pre>第$rate期\n$lowMoney</pre>&nbsp;', select: 'all' },
  { rule: '<big>\t</big>第$rate期<big> <i>\t</i></big>元', select: 'all' },
  { rule: '<h4>第$rate期</h4><table><tr><td>x</td></tr></table>付款', select: 'all' },
  { rule: '<span style="background-color:#12345;font-weight:bold">第$rate期</span><span style=" color:#12345;font-style:italic">元</span><span style="font-weight:bold;color:#12345;text-decoration:underline">整</span>', select: 'all' },
  { rule: '<a name="x"><a href="http://127.0.0.1:9/"> 付款第$rate期</a></a>', select: 'all' },
  { rule: '<code><font face="黑体 ">甲</font><font face="SimSun,serif">乙</font></code><samp style="font-family:monospace">$rate</samp>', select: 'all' },
  { rule: '<span style="font-size:14pt"><tt style="font-size:12px">甲</tt><i style="font-size:14pt;font-size:12px">乙</i></span>$rate', select: 'all' },
  { rule: '<p style="background-color:red">甲<b>乙</b>丙$rate</p>', select: 'all' },
  { rule: '<font size="-2"><h5>第$rate期<span style="font-weight:300"><h5>付款</h5></span></h5></font>x', select: [0.05, 0.9] },
  { rule: '<u style="text-decoration:line-through">第$rate期</u><span style="color:Dark Red">元</span><s style="text-decoration:none">整</s>', select: 'all' },
  { rule: '<sup><samp><br></samp><br></sup>元整<br><h6> </h6>', select: 'all' },
];
