// How much to feed today and how long the feed lasts, on a small farm worked out by hand.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, startWith, stored, fillDialog, withPage, toastText, text } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

// বড় পুকুর: 1,000 রুই of 20 g and 600 কাতলা of 30 g; a sampling of রুই at exactly 100 g with
// 90 % alive, then 100 of them harvested: 800 রুই × 100 g × 4 % = 3.2 kg and 600 কাতলা
// (never sampled: their stocking's weight) × 30 g × 5 % = 0.9 kg, 4.1 kg a day. ছোট পুকুর,
// stocked the day before: 2,000 তেলাপিয়া × 5 g × 8 % = 0.8 kg.
function smallFarm(s) {
  s.stockings = [
    { id: 'ST-1', date: '2026-06-01', pond: 'বড় পুকুর', pondId: 'p1', species: 'রুই', fish: 'রুই', count: 1000, avgWeight: 20, price: 3 },
    { id: 'ST-2', date: '2026-06-01', pond: 'বড় পুকুর', pondId: 'p1', species: 'কাতলা', fish: 'কাতলা', count: 600, avgWeight: 30, price: 4 },
    { id: 'ST-3', date: '2026-06-14', pond: 'ছোট পুকুর', pondId: 'p2', species: 'তেলাপিয়া', fish: 'তেলাপিয়া', count: 2000, avgWeight: 5, price: 2 },
  ];
  s.samplings = [{ id: 'SM-1', date: '2026-06-10', pond: 'বড় পুকুর', pondId: 'p1', species: 'রুই', avgWeight: 100, survival: 90 }];
  s.harvests = [{ id: 'HV-1', date: '2026-06-12', pond: 'বড় পুকুর', pondId: 'p1', species: 'রুই', kg: 10, pieces: 100, final: false, rate: 300 }];
  // The last seven days (9 to 15 June): ভাসমান ফিড 70 kg over two days, 10 kg a day of its
  // 500 kg; খৈল 700 kg, 100 a day of 500; ডোবা ফিড 350 kg, 50 a day of 375.
  const fed = (id, date, feed, kg, extra = {}) => ({ id, date, pond: 'বড় পুকুর', feed, kg, time: 'সকাল', worker: 'Mordu', cost: 0, ...extra });
  s.feeding.unshift(fed('F1', '2026-06-10', 'ভাসমান ফিড', 35), fed('F2', '2026-06-14', 'ভাসমান ফিড', 35),
    fed('F3', '2026-06-15', 'ভাসমান ফিড', 500, { cancelled: true }), fed('F4', '2026-06-13', 'খৈল', 700),
    fed('F5', '2026-06-15', 'ডোবা ফিড', 350), fed('F6', '2026-06-08', 'ভাসমান ফিড', 900));
}

async function startFarm(b, p) {
  await p.clock.setFixedTime(new Date('2026-06-15T06:00:00Z'));
  await startWith(b, urls.file, smallFarm);
}

const cropLines = (p, pond) => p.locator('.crop-card', { hasText: pond }).locator('.reportline').evaluateAll((rows) =>
  rows.map((r) => [r.children[0].textContent, r.children[1].textContent]));

test('a crop\'s ration of today, with its basis, after its last sampling line; none without fish', () => withPage(async (b, p) => {
  await startFarm(b, p);
  await p.click('[data-page="production"]');
  const lines = await cropLines(p, 'বড় পুকুর');
  const at = lines.findIndex(([label]) => label === 'শেষ নমুনা');
  assert.deepEqual(lines[at + 1], ['আজকের খাদ্য প্রস্তাব', '৪.১ কেজি']);
  assert.equal(await p.locator('.crop-card', { hasText: 'বড় পুকুর' }).locator('.ration-basis').innerText(),
    'রুই: ৮০০ পিস × ১০০ গ্রাম × ৪%\nকাতলা: ৬০০ পিস × ৩০ গ্রাম × ৫%');
  // Before its first sampling: the stocking's weight.
  assert.deepEqual((await cropLines(p, 'ছোট পুকুর')).find(([label]) => label === 'আজকের খাদ্য প্রস্তাব'), ['আজকের খাদ্য প্রস্তাব', '০.৮ কেজি']);
  assert.equal(await p.locator('.crop-card', { hasText: 'উত্তর পুকুর' }).locator('.ration-basis').count(), 0);
  // Band edges: a weight at a limit takes that band.
  assert.deepEqual(await p.evaluate(() => [10, 10.01, 25, 500, 500.5].map((w) => rateFor(w, feedRates()))), [8, 6, 6, 2, 1.5]);
}));

test('the daily sheet suggests each pond\'s ration and fills it only when asked', () => withPage(async (b, p) => {
  await startFarm(b, p);
  await p.click('[data-page="feeding"]');
  await p.click('#pageActions [data-action="dailyFeedingForm"]');
  const row = (pond) => p.locator('#modalForm .field', { has: p.locator(`label:text-is("${pond}")`) });
  assert.equal(await row('বড় পুকুর').locator('.field-note').innerText(), 'প্রস্তাব: ৪.১ কেজি');
  assert.equal(await row('ছোট পুকুর').locator('.field-note').innerText(), 'প্রস্তাব: ০.৮ কেজি');
  // A pond with no running crop on a farm that keeps crops opens at 0, and says why.
  assert.equal(await row('উত্তর পুকুর').locator('.field-note').innerText(), 'চলতি চাষ নেই');
  // The inputs still open with each pond's latest feeding.
  assert.equal(await row('বড় পুকুর').locator('input').inputValue(), '35');
  assert.equal(await row('উত্তর পুকুর').locator('input').inputValue(), '0');
  await row('উত্তর পুকুর').locator('input').fill('7');
  await p.click('#fillRations');
  assert.equal(await row('বড় পুকুর').locator('input').inputValue(), '4.1');
  assert.equal(await row('ছোট পুকুর').locator('input').inputValue(), '0.8');
  assert.equal(await row('উত্তর পুকুর').locator('input').inputValue(), '0', 'a pond with no running crop is set to 0');
  // The total follows the filled sheet.
  const kgs = await p.locator('#modalForm [name^=pondKg]').evaluateAll((inputs) => inputs.reduce((t, i) => t + Number(i.value), 0));
  assert.equal((await text(p, '#dailyFeedingTotal')).split(' • ')[0], await p.evaluate((total) => 'মোট: ' + kg(total), kgs));
}));

test('the feeding table: defaults until saved, an edited table changes the ration, a bad one is refused', () => withPage(async (b, p) => {
  await startFarm(b, p);
  await p.click('[data-page="settings"]');
  const card = p.locator('#feedRatesForm');
  assert.equal(await card.locator('h3').innerText(), 'খাদ্য প্রয়োগের হার');
  assert.deepEqual(await card.locator('th').allInnerTexts(), ['গড় ওজন (গ্রাম) পর্যন্ত', 'দৈনিক হার (% দেহ-ওজন)']);
  assert.deepEqual(await card.locator('input').evaluateAll((inputs) => inputs.map((i) => i.value)),
    ['10', '8', '25', '6', '50', '5', '100', '4', '250', '3', '500', '2', '1.5']);
  assert.equal(await card.locator('tbody tr').last().locator('td').first().innerText(), 'এর বেশি');
  assert.equal(await card.locator('input[required]').count(), 0);
  // It lies between the settings form and the automatic backup's card.
  assert.deepEqual(await p.locator('#content > *').evaluateAll((els) => els.map((e) => e.id)), ['settingsForm', 'feedRatesForm', 'autoBackupCard']);
  assert.equal(Object.hasOwn((await stored(p)).db.settings, 'feedRates'), false);

  const save = async (values) => {
    for (const [name, value] of Object.entries(values)) await card.locator(`[name=${name}]`).fill(value);
    await p.evaluate(() => byId('toast').classList.add('hidden'));
    await card.locator('[type=submit]').click();
    return toastText(p);
  };
  for (const values of [{ upTo1: '5' }, { upTo1: '10' }, { rate3: '' }, { rate3: '-1' }, { upTo5: '250' }]) {
    assert.equal(await save(values), 'সঠিক হার দিন', JSON.stringify(values));
    assert.equal(Object.hasOwn((await stored(p)).db.settings, 'feedRates'), false);
    await p.click('[data-page="settings"]');
  }
  assert.equal(await save({ rate3: '3' }), 'হার সংরক্ষণ হয়েছে');
  assert.deepEqual((await stored(p)).db.settings.feedRates, [{ upTo: 10, rate: 8 }, { upTo: 25, rate: 6 }, { upTo: 50, rate: 5 },
    { upTo: 100, rate: 3 }, { upTo: 250, rate: 3 }, { upTo: 500, rate: 2 }, { upTo: null, rate: 1.5 }]);
  // 800 রুই × 100 g × 3 % = 2.4 kg, with 0.9 kg of কাতলা.
  await p.click('[data-page="production"]');
  assert.deepEqual((await cropLines(p, 'বড় পুকুর')).find(([label]) => label === 'আজকের খাদ্য প্রস্তাব'), ['আজকের খাদ্য প্রস্তাব', '৩.৩ কেজি']);
  // An odd stored table counts as the defaults.
  await p.evaluate(() => changeFarm(() => { state.settings.feedRates = [{ upTo: 10, rate: 8 }]; }));
  await p.click('[data-page="dashboard"]');
  await p.click('[data-page="production"]');
  assert.deepEqual((await cropLines(p, 'বড় পুকুর')).find(([label]) => label === 'আজকের খাদ্য প্রস্তাব'), ['আজকের খাদ্য প্রস্তাব', '৪.১ কেজি']);
}));

test('days of feed left at the last week\'s pace, and the dashboard\'s alert under a week', () => withPage(async (b, p) => {
  await startFarm(b, p);
  await p.click('[data-page="feed"]');
  const days = await p.locator('.stock-card').evaluateAll((cards) => cards.map((c) => [c.querySelector('b').textContent, c.querySelector('.feed-days')?.textContent ?? null]));
  assert.deepEqual(days, [['ভাসমান ফিড', 'আর প্রায় ৫০ দিন'], ['ডোবা ফিড', 'আর প্রায় ৭ দিন'], ['খৈল', 'আর প্রায় ৫ দিন'], ['ভুসি', null], ['ফিশ মিল', null]]);
  await p.click('[data-page="dashboard"]');
  const alerts = await p.locator('.card', { hasText: 'স্টক সতর্কতা' }).locator('.notice').allInnerTexts();
  assert.deepEqual(alerts, ['⚠️ ভুসি — 8 বস্তা', '⚠️ ফিশ মিল — 6 বস্তা', '⚠️ খৈল — ৫ দিনের খাদ্য বাকি']);
}));
