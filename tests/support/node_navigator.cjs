// QtCore for WebAssembly asks the browser's navigator for the system's languages; Node.js has
// no navigator before version 21. An English-language browser's answer stands in, as the C
// locale does for the desktop suites (each test that depends on a locale sets its own).
if (typeof globalThis.navigator === 'undefined') {
  globalThis.navigator = { languages: ['en-US'], language: 'en-US', userAgent: 'Node.js' };
}
