import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, startWith, stored, fillDialog, text, withPage, toastText, downloaded, restore, failSaves } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

// One pond, two species stocked on two days, samplings (two of one day: the first in
// stored order counts), a partial harvest, feedings inside and outside the crop (more than
// sixty days before its stocking).
function crop(s) {
  const pond = 'বড় পুকুর';
  s.stockings = [
    { id: 'ST-2', date: '2026-03-05', pond, species: 'কাতলা', count: 1000, avgWeight: 20 },
    { id: 'ST-1', date: '2026-03-01', pond, species: 'রুই', count: 2000, avgWeight: 10 },
  ];
  s.samplings = [
    { id: 'SM-4', date: '2026-05-01', pond, species: 'রুই', avgWeight: 400, survival: 80 },
    { id: 'SM-3', date: '2026-05-01', pond, species: 'রুই', avgWeight: 999, survival: 50 },
    { id: 'SM-2', date: '2026-05-01', pond, species: 'কাতলা', avgWeight: 500, survival: 95 },
    { id: 'SM-1', date: '2026-04-01', pond, species: 'রুই', avgWeight: 200, survival: 90 },
    { id: 'SM-0', date: '2026-02-01', pond, species: 'রুই', avgWeight: 5000, survival: 1 },
  ];
  s.harvests = [{ id: 'HV-1', date: '2026-05-10', pond, species: 'রুই', kg: 100, final: false }];
  s.feeding = [
    { id: 'f1', date: '2026-04-10', pond, feed: 'x', kg: 900, cost: 45000 },
    { id: 'f2', date: '2026-03-10', pond, feed: 'x', kg: 800, cost: 40000 },
    { id: 'f3', date: '2025-12-30', pond, feed: 'x', kg: 50, cost: 9999 },
    { id: 'f4', date: '2026-04-10', pond: 'ছোট পুকুর', feed: 'x', kg: 7, cost: 1 },
  ];
}

const card = (p, pond) => p.locator("#content .crop-card", { has: p.locator(`b:text-is("${pond}")`) });
const cardLines = (p, pond) => card(p, pond).locator('.reportline').allInnerTexts();
// The lists are drawn once the ponds' cards are on screen.
async function rows(p, heading) {
  await p.evaluate(() => whenFilled());
  return p.locator(`#content .production-list:has(h3:text-is("${heading}")) tbody tr`).allInnerTexts();
}

test('a crop\'s figures: stocked, standing, harvested, feed, FCR, cost per kilogram, days', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-05-31T06:00:00Z'));
  await startWith(b, urls.file, crop);
  await p.click('[data-page="production"]');
  assert.equal(await text(p, '#pageTitle'), 'উৎপাদন');
  assert.deepEqual(await p.locator('#pageActions button').allInnerTexts(), ['+ পোনা ছাড়া', '+ নমুনা ওজন', '+ আহরণ']);
  assert.deepEqual(await p.locator('#pageActions button').evaluateAll((bs) => bs.map((x) => x.className)), ['primary', 'secondary', 'secondary']);
  // রুই: 2000 × 80% − 100 kg at 400 g = 1350 alive, 540 kg; কাতলা: 950 alive at 500 g, 475 kg.
  // Produced 100 + 1015 − 40 = 1075 kg from 1700 kg of feed costing 85,000 ৳.
  // The card's first eight lines; the costs and values after them have a test of their own.
  const firstLines = async (pond) => (await cardLines(p, pond)).slice(0, 8);
  assert.deepEqual(await firstLines('বড় পুকুর'), [
    'শুরু\n০১ মার্চ, ২০২৬', 'দিন\n৯১', 'ছাড়া পোনা\n৩,০০০ পিস • ৪০ কেজি', 'আনুমানিক মজুত\n১,০১৫ কেজি',
    'আহরণ\n১০০ কেজি', 'খাদ্য\n১,৭০০ কেজি • ৮৫,০০০ ৳', 'FCR\n১.৫৮', 'খাদ্য খরচ/কেজি\n৭৯.০৭ ৳',
  ]);
  assert.equal(await card(p, 'ছোট পুকুর').locator('.empty').innerText(), 'চলতি চাষ নেই');
  assert.equal(await p.locator('.crop-card').count(), 8);
  assert.deepEqual(await rows(p, 'শেষ হওয়া চাষ'), []);
  assert.deepEqual(await rows(p, 'পোনা ছাড়ার তালিকা'), [
    '০৫ মার্চ, ২০২৬\tবড় পুকুর\tকাতলা\t১,০০০ পিস\t২০\tমুছুন', '০১ মার্চ, ২০২৬\tবড় পুকুর\tরুই\t২,০০০ পিস\t১০\tমুছুন']);
  assert.equal((await rows(p, 'আহরণের তালিকা'))[0], '১০ মে, ২০২৬\tবড় পুকুর\tরুই\t১০০ কেজি\tনা\tমুছুন');

  // The final harvest ends the crop; a stocking after it begins the next one, and the
  // feeding between the two readies the pond for the next.
  await p.evaluate(async () => {
    await changeFarm(() => {
      state.harvests.unshift({ id: 'HV-2', date: '2026-06-10', pond: 'বড় পুকুর', species: 'কাতলা', kg: 475, final: true });
      state.stockings.unshift({ id: 'ST-3', date: '2026-06-20', pond: 'বড় পুকুর', species: 'রুই', count: 500, avgWeight: 16 });
      state.feeding.unshift({ id: 'f5', date: '2026-06-15', pond: 'বড় পুকুর', kg: 70, cost: 3500 },
        { id: 'f6', date: '2026-06-25', pond: 'বড় পুকুর', kg: 12, cost: 600 });
    });
    renderPage();
  });
  await p.clock.setFixedTime(new Date('2026-06-30T06:00:00Z'));
  await p.evaluate(() => renderPage());
  assert.deepEqual((await rows(p, 'শেষ হওয়া চাষ')).map((row) => row.split('\t').slice(0, 9).join('\t')), [
    // 575 kg harvested − 40 kg stocked = 535 kg produced: FCR 1700 / 535, 85,000 / 535 ৳ a kilogram.
    'বড় পুকুর\t০১ মার্চ, ২০২৬\t১০ জুন, ২০২৬\t১০১\t৩,০০০ পিস • ৪০ কেজি\t৫৭৫ কেজি\t১,৭০০ কেজি • ৮৫,০০০ ৳\t৩.১৮\t১৫৮.৮৮ ৳',
  ]);
  // Nothing harvested yet and 8 kg stocked: 500 pieces at 16 g stand, nothing produced.
  assert.deepEqual(await firstLines('বড় পুকুর'), [
    'শুরু\n২০ জুন, ২০২৬', 'দিন\n১০', 'ছাড়া পোনা\n৫০০ পিস • ৮ কেজি', 'আনুমানিক মজুত\n৮ কেজি',
    'আহরণ\n০ কেজি', 'খাদ্য\n৮২ কেজি • ৪,১০০ ৳', 'FCR\n—', 'খাদ্য খরচ/কেজি\n—',
  ]);
}, { timezoneId: 'Asia/Dhaka' }));

test('the dialogs move fry and fish stock, deletes give it back, refusals change nothing', () => withPage(async (b, p) => {
  await startWith(b, urls.http, () => {});
  await p.click('[data-page="production"]');
  const demo = await stored(p);
  assert.equal(demo.db.stockings, undefined);

  await p.click('[data-action="stockingForm"]');
  assert.equal(await text(p, '#modalTitle'), 'পোনা ছাড়া');
  assert.deepEqual(await p.locator('#modalBody label').allInnerTexts(), ['তারিখ', 'পুকুর', 'প্রজাতি', 'মাছ', 'সংখ্যা (পিস)', 'গড় ওজন (গ্রাম)', 'দাম/পিস']);
  for (const [values, message] of [[{ count: '0' }, 'সঠিক পরিমাণ দিন'], [{ count: '-5' }, 'সঠিক পরিমাণ দিন'], [{ count: '10001' }, 'পোনার স্টক পর্যাপ্ত নয়']]) {
    await fillDialog(p, { avgWeight: '5', ...values });
    assert.equal(await toastText(p), message);
    assert.deepEqual(await stored(p), demo, 'a refusal changes nothing');
  }
  await fillDialog(p, { date: '2026-03-01', pond: 'ছোট পুকুর', species: 'রুই', count: '4000', avgWeight: '5' });
  let db = (await stored(p)).db;
  assert.equal(db.fry[0].qty, 6000);
  const { id, ...stocking } = db.stockings[0];
  assert.match(id, /^ST-/);
  assert.deepEqual(stocking, { date: '2026-03-01', pond: 'ছোট পুকুর', pondId: 'p2', species: 'রুই', fish: 'রুই', count: 4000, avgWeight: 5, price: 3.5 });

  await p.click('[data-action="samplingForm"]');
  // The fish of the stockings, then the fish stock's.
  assert.deepEqual(await p.locator('[name=species] option').allInnerTexts(), ['রুই', 'কাতলা', 'মৃগেল', 'তেলাপিয়া', 'পাঙ্গাস', 'শিং']);
  assert.equal(await p.inputValue('[name=survival]'), '100');
  for (const values of [{ avgWeight: '0' }, { avgWeight: '50', survival: '0' }, { avgWeight: '50', survival: '100.5' }]) {
    await fillDialog(p, values);
    assert.equal(await toastText(p), 'সঠিক পরিমাণ দিন');
  }
  await fillDialog(p, { date: '2026-04-01', pond: 'ছোট পুকুর', avgWeight: '50', survival: '90' });

  await p.click('[data-action="harvestForm"]');
  assert.deepEqual(await p.locator('[name=final] option').allInnerTexts(), ['না', 'হ্যাঁ']);
  await fillDialog(p, { kg: '0' });
  assert.equal(await toastText(p), 'সঠিক পরিমাণ দিন');
  await fillDialog(p, { date: '2026-05-01', pond: 'ছোট পুকুর', species: 'রুই', kg: '120.5', final: 'হ্যাঁ' });
  db = (await stored(p)).db;
  assert.equal(db.fish[0].kg, 3120.5);
  assert.deepEqual([db.harvests[0].kg, db.harvests[0].final, db.samplings[0].survival], [120.5, true, 90]);
  assert.equal((await rows(p, 'শেষ হওয়া চাষ')).length, 1);

  // Deletes give back: the harvest's kilograms (never below 0), the stocking's pieces.
  await p.evaluate(async () => { await changeFarm(() => { state.fish[0].kg = 20; }); });
  for (const [list, form] of [['harvests', 'harvestDelete'], ['stockings', 'stockingDelete'], ['samplings', 'samplingDelete']]) {
    p.once('dialog', (d) => { assert.equal(d.message(), 'এই তথ্য মুছবেন?'); d.accept(); });
    await p.evaluate(() => byId('toast').classList.add('hidden'));
    await p.locator(`[data-action="${form}"]`).click();
    assert.equal(await toastText(p), 'মুছে ফেলা হয়েছে');
    assert.deepEqual((await stored(p)).db[list], [], list);
  }
  db = (await stored(p)).db;
  assert.deepEqual([db.fish[0].kg, db.fry[0].qty], [0, 10000]);

  // Without ponds or stock the dialogs do not open.
  await p.evaluate(() => { state.fry = []; state.fish = []; });
  for (const [form, message] of [['stockingForm', 'আগে পুকুর ও পোনা স্টক যোগ করুন'], ['harvestForm', 'আগে পুকুর ও মাছ স্টক যোগ করুন']]) {
    await p.evaluate(() => byId('toast').classList.add('hidden'));
    await p.click(`[data-action="${form}"]`);
    assert.equal(await toastText(p), message);
    assert.equal(await p.locator('#modal.hidden').count(), 1);
  }
}));

test('a farm that never keeps crops saves and backs up exactly as before; odd restored values draw', () => withPage(async (b, p) => {
  await startWith(b, urls.file, () => {});
  await p.click('[data-page="production"]');
  await p.click('[data-page="ponds"]');
  await p.locator('[data-action="pondForm"][data-id]').first().click();
  await fillDialog(p, {});
  const { db } = await stored(p);
  assert.deepEqual(Object.keys(db), ['version', 'settings', 'ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'customers', 'sales', 'expenses', 'payments']);
  const file = await downloaded(p, () => p.click('#backupBtn'));
  assert.deepEqual(Object.keys(JSON.parse(file.bytes)), Object.keys(db));

  const odd = { ponds: [{ id: 'p', name: 'ক' }], stockings: [null, 5, { pond: 'ক', date: '2026-01-01', count: 'x', avgWeight: {} }, { pond: 'ক', date: 'kal', count: 5 }],
    samplings: 'not a list', harvests: [{ pond: 'ক', date: '2026-02-01', kg: '12', final: 'true' }, { pond: 'ক', species: '<b>', date: '2026-03-01', final: 1 }] };
  assert.equal(await restore(p, JSON.stringify(odd)), 'রিস্টোর সম্পন্ন');
  await p.click('[data-page="production"]');
  assert.deepEqual((await cardLines(p, 'ক')).slice(2, 5), ['ছাড়া পোনা\n০ পিস • ০ কেজি', 'আনুমানিক মজুত\n০ কেজি', 'আহরণ\n১২ কেজি']);
  assert.equal((await rows(p, 'আহরণের তালিকা'))[1], '০১ মার্চ, ২০২৬\tক\t<b>\t০ কেজি\tনা\tমুছুন');
  assert.equal((await rows(p, 'নমুনা ওজনের তালিকা')).length, 0);
}));

test('a stocking whose save fails changes nothing: no list made, the fry as it was', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await p.click('[data-page="production"]');
  const before = await p.evaluate(() => JSON.stringify(state));
  await failSaves(p);
  await p.click('[data-action="stockingForm"]');
  await fillDialog(p, { count: '100', avgWeight: '5' });
  assert.equal(await toastText(p), 'disk full');
  assert.equal(await p.evaluate(() => JSON.stringify(state)), before);
}));
