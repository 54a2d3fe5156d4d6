import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { openBrowser, pageAddresses, start, startWith, stored, fillDialog, text, withPage, toastText, restore, downloaded } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const cardTexts = (p) => p.locator('.stat').evaluateAll((cards) => cards.map((c) =>
  [c.querySelector('.value').textContent, c.querySelector('.sub').textContent]));

test('dashboard of the demo farm and of an empty farm', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-07-01T12:00:00Z'));
  await start(b, urls.file);
  assert.deepEqual(await cardTexts(p), [
    ['০ ৳', '0টি চালান'], ['৮ টি', '২৯৫ শতক'], ['১৫,০০০ কেজি', 'গড় 2500 কেজি'], ['৫৩,০০০ পিস', '5 প্রজাতি'],
    ['৬৪,৬০০ ৳', 'সব চালান'], ['৩৭,২০০ ৳', 'সব খরচ'], ['২৭,৪০০ ৳', 'বিক্রয় - খরচ'], ['৬৬,০০০ ৳', '3 জন'],
  ]);
  assert.equal(await p.locator('.card:has(h3:text("পুকুর অনুযায়ী মাছ")) .reportline').count(), 6);
  assert.equal(await p.locator('.reportline').first().innerText(), 'বড় পুকুর\n৩,২০০ কেজি');
  assert.deepEqual(await p.locator('.notice').allInnerTexts(), ['⚠️ ভুসি — 8 বস্তা', '⚠️ ফিশ মিল — 6 বস্তা']);
  assert.deepEqual(await p.locator('#pageActions button').allInnerTexts(), ['+ বিক্রয়', '+ খাদ্য প্রয়োগ']);
  await p.click('[data-act="feeduse"]');
  assert.equal(await text(p, '#modalTitle'), 'খাদ্য প্রয়োগ যোগ');
  await p.click('#modalCancel');

  await p.evaluate(async () => {
    for (const key of LISTS) state[key] = [];
    state.fish = [{ name: 'a', kg: 10 }, { name: 'b', kg: 15 }];
    state.customers = [{ due: -500 }, { due: 0 }];
    state.expenses = [{ amount: 100 }];
    state.sales = [{ date: today(), total: 40 }, { date: '2020-01-01', total: 5 }];
    state.feed = [{ name: 'x', bags: 4.4 }];
    await persist();
    renderPage();
  });
  assert.deepEqual(await cardTexts(p), [
    ['৪০ ৳', '1টি চালান'], ['০ টি', '০ শতক'], ['২৫ কেজি', 'গড় 13 কেজি'], ['০ পিস', '0 প্রজাতি'],
    ['৪৫ ৳', 'সব চালান'], ['১০০ ৳', 'সব খরচ'], ['-৫৫ ৳', 'বিক্রয় - খরচ'], ['-৫০০ ৳', '0 জন'],
  ]);
  assert.equal(await text(p, '.notice'), '⚠️ x — 4.4 বস্তা');
  await p.evaluate(() => { state.feed = []; state.fish = []; renderPage(); });
  assert.equal(await text(p, '.empty'), 'কোন Low Stock নেই');
  assert.deepEqual((await cardTexts(p))[2], ['০ কেজি', 'গড় 0 কেজি']);
}));

test('expense book: category cards by first occurrence, unknown category, required note', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => { s.expenses.push({ id: 'e4', date: '2026-06-01', category: 'ভাড়া', title: 'গাড়ি', amount: 700, note: 'x' }); });
  await p.click('[data-page="expenses"]');
  const labels = () => p.locator('.stat .label').allInnerTexts();
  assert.deepEqual(await labels(), ['খাদ্য', 'লেবার', 'বিদ্যুৎ/ডিজেল', 'ভাড়া']);
  await p.click('text=+ খরচ যোগ');
  assert.equal(await text(p, '#modalTitle'), 'খরচ যোগ');
  await fillDialog(p, { category: 'অন্যান্য', title: 'দড়ি', amount: '-50', note: 'ফেরত' });
  assert.deepEqual(await labels(), ['অন্যান্য', 'খাদ্য', 'লেবার', 'বিদ্যুৎ/ডিজেল', 'ভাড়া']);
  assert.equal(await p.locator('.stat .value').first().innerText(), '-৫০ ৳');
  // The demo entry with an empty note cannot be saved until a note is typed.
  await p.locator('tbody tr:nth-child(3) [data-action]:not([data-action="del"])').click();
  assert.equal(await text(p, '#modalTitle'), 'খরচ সম্পাদনা');
  await fillDialog(p, { amount: '9000' }, { refused: true });
  assert.equal(await p.locator('#modal.hidden').count(), 0);
  await fillDialog(p, { note: 'সপ্তাহ ২৩' });
  // The unknown category opens as "খাদ্য" and saves it; the two খাদ্য entries share one card.
  await p.locator('tbody tr:nth-child(5) [data-action]:not([data-action="del"])').click();
  assert.equal(await p.locator('[name=category]').inputValue(), 'খাদ্য');
  await fillDialog(p, {});
  assert.deepEqual(await labels(), ['অন্যান্য', 'খাদ্য', 'লেবার', 'বিদ্যুৎ/ডিজেল']);
  assert.equal(await p.locator('.stat .value').nth(1).innerText(), '২৫,৭০০ ৳');
  assert.equal(await p.evaluate(() => state.expenses[2].note), 'সপ্তাহ ২৩');
}));

test('reports: summaries, species by exact name, collection and rename', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await p.click('#quickReports');
  // The boxes and cards of the page's top; the cash and the debtors follow at its end.
  const lines = async () => (await p.locator('.grid .reportline').allInnerTexts()).slice(0, 18);
  assert.deepEqual(await lines(), [
    'মোট বিক্রয়\n৬৪,৬০০ ৳', 'আদায়\n৪৩,৬০০ ৳', 'বাকি\n৬৬,০০০ ৳',
    'বিক্রয়\n৬৪,৬০০ ৳', 'খরচ\n৩৭,২০০ ৳', 'নিট\n২৭,৪০০ ৳',
    'মাছ\n১৫,০০০ কেজি', 'পোনা\n৫৩,০০০ পিস', 'খাদ্য প্রয়োগ খরচ\n২,০২০ ৳',
    'রুই\n৩০,০০০ ৳', 'কাতলা\n২৫,৬০০ ৳', 'মৃগেল\n০ ৳', 'তেলাপিয়া\n৯,০০০ ৳', 'পাঙ্গাস\n০ ৳', 'শিং\n০ ৳',
    'খাদ্য\n২৫,০০০ ৳', 'লেবার\n৮,০০০ ৳', 'বিদ্যুৎ/ডিজেল\n৪,২০০ ৳',
  ]);
  await p.click('[data-page="customers"]');
  await p.locator('#content tbody tr:nth-child(1) [data-action="paymentForm"]').click();
  await fillDialog(p, {});
  await p.click('[data-page="fish"]');
  await p.locator('.stock-card').first().locator('[data-action]:not([data-action="del"])').click();
  await fillDialog(p, { name: 'রুই মাছ' });
  await p.click('[data-page="reports"]');
  const after = await lines();
  assert.deepEqual([after[0], after[1], after[2], after[9]], ['মোট বিক্রয়\n৬৪,৬০০ ৳', 'আদায়\n৪৩,৬০০ ৳', 'বাকি\n৫৭,০০০ ৳', 'রুই মাছ\n০ ৳']);
  // Printed: the boxes and cards alone, black on white.
  await p.emulateMedia({ media: 'print' });
  assert.deepEqual(await p.evaluate(() => [getComputedStyle(document.querySelector('.pagehead')).display,
    getComputedStyle(document.querySelector('.reportbox')).backgroundColor, getComputedStyle(document.querySelector('.reportline b')).color]),
  ['none', 'rgb(255, 255, 255)', 'rgb(0, 0, 0)']);
}));

test('settings: save, limits at their next render, empty limit, fraction refused, reset', () => withPage(async (b, p) => {
  await start(b, urls.http);
  await p.click('[data-page="settings"]');
  const save = async (values) => {
    for (const [k, v] of Object.entries(values)) await p.fill(`#settingsForm [name=${k}]`, v);
    await p.evaluate(() => byId('toast').classList.add('hidden'));
    await p.click('#settingsForm [type=submit]');
  };
  await save({ lowStock: '5.5' });
  assert.equal(await p.locator('#toast.hidden').count(), 1, 'a fraction is refused by the browser');
  await save({ farmName: 'নদী ফার্ম', owner: 'Kamal', phone: '019', lowStock: '10', address: 'ঘাট' });
  assert.equal(await toastText(p), 'সেটিংস সংরক্ষণ হয়েছে');
  assert.equal(await p.inputValue('[name=farmName]'), 'নদী ফার্ম');
  assert.deepEqual([await p.title(), await text(p, '#profileName'), await text(p, '#profilePhone'), await text(p, '#profilePlace')],
    ['নদী ফার্ম — Orvanta', 'Kamal', '019', 'ঘাট']);
  const s = (await stored(p)).db.settings;
  assert.deepEqual([s.lowStock, s.theme, s.pondLease], [10, 'dark', 13000]);
  await p.click('[data-page="feed"]');
  assert.equal(await p.locator('.stock-card.low').count(), 3);
  await p.click('[data-page="dashboard"]');
  assert.deepEqual(await p.locator('.notice').allInnerTexts(), ['⚠️ খৈল — 10 বস্তা', '⚠️ ভুসি — 8 বস্তা', '⚠️ ফিশ মিল — 6 বস্তা']);
  await p.click('[data-page="settings"]');
  await save({ lowStock: '' });
  await toastText(p);
  assert.equal(await p.evaluate(() => state.settings.lowStock), 0);

  p.once('dialog', (d) => d.dismiss());
  await p.click('#demoReset');
  assert.equal(await p.evaluate(() => state.settings.farmName), 'নদী ফার্ম');
  await p.evaluate(() => { state.payments.push({ id: 'x' }); });
  p.once('dialog', (d) => { assert.equal(d.message(), 'সব Local data মুছে ডেমো ডেটা ফেরত আনবেন?'); d.accept(); });
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('#demoReset');
  assert.equal(await toastText(p), 'ডেমো ডেটা রিসেট হয়েছে');
  assert.equal(await p.inputValue('[name=farmName]'), 'Pondrix');
  const db = (await stored(p)).db;
  assert.deepEqual([db.payments, db.settings.lowStock, db.ponds.length], [[], 5, 8]);
  assert.equal(await p.title(), 'Pondrix — Orvanta');
}));

test('backup and restore: round trip, refusals, the same file twice', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-08T23:00:00Z')); // 05:00 on 9 June in Dhaka
  await startWith(b, urls.file, (s) => {
    s.payments.push({ id: 'PAY-1', customerId: 'c1', date: '2026-06-08', amount: 10 });
    s.extra = { deep: ['x'] }; s.ponds[0].secret = 1; s.settings.zoom = 2;
  });
  const file = await downloaded(p, () => p.click('#backupBtn'));
  assert.equal(file.name, 'pondrix-backup-2026-06-09.json');
  assert.equal(await toastText(p), 'ব্যাকআপ ডাউনলোড হয়েছে');
  const text1 = file.bytes.toString('utf8');
  const saved = await p.evaluate(() => state);
  assert.equal(text1, JSON.stringify(saved, null, 2));
  assert.ok(!text1.endsWith('\n') && file.bytes[0] === 0x7b);

  await p.evaluate(async () => { state.ponds = []; state.payments = []; await persist(); });
  assert.equal(await restore(p, text1), 'রিস্টোর সম্পন্ন');
  assert.deepEqual(await p.evaluate(() => state), saved);
  assert.deepEqual((await stored(p)).db, saved);
  assert.equal(await restore(p, text1), 'রিস্টোর সম্পন্ন', 'the same file again');

  for (const bad of ['{"fish": [], "sales": []}', '[1]', '5', '{broken', 'null', '{"ponds": {}}']) {
    assert.equal(await restore(p, bad), 'ব্যাকআপ ফাইল সঠিক নয়', bad);
    assert.deepEqual(await p.evaluate(() => state), saved, bad);
  }
  assert.equal(await restore(p, '\uFEFF{"ponds": []}'), 'রিস্টোর সম্পন্ন');
  const small = JSON.parse((await downloaded(p, () => p.click('#backupBtn'))).bytes.toString('utf8'));
  assert.deepEqual(Object.keys(small), ['ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'customers', 'sales', 'expenses', 'payments', 'settings']);
  assert.equal(small.settings.farmName, 'Pondrix');
}, { timezoneId: 'Asia/Dhaka' }));

test('a restored file with markup and odd settings draws every page and runs nothing', () => withPage(async (b, p) => {
  await start(b, urls.file);
  const evil = '<img src=x onerror="window.ran=1">"\'&';
  const farm = await p.evaluate((e) => {
    const s = seed();
    for (const list of LISTS) for (const r of s[list]) for (const k of Object.keys(r)) if (typeof r[k] === 'string' && k !== 'id') r[k] = e;
    s.settings = { farmName: 42, address: 7, phone: null, owner: e };
    s.sales[0].id = e;
    return s;
  }, evil);
  assert.equal(await restore(p, JSON.stringify(farm)), 'রিস্টোর সম্পন্ন');
  for (const id of ['dashboard', 'ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'sales', 'customers', 'expenses', 'reports', 'settings']) {
    await p.click(`[data-page="${id}"]`);
  }
  await p.click('[data-page="ponds"]');
  assert.equal(await p.locator('tbody tr:first-child td').first().innerText(), evil);
  await p.click('[data-page="sales"]');
  await p.evaluate(() => { window.open = () => { const w = { document: { write(h) { window.invoiceHtml = h; }, close() {} } }; return w; }; });
  await p.locator('tbody tr:first-child [data-action="printInvoice"]').click();
  assert.ok(await p.evaluate(() => window.invoiceHtml.includes('&lt;img src=x onerror=&quot;')));
  assert.equal(await p.evaluate(() => window.ran), undefined);
  assert.equal(await text(p, '#profileName'), evil);
  assert.equal(await p.title(), '42 — Orvanta');
}));

test('sales export: BOM, quoted fields, shortest numbers, formula guard, no notice', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await p.click('#quickReports');
  const csv = async () => {
    await p.evaluate(() => byId('toast').classList.add('hidden'));
    const file = await downloaded(p, () => p.click('text=CSV এক্সপোর্ট'));
    assert.equal(file.name, 'pondrix-sales.csv');
    assert.deepEqual([...file.bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
    return file.bytes.toString('utf8').slice(1);
  };
  const demo = (await csv()).split('\n');
  assert.equal(demo.length, 4);
  assert.equal(demo[0], '"Invoice","Date","Customer","Fish","QtyKg","Rate","Total","Paid","Due"');
  assert.equal(demo[1], '"SA-2026-095","2026-06-08","মেসার্স Vendrel ট্রেডার্স","রুই","100","300","30000","21000","9000"');
  assert.equal(await p.locator('#toast.hidden').count(), 1);

  await p.evaluate(() => {
    state.sales = [
      { invoice: 'SA-1', date: '2026-01-02', customer: 'বড় "ভাই"', fish: '=HYPERLINK("x")', qty: 33.3, rate: 3, total: 33.3 * 3, paid: -1, due: 0.1 + 0.2 },
      { invoice: '+1', date: '-2', customer: '@c', fish: '\tf' },
    ];
  });
  assert.deepEqual((await csv()).split('\n').slice(1), [
    '"SA-1","2026-01-02","বড় ""ভাই""","\'=HYPERLINK(""x"")","33.3","3","99.89999999999999","-1","0.30000000000000004"',
    '"\'+1","\'-2","\'@c","\'\tf","","","","",""',
  ]);
  await p.evaluate(() => { state.sales = []; });
  assert.equal(await csv(), '"Invoice","Date","Customer","Fish","QtyKg","Rate","Total","Paid","Due"');
}));
