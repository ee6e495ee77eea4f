// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// A rule's markup read as the desktop's toolkit reads it (its own HTML reader, not a browser's):
// every tag nests where it is written, except that a <p> closes the inline elements and the <p>
// it stands in, a <p> or <li> does not nest in its own kind, a cell or row outside a table gets
// one, and the few elements that have no content (<br>, <img>, <hr>) hold nothing; a closing
// tag closes up to the nearest open element of its name, and one that matches none is ignored.
// Entities are the toolkit's (HTML 4's names and numbers, the ';' required). The tree is laid
// out as the toolkit's importer lays it out (documentOf), for the copy; what the pane shows of
// it (readRule's fragment) is the elements that only lay text out, with the attributes that
// only lay it out. No script, style sheet, image, frame, form or link target, and no
// attribute that names an address: nothing runs, nothing is fetched, and a click goes nowhere.
// A style attribute is kept as data-style, read by the copy and applied by nobody; a link with
// an address is marked data-link; an image's place (which the toolkit keeps, as an object
// character) is an empty data-object mark.

const SHOWN = new Set(['a', 'address', 'b', 'big', 'blockquote', 'br', 'caption', 'center', 'cite',
  'code', 'dd', 'dfn', 'div', 'dl', 'dt', 'em', 'font', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'hr',
  'i', 'kbd', 'li', 'nobr', 'ol', 'p', 'pre', 's', 'samp', 'small', 'span', 'strong', 'sub', 'sup',
  'table', 'tbody', 'td', 'tfoot', 'th', 'thead', 'tr', 'tt', 'u', 'ul', 'var']);
const ATTRIBUTES = new Set(['align', 'valign', 'colspan', 'rowspan', 'border', 'cellpadding',
  'cellspacing', 'width', 'color', 'bgcolor', 'size', 'face', 'dir', 'start', 'type']);

// The toolkit's elements and how it lays each out; any other tag is inline and shows its text.
const BLOCK = new Set(['blockquote', 'body', 'caption', 'center', 'dd', 'div', 'dl', 'dt', 'h1',
  'h2', 'h3', 'h4', 'h5', 'h6', 'hr', 'li', 'ol', 'p', 'pre', 'td', 'th', 'ul']);
const TABLE = new Set(['table', 'tbody', 'tfoot', 'thead', 'tr']);
const HIDDEN = new Set(['head', 'link', 'meta', 'script', 'style', 'title']);
const KNOWN = new Set([...SHOWN, ...BLOCK, ...TABLE, ...HIDDEN, 'html', 'img']);
const EMPTY = new Set(['img', 'hr', 'br', 'meta']);

// The toolkit's entity names and the characters they stand for (hexadecimal).
const ENTITIES = new Map(('AElig:c6 AMP:26 Aacute:c1 Acirc:c2 Agrave:c0 Alpha:391 Aring:c5 ' +
  'Atilde:c3 Auml:c4 Beta:392 Ccedil:c7 Chi:3a7 Dagger:2021 Delta:394 ETH:d0 Eacute:c9 Ecirc:ca ' +
  'Egrave:c8 Epsilon:395 Eta:397 Euml:cb GT:3e Gamma:393 Iacute:cd Icirc:ce Igrave:cc Iota:399 ' +
  'Iuml:cf Kappa:39a LT:3c Lambda:39b Mu:39c Ntilde:d1 Nu:39d OElig:152 Oacute:d3 Ocirc:d4 ' +
  'Ograve:d2 Omega:3a9 Omicron:39f Oslash:d8 Otilde:d5 Ouml:d6 Phi:3a6 Pi:3a0 Prime:2033 Psi:3a8 ' +
  'QUOT:22 Rho:3a1 Scaron:160 Sigma:3a3 THORN:de Tau:3a4 Theta:398 Uacute:da Ucirc:db Ugrave:d9 ' +
  'Upsilon:3a5 Uuml:dc Xi:39e Yacute:dd Yuml:178 Zeta:396 aacute:e1 acirc:e2 acute:b4 aelig:e6 ' +
  'agrave:e0 alefsym:2135 alpha:3b1 amp:26 and:22a5 ang:2220 apos:27 aring:e5 asymp:2248 ' +
  'atilde:e3 auml:e4 bdquo:201e beta:3b2 brvbar:a6 bull:2022 cap:2229 ccedil:e7 cedil:b8 cent:a2 ' +
  'chi:3c7 circ:2c6 clubs:2663 cong:2245 copy:a9 crarr:21b5 cup:222a curren:a4 dArr:21d3 ' +
  'dagger:2020 darr:2193 deg:b0 delta:3b4 diams:2666 divide:f7 eacute:e9 ecirc:ea egrave:e8 ' +
  'empty:2205 emsp:2003 ensp:2002 epsilon:3b5 equiv:2261 eta:3b7 eth:f0 euml:eb euro:20ac ' +
  'exist:2203 fnof:192 forall:2200 frac12:bd frac14:bc frac34:be frasl:2044 gamma:3b3 ge:2265 ' +
  'gt:3e hArr:21d4 harr:2194 hearts:2665 hellip:2026 iacute:ed icirc:ee iexcl:a1 igrave:ec ' +
  'image:2111 infin:221e int:222b iota:3b9 iquest:bf isin:2208 iuml:ef kappa:3ba lArr:21d0 ' +
  'lambda:3bb lang:2329 laquo:ab larr:2190 lceil:2308 ldquo:201c le:2264 lfloor:230a lowast:2217 ' +
  'loz:25ca lrm:200e lsaquo:2039 lsquo:2018 lt:3c macr:af mdash:2014 micro:b5 middot:b7 ' +
  'minus:2212 mu:3bc nabla:2207 nbsp:a0 ndash:2013 ne:2260 ni:220b not:ac notin:2209 nsub:2284 ' +
  'ntilde:f1 nu:3bd oacute:f3 ocirc:f4 oelig:153 ograve:f2 oline:203e omega:3c9 omicron:3bf ' +
  'oplus:2295 or:22a6 ordf:aa ordm:ba oslash:f8 otilde:f5 otimes:2297 ouml:f6 para:b6 part:2202 ' +
  'percnt:25 permil:2030 perp:22a5 phi:3c6 pi:3c0 piv:3d6 plusmn:b1 pound:a3 prime:2032 ' +
  'prod:220f prop:221d psi:3c8 quot:22 rArr:21d2 radic:221a rang:232a raquo:bb rarr:2192 ' +
  'rceil:2309 rdquo:201d real:211c reg:ae rfloor:230b rho:3c1 rlm:200f rsaquo:203a rsquo:2019 ' +
  'sbquo:201a scaron:161 sdot:22c5 sect:a7 shy:ad sigma:3c3 sigmaf:3c2 sim:223c spades:2660 ' +
  'sub:2282 sube:2286 sum:2211 sup:2283 sup1:b9 sup2:b2 sup3:b3 supe:2287 szlig:df tau:3c4 ' +
  'there4:2234 theta:3b8 thetasym:3d1 thinsp:2009 thorn:fe tilde:2dc times:d7 trade:2122 ' +
  'uArr:21d1 uacute:fa uarr:2191 ucirc:fb ugrave:f9 uml:a8 upsih:3d2 upsilon:3c5 uuml:fc ' +
  'weierp:2118 xi:3be yacute:fd yen:a5 yuml:ff zeta:3b6 zwj:200d zwnj:200c').split(' ')
  .map((pair) => pair.split(':')).map(([name, code]) => [name, parseInt(code, 16)]));
// What a numeric entity from 0x80 to 0x9f stands for: Windows' Latin-1, as the toolkit reads it.
const WINDOWS_LATIN1 = [0x20ac, 0x81, 0x201a, 0x192, 0x201e, 0x2026, 0x2020, 0x2021, 0x2c6, 0x2030,
  0x160, 0x2039, 0x152, 0x8d, 0x17d, 0x8f, 0x90, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013,
  0x2014, 0x2dc, 0x2122, 0x161, 0x203a, 0x153, 0x9d, 0x17e, 0x178];

// The toolkit's white space (Unicode's).
const isSpace = (c) => /[\t-\r \x85\xa0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]/.test(c);

// The toolkit's tree of the markup: a list of nodes in the order read, each with its parent's
// index (0 is the root); an element's node holds the text right after its tag, and the text
// after an element has closed is a node of its own with no tag.
function treeOf(txt) {
  const node = (parent) => ({ tag: '', text: '', attributes: [], parent, display: 'inline', wsm: null });
  const nodes = [node(0)];
  nodes[0].wsm = 'normal';
  let pos = 0;
  const len = txt.length;
  const last = () => nodes.length - 1;
  const at = (k) => nodes[k];
  const has = (c, ahead = 0) => pos + ahead < len && txt[pos + ahead] === c;
  const eatSpace = () => {
    while (pos < len && isSpace(txt[pos]) && txt[pos] !== '\u2029')
      pos++;
  };
  const block = (n) => n.display === 'block';
  const whiteSpaceKept = (n) => n.wsm === 'pre' || n.wsm === 'pre-wrap' || n.wsm === 'pre-line';

  // A node for what comes next, or the last one again where it holds nothing (or only a space
  // after a block) and has no tag.
  const newNode = (parent) => {
    const lastNode = nodes[last()];
    let reuse = false;
    if (nodes.length > 1 && !lastNode.tag) {
      if (!lastNode.text) {
        reuse = true;
      } else if (lastNode.text.length === 1 && isSpace(lastNode.text)) {
        let sibling = nodes.length - 2;
        while (sibling && at(sibling).parent !== lastNode.parent && at(sibling).display === 'inline')
          sibling = at(sibling).parent;
        reuse = at(sibling).display !== 'inline';
      }
    }
    if (reuse) {
      Object.assign(lastNode, { tag: '', text: '', attributes: [], parent });
      return lastNode;
    }
    const made = node(parent);
    nodes.push(made);
    return made;
  };
  // What a new node takes from its parent.
  const resolveNode = () => {
    const n = nodes[last()];
    const parent = at(n.parent);
    if (parent.display === 'none')
      n.display = 'none';
    n.wsm = parent.wsm;
    if (n.tag === 'pre')
      n.wsm = 'pre';
    else if (n.tag === 'br') {
      n.wsm = 'pre-wrap';
      n.text = '\u2028';
    }
    else if (n.tag === 'nobr')
      n.wsm = 'nowrap';
    for (const [key, value] of n.attributes) {
      if (key !== 'style')
        continue;
      for (const declaration of value.split(';')) {
        const [property, v = ''] = declaration.split(':');
        if (property.trim().toLowerCase() === 'white-space') {
          const mode = v.trim().toLowerCase();
          if (['normal', 'pre', 'nowrap', 'pre-wrap', 'pre-line'].includes(mode))
            n.wsm = mode;
        }
      }
    }
  };
  const parseEntity = () => {
    const recover = pos;
    let length = 0;
    let ended = false;
    while (pos < len) {
      const c = txt[pos++];
      if (isSpace(c) || pos - recover > 9)
        break;
      if (c === ';') {
        ended = true;
        break;
      }
      ++length;
    }
    if (ended && length) {
      const entity = txt.substr(recover, length);
      if (ENTITIES.has(entity))
        return String.fromCharCode(ENTITIES.get(entity));
      const number = /^#(?:[xX]([0-9a-fA-F]+)|([0-9]+))$/.exec(entity);
      if (number) {
        let code = number[1] ? parseInt(number[1], 16) : parseInt(number[2], 10);
        if (code <= 0xffffffff) {
          if (code >= 0x80 && code < 0xa0)
            code = WINDOWS_LATIN1[code - 0x80];
          return code <= 0x10ffff ? String.fromCodePoint(code) : String.fromCharCode(code & 0xffff);
        }
      }
    }
    pos = recover;
    return '&';
  };
  // One word, possibly quoted.
  const parseWord = () => {
    let word = '';
    if (has('"')) {
      ++pos;
      while (pos < len) {
        const c = txt[pos++];
        if (c === '"')
          break;
        word += c === '&' ? parseEntity() : c;
      }
    } else if (has("'")) {
      ++pos;
      while (pos < len) {
        const c = txt[pos++];
        // An escaped quote is part of the word.
        if (c === "'" && txt[pos - 2] !== '\\')
          break;
        word += c;
      }
    } else {
      while (pos < len) {
        const c = txt[pos++];
        if (c === '>' || (c === '/' && has('>')) || c === '<' || c === '=' || isSpace(c)) {
          --pos;
          break;
        }
        word += c === '&' ? parseEntity() : c;
      }
    }
    return word;
  };
  const parseAttributes = () => {
    const attributes = [];
    while (pos < len) {
      eatSpace();
      if (has('>') || has('/'))
        break;
      const key = parseWord().toLowerCase();
      let value = '1';
      if (!key)
        break;
      eatSpace();
      if (has('=')) {
        pos++;
        eatSpace();
        value = parseWord();
      }
      if (value)
        attributes.push([key, value]);
    }
    return attributes;
  };
  // The new (last) node's parent, as the toolkit mends markup that nests where it may not.
  const resolveParent = () => {
    let n = nodes[last()];
    let p = n.parent;
    const insertBefore = (tag) => {
      const made = { ...node(p), tag, display: 'table', wsm: at(p).wsm };
      nodes.splice(last(), 0, made);
      p = last() - 1;
    };
    if (n.tag === 'td' || n.tag === 'th') {
      let k = p;
      while (k && at(k).tag !== 'tr')
        k = at(k).parent;
      if (!k) {
        insertBefore('table');
        insertBefore('tr');
      }
    }
    if (n.tag === 'tr') {
      let k = p;
      while (k && at(k).tag !== 'table')
        k = at(k).parent;
      if (!k)
        insertBefore('table');
    }
    n = nodes[last()];
    if (n.tag === 'p') {
      while (p && !block(at(p)))
        p = at(p).parent;
      if (!p || at(p).tag !== 'p')
        p = n.parent;
    }
    if (n.tag === at(p).tag && (n.tag === 'p' || n.tag === 'li'))
      p = at(p).parent;
    const allowedIn = (parent) => {
      switch (n.tag) {
        case 'dd': case 'dt': return parent === 'dl';
        case 'tr': return ['table', 'thead', 'tbody', 'tfoot'].includes(parent);
        case 'th': case 'td': return parent === 'tr';
        case 'thead': case 'tbody': case 'tfoot': case 'caption': return parent === 'table';
        case 'body': case 'qt': return parent !== 'head';
        default: return true;
      }
    };
    while ((p && !allowedIn(at(p).tag)) || EMPTY.has(at(p).tag))
      p = at(p).parent;
    n.parent = p;
    return n;
  };
  const parseCloseTag = () => {
    ++pos;
    const tag = parseWord().toLowerCase().trim();
    while (pos < len) {
      if (txt[pos++] === '>')
        break;
    }
    let p = last();
    if (p > 0 && at(p - 1).tag === tag && EMPTY.has(at(p - 1).tag))
      p--;
    while (p && at(p).tag !== tag)
      p = at(p).parent;
    if (!p)
      return; // closes nothing open: ignored
    // A preformatted block's last line break is the block's own end.
    if (whiteSpaceKept(at(p)) && block(at(p)) && nodes[last()].text.endsWith('\n'))
      nodes[last()].text = nodes[last()].text.slice(0, -1);
    newNode(at(p).parent);
    resolveNode();
  };
  const parseTag = () => {
    eatSpace();
    if (has('!')) {
      // A comment or another declaration: skipped.
      ++pos;
      if (has('-') && has('-', 1)) {
        pos += 2;
        const end = txt.indexOf('-->', pos);
        pos = end >= 0 ? end + 3 : len;
      } else {
        while (pos < len && txt[pos++] !== '>');
      }
      if (!whiteSpaceKept(nodes[last()]) && nodes[last()].wsm !== 'pre-line')
        eatSpace();
      return;
    }
    if (has('/')) {
      parseCloseTag();
      return;
    }
    let p = last();
    while (p && !at(p).tag)
      p = at(p).parent;
    let n = newNode(p);
    n.tag = parseWord().toLowerCase();
    if (n.tag === 'qt')
      n.tag = 'body';
    if (KNOWN.has(n.tag))
      n.display = HIDDEN.has(n.tag) ? 'none' : BLOCK.has(n.tag) ? 'block' : TABLE.has(n.tag) ? 'table' : 'inline';
    n.attributes = pos < len && isSpace(txt[pos]) ? parseAttributes() : [];
    n = resolveParent();
    resolveNode();
    let closed = false;
    while (pos < len && txt[pos] !== '>') {
      if (txt[pos] === '/')
        closed = true;
      pos++;
    }
    pos++;
    // A preformatted block's first line break is the block's own start.
    if (whiteSpaceKept(n) && block(n) && pos < len - 1 && txt[pos] === '\n')
      ++pos;
    if (EMPTY.has(n.tag) || closed) {
      newNode(n.parent);
      resolveNode();
    }
  };

  while (pos < len) {
    const c = txt[pos++];
    if (c === '<')
      parseTag();
    else if (c === '&')
      nodes[last()].text += parseEntity();
    else
      nodes[last()].text += c;
  }
  return nodes;
}

// The toolkit's document of the tree, as its importer lays it out: blocks (paragraphs and
// headings, a table cell's paragraphs), each with its characters, the node each came from and
// that character's place in the node's text. A table is its cells by row and column, each
// with blocks of its own; it stands between the block it was met in and a block after it.
// documentOf(nodes) -> { blocks (in order, each with pos, length and end), tables, length, byNode
// (each node's characters and line breaks, with their places, in the order of its text) }
function documentOf(nodes) {
  const block = (seq, heading = 0, nonBreakable = false) => ({ seq, chars: [], heading, nonBreakable, cell: null });
  const top = [];
  top.push(block(top));
  let cursor = top[0];
  let hasBlock = true;
  let blockTagClosed = false;
  let headingLevel = 0;
  let compress = 'remove';
  let wsm = 'normal';
  const tables = []; // open, innermost last: { table, current (index in its order), row }
  // Each node's elements, in order (the toolkit lists no text node as a child).
  const children = new Map();
  nodes.forEach((n, i) => {
    if (i && n.tag) {
      if (!children.has(n.parent))
        children.set(n.parent, []);
      children.get(n.parent).push(i);
    }
  });
  const allTables = [];
  const isBlock = (n) => n.display === 'block';
  const depth = (k) => {
    let d = 0;
    for (; k; k = nodes[k].parent)
      d++;
    return d;
  };
  const insertAfter = (item, made) => {
    const seq = item.seq;
    if (seq[seq.length - 1] === item)
      seq.push(made);
    else
      seq.splice(seq.indexOf(item) + 1, 0, made);
  };
  // A named anchor met and not yet given to a character: the first character inserted after it
  // takes it, and the rest of that node's text loses its link.
  let namedAnchor = false;
  const appendBlock = (heading, nonBreakable) => {
    namedAnchor = false;
    const made = block(cursor.seq, heading, nonBreakable);
    made.cell = cursor.cell;
    insertAfter(cursor, made);
    cursor = made;
    if (wsm !== 'pre' && wsm !== 'pre-wrap')
      compress = 'remove';
  };
  // A table is always followed by its block after, so a sequence ends with a block.
  const lastBlockOf = (seq) => seq[seq.length - 1];
  const cellAt = (t) => (t.current >= 0 && t.current < t.table.order.length ? t.table.order[t.current] : null);
  const scanTable = (k) => {
    const rowsOf = [];
    const elementsOf = (p) => (children.get(p) ?? []).map((i) => [nodes[i], i]);
    for (const [n, i] of elementsOf(k)) {
      if (n.tag === 'tr')
        rowsOf.push(i);
      else if (['thead', 'tbody', 'tfoot'].includes(n.tag))
        rowsOf.push(...elementsOf(i).filter(([c]) => c.tag === 'tr').map(([, c]) => c));
    }
    const spanned = []; // per column: the span that covers it
    const cells = [];
    let columns = 0;
    rowsOf.forEach((r, row) => {
      let column = 0;
      for (const [c] of elementsOf(r)) {
        if (c.tag !== 'td' && c.tag !== 'th')
          continue;
        while (column < spanned.length && spanned[column] && spanned[column].row + spanned[column].rowSpan > row)
          column += spanned[column].colSpan;
        const span = (name) => {
          const value = c.attributes.filter(([key]) => key === name).map(([, v]) => v).pop();
          const number = /^\s*[+-]?\d+\s*$/.test(value ?? '') ? parseInt(value, 10) : 1;
          return Math.min(Math.max(number, 1), 20480);
        };
        const cell = { row, column, rowSpan: span('rowspan'), colSpan: span('colspan') };
        cells.push(cell);
        for (let i = column; i < column + cell.colSpan; i++)
          spanned[i] = cell;
        column += cell.colSpan;
      }
      columns = Math.max(columns, column);
    });
    const rows = rowsOf.length;
    if (!rows || !columns)
      return { table: null, current: -1, row: 0 };
    // The grid, each place the cell that covers it (spans merged as the toolkit merges them).
    const grid = Array.from({ length: rows }, () => new Array(columns).fill(null));
    for (const c of cells) {
      for (let r = c.row; r < Math.min(rows, c.row + c.rowSpan); r++) {
        for (let col = c.column; col < Math.min(columns, c.column + c.colSpan); col++) {
          if (!grid[r][col])
            grid[r][col] = c;
        }
      }
    }
    const table = { cells: true, id: allTables.length + 1, grid, order: [], seq: cursor.seq };
    for (let r = 0; r < rows; r++) {
      for (let col = 0; col < columns; col++) {
        let c = grid[r][col];
        if (!c) {
          c = { row: r, column: col, rowSpan: 1, colSpan: 1 };
          grid[r][col] = c;
        }
        if (c.row === r && c.column === col) {
          c.rowSpan = Math.min(c.rowSpan, rows - r);
          c.colSpan = Math.min(c.colSpan, columns - col);
          c.table = table;
          c.seq = [];
          const first = block(c.seq);
          first.cell = c;
          c.seq.push(first);
          table.order.push(c);
        }
      }
    }
    allTables.push(table);
    // Between the block the cursor is in and a block after it.
    insertAfter(cursor, table);
    table.after = block(cursor.seq);
    table.after.cell = cursor.cell;
    insertAfter(table, table.after);
    return { table, current: 0, row: 0 };
  };
  const closeTag = (k) => {
    let closedAt = k - 1;
    const endDepth = depth(k) - 1;
    let d = depth(k - 1);
    let blockClosed = false;
    while (d > endDepth) {
      const closed = nodes[closedAt];
      const t = tables[tables.length - 1];
      if (closed.tag === 'tr') {
        if (t && t.table) {
          t.row++;
          while (cellAt(t) && cellAt(t).row < t.row)
            t.current++;
        }
        blockClosed = true;
      } else if (closed.tag === 'table') {
        if (t) {
          tables.pop();
          const outer = tables[tables.length - 1];
          if (!outer)
            cursor = lastBlockOf(top);
          else if (outer.table && cellAt(outer))
            cursor = lastBlockOf(cellAt(outer).seq);
          blockClosed = false;
          compress = 'remove';
        }
      } else if (closed.tag === 'td' || closed.tag === 'th') {
        if (t && t.table)
          t.current++;
        blockClosed = true;
        compress = 'remove';
      } else if (closed.tag === 'br') {
        compress = 'remove';
      } else if (closed.tag === 'div') {
        // Closes a block where it held elements, unless a line break ends what stands before.
        const chars = cursor.chars;
        const afterBreak = chars.length > 0 && chars[chars.length - 1].c === '\u2028';
        const atStart = cursor === top[0] && !chars.length;
        if (!atStart && (children.get(closedAt)?.length ?? 0) > 0 && !afterBreak)
          blockClosed = true;
      } else if (/^h[1-6]$/.test(closed.tag)) {
        headingLevel = 0;
        blockClosed = true;
      } else if (isBlock(closed)) {
        blockClosed = true;
      }
      closedAt = closed.parent;
      --d;
    }
    return blockClosed;
  };
  const breaks = []; // the line breaks of preformatted text, each the end of the block before
  const byNode = new Map(); // each node's characters and line breaks, in its text's order
  const placed = (k, made) => {
    if (!byNode.has(k))
      byNode.set(k, []);
    byNode.get(k).push(made);
  };
  const insert = (c, k, i) => {
    const made = { c, k, i };
    cursor.chars.push(made);
    placed(k, made);
  };
  const appendNodeText = (n, k) => {
    const before = cursor.chars.length;
    const start = cursor;
    if (wsm === 'pre' || wsm === 'pre-wrap')
      compress = 'preserve';
    const text = n.text;
    let unlinking = false;
    for (let i = 0; i < text.length; i++) {
      let ch = text[i];
      if (isSpace(ch) && ch !== '\u00a0' && ch !== '\u2029') {
        if (wsm === 'pre-line' && (ch === '\n' || ch === '\r'))
          compress = 'preserve';
        if (compress === 'collapse')
          compress = 'remove';
        else if (compress === 'remove')
          continue;
        if (wsm === 'pre') {
          if (ch === '\r')
            continue;
        } else if (wsm !== 'pre-wrap') {
          compress = 'remove';
          if (wsm === 'pre-line' && (ch === '\n' || ch === '\r')) {
            // kept
          } else {
            ch = wsm === 'nowrap' ? '\u00a0' : ' ';
          }
        }
      } else {
        compress = 'preserve';
      }
      if (ch === '\n' || ch === '\u2029') {
        if (wsm === 'pre-line' && cursor.chars.length && cursor.chars[cursor.chars.length - 1].c === ' ')
          cursor.chars.pop();
        const before = cursor;
        appendBlock(cursor.heading, cursor.nonBreakable);
        const made = { k, i, before };
        breaks.push(made);
        placed(k, made);
      } else {
        insert(ch, k, i);
        if (namedAnchor) {
          namedAnchor = false;
          unlinking = true;
        } else if (unlinking) {
          cursor.chars[cursor.chars.length - 1].unlinked = true;
        }
      }
    }
    return cursor !== start || cursor.chars.length !== before;
  };

  for (let k = 0; k < nodes.length; k++) {
    const n = nodes[k];
    wsm = n.wsm ?? 'normal';
    if (k > 0 && n.parent !== k - 1) {
      blockTagClosed = closeTag(k);
      if (blockTagClosed && !isBlock(n) && n.tag && KNOWN.has(n.tag)) {
        hasBlock = false;
      } else if (blockTagClosed && hasBlock) {
        // An empty block after a closed one takes this node's block format (none).
        cursor.heading = 0;
        cursor.nonBreakable = false;
      }
    }
    if (n.display === 'none')
      continue;
    // What some elements do of their own.
    if (n.tag === 'body') {
      compress = 'remove';
    } else if (n.tag === 'ol' || n.tag === 'ul') {
      compress = 'remove';
      const simple = n.text.replace(/\s+/g, ' ').trim();
      if (!simple)
        continue;
    } else if (n.tag === 'table') {
      tables.push(scanTable(k));
      hasBlock = false;
      compress = 'remove';
      continue;
    } else if (n.tag === 'tr') {
      continue;
    } else if (n.tag === 'img') {
      insert('\ufffc', k, 0);
      compress = 'collapse';
      hasBlock = false;
      continue;
    } else if (n.tag === 'hr') {
      if (!hasBlock)
        appendBlock(0, false);
      hasBlock = false;
      compress = 'remove';
      continue;
    } else if (/^h[1-6]$/.test(n.tag)) {
      headingLevel = Number(n.tag[1]);
    }
    // Text after a closed block (more than white space) begins a block of its own.
    if (blockTagClosed && !hasBlock && !isBlock(n) && n.text &&
        [...n.text].some((c) => !isSpace(c) || c === '\u2028') && n.display === 'inline') {
      appendBlock(0, false);
      hasBlock = true;
    }
    if (isBlock(n)) {
      const t = tables[tables.length - 1];
      if ((n.tag === 'td' || n.tag === 'th') && t) {
        const cell = t.table ? cellAt(t) : null;
        if (cell)
          cursor = cell.seq[0];
        hasBlock = true;
        compress = 'remove';
      }
      const nonBreakable = wsm === 'pre' || wsm === 'nowrap';
      if (hasBlock) {
        if (headingLevel)
          cursor.heading = headingLevel;
        if (nonBreakable)
          cursor.nonBreakable = true;
      } else {
        appendBlock(headingLevel, nonBreakable);
      }
      hasBlock = true;
      blockTagClosed = false;
    }
    if (n.tag === 'a' && n.attributes.some(([key]) => key === 'name'))
      namedAnchor = true;
    if (appendNodeText(n, k))
      hasBlock = false;
  }

  // The blocks in order, with their places: a character each, and one for each block's end
  // (end); a table and each of its cells from their first block's place to their last one's end.
  const blocks = [];
  let pos = 0;
  const walk = (seq) => {
    for (const item of seq) {
      if (item.cells) {
        item.start = pos;
        for (const c of item.order) {
          c.start = pos;
          walk(c.seq);
          c.end = pos - 1;
        }
        item.end = pos - 1;
        continue;
      }
      item.pos = pos;
      item.length = item.chars.length + 1;
      item.end = pos + item.chars.length;
      item.chars.forEach((ch, i) => { ch.pos = pos + i; });
      pos += item.length;
      blocks.push(item);
    }
  };
  walk(top);
  for (const b of breaks)
    b.pos = b.before.pos + b.before.chars.length;
  return { blocks, tables: allTables, length: pos, byNode };
}

// readRule(html, document) -> { shown, document, nodeOf, formats }: what the pane shows (a
// fragment), the toolkit's document of it, for each of the fragment's text nodes, <br> and image
// marks the index of the node its characters came from (a text node holds that node's whole
// text), and for each node the element whose markup sets its characters' format (or null: its
// parent's), with its parent, tag and layout.
export function readRule(html, document) {
  const nodes = treeOf(html);
  const shown = document.createDocumentFragment();
  const nodeOf = new Map();
  const text = (into, k) => {
    const made = document.createTextNode(nodes[k].text);
    nodeOf.set(made, k);
    into.append(made);
  };
  // Where each node's content goes: its element, or (for an element the pane does not show as
  // one, such as html, body or an unknown tag) its parent's; null for what is not shown.
  const into = [shown];
  if (nodes[0].text)
    text(shown, 0);
  for (let k = 1; k < nodes.length; k++) {
    const n = nodes[k];
    const parent = into[n.parent];
    if (!parent || n.display === 'none') {
      into.push(null);
      continue;
    }
    if (!n.tag || !SHOWN.has(n.tag) && n.tag !== 'img') {
      if (n.text)
        text(parent, k);
      into.push(parent);
      continue;
    }
    if (n.tag === 'img') {
      const mark = document.createElement('span');
      mark.dataset.object = '';
      nodeOf.set(mark, k);
      parent.append(mark);
      into.push(null);
      continue;
    }
    const element = document.createElement(n.tag);
    for (const [key, value] of n.attributes) {
      if (ATTRIBUTES.has(key))
        element.setAttribute(key, value);
      else if (key === 'style')
        element.dataset.style = value;
      else if (key === 'href' && n.tag === 'a')
        element.dataset.link = '';
    }
    if (n.tag === 'br')
      nodeOf.set(element, k);
    else if (n.text && n.tag !== 'hr')
      text(element, k);
    parent.append(element);
    into.push(element);
  }
  // What sets each node's characters' format: its own element, or nothing (its parent's).
  const formats = nodes.map((n, k) => ({ parent: n.parent, tag: n.tag, display: n.display,
    element: k && n.tag && into[k] && into[k] !== into[n.parent] ? into[k] : null }));
  // The document is laid out when it is first asked for (a copy), not for showing the pane.
  let laidOut = null;
  return { shown, get document() { return (laidOut ??= documentOf(nodes)); }, nodeOf, formats };
}
