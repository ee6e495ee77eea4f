// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// A bill of materials for one file of dist/, in CycloneDX 1.5 JSON, made from what the build
// knows, and validated against CycloneDX 1.5's schema before it is written:
//   node bom.mjs ARTIFACT COMPONENT...
// ARTIFACT is the file; its bill goes beside it as ARTIFACT.cdx.json. Each COMPONENT is one
// part built into the file, as KEY=VALUE pairs joined by ';':
//   name=...;version=...          what it is (the version exactly as its source gives it)
//   source=deb:PACKAGE            the Debian source package it is built from (its purl), or
//   source=generic                payclause itself, from this repository
//   licence-file=PATH             its licence, read from there: a Debian copyright file in the
//                                 machine-readable format (its "Files: *" stanza's licence, in
//                                 SPDX's names where SPDX has them, else by Debian's name with
//                                 that licence's text from the file), or a licence's own text
//                                 (MIT, LGPL-3.0); a copyright file in no machine-readable
//                                 format is carried whole, as the licence's text
//   licence=SPDX-EXPRESSION       its licence, where the build has it as an SPDX expression
//                                 already (Qt's attribution files), or where its Debian
//                                 copyright file is not machine-readable (GCC's runtime)
//   within=NAME                   a part of another component (a library that Qt carries)
//   source-version=VERSION        the source package's version, where it is not the part's own
//   kind=application|library|framework   (library unless given)
// The time written is SOURCE_DATE_EPOCH's (which must be set: the commit's time), and the
// serial number comes from the file's SHA-256: the same file gives the same bill.
//   node bom.mjs --validate BILL...   only validate bills
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import * as CDX from '@cyclonedx/cyclonedx-library';

// The schema of CycloneDX 1.5, as the library names its version.
const validator = new CDX.Validation.JsonStrictValidator('1.5');

async function validate(file, text) {
  const errors = await validator.validate(text);
  if (errors) {
    console.error(`${file}: not a valid CycloneDX 1.5 bill:\n${JSON.stringify(errors, null, 1)}`);
    process.exit(1);
  }
}

const args = process.argv.slice(2);
if (args[0] === '--validate') {
  if (args.length < 2) {
    console.error('bom.mjs --validate BILL...');
    process.exit(2);
  }
  for (const file of args.slice(1)) {
    const bom = JSON.parse(fs.readFileSync(file, 'utf8'));
    await validate(file, JSON.stringify(bom));
    console.log(`${file}: CycloneDX ${bom.specVersion}, valid, ${bom.components.length} components`);
  }
  process.exit(0);
}
const [artifact, ...given] = args;
if (!artifact || given.length === 0) {
  console.error('bom.mjs ARTIFACT COMPONENT... | bom.mjs --validate BILL...');
  process.exit(2);
}

// Debian's licence names (machine-readable copyright files) in SPDX's.
const SPDX = {
  'expat': 'MIT', 'mit': 'MIT', 'bsd-3-clause': 'BSD-3-Clause', 'bsd-2-clause': 'BSD-2-Clause',
  'zlib': 'Zlib', 'ncsa': 'NCSA', 'isc': 'ISC', 'apache-2.0': 'Apache-2.0',
  'lgpl-3': 'LGPL-3.0-only', 'lgpl-3+': 'LGPL-3.0-or-later', 'lgpl-2.1': 'LGPL-2.1-only',
  'lgpl-2.1+': 'LGPL-2.1-or-later', 'gpl-2': 'GPL-2.0-only', 'gpl-2+': 'GPL-2.0-or-later',
  'gpl-3': 'GPL-3.0-only', 'gpl-3+': 'GPL-3.0-or-later', 'zpl-2.1': 'ZPL-2.1',
  'mpl-1.1': 'MPL-1.1', 'mpl-2.0': 'MPL-2.0',
  'public-domain': 'LicenseRef-public-domain',
};
// A Debian licence name (or an "or"/"and" of them) in SPDX's names, or null where one of them
// has none.
function spdxOf(debian) {
  const parts = debian.split(/\s+(or|and)\s+/i).map((part) => {
    if (/^(or|and)$/i.test(part))
      return part.toUpperCase();
    const name = part.replace(/~.*$/, '').trim().toLowerCase(); // "NCSA~Mozilla": a variant
    return SPDX[name] ?? null;
  });
  return parts.includes(null) ? null : parts.join(' ');
}

// A component's licences, as CycloneDX gives them: one SPDX expression, or a licence by name
// with its text.
function licencesOf(file) {
  const text = fs.readFileSync(file, 'utf8');
  const named = (name, content) => [{ license: { name, text: { contentType: 'text/plain', content } } }];
  if (/^Format: \S*copyright-format/.test(text)) {
    const stanzas = text.split(/\n\s*\n/);
    const stanza = stanzas.find((s) => /^Files:\s*\*\s*$/m.test(s));
    const name = stanza?.match(/^License:\s*(.+)$/m)?.[1]?.trim();
    if (!name)
      throw new Error(`${file}: no "Files: *" stanza with a licence`);
    const expression = spdxOf(name);
    if (expression)
      return [{ expression }];
    // A name SPDX does not have (or not unambiguously: "libpng"): Debian's name, with the
    // licence's text from its stand-alone stanza, or the whole file where there is none.
    const own = stanzas.map((s) => s.trim()).find((s) =>
      s.startsWith('License:') && s.split('\n')[0].slice('License:'.length).trim() === name);
    return named(`${name} (as Debian's copyright file names it)`, own ?? text);
  }
  const first = text.split('\n')[0].trim();
  if (/^MIT License$/.test(first))
    return [{ expression: 'MIT' }];
  const head = text.slice(0, 400).replace(/\s+/g, ' ');
  if (/GNU LESSER GENERAL PUBLIC LICENSE Version 3/.test(head))
    return [{ expression: 'LGPL-3.0-only' }];
  if (path.basename(file).endsWith('copyright'))
    return named(`the licences its Debian copyright file gives (${path.basename(file)})`, text);
  throw new Error(`${file}: the licence its first line names is unknown: ${first}`);
}

const parsed = given.map((part) => Object.fromEntries(part.split(';').map((kv) => {
  const at = kv.indexOf('=');
  if (at < 1)
    throw new Error(`not KEY=VALUE: ${kv} (in ${part})`);
  return [kv.slice(0, at), kv.slice(at + 1)];
})));

const bytes = fs.readFileSync(artifact);
const sha256 = crypto.createHash('sha256').update(bytes).digest('hex');
if (!/^\d+$/.test(process.env.SOURCE_DATE_EPOCH || '')) {
  console.error('bom.mjs: SOURCE_DATE_EPOCH (the commit\'s time) must be set: the bill is dated by it');
  process.exit(2);
}
const epoch = Number(process.env.SOURCE_DATE_EPOCH);
// A version 4 form of UUID whose bits come from the file's hash.
const h = sha256.slice(0, 32).split('');
h[12] = '4';
h[16] = '89ab'[parseInt(h[16], 16) % 4];
const uuid = `${h.slice(0, 8).join('')}-${h.slice(8, 12).join('')}-${h.slice(12, 16).join('')}-${h.slice(16, 20).join('')}-${h.slice(20).join('')}`;

const refOf = (c) => `${c.within ? `${c.within}/` : ''}${c.name}@${c.version}`;
const components = parsed.map((c) => {
  for (const key of ['name', 'version', 'source'])
    if (!c[key])
      throw new Error(`a component without ${key}: ${JSON.stringify(c)}`);
  const licenses = c.licence ? [{ expression: c.licence }]
    : c['licence-file'] ? licencesOf(c['licence-file']) : null;
  if (!licenses)
    throw new Error(`${c.name}: no licence`);
  const out = {
    type: c.kind || 'library',
    'bom-ref': refOf(c),
    name: c.name,
    version: c.version,
    licenses,
  };
  if (c.source.startsWith('deb:'))
    out.purl = `pkg:deb/debian/${c.source.slice(4)}@${encodeURIComponent(c['source-version'] ?? c.version)}?arch=source`;
  else if (c.source === 'generic')
    out.purl = `pkg:generic/${c.name}@${encodeURIComponent(c.version)}`;
  else
    throw new Error(`${c.name}: source ${c.source} is neither deb:PACKAGE nor generic`);
  return out;
});
const top = parsed.filter((c) => !c.within);
const bom = {
  bomFormat: 'CycloneDX',
  specVersion: '1.5',
  serialNumber: `urn:uuid:${uuid}`,
  version: 1,
  metadata: {
    timestamp: new Date(epoch * 1000).toISOString().replace(/\.000Z$/, 'Z'),
    tools: { components: [{ type: 'application', name: 'payclause packaging/sbom/bom.mjs' }] },
    component: {
      type: 'file',
      'bom-ref': path.basename(artifact),
      name: path.basename(artifact),
      hashes: [{ alg: 'SHA-256', content: sha256 }],
    },
  },
  components,
  dependencies: [
    { ref: path.basename(artifact), dependsOn: top.map(refOf) },
    ...top.map((c) => ({ ref: refOf(c), dependsOn: parsed.filter((p) => p.within === c.name).map(refOf) })),
  ],
};
const text = `${JSON.stringify(bom, null, 1)}\n`;
await validate(artifact, text);
fs.writeFileSync(`${artifact}.cdx.json`, text);
console.log(`${artifact}.cdx.json: CycloneDX 1.5, valid, ${components.length} components: ${components.map((c) => c['bom-ref']).join(', ')}`);
