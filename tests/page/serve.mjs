// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// A static server for the page on 127.0.0.1, as a plain web server would serve it: the right
// types, validators (ETag, 304), and a file's .br or .gz beside it where the request accepts
// that encoding. Counts the bytes it sends, for the benchmark, and keeps the paths asked for.
// For the tests of releases and faults, it can serve another folder from the next request on
// (a new release put in place), or from the request after one for a given path; cut the next
// answer for a path halfway (a line that drops); answer 404 for a path (a file missing);
// answer the page itself with an error status (a proxy's 502); and hold the answers for a
// path back until told (a slow line to the program). With { validators: 'dates' } it sends
// what Python's http.server sends: Last-Modified, no Cache-Control and no ETag, and 304 on
// If-Modified-Since.
//   node serve.mjs FOLDER [PORT]     serves until stopped (PAYCLAUSE_SERVE_HOLD below)
import http from 'node:http';
import fs from 'node:fs/promises';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
  '.gz': 'application/gzip',
  '.css': 'text/css; charset=utf-8',
};

async function fileOf(root, urlPath) {
  let relative = decodeURIComponent(urlPath.split('?')[0]);
  if (relative.endsWith('/'))
    relative += 'index.html';
  const file = path.resolve(root, '.' + relative);
  if (file !== root && !file.startsWith(root + path.sep))
    return null; // outside the folder
  try {
    return (await fs.stat(file)).isFile() ? file : null;
  } catch {
    return null;
  }
}

async function exists(file) {
  try {
    return (await fs.stat(file)).isFile();
  } catch {
    return false;
  }
}

export async function serve(folder, { port = 0, validators = 'etag' } = {}) {
  let root = path.resolve(folder);
  const stats = { bytes: 0, requests: 0, paths: [] };
  const cuts = [];
  let missing = null;
  let after = null;
  let pageStatus = null;
  let held = null; // { ending, waiting: Promise }
  const server = http.createServer(async (request, response) => {
    stats.requests++;
    stats.paths.push(request.url);
    const urlPath = request.url.split('?')[0];
    if (held && urlPath.endsWith(held.ending))
      await held.waiting;
    if (pageStatus && (urlPath.endsWith('/') || urlPath.endsWith('/index.html'))) {
      response.writeHead(pageStatus, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(`<!doctype html><title>${pageStatus}</title><h1>HTTP ${pageStatus}</h1>`);
      return;
    }
    const file = missing && urlPath.endsWith(missing) ? null : await fileOf(root, request.url);
    if (after && urlPath.endsWith(after.ending)) {
      root = after.folder;
      after = null;
    }
    if (!file || request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(file ? 405 : 404, { 'Content-Type': 'text/plain' });
      response.end(file ? 'method not allowed' : 'not found');
      return;
    }
    const accepted = String(request.headers['accept-encoding'] || '');
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Vary': 'Accept-Encoding',
    };
    // Validators, as any web server sends them: a request that revalidates gets 304.
    const stat = await fs.stat(file);
    let fresh;
    if (validators === 'dates') {
      const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
      headers['Last-Modified'] = modified.toUTCString();
      const since = Date.parse(request.headers['if-modified-since'] || '');
      fresh = !Number.isNaN(since) && modified.getTime() <= since;
    } else {
      headers['Cache-Control'] = 'no-cache';
      headers['ETag'] = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
      fresh = request.headers['if-none-match'] === headers['ETag'];
    }
    if (fresh) {
      response.writeHead(304, headers);
      response.end();
      return;
    }
    let body = file;
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${encoding}\\b`).test(accepted) && await exists(file + suffix)) {
        body = file + suffix;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    const data = await fs.readFile(body);
    headers['Content-Length'] = data.length;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    const cut = cuts.findIndex((ending) => request.url.split('?')[0].endsWith(ending));
    if (cut >= 0) {
      cuts.splice(cut, 1);
      const half = data.subarray(0, Math.floor(data.length / 2));
      stats.bytes += half.length;
      response.write(half, () => setTimeout(() => response.destroy(), 50));
      return;
    }
    stats.bytes += data.length;
    response.end(data);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  const address = server.address();
  return {
    url: `http://127.0.0.1:${address.port}/`,
    port: address.port,
    stats,
    serveFolder: (other) => { root = path.resolve(other); },
    serveFolderAfter: (ending, other) => { after = { ending, folder: path.resolve(other) }; },
    missing: (ending) => { missing = ending; },
    answerPageWith: (status) => { pageStatus = status; },
    // Holds every answer for a path so ending until the function returned is called.
    holdBack: (ending) => {
      let release;
      held = { ending, waiting: new Promise((resolve) => { release = resolve; }) };
      return () => { release(); held = null; };
    },
    cutNext: (ending) => { cuts.push(ending); },
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const running = await serve(folder, { port: Number(port || 8000) });
  // PAYCLAUSE_SERVE_HOLD=FILE: the program (core.wasm) held back until FILE exists (a page
  // whose program is still downloading, for as long as a test needs).
  const until = process.env.PAYCLAUSE_SERVE_HOLD;
  if (until) {
    const release = running.holdBack('/core.wasm');
    const poll = setInterval(async () => {
      if (await exists(until)) {
        clearInterval(poll);
        release();
      }
    }, 100);
  }
  console.log(`serving ${path.resolve(folder)} at ${running.url}`);
}
