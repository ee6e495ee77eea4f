// Starts the program in the page: downloads the .wasm with a progress bar, compiles it, and
// hands it to Qt's loader; says in Chinese when the browser cannot run it. The service worker
// (sw.js) keeps the page working offline after the first visit.
'use strict';

(async () => {
  const screen = document.getElementById('screen');
  const loading = document.getElementById('loading');
  const status = document.getElementById('status');
  const progress = document.getElementById('progress');
  const fail = (text) => {
    status.textContent = text;
    progress.hidden = true;
    loading.classList.add('failed');
    loading.hidden = false;
  };

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function') {
    fail('此浏览器不支持 WebAssembly，无法运行本程序。请使用新版的 Chrome、Edge、Firefox 或 Safari 打开本页。');
    return;
  }

  // The .wasm's size as built: the response may be compressed, so its Content-Length is not.
  const size = Number(document.documentElement.dataset.wasmSize) || 0;
  const compiled = (async () => {
    const response = await fetch('payclause.wasm');
    if (!response.ok)
      throw new Error(`payclause.wasm: HTTP ${response.status}`);
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done)
        break;
      chunks.push(value);
      received += value.length;
      if (size > 0)
        progress.value = Math.min(received / size, 1);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    status.textContent = '正在启动……';
    progress.removeAttribute('value'); // compiling: no measure of its own
    return WebAssembly.compile(bytes);
  })();

  // The program's standard output (the trace) in the console, one message for what one turn
  // of the program wrote: emscripten makes a message of every line, and a message costs the
  // browser far more than its text (400 rows' trace took longer than computing them).
  let written = [];
  const print = (line) => {
    if (written.length === 0)
      queueMicrotask(() => {
        console.log(written.join('\n'));
        written = [];
      });
    written.push(line);
  };

  try {
    await qtLoad({
      print,
      qt: {
        containerElements: [screen],
        module: compiled,
        entryFunction: window.payclause_entry,
        onLoaded: () => {
          loading.hidden = true;
          // For offline use, once the program runs, so that storing the files does not slow its
          // first download (the worker's requests are answered from the browser's cache where
          // the server allows). The page works without it.
          if ('serviceWorker' in navigator)
            navigator.serviceWorker.register('sw.js').catch(() => {});
        },
        onExit: (exit) => {
          if (exit.crashed)
            fail(`程序出错，已停止运行：${exit.text}`);
        },
      },
    });
  } catch (error) {
    fail(`程序无法启动：${error && error.message ? error.message : error}`);
  }
})();
