// What each crop really earns, on a farm small enough to work out by hand: fry released
// as the fish it becomes, harvests counted out of the standing fish, a pond renamed in
// the middle of its crop, and every cost, value and margin.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, startWith, stored, fillDialog, text, withPage, toastText } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

// Two ponds, 30 and 10 শতক (shares of the running costs 3/4 and 1/4). পুকুর-২ holds records
// stored before this change: no fish, pond id, price or rate.
function smallFarm(s) {
  const pond = { depth: 5, fishKg: 0, stockDate: '2026-06-01', owner: 'R', status: 'ভালো' };
  s.ponds = [{ id: 'P1', name: 'পুকুর-১', area: 30, ...pond }, { id: 'P2', name: 'পুকুর-২', area: 10, ...pond }];
  s.fish = [{ id: 'f1', name: 'রুই', kg: 0, avgWeight: 1, price: 200, pond: '' }, { id: 'f2', name: 'কাতলা', kg: 0, avgWeight: 1, price: 250, pond: '' }];
  s.fry = [{ id: 'fr1', name: 'রুই পোনা', qty: 10000, price: 2 }, { id: 'fr2', name: 'কাতলা পোনা', qty: 5000, price: 3 },
    { id: 'fr3', name: 'কাতলা', qty: 0, price: 4 }];
  s.stockings = [{ id: 'ST-old', date: '2026-06-01', pond: 'পুকুর-২', species: 'কাতলা', count: 500, avgWeight: 20 }];
  s.harvests = [
    { id: 'HV-odd', date: '2026-06-21', pond: 'পুকুর-২', species: 'কাতলা', kg: 5, final: false, rate: 'abc' },
    { id: 'HV-old', date: '2026-06-20', pond: 'পুকুর-২', pondId: 'gone', species: 'কাতলা', kg: 25, final: false },
  ];
  // পুকুর-১ is fed under its old name, then under its new one; a cancelled entry and
  // another pond's count for nothing here.
  s.feeding = [
    { id: 'FG-4', date: '2026-06-12', pond: 'পুকুর-১ (নতুন)', feed: 'x', kg: 30, cost: 2940 },
    { id: 'FG-3', date: '2026-06-11', pond: 'পুকুর-১', feed: 'x', kg: 10, cost: 980, cancelled: true },
    { id: 'FG-2', date: '2026-06-05', pond: 'পুকুর-১', feed: 'x', kg: 20, cost: 1960 },
    { id: 'FG-1', date: '2026-06-05', pond: 'পুকুর-৯', feed: 'x', kg: 99, cost: 9999 },
  ];
  s.medicine = [
    { id: 'M-2', name: 'চুন', date: '2026-06-13', pond: ' পুকুর-১ (নতুন)', cost: 300 },
    { id: 'M-1', name: 'লবণ', date: '2026-06-06', pond: 'পুকুর-১ ', cost: 500 },
    { id: 'M-0', name: 'পটাশ', date: '2026-04-01', pond: 'পুকুর-১', cost: 7000 },
  ];
  // Shared: 8,000 + 400 inside the crops (the last day counts); before (more than sixty
  // days before the stocking), after, and the purchases do not.
  s.expenses = [
    { id: 'E-5', date: '2026-07-01', category: 'পুকুর লিজ', title: '', amount: 999 },
    { id: 'E-4', date: '2026-06-30', category: 'অন্যান্য', title: '', amount: 400 },
    { id: 'E-3', date: '2026-06-10', category: 'লেবার', title: '', amount: 8000 },
    { id: 'E-2', date: '2026-06-02', category: 'খাদ্য', title: '', amount: 25000 },
    { id: 'E-1', date: '2026-04-01', category: 'বিদ্যুৎ/ডিজেল', title: '', amount: 1000 },
  ];
}

const card = (p, pond) => p.locator('#content .crop-card', { has: p.locator(`b:text-is("${pond}")`) });
const lines = async (p, pond) => Object.fromEntries((await card(p, pond).locator('.reportline').allInnerTexts()).map((l) => l.split('\n')));

test('fry released as its fish, harvests counted out, a renamed pond, and every cost and value of a crop', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-30T06:00:00Z'));
  await startWith(b, urls.file, smallFarm);
  await p.click('[data-page="production"]');

  // The stocking dialog: the fish follows the fry until chosen, the price until typed.
  await p.click('[data-action="stockingForm"]');
  assert.deepEqual(await p.locator('[name=fish] option').allInnerTexts(), ['রুই', 'কাতলা', 'রুই পোনা', 'কাতলা পোনা']);
  const chosen = () => Promise.all(['fish', 'price'].map((n) => p.inputValue(`[name=${n}]`)));
  assert.deepEqual(await chosen(), ['রুই', '2']);
  await p.selectOption('[name=species]', { label: 'কাতলা পোনা' });
  assert.deepEqual(await chosen(), ['কাতলা', '3']);
  await p.selectOption('[name=species]', { label: 'রুই পোনা' });
  assert.deepEqual(await chosen(), ['রুই', '2']);
  for (const values of [{ count: '1000', price: '-1' }]) {
    await fillDialog(p, { avgWeight: '10', ...values });
    assert.equal(await toastText(p), 'সঠিক পরিমাণ দিন');
  }
  await fillDialog(p, { date: '2026-06-01', pond: 'পুকুর-১', count: '1000', avgWeight: '10', price: '2' });
  const [stocking] = (await stored(p)).db.stockings;
  assert.deepEqual({ ...stocking, id: 0 }, { id: 0, date: '2026-06-01', pond: 'পুকুর-১', pondId: 'P1', species: 'রুই পোনা', fish: 'রুই',
    count: 1000, avgWeight: 10, price: 2 });

  // The pond is renamed in the middle of its crop: the card stays with it.
  await p.click('[data-page="ponds"]');
  await p.locator('[data-action="pondForm"][data-id="P1"]').click();
  await fillDialog(p, { name: 'পুকুর-১ (নতুন)' });
  await p.click('[data-page="production"]');

  await p.click('[data-action="samplingForm"]');
  assert.deepEqual(await p.locator('[name=species] option').allInnerTexts(), ['রুই', 'কাতলা']);
  await fillDialog(p, { date: '2026-06-15', pond: 'পুকুর-১ (নতুন)', species: 'রুই', avgWeight: '200', survival: '90' });
  // 1000 × 90% alive at 200 g: 180 kg standing, 170 kg produced from 50 kg of feed.
  let figures = await lines(p, 'পুকুর-১ (নতুন)');
  assert.deepEqual([figures['আনুমানিক মজুত'], figures['খাদ্য'], figures.FCR], ['১৮০ কেজি', '৫০ কেজি • ৪,৯০০ ৳', '০.২৯']);

  // A partial harvest of রুই at the sampled weight takes its fish out of the water, and
  // FCR stays where it was; one counted in pieces takes exactly those.
  await p.click('[data-action="harvestForm"]');
  assert.deepEqual(await p.locator('#modalBody label').allInnerTexts(), ['তারিখ', 'পুকুর', 'মাছ', 'পরিমাণ কেজি', 'সংখ্যা (পিস)', 'দর/কেজি', 'পুকুর খালি হলো']);
  assert.deepEqual([await p.inputValue('[name=pieces]'), await p.inputValue('[name=rate]')], ['0', '200']);
  await p.selectOption('[name=species]', { label: 'কাতলা' });
  assert.equal(await p.inputValue('[name=rate]'), '250');
  await p.selectOption('[name=species]', { label: 'রুই' });
  for (const values of [{ pieces: '-1' }, { rate: '-1' }]) {
    await fillDialog(p, { kg: '40', ...values });
    assert.equal(await toastText(p), 'সঠিক পরিমাণ দিন');
    await p.fill('[name=pieces]', '0');
    await p.fill('[name=rate]', '200');
  }
  await fillDialog(p, { date: '2026-06-20', pond: 'পুকুর-১ (নতুন)', kg: '40' });
  figures = await lines(p, 'পুকুর-১ (নতুন)');
  assert.deepEqual([figures['আনুমানিক মজুত'], figures['আহরণ'], figures.FCR], ['১৪০ কেজি', '৪০ কেজি', '০.২৯']);
  await p.click('[data-action="harvestForm"]');
  await p.selectOption('[name=pond]', { label: 'পুকুর-১ (নতুন)' });
  await fillDialog(p, { date: '2026-06-25', kg: '20', pieces: '150', rate: '210' });
  const [harvest] = (await stored(p)).db.harvests;
  assert.deepEqual({ ...harvest, id: 0 }, { id: 0, date: '2026-06-25', pond: 'পুকুর-১ (নতুন)', pondId: 'P1', species: 'রুই', kg: 20,
    final: false, pieces: 150, rate: 210 });

  // পুকুর-১: 900 − 200 − 150 = 550 alive at 200 g = 110 kg; produced 60 + 110 − 10 = 160 kg.
  // Fry 2,000; feed 4,900 (the cancelled 980 left out); medicine 800; shared 8,400 × 3/4 = 6,300.
  // Total 14,000: 87.5 a kilogram. Harvested 40 × 200 + 20 × 210 = 12,200; standing 110 × 200 = 22,000.
  assert.deepEqual(await card(p, 'পুকুর-১ (নতুন)').locator('.reportline').allInnerTexts(), [
    'শুরু\n০১ জুন, ২০২৬', 'দিন\n২৯', 'ছাড়া পোনা\n১,০০০ পিস • ১০ কেজি', 'আনুমানিক মজুত\n১১০ কেজি', 'আহরণ\n৬০ কেজি',
    'খাদ্য\n৫০ কেজি • ৪,৯০০ ৳', 'FCR\n০.৩১', 'খাদ্য খরচ/কেজি\n৩০.৬৩ ৳', 'শেষ নমুনা\n১৫ জুন, ২০২৬',
    'আজকের খাদ্য প্রস্তাব\n৩.৩ কেজি', // 550 × 200 g × 3 %
    'পোনা খরচ\n২,০০০ ৳',
    'ঔষধ/চুন খরচ\n৮০০ ৳', 'সাধারণ খরচের ভাগ\n৬,৩০০ ৳', 'মোট খরচ\n১৪,০০০ ৳', 'উৎপাদন খরচ/কেজি\n৮৭.৫ ৳',
    'আহরণের মূল্য\n১২,২০০ ৳', 'মজুতের আনুমানিক মূল্য\n২২,০০০ ৳', 'আনুমানিক লাভ\n২০,২০০ ৳',
  ]);
  assert.equal(await card(p, 'পুকুর-১ (নতুন)').locator('.reportline b').last().getAttribute('style'), 'color:var(--lime)');

  // পুকুর-২, stored before: its fish is its species, its fry priced at the stock of that
  // name (4 ৳), the harvest at the fish's price (250 ৳), an odd rate at 0, and a pond id
  // that names no pond falls back to the name. 500 pieces at 20 g, all harvested: 0 standing,
  // produced 30 − 10 = 20 kg. Costs 2,000 + 8,400 / 4 = 4,100 against 6,250: a margin of 2,150.
  figures = await lines(p, 'পুকুর-২');
  assert.deepEqual([figures['আনুমানিক মজুত'], figures['আহরণ'], figures['শেষ নমুনা'], figures['পোনা খরচ'], figures['সাধারণ খরচের ভাগ'],
    figures['মোট খরচ'], figures['উৎপাদন খরচ/কেজি'], figures['আহরণের মূল্য'], figures['আনুমানিক লাভ']],
  ['০ কেজি', '৩০ কেজি', 'নেই', '২,০০০ ৳', '২,১০০ ৳', '৪,১০০ ৳', '২০৫ ৳', '৬,২৫০ ৳', '২,১৫০ ৳']);
  assert.equal(await text(p, '.standing-line'), 'পুকুরে আনুমানিক মাছ: ১১০ কেজি • মূল্য ২২,০০০ ৳');

  // Ponds of no area share the running costs equally; a loss shows red.
  await p.evaluate(() => { for (const pond of state.ponds) pond.area = 0; state.fish[1].price = 0; renderPage(); });
  figures = await lines(p, 'পুকুর-২');
  assert.deepEqual([figures['সাধারণ খরচের ভাগ'], figures['আনুমানিক লাভ']], ['৪,২০০ ৳', '-৬,২০০ ৳']); // 6,250 at 0 now: 0 − 6,200
  assert.equal(await card(p, 'পুকুর-২').locator('.reportline b').last().getAttribute('style'), 'color:var(--red)');
}, { timezoneId: 'Asia/Dhaka' }));

test('an ended crop shows its whole cost, cost per kilogram, harvest value and margin', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-07-15T06:00:00Z'));
  await startWith(b, urls.file, (s) => {
    s.ponds = [{ id: 'P1', name: 'পুকুর-১', area: 30 }];
    s.fish = [{ id: 'f1', name: 'রুই', kg: 0, price: 200 }];
    s.fry = [];
    s.stockings = [{ id: 'ST-1', date: '2026-06-01', pond: 'পুকুর-১', pondId: 'P1', species: 'রুই পোনা', fish: 'রুই', count: 1000, avgWeight: 10, price: 2 }];
    s.harvests = [{ id: 'HV-1', date: '2026-06-30', pond: 'পুকুর-১', pondId: 'P1', species: 'রুই', kg: 110, final: true, pieces: 0, rate: 150 }];
    s.feeding = [{ id: 'FG-1', date: '2026-06-05', pond: 'পুকুর-১', feed: 'x', kg: 150, cost: 14000 }];
    s.medicine = [];
    s.expenses = [{ id: 'E-1', date: '2026-07-01', category: 'লেবার', title: '', amount: 5000 }];
  });
  await p.click('[data-page="production"]');
  await p.evaluate(() => whenFilled());
  // 110 − 10 = 100 kg produced; 2,000 + 14,000 = 16,000 (the July wages fall after the end):
  // 160 a kilogram against 16,500 harvested, 500 earned.
  assert.deepEqual(await p.locator('#content .production-list:has(h3:text-is("শেষ হওয়া চাষ")) th').allInnerTexts(), ['পুকুর', 'শুরু', 'শেষ', 'দিন',
    'ছাড়া', 'আহরণ', 'খাদ্য', 'FCR', 'খাদ্য খরচ/কেজি', 'মোট খরচ', 'খরচ/কেজি', 'আহরণের মূল্য', 'লাভ']);
  const row = await p.locator('#content .production-list:has(h3:text-is("শেষ হওয়া চাষ")) tbody tr').innerText();
  assert.deepEqual(row.split('\t').slice(9), ['১৬,০০০ ৳', '১৬০ ৳', '১৬,৫০০ ৳', '৫০০ ৳']);
  assert.equal(await text(p, '.standing-line'), 'পুকুরে আনুমানিক মাছ: ০ কেজি • মূল্য ০ ৳');
}));
