import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, startWith, stored, fillDialog, submitDialog, text, withPage, toastText } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

// Three ponds made in the order বড় পুকুর, ছোট পুকুর, উত্তর পুকুর (new ponds go to the front of
// the list, and the sheet reads them oldest first): the first two fed before (the newest
// entry of each counts), the third never.
function threePonds(s) {
  s.ponds = s.ponds.slice(0, 3).reverse();
  s.feeding.push({ id: 'old', date: '2026-06-01', pond: 'বড় পুকুর', feed: 'খৈল', kg: 99, time: 'সকাল', worker: 'X', cost: 1 });
}

async function openSheet(p) {
  await p.click('[data-page="feeding"]');
  await p.click('[data-action="dailyFeedingForm"]');
}

const sheet = (p) => p.evaluate(() => ({
  title: byId('modalTitle').textContent,
  ponds: [...document.querySelectorAll('#modalForm [name^="pondKg"]')].map((i) => [i.labels[0].textContent, i.value]),
  feeds: [...document.querySelectorAll('#modalForm [name^="pondFeed"]')].map((s) => s.value),
  total: byId('dailyFeedingTotal').textContent,
}));

test('a day\'s feeding: one entry per pond fed, in pond order, priced from the feed, one lowering of the bags', () => withPage(async (b, p) => {
  await startWith(b, urls.file, threePonds);
  await p.click('[data-page="feeding"]');
  assert.deepEqual(await p.locator('#pageActions button').allInnerTexts(), ['+ প্রয়োগ যোগ', '+ দৈনিক খাদ্য']);
  await openSheet(p);
  // ভাসমান ফিড: 2,450 ৳ a bag of 25 kg, 98 ৳ a kilogram; ডোবা ফিড 72 ৳. Each pond starts
  // with the feed it was last given, the third with the sheet's.
  assert.deepEqual(await sheet(p), {
    title: 'দৈনিক খাদ্য প্রয়োগ',
    ponds: [['বড় পুকুর', '20'], ['ছোট পুকুর', '15'], ['উত্তর পুকুর', '0']],
    feeds: ['ভাসমান ফিড', 'ডোবা ফিড', 'ভাসমান ফিড'],
    total: 'মোট: ৩৫ কেজি • ৩,০৪০ ৳',
  });
  assert.deepEqual(await p.evaluate(() => [...document.querySelectorAll('#modalForm .field label')].slice(0, 4).map((l) => l.textContent)),
    ['তারিখ', 'খাদ্য', 'সময়', 'কর্মচারী']);
  assert.equal(await p.inputValue('[name=time]'), 'সকাল ৮টা');
  await p.selectOption('[name=feed]', { label: 'ডোবা ফিড' }); // every row the owner left follows
  assert.equal((await sheet(p)).total, 'মোট: ৩৫ কেজি • ২,৫২০ ৳');
  await p.selectOption('[name=feed]', { label: 'ভাসমান ফিড' });
  await p.fill('[name=pondKg0]', '12.5');
  await p.fill('[name=pondKg1]', '0');
  await p.fill('[name=pondKg2]', '7.3');
  assert.equal((await sheet(p)).total, 'মোট: ১৯.৮ কেজি • ১,৯৪০.৪ ৳');
  const before = (await stored(p)).db.feeding.length;
  await fillDialog(p, { date: '2026-06-09', worker: 'Mordu' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  const db = (await stored(p)).db;
  assert.equal(db.feeding.length, before + 2);
  const [first, second] = db.feeding;
  assert.match(first.id, /^FG-/);
  assert.deepEqual({ ...first, id: 0 }, { id: 0, date: '2026-06-09', pond: 'বড় পুকুর', feed: 'ভাসমান ফিড', kg: 12.5, time: 'সকাল ৮টা', worker: 'Mordu', cost: 1225 });
  assert.deepEqual({ ...second, id: 0 }, { id: 0, date: '2026-06-09', pond: 'উত্তর পুকুর', feed: 'ভাসমান ফিড', kg: 7.3, time: 'সকাল ৮টা', worker: 'Mordu', cost: 715.4 });
  assert.equal(db.feed[0].bags, 19.21); // 20 - 19.8 / 25, to two decimals
  assert.equal(await p.locator('#content tbody tr').count(), before + 2);

  // The single dialog stores the same entry for the same input.
  await p.click('[data-action="feedingForm"]');
  await fillDialog(p, { date: '2026-06-09', pond: 'বড় পুকুর', feed: 'ভাসমান ফিড', kg: '12.5', time: 'সকাল ৮টা', worker: 'Mordu', cost: '1225' });
  const [single] = (await stored(p)).db.feeding;
  assert.deepEqual(Object.entries({ ...single, id: 0 }), Object.entries({ ...first, id: 0 }));

  // The next sheet starts from what was just fed.
  await openSheet(p);
  assert.deepEqual((await sheet(p)).ponds.map(([, v]) => v), ['12.5', '15', '7.3']);
}));

test('a day\'s feeding refuses bad sheets and changes nothing', () => withPage(async (b, p) => {
  await startWith(b, urls.file, threePonds);
  const before = await stored(p);
  await openSheet(p);
  await p.selectOption('[name=feed]', { label: 'ভাসমান ফিড' }); // every row: ভাসমান ফিড
  for (const [values, message] of [
    [{ pondKg0: '-1', pondKg1: '5', pondKg2: '0' }, 'সঠিক পরিমাণ দিন'],
    [{ pondKg0: '0', pondKg1: '0', pondKg2: '0' }, 'সঠিক পরিমাণ দিন'],
    [{ pondKg0: '300', pondKg1: '200', pondKg2: '0.5' }, 'খাদ্য স্টক পর্যাপ্ত নয় — ভাসমান ফিড: দরকার ৫০০.৫ কেজি, আছে ৫০০ কেজি'],
  ]) {
    await fillDialog(p, { worker: 'Mordu', ...values });
    assert.equal(await toastText(p), message, JSON.stringify(values));
    assert.equal(await p.locator('#modal.hidden').count(), 0, 'the dialog stays open');
    assert.deepEqual(await stored(p), before);
  }
  // An empty worker is stopped by the browser.
  await fillDialog(p, { worker: '', pondKg0: '1' }, { refused: true });
  assert.equal(await p.locator('#toast.hidden').count(), 1);
  // Exactly the stock is allowed.
  await fillDialog(p, { worker: 'Mordu', pondKg0: '300', pondKg1: '200', pondKg2: '0' });
  assert.equal((await stored(p)).db.feed[0].bags, 0);

  await p.evaluate(() => { state.ponds = []; renderPage(); byId('toast').classList.add('hidden'); });
  await p.click('[data-action="dailyFeedingForm"]');
  assert.equal(await toastText(p), 'আগে পুকুর যোগ করুন');
  assert.equal(await p.locator('#modal.hidden').count(), 1);
}));

test('a day\'s feeding from the keyboard: Tab walks the ponds, Bengali digits count, Enter saves', () => withPage(async (b, p) => {
  await startWith(b, urls.http, threePonds);
  await p.evaluate(() => { state.ponds[0].name = '<b>উত্তর</b>'; });
  await openSheet(p);
  assert.equal((await sheet(p)).ponds[2][0], '<b>উত্তর</b>', 'a pond name is shown as text');
  await p.focus('[name=worker]');
  await p.keyboard.type('Mordu');
  const walked = [];
  for (let i = 0; i < 3; i++) {
    await p.keyboard.press('Tab');
    walked.push(await p.evaluate(() => document.activeElement.name));
    await p.keyboard.press('Control+A');
    await p.keyboard.insertText('১' + i);
    await p.keyboard.press('Tab');
    walked.push(await p.evaluate(() => document.activeElement.name));
  }
  assert.deepEqual(walked, ['pondKg0', 'pondFeed0', 'pondKg1', 'pondFeed1', 'pondKg2', 'pondFeed2']);
  // 10 kg and 12 kg of ভাসমান ফিড, 11 kg of ডোবা ফিড.
  assert.equal((await sheet(p)).total, 'মোট: ৩৩ কেজি • ২,৯৪৮ ৳');
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.keyboard.press('Enter');
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  assert.deepEqual((await stored(p)).db.feeding.slice(0, 3).map((f) => [f.pond, f.kg]),
    [['বড় পুকুর', 10], ['ছোট পুকুর', 11], ['<b>উত্তর</b>', 12]]);
}));
