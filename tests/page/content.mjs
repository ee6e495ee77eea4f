// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// What the page runs and loads, in Chromium and Firefox: markup in a rule that tries to run
// script or load something (it shows, nothing runs, nothing is fetched, a link goes nowhere),
// and the page's content security policy (the page runs under it; what it stops is reported).
import { openPage, typeInto } from './page.mjs';
import { serve } from './serve.mjs';
import { policyProbe, until } from './typical.mjs';

const WIDE = { width: 1280, height: 800 };

export async function contentChecks({ browser, name, server, pageFolder, check }) {
  await check(`${name}: markup in a rule shows, and runs nothing and loads nothing`, async () => {
    const { page } = await openPage(browser, server.url, WIDE);
    const asked = server.stats.paths.length;
    // The server must be seen recording the page's own requests, or "nothing fetched" below
    // would say nothing.
    if (asked === 0)
      throw new Error('the server recorded no request, not even the page\'s own');
    // (The <link> closed: the desktop's reader, and so the pane's, hides all that follows one
    // left open.)
    const rule = '<b>$rate%</b><img src="/probe/img.png" onerror="window.ran=1">' +
      '<script>window.ran=2</script><iframe src="/probe/frame.html"></iframe>' +
      '<link rel="stylesheet" href="/probe/sheet.css"/><style>@import url(/probe/import.css);' +
      ' #result { background: url(/probe/bg.png) }</style><a id="link" href="/probe/link">链接</a>' +
      '<table background="/probe/table.png"><tr><td style="background:url(/probe/td.png)" onclick="window.ran=3">格</td></tr></table>' +
      '<svg><image href="/probe/svg.png"/></svg><object data="/probe/object"></object>';
    await page.$eval('#rule', (e, r) => { e.value = r; }, rule);
    await typeInto(page, 'contract', '1000');
    await typeInto(page, 'ratio1', '100');
    await page.click('#count');
    await until('the pane', () => page.$eval('#result', (e) => e.classList.contains('markup')));
    await page.click('#result a');
    await page.click('#result td');
    await new Promise((resolve) => setTimeout(resolve, 500));
    const seen = await page.evaluate(() => ({
      ran: window.ran, url: location.pathname, bold: document.querySelector('#result b')?.textContent,
      elements: [...document.querySelectorAll('#result *')].map((e) => e.localName).join(' '),
    }));
    const fetched = server.stats.paths.slice(asked).filter((p) => p.startsWith('/probe'));
    await page.close();
    if (seen.ran !== undefined || fetched.length || seen.url !== '/' || seen.bold !== '100%')
      throw new Error(`seen ${JSON.stringify(seen)}, fetched ${fetched.join(' ')}`);
    return `shown as ${seen.elements}; no script ran, nothing fetched, the link went nowhere`;
  });

  await check(`${name}: the page's content security policy: the page runs under it, and what it stops is reported`, async () => {
    const other = await serve(pageFolder); // another origin: a port of its own
    const { page, consoleLines, errors } = await openPage(browser, server.url, WIDE);
    const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (e) => e.content);
    // What the policy stops, put in the page's own document behind the markup allowlist's back.
    const reported = await page.evaluate(
      `new Promise((done) => (${policyProbe})(${JSON.stringify(other.url)}, true, done))`);
    const ran = await page.evaluate(() => window.ran);
    await new Promise((resolve) => setTimeout(resolve, 300));
    // Chromium reports to the console; Firefox as an error of the page.
    const isReport = (l) => /Content[- ]Security[- ]Policy/i.test(l);
    const said = [...consoleLines, ...errors].filter(isReport);
    const otherErrors = errors.filter((e) => !isReport(e));
    await page.close();
    await other.close();
    const fetched = other.stats.paths;
    if (JSON.stringify(reported) !== '["img-src","object-src","script-src-elem"]' && JSON.stringify(reported) !== '["img-src","object-src","script-src"]')
      throw new Error(`reported ${JSON.stringify(reported)}`);
    if (ran !== undefined || fetched.length || otherErrors.length || !said.length)
      throw new Error(`ran ${ran}, fetched ${fetched.join(' ')}, reported ${said.length}, errors ${otherErrors.join(' / ')}`);
    return `"${policy}"; stopped and reported: ${reported.join(', ')}; in the console: ${said[0]}`;
  });

}
