// Browser harness: Debian's Chromium driven by playwright-core, a fresh profile
// for every test, the page opened from a file address or served over http.
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve } from '../../scripts/serve.mjs';

export const DIST = resolve(new URL('../../dist', import.meta.url).pathname);
export const FILE_URL = pathToFileURL(join(DIST, 'app.html')).href;

// Flags that root needs on these machines, and that keep Chromium off the network.
const ARGS = ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// A persistent context: its profile folder is the one place IndexedDB and
// localStorage live, so a reload inside a test sees what the page stored.
export async function openBrowser(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'pondrix-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', headless: true,
    viewport: { width: 1280, height: 720 }, ...options, args: [...ARGS, ...(options.args || [])],
  });
  const errors = [];
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  return {
    context, page, errors,
    async close() { await context.close(); rmSync(profile, { recursive: true, force: true }); },
  };
}

let server;
// The two ways a person meets the page: the desktop (file address) and web mode (http).
export async function pageAddresses() {
  server ||= await serve(DIST);
  server.unref();
  return { file: FILE_URL, http: `${server.url}app.html` };
}

// Opens the page and waits until start-up has drawn the navigation.
export async function start(b, url) {
  await b.page.goto(url);
  await b.page.waitForSelector('#sidebar .navbtn');
}

// What the page has stored: the IndexedDB record and the mirror's text.
export function stored(page) {
  return page.evaluate(async () => {
    const db = await openDB();
    const value = await new Promise((ok) => {
      const r = db.transaction('app').objectStore('app').get('state');
      r.onsuccess = () => ok(r.result ?? null);
    });
    db.close();
    return { db: value, mirror: localStorage.getItem('orvanta_pondrix_local_v1') };
  });
}

// Puts a saved farm into either copy (undefined leaves a copy empty), then reloads.
export async function saveAndReload(b, { db, mirror }) {
  await b.page.evaluate(async ({ db, mirror }) => {
    const conn = await openDB();
    await new Promise((ok) => {
      const tx = conn.transaction('app', 'readwrite');
      if (db === undefined) tx.objectStore('app').delete('state'); else tx.objectStore('app').put(db, 'state');
      // Copies put by hand carry no save's stamp: loading prefers IndexedDB, as for a farm
      // stored before stamps.
      tx.objectStore('app').delete('stamp');
      tx.oncomplete = ok;
    });
    conn.close();
    localStorage.removeItem('orvanta_pondrix_local_v1_stamp');
    if (mirror === undefined) localStorage.removeItem('orvanta_pondrix_local_v1');
    else localStorage.setItem('orvanta_pondrix_local_v1', mirror);
  }, { db, mirror });
  await b.page.reload();
  await b.page.waitForSelector('#sidebar .navbtn');
}

export const text = (page, selector) => page.locator(selector).innerText();

// Types values into the open dialog (inputs by name; selects by option text), submits it
// and waits for its notice; { refused: true } when the browser's own checks stop it.
export async function fillDialog(page, values, { refused = false } = {}) {
  for (const [name, value] of Object.entries(values)) {
    const control = page.locator(`#modalForm [name="${name}"]`);
    if (await control.evaluate((el) => el.tagName) === 'SELECT') await control.selectOption({ label: value });
    else await control.fill(String(value));
  }
  await submitDialog(page);
  if (!refused) await page.waitForSelector('#toast:not(.hidden)');
}

// Starts the page on a given farm: the demo farm changed by `change(state)` in the page.
export async function startWith(b, url, change) {
  await start(b, url);
  await b.page.evaluate(`(async () => { (${change})(state); await persist(); })()`);
  await b.page.reload();
  await b.page.waitForSelector('#sidebar .navbtn');
}

// Submits the open dialog. The notice is hidden first, so that a test waiting for
// the notice sees this submission's, not one still showing from before.
export async function submitDialog(page) {
  await page.evaluate(() => byId('toast').classList.add('hidden'));
  await page.click('#modalForm [type=submit]');
}

// Runs body(browser, page) with a fresh browser and checks that the page logged no error.
export async function withPage(body, options) {
  const b = await openBrowser(options);
  try {
    await body(b, b.page);
    assert.deepEqual(b.errors, [], 'console errors');
  } finally {
    await b.close();
  }
}

// The text of the notice once it shows.
export const toastText = (page) => page.locator('#toast:not(.hidden)').innerText();

// A long list must read as one table: the last row's columns stand where the leading
// table's do, at the far end and after a resize.
export async function assertBlocksAligned(page) {
  const lefts = () => page.evaluate(() => {
    const at = (cells) => [...cells].map((c) => Math.round(c.getBoundingClientRect().left));
    return [at(document.querySelector('#content table').rows[1].cells), at([...document.querySelectorAll('#content tr')].at(-1).cells)];
  });
  await page.locator('#content tr').last().scrollIntoViewIfNeeded();
  let [lead, last] = await lefts();
  assert.deepEqual(last, lead, 'columns line up');
  const { width, height } = page.viewportSize();
  await page.setViewportSize({ width: width - 180, height });
  // The page hears of the resize at its next frame.
  await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => ok())));
  [lead, last] = await lefts();
  assert.deepEqual(last, lead, 'columns line up after a resize');
}

// Chooses a file under "রিস্টোর", answers the page's question (accept, unless told
// otherwise) and returns the notice that follows.
// A file of megabytes takes a busy machine far longer to hand over and read than the
// usual limit of an action: it gets two minutes.
export async function restore(p, content, { accept = true } = {}) {
  const answer = (d) => (accept ? d.accept() : d.dismiss());
  const timeout = content.length > 1e6 ? 120000 : 30000;
  p.on('dialog', answer);
  try {
    await p.evaluate(() => byId('toast').classList.add('hidden'));
    await p.setInputFiles('#restoreInput', { name: 'backup.json', mimeType: 'application/json', buffer: Buffer.from(content) }, { timeout });
    return await p.locator('#toast:not(.hidden)').innerText({ timeout });
  } finally {
    p.off('dialog', answer);
  }
}

// Clicks and returns the downloaded file's name and bytes.
export async function downloaded(p, click) {
  const [file] = await Promise.all([p.waitForEvent('download'), click()]);
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

// Clicks a button that opens a printable document and returns the document's markup as
// the page wrote it (the window is a stand-in, so nothing prints).
export async function printedMarkup(p, click) {
  await p.evaluate(() => {
    window.printed = null;
    window.open = () => ({ document: { write(html) { window.printed = html; }, close() {} } });
  });
  await click();
  return p.evaluate(() => window.printed);
}

// Every save from now on fails: no IndexedDB, and a mirror whose disk is full.
export function failSaves(p) {
  return p.evaluate(() => {
    openDB = () => Promise.reject(new Error('IndexedDB unavailable'));
    Storage.prototype.setItem = () => { throw new Error('disk full'); };
  });
}
