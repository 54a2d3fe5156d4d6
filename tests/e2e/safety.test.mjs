import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { openBrowser, pageAddresses, start, startWith, stored, saveAndReload, fillDialog, text, withPage, toastText, restore } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const PAGES = ['dashboard', 'ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'sales', 'customers', 'expenses', 'reports', 'settings'];

test('a restore checks every entry before it replaces the farm', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => { s.ponds[0].name = 'আগের খামার'; });
  const before = await stored(p);
  for (const bad of ['{"ponds": [null]}', '{"ponds": [], "sales": [1]}', '{"ponds": [[]]}', '{"ponds": [{}], "fish": ["রুই"]}',
    '{"ponds": [], "payments": [true]}']) {
    assert.equal(await restore(p, bad), 'ব্যাকআপ ফাইল সঠিক নয়', bad);
    assert.equal(await p.evaluate(() => state.ponds[0].name), 'আগের খামার', bad);
    assert.deepEqual(await stored(p), before, bad);
  }
  // Lists that are not lists were always repaired, and still are.
  assert.equal(await restore(p, '{"ponds": [{"id": "x"}], "sales": {"a": null}}'), 'রিস্টোর সম্পন্ন');
  assert.deepEqual(await p.evaluate(() => [state.ponds, state.sales]), [[{ id: 'x' }], []]);
}));

test('a restore whose save fails puts the farm back and shows the save\'s error', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await p.click('[data-page="ponds"]');
  // Beyond the mirror's quota, with IndexedDB gone: no copy can be written.
  await p.evaluate(() => { openDB = () => Promise.reject(new Error('IndexedDB unavailable')); });
  const big = JSON.stringify({ ponds: [{ id: 'n', name: 'নতুন' }], history: 'খ'.repeat(6e6) });
  const shown = await restore(p, big);
  assert.match(shown, /quota/);
  assert.equal(await p.locator('#toast').getAttribute('class'), 'toast err');
  assert.deepEqual(await p.evaluate(() => [state.ponds.length, state.history, state.ponds[0].id]), [8, undefined, 'p1']);
  assert.equal(await p.locator('tbody tr').count(), 8);
}));

// Entries that are not records and values of unexpected types, as an older build or a
// hand edit may leave them in storage.
const odd = { toString: 1, valueOf: 2 };
const ODD_STATES = {
  'entries that are not records': (s) => {
    for (const list of ['ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'customers', 'sales', 'expenses', 'payments']) {
      s[list].splice(1, 0, null, 5, 'x', [], true, [{ id: 'p1' }]);
    }
  },
  'values of every kind in every key': (s) => {
    const kinds = [odd, [1, [2]], { a: { b: null } }, true, null, 12.5, '<b>x</b>', -1e308];
    for (const list of ['ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'customers', 'sales', 'expenses']) {
      s[list].forEach((r, i) => { for (const k of Object.keys(r)) if (k !== 'id') r[k] = kinds[(i + k.length) % kinds.length]; });
    }
    s.sales[0].id = odd;
    s.settings = { farmName: odd, address: { x: ',' }, owner: [odd], phone: true, lowStock: odd, pondLease: 'x' };
  },
  'empty records': (s) => {
    for (const list of ['ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'customers', 'sales', 'expenses']) s[list] = [{}, {}];
  },
};

for (const [name, change] of Object.entries(ODD_STATES)) {
  test(`every page, dialog, invoice, report, export and status draws a stored farm with ${name}`, () => withPage(async (b, p) => {
    await start(b, urls.file);
    const farm = await p.evaluate(`(() => { const odd = ${JSON.stringify(odd)}; const s = seed(); (${change})(s); return s; })()`);
    await saveAndReload(b, { db: farm });
    await p.evaluate(() => { window.open = () => ({ document: { write(h) { window.invoiceHtml = h; }, close() {} } }); });
    for (const id of PAGES) {
      await p.click(`[data-page="${id}"]`);
      for (const button of await p.locator('#pageActions button, #content button[data-action]:not([data-action="del"], #demoReset, #emptyFarm, #autoBackupCard button)').all()) {
        if (!await button.isVisible()) continue;
        await button.click();
        if (await p.locator('#modal:not(.hidden)').count()) await p.click('#modalCancel');
      }
    }
    await p.click('[data-page="reports"]');
    await Promise.all([p.waitForEvent('download'), p.click('#exportSales')]);
    await Promise.all([p.waitForEvent('download'), p.click('#backupBtn')]);
    // A change saved through a dialog keeps every entry the pages passed over.
    await p.click('#quickFeeding');
    if (await p.locator('#modal:not(.hidden)').count()) await p.click('#modalCancel');
    await p.click('[data-page="expenses"]');
    await p.click('text=+ খরচ যোগ');
    await fillDialog(p, { title: 'নতুন', amount: '5', note: 'n' });
    assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
    const saved = (await stored(p)).db;
    assert.deepEqual(saved.ponds, farm.ponds);
    assert.deepEqual(saved.expenses.slice(1), farm.expenses);
  }));
}

test('odd values show as their text', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => { s.ponds[0].name = { toString: 1 }; s.ponds[0].owner = ['a', 'b']; });
  await p.click('[data-page="ponds"]');
  const cells = await p.locator('tbody tr:first-child td').allInnerTexts();
  assert.deepEqual([cells[0], cells[5]], ['{"toString":1}', '["a","b"]']);
}));

for (const mode of ['file', 'http']) {
  test(`one farm across two windows (${mode})`, async () => {
    const b = await openBrowser();
    try {
      const [one] = [b.page];
      await start(b, urls[mode]);
      const two = await b.context.newPage();
      await two.goto(urls[mode]);
      await two.waitForSelector('#sidebar .navbtn');
      await two.click('[data-page="ponds"]');

      // A pond added in one window shows in the other.
      await one.click('[data-page="ponds"]');
      await one.click('text=+ পুকুর যোগ');
      await fillDialog(one, { name: 'প্রথম জানালা', area: '1', depth: '1' });
      await two.waitForFunction(() => document.querySelector('tbody td')?.textContent === 'প্রথম জানালা', null, { timeout: 5000 });
      assert.equal(await two.evaluate(() => state.ponds.length), 9);

      // A dialog open in the other window stays open, and its save applies to the new state.
      await two.click('#quickSale');
      await one.click('#quickSale');
      await fillDialog(one, { qty: '10', paid: '0' });
      await two.waitForFunction(() => state.sales.length === 4, null, { timeout: 5000 });
      assert.equal(await two.locator('#modal:not(.hidden)').count(), 1);
      await fillDialog(two, { qty: '5', paid: '0' });
      const s = (await stored(two)).db;
      assert.deepEqual(s.sales.map((x) => x.qty).slice(0, 2), [5, 10]);
      assert.deepEqual([s.fish[0].kg, s.customers[0].due, s.ponds.length], [2985, 9000 + 15 * 280, 9]);

      // A window that missed the news still never saves over a newer farm.
      await two.evaluate(() => { syncChannel.onmessage = null; });
      await one.click('[data-page="expenses"]');
      await one.click('text=+ খরচ যোগ');
      await fillDialog(one, { title: 'এক', amount: '1', note: 'n' });
      await two.click('[data-page="expenses"]');
      await two.click('text=+ খরচ যোগ');
      await fillDialog(two, { title: 'দুই', amount: '2', note: 'n' });
      const after = (await stored(one)).db;
      assert.deepEqual(after.expenses.slice(0, 2).map((e) => e.title), ['দুই', 'এক']);
      assert.equal(after.sales.length, 5);
      assert.deepEqual(b.errors, []);
    } finally {
      await b.close();
    }
  });
}

test('start-up asks the browser to keep the data, silently', () => withPage(async (b, p) => {
  await p.addInitScript(() => {
    window.persistAsked = 0;
    navigator.storage.persist = () => { window.persistAsked++; return Promise.reject(new Error('no')); };
  });
  await start(b, urls.http);
  assert.equal(await p.evaluate(() => window.persistAsked), 1);
  assert.equal(await p.locator('#toast.hidden').count(), 1);
}));

test('the storage box tells when the last backup was taken', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-08T10:00:00Z'));
  await start(b, urls.file);
  const line = () => p.locator('#backupState').evaluate((el) => [el.textContent, el.className]);
  assert.deepEqual(await line(), ['এখনো কোনো ব্যাকআপ নেওয়া হয়নি', ''], 'nothing saved yet');
  await p.click('[data-page="ponds"]');
  await p.click('text=+ পুকুর যোগ');
  await fillDialog(p, { name: 'ক', area: '1', depth: '1' });
  assert.deepEqual(await line(), ['এখনো কোনো ব্যাকআপ নেওয়া হয়নি', 'amber']);

  const file = await Promise.all([p.waitForEvent('download'), p.click('#backupBtn')]).then(([d]) => d.path());
  const shown = 'শেষ ব্যাকআপ: ' + await p.evaluate(() => fmtDate('2026-06-08'));
  assert.deepEqual(await line(), [shown, '']);
  assert.ok(!readFileSync(file, 'utf8').includes('backup'), 'the date is not inside the backup');
  const db = (await stored(p)).db;
  assert.deepEqual(Object.keys(db), ['version', 'settings', 'ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'customers', 'sales', 'expenses', 'payments']);

  // Six days on, a change: still fresh. Seven days on, a change: amber. It lasts a reload.
  const saveOn = async (day) => {
    await p.clock.setFixedTime(new Date(day));
    await p.click('[data-page="ponds"]');
    await p.locator('tbody tr:first-child [data-action]:not([data-action="del"])').click();
    await fillDialog(p, {});
  };
  await saveOn('2026-06-14T23:00:00Z');
  assert.deepEqual(await line(), [shown, '']);
  await saveOn('2026-06-15T00:30:00Z');
  assert.deepEqual(await line(), [shown, 'amber']);
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  assert.deepEqual(await line(), [shown, 'amber']);
}));
