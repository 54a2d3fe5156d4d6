// A season as a new owner keeps it: a feeding corrected, a sale priced by itself, plain
// Bengali messages, pond names offered, a sheet of several feeds, a printed report that
// says whose it is, and purchases whose failed save leaves nothing behind.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, startWith, stored, fillDialog, text, withPage, toastText, failSaves, submitDialog } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const reportLines = (p, heading) => p.locator(`.card:has(h3:text-is("${heading}")) .reportline`).evaluateAll((rows) =>
  rows.map((r) => [r.children[0].textContent, r.children[1].textContent]));

// The demo fed বড় পুকুর 20 kg of ভাসমান ফিড (98 ৳ a kilogram) on 8 June; a 60 kg entry
// typed by mistake on 9 June follows, and a crop, so the pond's card shows the feed eaten.
test('a mistaken feeding is cancelled: its feed comes back, it counts nowhere, and it stays listed', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.stockings = [{ id: 'ST-1', date: '2026-06-01', pond: 'বড় পুকুর', species: 'রুই', count: 1000, avgWeight: 10 }];
    s.feeding.unshift({ id: 'FG-wrong', date: '2026-06-09', pond: 'বড় পুকুর', feed: 'ভাসমান ফিড', kg: 60, time: 'সকাল', worker: 'A', cost: 5880 });
  });
  await p.click('[data-page="feeding"]');
  const first = p.locator('#content tbody tr').first();
  assert.deepEqual(await first.locator('button').allInnerTexts(), ['মুছুন', 'বাতিল']);
  assert.equal(await first.locator('[data-action="feedingCancel"]').getAttribute('class'), 'secondary');

  // Not confirmed: nothing.
  const before = await stored(p);
  let asked = '';
  p.once('dialog', (d) => { asked = d.message(); d.dismiss(); });
  await first.locator('[data-action="feedingCancel"]').click();
  assert.equal(asked, 'এই খাদ্য প্রয়োগ বাতিল করবেন? খাদ্য স্টকে ফেরত যাবে।');
  assert.deepEqual(await stored(p), before);

  p.once('dialog', (d) => d.accept());
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await first.locator('[data-action="feedingCancel"]').click();
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  const { db } = await stored(p);
  assert.deepEqual(db.feeding[0], { ...before.db.feeding[0], cancelled: true });
  assert.equal(db.feed[0].bags, 22.4); // 20 + 60 / 25
  assert.equal(await first.getAttribute('class'), 'cancelled feeding-struck');
  assert.equal(await first.locator('td').last().innerText(), 'বাতিল');
  assert.equal(await first.locator('button').count(), 0);
  assert.equal(await first.locator('td').nth(3).evaluate((td) => getComputedStyle(td).textDecorationLine), 'line-through');

  // Counted nowhere: the reports, the feed by pond, the crop, the next sheet.
  await p.click('[data-page="reports"]');
  assert.deepEqual((await reportLines(p, 'স্টক সামারি'))[2], ['খাদ্য প্রয়োগ খরচ', '২,০২০ ৳']); // 980 + 600 + 440
  assert.deepEqual((await reportLines(p, 'পুকুর অনুযায়ী খাদ্য'))[0], ['বড় পুকুর', '২০ কেজি • ৯৮০ ৳']);
  await p.click('[data-page="production"]');
  assert.match(await p.locator('.crop-card').first().innerText(), /খাদ্য\s+২০ কেজি/);
  await p.click('[data-page="feeding"]');
  await p.click('[data-action="dailyFeedingForm"]');
  assert.equal(await p.inputValue('#modalForm .field:has(label:text-is("বড় পুকুর")) input'), '20');
  await p.keyboard.press('Escape');

  // A second cancel, from a window that still shows the button, is refused and changes nothing.
  p.once('dialog', (d) => d.accept());
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.evaluate(() => feedingCancel('FG-wrong'));
  assert.equal(await toastText(p), 'এই খাদ্য প্রয়োগ আগেই বাতিল হয়েছে');
  assert.equal((await stored(p)).db.feed[0].bags, 22.4);
}));

test('a feeding cancel whose save fails changes nothing; odd stored marks and unknown feeds', () => withPage(async (b, p) => {
  await startWith(b, urls.http, (s) => {
    s.feeding.unshift({ id: 'FG-wrong', date: '2026-06-09', pond: 'বড় পুকুর', feed: 'ভাসমান ফিড', kg: 60, time: 'সকাল', worker: 'A', cost: 5880 });
    s.feeding.push({ id: 'FG-text', date: '2026-06-02', pond: 'ছোট পুকুর', feed: 'ডোবা ফিড', kg: 5, cost: 360, cancelled: 'yes' });
    s.feeding.push({ id: 'FG-num', date: '2026-06-02', pond: 'ছোট পুকুর', feed: 'ডোবা ফিড', kg: 5, cost: 360, cancelled: 1 });
    s.feeding.push({ id: 'FG-gone', date: '2026-06-02', pond: 'ছোট পুকুর', feed: 'পুরোনো ফিড', kg: 5, cost: 100 });
  });
  await p.click('[data-page="reports"]');
  // Only `true` cancels: both odd marks still count (2,020 + 5,880 + 720 + 100).
  assert.deepEqual((await reportLines(p, 'স্টক সামারি'))[2], ['খাদ্য প্রয়োগ খরচ', '৮,৭২০ ৳']);
  await p.click('[data-page="feeding"]');
  assert.equal(await p.locator('[data-action="feedingCancel"]').count(), 7);

  const memory = await p.evaluate(() => JSON.stringify(state));
  await failSaves(p);
  p.once('dialog', (d) => d.accept());
  await p.locator('[data-action="feedingCancel"][data-id="FG-wrong"]').click();
  assert.equal(await toastText(p), 'disk full');
  assert.equal(await p.evaluate(() => JSON.stringify(state)), memory);
}));

test('a feed named by no stock gets nothing back when its feeding is cancelled', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.feeding.unshift({ id: 'FG-gone', date: '2026-06-02', pond: 'ছোট পুকুর', feed: 'পুরোনো ফিড', kg: 5, cost: 100 });
  });
  const feed = (await stored(p)).db.feed;
  await p.click('[data-page="feeding"]');
  p.once('dialog', (d) => d.accept());
  await p.locator('[data-action="feedingCancel"][data-id="FG-gone"]').click();
  await toastText(p);
  const { db } = await stored(p);
  assert.deepEqual(db.feed, feed);
  assert.equal(db.feeding[0].cancelled, true);
}));

test('the sale dialog prices itself: the rate follows the fish until typed, and a live total', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await p.click('[data-page="sales"]');
  await p.click('text=+ নতুন বিক্রয়');
  const line = () => text(p, '#saleTotal');
  assert.equal(await line(), 'মোট: ০ ৳ • বাকি: ০ ৳');
  await p.fill('[name=qty]', '12.5');
  assert.equal(await line(), 'মোট: ৩,৫০০ ৳ • বাকি: ৩,৫০০ ৳'); // রুই at 280
  await p.selectOption('[name=fish]', { label: 'কাতলা' });
  assert.equal(await p.inputValue('[name=rate]'), '320');
  assert.equal(await line(), 'মোট: ৪,০০০ ৳ • বাকি: ৪,০০০ ৳');
  await p.fill('[name=paid]', '1500');
  assert.equal(await line(), 'মোট: ৪,০০০ ৳ • বাকি: ২,৫০০ ৳');
  await p.fill('[name=paid]', '9000');
  assert.equal(await line(), 'মোট: ৪,০০০ ৳ • বাকি: ০ ৳', 'overpaid owes nothing');
  // Typed by the owner, the rate stays whatever fish is chosen next.
  await p.fill('[name=rate]', '300');
  await p.selectOption('[name=fish]', { label: 'মৃগেল' });
  assert.equal(await p.inputValue('[name=rate]'), '300');
  assert.equal(await line(), 'মোট: ৩,৭৫০ ৳ • বাকি: ০ ৳');
  await submitDialog(p);
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  const [sale] = (await stored(p)).db.sales;
  assert.deepEqual([sale.fish, sale.rate, sale.total, sale.due], ['মৃগেল', 300, 3750, 0]);
}));

test('the cancel dialog says what its buttons do; every other dialog keeps its own', () => withPage(async (b, p) => {
  await start(b, urls.http);
  const buttons = () => p.evaluate(() => [byId('modalSubmit').textContent, byId('modalCancel').textContent, byId('modalClose').getAttribute('aria-label')]);
  await p.click('[data-page="sales"]');
  await p.locator('[data-action="saleCancelForm"]').first().click();
  assert.equal(await text(p, '#modalTitle'), 'বিক্রয় বাতিল');
  assert.deepEqual(await buttons(), ['বিক্রয় বাতিল করুন', 'ফিরে যান', 'ফিরে যান']);
  await p.click('#modalCancel');
  assert.equal(await p.locator('#modal.hidden').count(), 1);
  assert.equal((await stored(p)).db, null, 'nothing saved');
  await p.click('text=+ নতুন বিক্রয়');
  assert.deepEqual(await buttons(), ['সংরক্ষণ', 'বাতিল', 'বাতিল']);
}));

test('the browser\'s checks speak Bengali in an English browser, and clear as the input changes', () => withPage(async (b, p) => {
  await start(b, urls.file);
  assert.equal(await p.evaluate(() => navigator.language), 'en-US');
  const message = (selector) => p.locator(selector).evaluate((i) => i.validationMessage);
  await p.click('[data-page="ponds"]');
  await p.click('text=+ পুকুর যোগ');
  await p.fill('[name=name]', '');
  await submitDialog(p);
  assert.equal(await message('[name=name]'), 'এই ঘরটি পূরণ করুন');
  await p.locator('[name=name]').pressSequentially('নতুন');
  assert.equal(await message('[name=name]'), '', 'cleared as soon as the input changes');
  // Something a number input cannot read, and a value under an input's minimum.
  await p.fill('[name=area]', '');
  await p.focus('[name=area]');
  await p.keyboard.type('e');
  await submitDialog(p);
  assert.equal(await message('[name=area]'), 'সঠিক সংখ্যা লিখুন');
  await p.fill('[name=area]', '-5');
  await p.locator('[name=area]').evaluate((i) => { i.min = '0'; });
  await submitDialog(p);
  assert.equal(await message('[name=area]'), 'সঠিক পরিমাণ দিন');
  assert.equal(await p.locator('#modal.hidden').count(), 0, 'the dialog stays open');
  await p.keyboard.press('Escape');

  await p.click('[data-page="settings"]');
  await p.fill('[name=lowStock]', '');
  await p.focus('[name=lowStock]');
  await p.keyboard.type('e');
  await p.click('#settingsForm [type=submit]');
  assert.equal(await message('[name=lowStock]'), 'সঠিক সংখ্যা লিখুন');
}, { locale: 'en-US' }));

test('pond names are offered where a pond is typed, and any other text is still taken', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => { s.ponds.push({ id: 'px', name: '<i>নতুন</i> পুকুর' }, { id: 'py', name: 'বড় পুকুর' }); });
  const offered = () => p.evaluate(() => {
    const input = document.querySelector('#modalForm [name=pond]');
    return [...input.list.options].map((o) => o.value);
  });
  // Each name once, in the ponds' order.
  const ponds = [...new Set((await stored(p)).db.ponds.map((x) => x.name))];
  assert.deepEqual(ponds.slice(-2), ['লিজ পুকুর', '<i>নতুন</i> পুকুর']);
  await p.click('[data-page="fish"]');
  await p.click('text=+ মাছ স্টক');
  assert.deepEqual(await offered(), ponds);
  await fillDialog(p, { name: 'শিং', pond: 'বড়, ছোট' });
  assert.equal((await stored(p)).db.fish[0].pond, 'বড়, ছোট');
  await p.click('[data-page="medicine"]');
  await p.click('text=+ ঔষধ/চুন যোগ');
  // Lime is spread over every pond at once.
  assert.deepEqual(await offered(), [...ponds, 'সব পুকুর']);
}));

test('a sheet of several feeds lowers each by its own total, and is refused whole when one is short', () => withPage(async (b, p) => {
  // Made in the order বড়, ছোট, উত্তর: the sheet lists them so.
  await startWith(b, urls.file, (s) => { s.ponds = s.ponds.slice(0, 3).reverse(); });
  await p.click('[data-page="feeding"]');
  await p.click('[data-action="dailyFeedingForm"]');
  // A row the owner changed keeps its feed when the sheet's feed changes.
  await p.selectOption('[name=pondFeed2]', { label: 'খৈল' });
  await p.selectOption('[name=feed]', { label: 'ভুসি' });
  assert.deepEqual(await p.locator('[name^="pondFeed"]').evaluateAll((s) => s.map((x) => x.value)), ['ভুসি', 'ভুসি', 'খৈল']);
  const before = await stored(p);
  // ডোবা ফিড holds 375 kg: 300 + 100 is too much, though each row alone is not.
  await p.selectOption('[name=pondFeed0]', { label: 'ডোবা ফিড' });
  await p.selectOption('[name=pondFeed1]', { label: 'ডোবা ফিড' });
  await fillDialog(p, { worker: 'Mordu', pondKg0: '300', pondKg1: '100', pondKg2: '50' });
  assert.equal(await toastText(p), 'খাদ্য স্টক পর্যাপ্ত নয় — ডোবা ফিড: দরকার ৪০০ কেজি, আছে ৩৭৫ কেজি');
  assert.deepEqual(await stored(p), before);
  // ডোবা ফিড 72 ৳ a kilogram, খৈল 44 ৳.
  await p.fill('[name=pondKg1]', '50');
  assert.equal(await text(p, '#dailyFeedingTotal'), 'মোট: ৪০০ কেজি • ২৭,৪০০ ৳');
  await fillDialog(p, { date: '2026-06-10' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  const { db } = await stored(p);
  assert.deepEqual(db.feeding.slice(0, 3).map((f) => [f.pond, f.feed, f.kg, f.cost]), [
    ['বড় পুকুর', 'ডোবা ফিড', 300, 21600], ['ছোট পুকুর', 'ডোবা ফিড', 50, 3600], ['উত্তর পুকুর', 'খৈল', 50, 2200]]);
  assert.deepEqual(db.feed.map((f) => f.bags), [20, 1, 9, 8, 6]); // 15 - 350 / 25; 10 - 50 / 50
}));

test('a printed report says whose it is and for when, dark on white; the screen does not show it', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-15T06:00:00Z'));
  await startWith(b, urls.file, (s) => { s.settings.farmName = 'নদী <ফার্ম>'; });
  await p.click('[data-page="reports"]');
  assert.equal(await p.locator('.print-head').isVisible(), false);
  await p.selectOption('#reportPeriod', 'thisMonth');
  await p.emulateMedia({ media: 'print' });
  const head = p.locator('.print-head');
  assert.equal(await head.isVisible(), true);
  assert.equal(await head.locator('h2').innerText(), 'নদী <ফার্ম>');
  assert.deepEqual(await head.locator('p').allInnerTexts(), [
    'মাছের খামার, মৌলভীবাজার, সিলেট\n01000000000', 'সময়: এই মাস (০১ জুন, ২০২৬ – ৩০ জুন, ২০২৬)', 'ছাপার তারিখ: ১৫ জুন, ২০২৬']);
  const colours = await p.evaluate(() => [...document.querySelectorAll('#content *')]
    .filter((el) => el.childNodes.length && [...el.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim()))
    .map((el) => getComputedStyle(el).color));
  assert.ok(colours.length > 40);
  assert.deepEqual([...new Set(colours)], ['rgb(0, 0, 0)'], 'every text dark');
  assert.equal(await p.locator('.card').first().evaluate((el) => getComputedStyle(el).backgroundColor), 'rgb(255, 255, 255)');
  await p.emulateMedia({ media: 'screen' });
  await p.selectOption('#reportPeriod', 'all');
  await p.emulateMedia({ media: 'print' });
  assert.equal(await head.locator('p').nth(1).innerText(), 'সময়: সব সময়');
}));

test('a purchase whose save fails leaves the stock and the expense book as stored', () => withPage(async (b, p) => {
  await start(b, urls.file);
  const memory = await p.evaluate(() => JSON.stringify(state));
  await failSaves(p);
  for (const [page, form, values] of [
    ['feed', 'feedPurchaseForm', { quantity: '3', price: '2500', party: 'আকিজ' }],
    ['fry', 'fryPurchaseForm', { quantity: '3000', price: '4', party: 'সিলেট হ্যাচারি' }],
  ]) {
    await p.click(`[data-page="${page}"]`);
    await p.locator(`[data-action="${form}"]`).first().click();
    await fillDialog(p, values);
    assert.equal(await toastText(p), 'disk full');
    assert.equal(await p.evaluate(() => JSON.stringify(state)), memory, page);
    await p.keyboard.press('Escape');
  }
}));
