import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, pageAddresses, start, stored, saveAndReload, fillDialog, text, withPage, toastText } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const NAV_BN = ['ড্যাশবোর্ড', 'পুকুর তালিকা', 'মাছ মজুত', 'পোনা মজুত', 'খাদ্য মজুত', 'খাদ্য প্রয়োগ', 'ঔষধ/চুন',
  'উৎপাদন', 'বিক্রয় হিসাব', 'ক্রেতা/পাইকার', 'সরবরাহকারী', 'খরচ হিসাব', 'রিপোর্ট', 'সেটিংস'];

for (const mode of ['file', 'http']) {
  test(`first start (${mode}): demo farm, nothing stored until the first change`, () => withPage(async (b) => {
    await start(b, urls[mode]);
    const p = b.page;
    assert.deepEqual(await p.locator('.navbtn span:last-child').allInnerTexts(), NAV_BN);
    assert.equal(await p.locator('.navbtn.active').getAttribute('data-page'), 'dashboard');
    assert.equal(await text(p, '#pageTitle'), 'ড্যাশবোর্ড');
    assert.equal(await text(p, '#windowTitle'), 'Pondrix — ড্যাশবোর্ড');
    assert.equal(await p.title(), 'Pondrix — Orvanta');
    const footer = mode === 'file' ? 'PC LOCAL STORAGE' : 'BROWSER LOCAL DATABASE';
    assert.equal(await text(p, '#footerState'), `${footer} • ৮ পুকুর • ১৫,০০০ কেজি মাছ`);
    const note = await p.locator('#storageNote').textContent();
    assert.equal(note, 'ডেটা স্টোরেজ' + (mode === 'file'
      ? 'Desktop app: মাছের ফার্মের সব ব্যবসার ডেটা এই PC-র dedicated local app storage-এ থাকবে।'
      : 'Web/PWA: ব্যবসার ডেটা এই ব্রাউজারের IndexedDB-তে থাকবে (Local Storage fallback)।') + 'সার্ভারে ব্যবসার ডেটা: NONE' + 'এখনো কোনো ব্যাকআপ নেওয়া হয়নি');
    assert.deepEqual(await p.locator('#rightSummary .sumline').allInnerTexts(),
      ['আজকের বিক্রয়\n০ ৳', 'মোট বিক্রয়\n৬৪,৬০০ ৳', 'মোট খরচ\n৩৭,২০০ ৳', 'বাকি\n৬৬,০০০ ৳']);
    assert.equal(await text(p, '#profilePhone'), '01000000000');
    assert.equal(await text(p, '#profilePlace'), 'মৌলভীবাজার');
    assert.deepEqual(await stored(p), { db: null, mirror: null });

    // The first saved change stores the demo farm with it, in both copies.
    await p.evaluate(async () => { upsert('ponds', { id: 'P-new', name: 'নতুন', area: 10 }); await persist(); });
    const saved = await stored(p);
    assert.equal(saved.db.ponds.length, 9);
    assert.equal(saved.db.ponds[0].id, 'P-new');
    assert.equal(saved.mirror, JSON.stringify(saved.db));
    assert.ok(!saved.mirror.includes('\n'));
    await p.reload();
    await p.waitForSelector('#sidebar .navbtn');
    assert.equal(await text(p, '#footerState'), `${footer} • ৯ পুকুর • ১৫,০০০ কেজি মাছ`);
  }));
}

test('start-up chooses the saved farm: IndexedDB first, then the mirror, else the demo', () => withPage(async (b) => {
  await start(b, urls.file);
  const farm = (ponds) => ({ settings: { farmName: 'খামার ' + ponds }, ponds: Array.from({ length: ponds }, (_, i) => ({ id: 'x' + i })) });
  const cases = [
    ['IndexedDB over a differing mirror', { db: farm(2), mirror: JSON.stringify(farm(3)) }, 2],
    ['mirror when IndexedDB is empty', { mirror: JSON.stringify(farm(3)) }, 3],
    ['mirror of null', { mirror: 'null' }, 8],
    ['mirror not JSON', { mirror: '{broken' }, 8],
    ['saved state without settings', { db: { ponds: [] }, mirror: JSON.stringify({ ponds: [] }) }, 8],
    ['settings of empty text', { mirror: JSON.stringify({ settings: '', ponds: [] }) }, 8],
  ];
  for (const [name, saved, ponds] of cases) {
    await saveAndReload(b, saved);
    assert.equal(await b.page.evaluate(() => state.ponds.length), ponds, name);
  }
  // Settings but no lists: the lists come up empty and the missing settings take their defaults.
  await saveAndReload(b, { mirror: JSON.stringify({ settings: { owner: 'Kamal' }, odd: 1 }) });
  const s = await b.page.evaluate(() => ({ fish: state.fish, owner: state.settings.owner, low: state.settings.lowStock, odd: state.odd }));
  assert.deepEqual(s, { fish: [], owner: 'Kamal', low: 5, odd: 1 });
  assert.equal(await text(b.page, '#footerState'), 'PC LOCAL STORAGE • ০ পুকুর • ০ কেজি মাছ');
  assert.equal(await text(b.page, '#profileName'), 'Kamal');
  // Start-up wrote nothing back.
  assert.equal((await stored(b.page)).mirror, JSON.stringify({ settings: { owner: 'Kamal' }, odd: 1 }));
}));

test('English on the sales page relabels navigation and titles only', () => withPage(async (b) => {
  await start(b, urls.file);
  const p = b.page;
  await p.click('[data-page="sales"]');
  await p.click('#enBtn');
  assert.equal(await text(p, '#pageTitle'), 'Sales');
  assert.equal(await text(p, '#windowTitle'), 'Pondrix — Sales');
  assert.equal(await p.locator('.navbtn.active').getAttribute('data-page'), 'sales');
  assert.deepEqual(await p.locator('.navbtn span:last-child').allInnerTexts(), ['Dashboard', 'Ponds', 'Fish Stock',
    'Fry Stock', 'Feed Stock', 'Feeding', 'Medicine/Lime', 'Production', 'Sales', 'Customers/Wholesalers', 'Suppliers', 'Expenses', 'Reports', 'Settings']);
  assert.equal(await p.locator('#enBtn.active').count(), 1);
  assert.equal(await p.locator('#bnBtn.active').count(), 0);
  await p.click('#bnBtn');
  assert.equal(await text(p, '#windowTitle'), 'Pondrix — বিক্রয় হিসাব');
  // An id without a renderer: its id as title, the content left as it was.
  await p.evaluate(() => { byId('content').innerHTML = '<p id="kept">x</p>'; openPage('nowhere'); });
  assert.equal(await text(p, '#pageTitle'), 'nowhere');
  assert.equal(await p.locator('#kept').count(), 1);
}));

test('settings reach the frame: farm name, owner, phone and the place rules', () => withPage(async (b) => {
  await start(b, urls.file);
  const p = b.page;
  const apply = (settings) => p.evaluate((s) => {
    Object.assign(state.settings, s);
    applySettings();
    return [document.title, byId('brandName').textContent, byId('windowTitle').textContent, byId('profilePlace').textContent];
  }, settings);
  assert.deepEqual(await apply({ farmName: 'মিতা ফার্ম' }), ['মিতা ফার্ম — Orvanta', 'মিতা ফার্ম', 'Pondrix — ড্যাশবোর্ড', 'মৌলভীবাজার']);
  const places = [['সিলেট', 'সিলেট'], ['  শ্রীমঙ্গল  ', 'শ্রীমঙ্গল'], ['ক,,খ', 'ক,,খ'], ['ক,   ,খ', ''], ['ক, খ ,গ', 'খ']];
  for (const [address, place] of places) assert.equal((await apply({ address }))[3], place, address);
  // Settings restored from a file may hold numbers or null: shown as text, start-up survives.
  await saveAndReload(b, { mirror: JSON.stringify({ settings: { farmName: 7, address: 12345, phone: 1700000000, owner: null } }) });
  assert.deepEqual([await p.title(), await text(p, '#profilePlace'), await text(p, '#profilePhone')],
    ['7 — Orvanta', '12345', '1700000000']);
  assert.equal(await p.locator('#toast.err').count(), 0);
}));

test('dialog: browser checks, handler errors, cancel, notices, upsert and del', () => withPage(async (b) => {
  await start(b, urls.http);
  const p = b.page;
  await p.clock.install();
  // A dialog whose handler counts its calls and throws on the word "bad".
  const open = () => p.evaluate(() => {
    window.calls = 0;
    modal('পরীক্ষা', field('নাম', 'name', 'a"<&>') + field('সংখ্যা', 'n', 0, 'number') +
      selectField('ধরন', 'kind', [' খুচরা  দাম ', 'হোটেল'], 'none'), (form) => {
      calls++;
      if (form.get('name') === 'bad') throw new Error('সঠিক পরিমাণ দিন');
      upsert('ponds', { id: 'p1', name: form.get('name'), kind: form.get('kind'), n: num(form.get('n')) });
    });
  });
  await open();
  assert.equal(await p.inputValue('[name=name]'), 'a"<&>');
  assert.equal(await p.inputValue('[name=n]'), '0');
  assert.equal(await p.getAttribute('[name=n]', 'step'), 'any');
  await p.fill('[name=name]', '');
  await p.click('#modalForm [type=submit]');
  assert.equal(await p.evaluate(() => calls), 0, 'empty input refused by the browser');
  assert.equal(await p.locator('#toast.hidden').count(), 1);

  await p.fill('[name=name]', 'bad');
  await p.click('#modalForm [type=submit]');
  assert.equal(await p.locator('#modal.hidden').count(), 0, 'dialog stays open');
  assert.equal(await text(p, '#toast.err'), 'সঠিক পরিমাণ দিন');
  assert.deepEqual(await stored(p), { db: null, mirror: null });

  await p.click('#modalCancel');
  assert.equal(await p.locator('#modal.hidden').count(), 1);
  assert.equal(await p.evaluate(() => state.ponds[0].name), 'বড় পুকুর');

  await open();
  await p.fill('[name=name]', 'নতুন নাম');
  await p.click('#modalForm [type=submit]');
  await p.waitForSelector('#toast:not(.err):not(.hidden)');
  assert.equal(await text(p, '#toast'), 'সংরক্ষণ হয়েছে', 'confirmation after an error shows unstyled');
  const first = (await stored(p)).db.ponds[0];
  // The option's text exactly as given, spaces and all: the name a record has.
  assert.deepEqual(first, { id: 'p1', name: 'নতুন নাম', kind: ' খুচরা  দাম ', n: 0 });
  assert.equal((await stored(p)).db.ponds.length, 8, 'upsert replaced in place');

  // Notices replace each other and hide 2400 ms after the latest.
  await p.evaluate(() => toast('এক'));
  await p.clock.runFor(2000);
  await p.evaluate(() => toast('দুই'));
  await p.clock.runFor(2000);
  assert.equal(await text(p, '#toast:not(.hidden)'), 'দুই');
  await p.clock.runFor(500);
  assert.equal(await p.locator('#toast.hidden').count(), 1);

  // del: declined changes nothing; confirmed with an unknown id still saves and notifies.
  p.once('dialog', (d) => d.dismiss());
  await p.evaluate(() => del('ponds', 'p2'));
  assert.equal(await p.evaluate(() => state.ponds.length), 8);
  assert.equal(await p.locator('#toast.hidden').count(), 1);
  p.once('dialog', (d) => { assert.equal(d.message(), 'এই তথ্য মুছবেন?'); d.accept(); });
  await p.evaluate(() => del('ponds', 'nobody'));
  assert.equal(await text(p, '#toast'), 'মুছে ফেলা হয়েছে');
  p.once('dialog', (d) => d.accept());
  await p.evaluate(() => { state.ponds.push({ id: 'p2' }); return del('ponds', 'p2'); });
  assert.deepEqual((await stored(p)).db.ponds.map((x) => x.id), ['p1', 'p3', 'p4', 'p5', 'p6', 'p7', 'p8']);
  // A save that reaches neither copy shows its error; nothing claims success.
  p.once('dialog', (d) => d.accept());
  const shown = await p.evaluate(async () => {
    Storage.prototype.setItem = () => { throw new Error('QuotaExceededError'); };
    openDB = () => Promise.reject(new Error('IndexedDB unavailable'));
    await del('ponds', 'p3');
    return [byId('toast').className, byId('toast').textContent];
  });
  assert.deepEqual(shown, ['toast err', 'QuotaExceededError']);
}));

test('the frame stays inert until the saved farm is loaded', () => withPage(async (b) => {
  const p = b.page;
  await start(b, urls.file);
  await saveAndReload(b, { db: { settings: { farmName: 'সংরক্ষিত' }, ponds: [] } });
  // Hold every IndexedDB open until the test releases it, so start-up waits at its read.
  await p.addInitScript(() => {
    const real = indexedDB;
    const held = new Promise((ok) => { window.releaseDatabase = ok; });
    Object.defineProperty(window, 'indexedDB', { configurable: true, value: { open(...args) {
      const request = {};
      held.then(() => {
        const r = real.open(...args);
        for (const event of ['upgradeneeded', 'success', 'error', 'blocked']) {
          r['on' + event] = () => { request.result = r.result; request.error = r.error; request['on' + event]?.(); };
        }
      });
      return request;
    } } });
  });
  await p.reload();
  await p.click('#quickReports');
  await p.click('#enBtn');
  assert.deepEqual(await p.evaluate(() => [current, lang, started]), ['dashboard', 'bn', false]);
  await p.evaluate(() => releaseDatabase());
  await p.waitForSelector('#sidebar .navbtn');
  assert.equal(await text(p, '#brandName'), 'সংরক্ষিত');
  await p.click('#quickReports');
  assert.equal(await p.evaluate(() => current), 'reports');
}));

test('a farm larger than the mirror quota still saves through IndexedDB', () => withPage(async (b) => {
  const p = b.page;
  await start(b, urls.file);
  const before = await p.evaluate(async () => { await persist(); return localStorage.getItem(DB_KEY); });
  // Seven million characters: beyond the 5,242,880 code units Chromium allows an origin.
  await p.evaluate(() => { state.history = 'খ'.repeat(7e6); });
  await p.click('[data-page="ponds"]');
  await p.click('text=+ পুকুর যোগ');
  await fillDialog(p, { name: 'বড় খামার', area: '10', depth: '5' });
  assert.equal(await p.locator('#toast:not(.hidden)').getAttribute('class'), 'toast');
  assert.equal(await text(p, '#toast'), 'সংরক্ষণ হয়েছে');
  assert.equal(await p.locator('tbody tr:first-child td').first().innerText(), 'বড় খামার', 'the page was redrawn');
  assert.equal(await p.evaluate(() => localStorage.getItem(DB_KEY)), before, 'the mirror kept its last text');
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  assert.deepEqual(await p.evaluate(() => [state.ponds[0].name, state.history.length]), ['বড় খামার', 7e6]);
  // With no IndexedDB either, the save fails and says so.
  const shown = await p.evaluate(async () => {
    openDB = () => Promise.reject(new Error('IndexedDB unavailable'));
    try { await persist(); return 'saved'; } catch (e) { return e.name; }
  });
  assert.equal(shown, 'QuotaExceededError');
}));
