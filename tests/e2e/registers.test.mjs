import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, pageAddresses, start, startWith, stored, fillDialog, text, withPage, toastText } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });


const cells = (p, row) => p.locator(`tbody tr:nth-child(${row}) td`).allInnerTexts();

test('ponds: add first, edit in place, status tags, required inputs', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => { s.ponds[2].status = 'শুকনো'; s.ponds[0].secret = { keep: true }; s.extra = 1; s.settings.zoom = 2; });
  await p.click('[data-page="ponds"]');
  assert.deepEqual(await p.locator('tbody .tag').evaluateAll((tags) => tags.map((t) => t.className)),
    ['tag ok', 'tag ok', 'tag warn', 'tag ok', 'tag warn', 'tag warn', 'tag ok', 'tag ok']);

  await p.click('text=+ পুকুর যোগ');
  assert.equal(await text(p, '#modalTitle'), 'নতুন পুকুর');
  assert.equal(await p.inputValue('[name=owner]'), 'Ramsel');
  await p.fill('[name=name]', 'পূর্ব <b>&amp;</b> "পুকুর"');
  await p.click('#modalForm [type=submit]');
  assert.equal(await p.locator('#modal.hidden').count(), 0, 'area and depth still empty');
  await fillDialog(p, { area: '-12.25', depth: '6.5', status: 'খালি' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  const first = await cells(p, 1);
  assert.deepEqual(first.slice(0, 3).concat(first[6]), ['পূর্ব <b>&amp;</b> "পুকুর"', '-12.25 শতক', '6.5 ফিট', 'খালি']);
  const saved = (await stored(p)).db;
  assert.match(saved.ponds[0].id, /^P-/);
  assert.deepEqual([saved.ponds[0].area, saved.ponds[0].depth, saved.ponds[0].fishKg], [-12.25, 6.5, 0]);

  // Edit the demo pond p1: same id, same place, unknown keys kept.
  await p.locator('tbody tr:nth-child(2) [data-action]:not([data-action="del"])').click();
  assert.equal(await text(p, '#modalTitle'), 'পুকুর সম্পাদনা');
  await fillDialog(p, { name: 'বড় পুকুর ২', fishKg: '3100.5' });
  // Edit the pond with an unknown status: it opens on "ভালো" and saves it.
  await p.locator('tbody tr:nth-child(4) [data-action]:not([data-action="del"])').click();
  assert.equal(await p.locator('[name=status]').inputValue(), 'ভালো');
  await fillDialog(p, {});
  // The name with markup opens literally in its edit dialog.
  await p.locator('tbody tr:nth-child(1) [data-action]:not([data-action="del"])').click();
  assert.equal(await p.inputValue('[name=name]'), 'পূর্ব <b>&amp;</b> "পুকুর"');
  await p.click('#modalCancel');

  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  const after = await p.evaluate(() => state);
  assert.deepEqual(after.ponds[1], { id: 'p1', name: 'বড় পুকুর ২', area: 50, depth: 6, fishKg: 3100.5,
    stockDate: '2026-03-12', owner: 'Ramsel', status: 'ভালো', secret: { keep: true } });
  assert.equal(after.ponds[3].status, 'ভালো');
  assert.deepEqual([after.extra, after.settings.zoom, after.ponds.length], [1, 2, 9]);
}));

test('fish, fry and medicine: cards, table, dialogs and delete', () => withPage(async (b, p) => {
  await start(b, urls.http);
  await p.click('[data-page="fish"]');
  await p.click('text=+ মাছ স্টক');
  assert.equal(await text(p, '#modalTitle'), 'মাছ স্টক যোগ');
  assert.equal(await p.inputValue('[name=avgWeight]'), '1');
  await fillDialog(p, { name: 'কৈ', kg: '0', avgWeight: '0.05', price: '-1.5', pond: 'বড়' });
  const card = p.locator('.stock-card').first();
  assert.equal(await card.locator('.tag.ok').innerText(), 'স্টক');
  assert.equal(await card.locator('.big').innerText(), '০ কেজি');
  assert.equal(await card.locator('.small').first().innerText(), 'গড় ওজন 0.05 কেজি • দাম -১.৫ ৳/কেজি');

  await p.click('[data-page="fry"]');
  assert.deepEqual(await cells(p, 1), ['রুই', '১০,০০০ পিস', '২ ইঞ্চি', '৩.৫ ৳', 'মৌলভীবাজার হ্যাচারি', 'ক্রয় সম্পাদনা মুছুন']);
  await p.locator('tbody tr:nth-child(1) [data-action="fryForm"]').click();
  assert.equal(await text(p, '#modalTitle'), 'পোনা সম্পাদনা');
  await fillDialog(p, { qty: '9500' });
  assert.equal((await cells(p, 1))[1], '৯,৫০০ পিস');

  await p.click('[data-page="medicine"]');
  assert.equal(await p.locator('.stock-card').first().innerText(),
    'চুন\nমজুত ১০ বস্তা • প্রয়োগ ২৫ কেজি\n১৫ মে, ২০২৬ • বড় পুকুর\n৮০০ ৳\nসম্পাদনা\nমুছুন');
  p.once('dialog', (d) => d.accept());
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.locator('.stock-card').first().locator('[data-action="del"]').click();
  assert.equal(await toastText(p), 'মুছে ফেলা হয়েছে');
  assert.deepEqual((await stored(p)).db.medicine.map((m) => m.id), ['m2', 'm3', 'm4']);
}));

test('feed cards: low mark, bar width and colour', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.feed = [['a', 5], ['b', 5.01], ['c', 25], ['d', 0]].map(([id, bags]) => ({ id, name: id, bags, kgPerBag: 25, buyPrice: 100 }));
  });
  await p.click('[data-page="feed"]');
  const look = await p.locator('.stock-card').evaluateAll((cards) => cards.map((c) => ({
    low: c.classList.contains('low'), tag: c.querySelector('.tag')?.textContent ?? '',
    width: c.querySelector('.bar > div').style.width, colour: c.querySelector('.bar > div').style.background,
  })));
  assert.deepEqual(look, [
    { low: true, tag: 'LOW', width: '25%', colour: 'var(--amber)' },
    { low: false, tag: '', width: '25.05%', colour: 'var(--teal)' },
    { low: false, tag: '', width: '100%', colour: 'var(--teal)' },
    { low: true, tag: 'LOW', width: '0%', colour: 'var(--amber)' },
  ]);
  assert.equal(await p.locator('.stock-card .big').first().innerText(), '৫ বস্তা');
}));

test('feeding takes kilograms out of the first feed of that name', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.feed = [
      { id: 'a', name: 'ভাসমান', bags: 20, kgPerBag: 25 },
      { id: 'b', name: 'মিল', bags: 6, kgPerBag: 30 },
      { id: 'c', name: 'ভাসমান', bags: 9, kgPerBag: 25 },
      { id: 'd', name: ' ফাঁকা  নাম', bags: 9, kgPerBag: 25 },
      { id: 'e', name: 'শূন্য', bags: 3, kgPerBag: 0 },
    ];
  });
  const bags = (id) => p.evaluate((i) => state.feed.find((f) => f.id === i).bags, id);
  const feedOnce = async (feed, kgs) => {
    await p.click('#quickFeeding');
    assert.equal(await text(p, '#modalTitle'), 'খাদ্য প্রয়োগ যোগ');
    await fillDialog(p, { feed, kg: kgs, worker: 'Mordu' });
    return toastText(p);
  };
  const cases = [
    ['ভাসমান', '20', 'সংরক্ষণ হয়েছে', 'a', 19.2],
    ['মিল', '10', 'সংরক্ষণ হয়েছে', 'b', 5.67],
    ['মিল', '170.1', 'সংরক্ষণ হয়েছে', 'b', 0],
    ['ভাসমান', '-25', 'সংরক্ষণ হয়েছে', 'a', 20.2],
    ['ভাসমান', '0', 'সংরক্ষণ হয়েছে', 'a', 20.2],
    ['শূন্য', '-5', 'সংরক্ষণ হয়েছে', 'e', 3],
    ['শূন্য', '1', 'খাদ্য স্টক পর্যাপ্ত নয়', 'e', 3],
    // The option carries the name exactly, its spaces included: the feed is found.
    ['ফাঁকা নাম', '1', 'সংরক্ষণ হয়েছে', 'd', 8.96],
  ];
  for (const [feed, kgs, notice, id, left] of cases) {
    assert.equal(await feedOnce(feed, kgs), notice, `${feed} ${kgs}`);
    assert.equal(await bags(id), left, `${feed} ${kgs}`);
    if (notice !== 'সংরক্ষণ হয়েছে') await p.click('#modalCancel');
  }
  assert.equal(await bags('c'), 9, 'the second feed of the same name is untouched');
  const entries = await p.evaluate(() => state.feeding);
  assert.equal(entries.length, 10);
  assert.equal(entries[0].feed, ' ফাঁকা  নাম', 'the feed\'s own name');
  assert.deepEqual({ ...entries[1], id: entries[1].id.slice(0, 3) }, {
    id: 'FG-', date: await p.evaluate(() => today()), pond: 'বড় পুকুর', feed: 'শূন্য', kg: -5,
    time: 'সকাল ৮টা', worker: 'Mordu', cost: 0,
  });
}));

test('feeding: whole stock accepted, one more kilo refused, delete returns nothing, no ponds', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => { s.feed = [{ id: 'm', name: 'মিল', bags: 6, kgPerBag: 30 }]; s.ponds = []; });
  await p.click('[data-page="feeding"]');
  await p.click('text=+ প্রয়োগ যোগ');
  await fillDialog(p, { kg: '181', worker: 'A' });
  assert.equal(await toastText(p), 'খাদ্য স্টক পর্যাপ্ত নয়');
  assert.equal(await p.evaluate(() => state.feed[0].bags), 6);
  await p.fill('[name=worker]', '');
  await fillDialog(p, { kg: '180' }, { refused: true });
  assert.equal(await p.locator('#modal.hidden').count(), 0, 'worker is required');
  await fillDialog(p, { worker: 'A', cost: '750.5' });
  assert.equal(await p.evaluate(() => state.feed[0].bags), 0);
  const row = await cells(p, 1);
  assert.deepEqual([row[1], row[2], row[3], row[6], row[7]], ['', 'মিল', '১৮০ কেজি', '৭৫০.৫ ৳', 'মুছুন বাতিল']);
  assert.equal((await stored(p)).db.feeding[0].pond, null);
  p.once('dialog', (d) => d.accept());
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.locator('tbody tr:nth-child(1) [data-action="del"]').click();
  assert.equal(await toastText(p), 'মুছে ফেলা হয়েছে');
  assert.equal(await p.evaluate(() => [state.feeding.length, state.feed[0].bags].join()), '3,0');
}));
