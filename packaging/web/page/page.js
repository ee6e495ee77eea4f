// Starts the program in the page: downloads the .wasm with a progress bar, compiles it, and
// hands it to Qt's loader; says in Chinese when the browser cannot run it or the download
// fails. The service worker (sw.js) keeps the page working offline after the first visit.
'use strict';

(async () => {
  const screen = document.getElementById('screen');
  const loading = document.getElementById('loading');
  const status = document.getElementById('status');
  const progress = document.getElementById('progress');
  const reload = document.getElementById('reload');
  // The .wasm beside this script: the same release's folder.
  const wasmUrl = new URL('payclause.wasm', document.currentScript.src);
  const fail = (text, { offerReload = false } = {}) => {
    status.textContent = text;
    progress.hidden = true;
    reload.hidden = !offerReload;
    loading.classList.add('failed');
    loading.hidden = false;
  };
  reload.addEventListener('click', () => location.reload());

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function') {
    fail('此浏览器不支持 WebAssembly，无法运行本程序。请使用新版的 Chrome、Edge、Firefox 或 Safari 打开本页。');
    return;
  }

  // A download that did not arrive whole: the line was cut, or the server has no such file
  // (the page was left open across a release that removed it).
  class DownloadFailed extends Error {}

  // The .wasm's size as built: the response may be compressed, so its Content-Length is not.
  const size = Number(document.documentElement.dataset.wasmSize) || 0;
  const compiled = (async () => {
    let response;
    try {
      response = await fetch(wasmUrl);
    } catch {
      throw new DownloadFailed('无法连接到服务器，程序没有下载。请检查网络连接，然后重新加载本页。');
    }
    if (!response.ok)
      throw new DownloadFailed(`程序文件下载失败（HTTP ${response.status}），本页可能已经更新。请重新加载本页。`);
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done)
          break;
        chunks.push(value);
        received += value.length;
        if (size > 0)
          progress.value = Math.min(received / size, 1);
      }
    } catch {
      received = -1;
    }
    if (received < 0 || (size > 0 && received !== size))
      throw new DownloadFailed('程序下载中断，没有下载完整。请检查网络连接，然后重新加载本页。');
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

  // A click on the window while a message box is up moves the browser's focus to the window,
  // which the box blocks, so that the keys typed next would reach neither (Escape would not
  // answer the box). The focus goes back to the box, as a desktop gives it back.
  screen.addEventListener('pointerdown', (event) => {
    const clicked = event.composedPath().find((node) => node.classList?.contains('qt-window'));
    if (!clicked?.classList.contains('blocked'))
      return;
    setTimeout(() => {
      const open = [...clicked.getRootNode().querySelectorAll('.qt-window:not(.blocked)')].pop();
      open?.querySelector('canvas')?.focus();
    });
  }, true);

  // Screen readers. The toolkit mirrors the window in HTML for a screen reader once a button of
  // its own is pressed: a hidden one in English in each of its windows. The page offers the
  // choice in Chinese as its first Tab stop instead, and keeps it for the next visit on this
  // browser; the toolkit's buttons are hidden (no Tab stop, nothing read out) and pressed by the
  // page when the choice is made.
  const reader = document.getElementById('reader');
  const READER_KEY = 'payclause-screen-reader';
  let readerOn = false;
  try {
    readerOn = localStorage.getItem(READER_KEY) === 'on';
  } catch {
    // no storage (a browser's setting): the choice lasts as long as the page
  }
  reader.hidden = readerOn;
  // The toolkit's hidden text input: where its keyboard focus lives while a field has the focus.
  const textInput = () =>
    [...document.body.querySelectorAll(':scope > input')].find((input) => 'data-qinputcontext' in input);
  const watchWindows = (shadow) => {
    const watch = new MutationObserver(() => look());
    const look = () => {
      const buttons = shadow.querySelectorAll('button.hidden-visually-read-by-screen-reader');
      for (const button of buttons)
        button.hidden = true;
      if (readerOn && buttons.length > 0) {
        buttons[0].click(); // the toolkit's mirror, for all its windows from now on
        watch.disconnect(); // and its windows come without such a button
      }
    };
    watch.observe(shadow, { childList: true, subtree: true });
    look();
  };
  const untilScreen = () => {
    const shadow = screen.querySelector('#qt-shadow-container')?.shadowRoot;
    if (shadow)
      watchWindows(shadow);
    else
      requestAnimationFrame(untilScreen);
  };
  untilScreen();
  reader.addEventListener('click', () => {
    readerOn = true;
    try {
      localStorage.setItem(READER_KEY, 'on');
    } catch {
      // kept for this visit only
    }
    const shadow = screen.querySelector('#qt-shadow-container')?.shadowRoot;
    shadow?.querySelector('button.hidden-visually-read-by-screen-reader')?.click();
    reader.hidden = true;
    // Back to the window, where the keyboard focus was.
    textInput()?.focus();
  });

  // A phone's keyboard covers the lower part of the page without making it smaller: the window
  // takes the part still visible, so that the field being typed in stays in sight (the window
  // scrolls it back into view). Zoomed in, the page keeps its size and the browser pans.
  if (window.visualViewport) {
    const view = window.visualViewport;
    const fit = () => {
      const zoomed = Math.abs(view.scale - 1) > 0.01;
      screen.style.bottom = zoomed ? '' : 'auto';
      screen.style.height = zoomed ? '' : `${Math.round(view.height)}px`;
      screen.style.top = zoomed ? '' : `${Math.round(view.offsetTop)}px`;
    };
    view.addEventListener('resize', fit);
    view.addEventListener('scroll', fit);
    fit();
  }

  // Said as soon as it is known; the loader's own failure, which follows, then adds nothing.
  let downloadFailed = false;
  compiled.catch((error) => {
    if (error instanceof DownloadFailed) {
      downloadFailed = true;
      fail(error.message, { offerReload: true });
    }
  });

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
          // the server allows). The page works without it: a browser may have no service
          // workers (some private windows) or refuse to register one.
          if ('serviceWorker' in navigator)
            navigator.serviceWorker.register('sw.js').catch(() => {});
        },
        onExit: (exit) => {
          if (exit.crashed && !downloadFailed)
            fail(`程序出错，已停止运行：${exit.text}`, { offerReload: true });
        },
      },
    });
  } catch (error) {
    if (!downloadFailed)
      fail(`程序无法启动：${error && error.message ? error.message : error}`, { offerReload: true });
  }
})();
