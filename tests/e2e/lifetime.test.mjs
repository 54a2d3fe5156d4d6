// Figures true to each pond's whole life: a harvest's fish counted at their weight of its
// day, the pond's preparation in its crop, lime for every pond, stock at its average price,
// the ponds' own fish figures, a rename carried everywhere, a supplier's whole history, any
// month's report, and the production page on a laptop screen and on paper.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, startWith, stored, fillDialog, text, withPage, toastText, printedMarkup } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const card = (p, pond) => p.locator('#content .crop-card', { has: p.locator(`b:text-is("${pond}")`) });
const lines = async (p, pond) => Object.fromEntries((await card(p, pond).locator('.reportline').allInnerTexts()).map((l) => l.split('\n')));
const pick = (figures, keys) => keys.map((k) => figures[k]);

// পূর্ব (30 শতক) had a crop from 10 January to 31 March and was stocked again on 1 May;
// পশ্চিম (10 শতক) was stocked on 1 May for the first time. Today is 30 June.
function twoPonds(s) {
  const pond = { depth: 5, fishKg: 0, stockDate: '2026-01-10', owner: 'R', status: 'ভালো' };
  const [east, west] = [{ pond: 'পূর্ব পুকুর', pondId: 'PA' }, { pond: 'পশ্চিম পুকুর', pondId: 'PB' }];
  const fry = { species: 'রুই পোনা', fish: 'রুই', avgWeight: 10, price: 2 };
  const rohu = { species: 'রুই', rate: 200, final: false };
  Object.assign(s, emptiedFarm(s));
  s.ponds = [{ id: 'PA', name: 'পূর্ব পুকুর', area: 30, ...pond }, { id: 'PB', name: 'পশ্চিম পুকুর', area: 10, ...pond }];
  s.fish = [{ id: 'f1', name: 'রুই', kg: 0, avgWeight: 1, price: 200, pond: '' }];
  s.fry = [{ id: 'fr1', name: 'রুই পোনা', qty: 10000, price: 2 }];
  s.stockings = [
    { id: 'ST-A0', date: '2026-01-10', ...east, ...fry, count: 100 },
    { id: 'ST-A1', date: '2026-05-01', ...east, ...fry, count: 1000 },
    { id: 'ST-B1', date: '2026-05-01', ...west, ...fry, count: 500 },
  ];
  s.samplings = [
    { id: 'SM-A2', date: '2026-06-10', ...east, species: 'রুই', avgWeight: 210, survival: 90 },
    { id: 'SM-A1', date: '2026-05-21', ...east, species: 'রুই', avgWeight: 110, survival: 90 },
  ];
  s.harvests = [
    { id: 'HV-A2', date: '2026-06-20', ...east, ...rohu, kg: 21, pieces: 0 }, // after the last sampling: 210 g
    { id: 'HV-A1', date: '2026-05-31', ...east, ...rohu, kg: 16 }, // halfway from 110 g to 210 g: 160 g
    { id: 'HV-A0', date: '2026-03-31', ...east, ...rohu, kg: 50, final: true },
  ];
  s.medicine = [
    { id: 'M-5', name: 'চুন', date: '2026-03-01', pond: 'সব পুকুর', cost: 400 }, // only পূর্ব's old crop holds the day
    { id: 'M-4', name: 'পটাশ', date: '2026-05-06', pond: 'পূর্ব পুকুর', cost: 999, cancelled: 'x' },
    { id: 'M-3', name: 'চুন', date: '2026-05-05', pond: 'সব পুকুর', cost: 800 }, // 600 and 200 by area
    { id: 'M-2', name: 'চুন', date: '2026-03-31', pond: 'পূর্ব পুকুর', cost: 300 }, // the old crop's last day
    { id: 'M-1', name: 'চুন', date: '2026-04-05', pond: 'পূর্ব পুকুর', cost: 500 }, // readying the pond
  ];
  s.feeding = [
    { id: 'F-2', date: '2026-05-15', pond: 'পূর্ব পুকুর', feed: 'x', kg: 100, cost: 5000 },
    { id: 'F-1', date: '2026-04-20', pond: 'পূর্ব পুকুর', feed: 'x', kg: 10, cost: 500 },
  ];
  // Shared 3 : 1 by area. The lease of 1 April is the new crops' (পূর্ব's from the day after
  // its old crop, পশ্চিম's within sixty days of 1 May); 31 March is পূর্ব's old crop's and
  // পশ্চিম's; 1 March is 61 days before পশ্চিম's stocking.
  s.expenses = [
    { id: 'E-4', date: '2026-05-10', category: 'লেবার', title: '', amount: 7777, cancelled: 'yes' },
    { id: 'E-1', date: '2026-04-01', category: 'পুকুর লিজ', title: '', amount: 4000 },
    { id: 'E-2', date: '2026-03-31', category: 'অন্যান্য', title: '', amount: 2000 },
    { id: 'E-3', date: '2026-03-01', category: 'লেবার', title: '', amount: 1000 },
  ];
}

test('a crop counts its harvests at the day\'s weight, its preparation, lime for every pond, and nothing cancelled', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-30T06:00:00Z'));
  await startWith(b, urls.file, twoPonds);
  await p.click('[data-page="production"]');
  // পূর্ব: 900 alive by the sampling, less 100 (16 kg at 160 g) and 100 (21 kg at 210 g): 700
  // at 210 g = 147 kg. Produced 37 + 147 − 10 = 174 kg from 110 kg of feed (the 10 kg of
  // 20 April included). Costs: fry 2,000, feed 5,500, lime 500 + 600, lease 3,000 = 11,600.
  const east = await lines(p, 'পূর্ব পুকুর');
  assert.deepEqual(pick(east, ['দিন', 'আনুমানিক মজুত', 'আহরণ', 'খাদ্য', 'FCR', 'খাদ্য খরচ/কেজি', 'পোনা খরচ', 'ঔষধ/চুন খরচ',
    'সাধারণ খরচের ভাগ', 'মোট খরচ', 'উৎপাদন খরচ/কেজি', 'আহরণের মূল্য', 'মজুতের আনুমানিক মূল্য', 'আনুমানিক লাভ']), [
    '৬০', '১৪৭ কেজি', '৩৭ কেজি', '১১০ কেজি • ৫,৫০০ ৳', '০.৬৩', '৩১.৬১ ৳', '২,০০০ ৳', '১,১০০ ৳',
    '৩,০০০ ৳', '১১,৬০০ ৳', '৬৬.৬৭ ৳', '৭,৪০০ ৳', '২৯,৪০০ ৳', '২৫,২০০ ৳',
  ]);
  // পশ্চিম, never weighed: its 500 fry are worth what they cost, and no profit shows.
  // Lime 200; shared 1,000 + 500.
  const west = await lines(p, 'পশ্চিম পুকুর');
  assert.deepEqual(pick(west, ['আনুমানিক মজুত', 'পোনা খরচ', 'ঔষধ/চুন খরচ', 'সাধারণ খরচের ভাগ', 'মোট খরচ', 'মজুতের আনুমানিক মূল্য', 'আনুমানিক লাভ']),
    ['৫ কেজি', '১,০০০ ৳', '২০০ ৳', '১,৫০০ ৳', '২,৭০০ ৳', '১,০০০ ৳', '-১,৭০০ ৳']);
  // পূর্ব's old crop: fry 200, lime 300 + 400, shared 1,500 + 750.
  await p.evaluate(() => whenFilled());
  const ended = await p.locator('#content .ended-crops tbody tr').allInnerTexts();
  assert.deepEqual(ended.map((row) => row.split('\t').filter((_, i) => [0, 2, 9].includes(i))), [['পূর্ব পুকুর', '৩১ মার্চ, ২০২৬', '৩,১৫০ ৳']]);

  // A restored file's date no calendar has belongs to no crop and breaks no page.
  await p.evaluate(async () => {
    await changeFarm(() => { state.stockings.push({ id: 'ST-odd', date: '2026-13-01', pond: 'পশ্চিম পুকুর', pondId: 'PB', species: 'রুই', count: 5 }); });
    renderPage();
  });
  assert.equal((await lines(p, 'পশ্চিম পুকুর'))['আনুমানিক মজুত'], '৫ কেজি');
}, { timezoneId: 'Asia/Dhaka' }));

test('a fish\'s weight on any day: from its stockings\' average along each sampling', () => withPage(async (b, p) => {
  await start(b, urls.file);
  // 1,000 at 10 g and 3,000 at 30 g: 25 g on the first stocking's day; 125 g on 21 May,
  // the first of that day's two samplings.
  const weights = await p.evaluate(() => {
    const stocked = [{ date: '2026-05-11', count: 3000, avgWeight: 30 }, { date: '2026-05-01', count: 1000, avgWeight: 10 }];
    const samplings = [{ date: '2026-05-21', avgWeight: 125 }, { date: '2026-05-21', avgWeight: 999 }, { date: '2026-06-10', avgWeight: 225 }];
    const on = growthLine(stocked, 25, samplings);
    return ['2026-04-20', '2026-05-01', '2026-05-11', '2026-05-21', '2026-05-31', '2026-06-10', '2026-07-30'].map(on);
  });
  assert.deepEqual(weights, [25, 25, 75, 125, 175, 225, 225]);
}));

test('a pond\'s own fish figure follows its crop after every production save and delete', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-30T06:00:00Z'));
  await startWith(b, urls.file, () => {});
  const fishKg = async () => Object.fromEntries((await stored(p)).db.ponds.map((x) => [x.name, x.fishKg]));
  const before = await fishKg();
  await p.click('[data-page="production"]');
  const steps = [
    // 1,000 fry at 10 g.
    ['stockingForm', { date: '2026-05-01', pond: 'ছোট পুকুর', species: 'রুই', count: '1000', avgWeight: '10' }, 10],
    // 900 alive at 123.45 g: 111.105 kg.
    ['samplingForm', { date: '2026-06-01', pond: 'ছোট পুকুর', species: 'রুই', avgWeight: '123.45', survival: '90' }, 111.1],
    // 20 kg at 123.45 g: 162.0 pieces out, 737.99 left, 91.105 kg.
    ['harvestForm', { date: '2026-06-10', pond: 'ছোট পুকুর', species: 'রুই', kg: '20' }, 91.1],
    ['harvestForm', { date: '2026-06-20', pond: 'ছোট পুকুর', species: 'রুই', kg: '91', final: 'হ্যাঁ' }, 0],
  ];
  for (const [form, values, expected] of steps) {
    await p.click(`#pageActions [data-action="${form}"]`);
    await fillDialog(p, values);
    assert.deepEqual(await fishKg(), { ...before, 'ছোট পুকুর': expected }, form);
  }
  await p.click('[data-page="dashboard"]');
  const pondsCard = p.locator('.card', { has: p.locator('h3', { hasText: 'পুকুর অনুযায়ী মাছ' }) });
  assert.equal(await pondsCard.locator('.reportline', { hasText: 'ছোট পুকুর' }).locator('b').innerText(), '০ কেজি');

  // Deleting the final harvest runs the crop again.
  await p.click('[data-page="production"]');
  await p.evaluate(() => whenFilled());
  p.once('dialog', (d) => d.accept());
  await p.locator('#content [data-action="harvestDelete"]').first().click();
  await p.waitForSelector('#toast:not(.hidden)');
  assert.deepEqual(await fishKg(), { ...before, 'ছোট পুকুর': 91.1 });
}));

test('a new pond name reaches every record that names the pond, and the reports follow', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    const small = { pond: 'ছোট পুকুর', pondId: 'p2' };
    s.feeding = [
      { id: 'F-3', date: '2026-06-03', pond: ' ছোট  পুকুর', feed: 'x', kg: 30, cost: 1500 },
      { id: 'F-2', date: '2026-06-02', pond: 'ছোট পুকুর', feed: 'x', kg: 20, cost: 1000 },
      { id: 'F-1', date: '2026-06-01', pond: 'বড় পুকুর', feed: 'x', kg: 5, cost: 250 },
    ];
    s.medicine = [{ id: 'M-2', name: 'চুন', date: '2026-06-01', pond: 'ছোট পুকুর', cost: 1 }, { id: 'M-1', name: 'চুন', date: '2026-06-01', pond: 'সব পুকুর', cost: 1 }];
    s.stockings = [{ id: 'ST-2', date: '2026-05-01', ...small, species: 'রুই', count: 10 },
      { id: 'ST-1', date: '2026-05-01', pond: 'ছোট পুকুর', pondId: 'p1', species: 'রুই', count: 10 }]; // another pond's, once so named
    s.samplings = [{ id: 'SM-1', date: '2026-05-20', ...small, species: 'রুই', avgWeight: 50, survival: 100 }];
    s.harvests = [{ id: 'HV-1', date: '2026-05-30', pond: 'ছোট পুকুর', species: 'রুই', kg: 1, final: false }];
    s.fish[0].pond = 'বড়, ছোট পুকুর';
    s.fish[1].pond = ' ছোট পুকুর ,উত্তর';
    s.fish[2].pond = 'ছোট পুকুর ২';
  });
  await p.click('[data-page="ponds"]');
  await p.locator('[data-action="pondForm"][data-id="p2"]').click();
  await fillDialog(p, { name: 'পূর্ব পুকুর' });
  // Feeding 2, medicine 1, stockings 1, samplings 1, harvests 1, fish 2.
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে • ৮টি রেকর্ডে নতুন নাম');
  const { db } = await stored(p);
  assert.deepEqual(db.feeding.map((f) => f.pond), ['পূর্ব পুকুর', 'পূর্ব পুকুর', 'বড় পুকুর']);
  assert.deepEqual(db.medicine.map((m) => m.pond), ['পূর্ব পুকুর', 'সব পুকুর']);
  assert.deepEqual(['stockings', 'samplings', 'harvests'].map((k) => db[k].map((r) => r.pond)),
    [['পূর্ব পুকুর', 'ছোট পুকুর'], ['পূর্ব পুকুর'], ['পূর্ব পুকুর']]);
  assert.deepEqual(db.fish.slice(0, 3).map((f) => f.pond), ['বড়, পূর্ব পুকুর', ' পূর্ব পুকুর ,উত্তর', 'ছোট পুকুর ২']);
  await p.click('[data-page="reports"]');
  const feed = await p.locator('.feed-by-pond .reportline').allInnerTexts();
  assert.ok(feed.includes('পূর্ব পুকুর\n৫০ কেজি • ২,৫০০ ৳'), feed.join(' | '));
  assert.ok(!feed.some((l) => l.startsWith('অন্যান্য')), 'nothing left under other');

  // Any other change of the pond says nothing more.
  await p.click('[data-page="ponds"]');
  await p.locator('[data-action="pondForm"][data-id="p2"]').click();
  await fillDialog(p, { depth: '9' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
}));

test('a supplier\'s ledger holds the purchases made from it before it was one, as paid', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.suppliers = [{ id: 'SU-1', name: 'সিলেট হ্যাচারি', phone: '', address: '', due: 5000 }];
    s.expenses = [
      { id: 'E-3', date: '2026-06-10', category: 'পোনা ক্রয়', title: 'পোনা ক্রয় — রুই (৫,০০০ পিস)', amount: 20000, note: 'সিলেট হ্যাচারি', paid: 15000, supplierId: 'SU-1' },
      { id: 'E-2', date: '2026-05-01', category: 'অন্যান্য', title: 'চা', amount: 70, note: 'সিলেট হ্যাচারি' },
      { id: 'E-1', date: '2026-04-01', category: 'পোনা ক্রয়', title: 'পোনা ক্রয় — রুই (৪,০০০ পিস)', amount: 15000, note: ' সিলেট  হ্যাচারি ' },
    ];
  });
  await p.click('[data-page="suppliers"]');
  const ledger = await printedMarkup(p, () => p.locator('#content [data-action="printSupplierLedger"]').click());
  const rows = await p.evaluate((html) => [...new DOMParser().parseFromString(html, 'text/html').querySelectorAll('tr')]
    .map((r) => [...r.cells].map((c) => c.textContent)), ledger);
  assert.deepEqual(rows.slice(1), [
    ['', 'পূর্বের জের', '', '', '', '০ ৳'],
    ['০১ এপ্রি, ২০২৬', 'পোনা ক্রয় — রুই (৪,০০০ পিস)', '১৫,০০০ ৳', '১৫,০০০ ৳', '০ ৳', '০ ৳'],
    ['১০ জুন, ২০২৬', 'পোনা ক্রয় — রুই (৫,০০০ পিস)', '২০,০০০ ৳', '১৫,০০০ ৳', '৫,০০০ ৳', '৫,০০০ ৳'],
    ['মোট ক্রয়', '৩৫,০০০ ৳'], ['মোট পরিশোধ', '৩০,০০০ ৳'], ['বর্তমান দেনা', '৫,০০০ ৳'],
  ]);
  assert.equal((await stored(p)).db.suppliers[0].due, 5000);
}));

test('a stock bought into an empty store takes the purchase\'s price; one in store averages', () => withPage(async (b, p) => {
  await start(b, urls.file);
  const prices = await p.evaluate(() => [[0, 2450, 10, 2500], [-3, 2450, 10, 2500], [10, 100, 10, 200], [3, 10, 0.5, 20], [7, 'x', 3, 10]]
    .map(([held, price, bought, paid]) => averagePrice(held, price, bought, paid)));
  assert.deepEqual(prices, [2500, 2500, 150, 11.43, 3]);
}));

test('a report for any month the books hold, or for the owner\'s own days', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2027-07-15T06:00:00Z'));
  await startWith(b, urls.file, (s) => {
    Object.assign(s, emptiedFarm(s));
    const sale = { fish: 'রুই', qty: 1, rate: 1, paid: 0, due: 0 };
    s.sales = [{ id: 'S3', date: '2027-05-10', ...sale, total: 1000 }, { id: 'S2', date: '2027-03-02', ...sale, total: 2000 },
      { id: 'S1', date: 'কাল', ...sale, total: 9 }];
    s.feeding = [{ id: 'F1', date: '2026-12-31', pond: 'x', kg: 1, cost: 1 }];
  });
  await p.click('[data-page="reports"]');
  const total = () => p.locator('.card', { hasText: 'বিক্রয় সারাংশ' }).locator('.reportline b').first().innerText();
  assert.deepEqual(await p.locator('#reportPeriod option').allInnerTexts(),
    ['সব সময়', 'এই মাস', 'গত মাস', 'এই বছর', 'গত বছর', 'মে ২০২৭', 'মার্চ ২০২৭', 'ডিসেম্বর ২০২৬', 'নির্দিষ্ট সময়…']);
  await p.selectOption('#reportPeriod', { label: 'মে ২০২৭' });
  assert.equal(await total(), '১,০০০ ৳');
  assert.equal(await text(p, '.period-line'), 'সময়: ০১ মে, ২০২৭ – ৩১ মে, ২০২৭');

  // The owner's days start from the period shown.
  await p.selectOption('#reportPeriod', { label: 'নির্দিষ্ট সময়…' });
  assert.deepEqual(await p.locator('.period-day').allInnerTexts(), ['থেকে', 'পর্যন্ত']);
  assert.deepEqual([await p.inputValue('#reportFrom'), await p.inputValue('#reportTo')], ['2027-05-01', '2027-05-31']);
  await p.fill('#reportFrom', '2027-03-01');
  assert.equal(await total(), '৩,০০০ ৳');
  await p.fill('#reportTo', '2027-02-28');
  assert.equal(await toastText(p), 'সঠিক তারিখ দিন');
  assert.equal(await total(), '৩,০০০ ৳', 'no figure follows a start after the end');
  await p.fill('#reportTo', '2027-03-02');
  assert.equal(await total(), '২,০০০ ৳');

  // On paper the period is said once, in the heading.
  await p.emulateMedia({ media: 'print' });
  assert.equal(await p.locator('.period-line').isVisible(), false);
  assert.match(await text(p, '.print-head'), /সময়: ০১ মার্চ, ২০২৭ – ০২ মার্চ, ২০২৭\n/);
}));

test('the ended crops fit a 1366-pixel screen, and the production page an A4 page without buttons', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-30T06:00:00Z'));
  await startWith(b, urls.file, (s) => {
    s.stockings = [];
    s.harvests = [];
    s.ponds.slice(0, 4).forEach((pond, i) => {
      const at = { pond: pond.name, pondId: pond.id, species: 'রুই', fish: 'রুই' };
      s.stockings.push({ id: 'S' + i, date: `2025-0${i + 1}-01`, ...at, count: 123456, avgWeight: 10.25, price: 2.55 },
        { id: 'T' + i, date: `2026-0${i + 1}-01`, ...at, count: 5000, avgWeight: 10, price: 2.5 });
      s.harvests.push({ id: 'H' + i, date: `2025-0${i + 5}-01`, ...at, kg: 123456.55, final: true, rate: 210.5 });
    });
    s.feeding = [{ id: 'F', date: '2025-02-01', pond: s.ponds[0].name, feed: 'x', kg: 123456.5, cost: 12345678.9 }];
  });
  await p.click('[data-page="production"]');
  await p.evaluate(() => whenFilled());
  const ended = p.locator('#content .ended-crops .tablewrap');
  const [scroll, width] = await ended.evaluate((e) => [e.scrollWidth, e.clientWidth]);
  assert.ok(scroll <= width, `${scroll} > ${width}`);
  // 190 mm: an A4 page less its margins.
  await p.emulateMedia({ media: 'print' });
  await p.setViewportSize({ width: 718, height: 1000 });
  assert.equal(await p.evaluate(() => document.documentElement.scrollWidth), 718);
  assert.equal(await p.locator('#content button:visible').count(), 0);
}, { viewport: { width: 1366, height: 800 } }));
