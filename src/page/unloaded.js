// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Says so in Chinese when the page's program (page.js) cannot be downloaded. Deferred scripts
// and modules run in the order of the page, and a module that failed to download fires its
// error event when its turn comes: this script, before it, has run by then.
'use strict';
document.querySelector('script[type="module"]').addEventListener('error', () => {
  document.getElementById('status').textContent = '计算程序的文件未能下载，请检查网络后重新加载本页。';
});
