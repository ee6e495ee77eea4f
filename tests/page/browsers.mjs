// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// What the drivers of the page share (browser.mjs, bench.mjs, paste.mjs): Debian's browsers
// started headless (or on a display) as this machine allows, and keys pressed as a person
// presses them.
import process from 'node:process';
import puppeteer from 'puppeteer-core';

const asRoot = process.getuid?.() === 0;

// With { headless: false }, a window on the X display in DISPLAY (whose clipboard is then the
// display's).
export function launch(name, { headless = true } = {}) {
  if (name === 'chromium') {
    return puppeteer.launch({
      browser: 'chrome',
      executablePath: process.env.PAYCLAUSE_CHROMIUM || '/usr/bin/chromium',
      headless,
      args: [
        // This machine's network reaches nothing but the test server: no background traffic.
        '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--lang=zh-CN',
        ...(asRoot ? ['--no-sandbox'] : []),
      ],
    });
  }
  if (name === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.PAYCLAUSE_FIREFOX || '/usr/lib/firefox-esr/firefox-esr',
      headless,
      extraPrefsFirefox: {
        // Lets the test read the clipboard back without the paste prompt a user would answer.
        'dom.events.testing.asyncClipboard': true,
        'dom.events.asyncClipboard.readText': true,
        'intl.accept_languages': 'zh-CN',
      },
    });
  }
  throw new Error(`no such browser: ${name}`);
}

// key PAGE NAME [TIMES] [MODIFIER]: NAME pressed TIMES times, with MODIFIER held when given.
export async function key(page, name, times = 1, modifier = null) {
  for (let i = 0; i < times; i++) {
    if (modifier)
      await page.keyboard.down(modifier);
    await page.keyboard.press(name);
    if (modifier)
      await page.keyboard.up(modifier);
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
}

