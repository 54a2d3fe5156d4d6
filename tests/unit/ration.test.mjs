import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageContext } from './page-context.mjs';

const page = pageContext();

test('the feeding table in force: a sound saved one, else the defaults', () => {
  const defaults = page.json('DEFAULT_FEED_RATES');
  const sound = defaults.map((b, i) => ({ ...b, rate: b.rate + (i === 0 ? 1 : 0) }));
  const cases = [
    [{ feedRates: sound }, sound],
    [{}, defaults], [undefined, defaults],
    [{ feedRates: sound.slice(1) }, defaults],
    [{ feedRates: sound.map((b, i) => (i === 2 ? { ...b, upTo: 5 } : b)) }, defaults],
    [{ feedRates: sound.map((b, i) => (i === 6 ? { upTo: 900, rate: 1 } : b)) }, defaults],
    [{ feedRates: sound.map((b, i) => (i === 1 ? { ...b, rate: -1 } : b)) }, defaults],
    [{ feedRates: sound.map((b, i) => (i === 1 ? { ...b, rate: '6' } : b)) }, defaults],
  ];
  for (const [settings, expected] of cases) assert.deepEqual(page.json(`feedRatesOf(${JSON.stringify(settings)})`), expected, JSON.stringify(settings));
});

test('a crop\'s ration: whole pieces at the rate of their weight\'s band, to a tenth of a kilogram', () => {
  const bands = 'DEFAULT_FEED_RATES';
  // 5,000 তেলাপিয়া of 3 g at 8 %: 1.2 kg; 2,000.4 রুই of 100 g (the band's limit) at 4 %: 8 kg.
  const ration = page.json(`cropRation([{ fish: "তেলাপিয়া", pieces: 5000, weight: 3 }, { fish: "রুই", pieces: 2000.4, weight: 100 }], ${bands})`);
  assert.equal(ration.kg, 9.2);
  assert.deepEqual(ration.basis, [{ fish: 'তেলাপিয়া', pieces: 5000, weight: 3, rate: 8 }, { fish: 'রুই', pieces: 2000, weight: 100, rate: 4 }]);
  assert.equal(page.json(`cropRation([{ fish: "শিং", pieces: 1000, weight: 800 }], ${bands})`).basis[0].rate, 1.5, 'the open band');
  for (const standing of ['[]', '[{ fish: "a", pieces: 0, weight: 10 }]', '[{ fish: "a", pieces: 10, weight: 0 }]']) {
    assert.equal(page.run(`cropRation(${standing}, ${bands})`), null, standing);
  }
});

test('the days the feed lasts, at the pace of the last seven days; cancelled and other days count nowhere', () => {
  const farm = {
    feed: [{ id: 'a', name: 'ভাসমান', bags: 10, kgPerBag: 25 }, { id: 'b', name: 'খৈল', bags: 2, kgPerBag: 50 }, { id: 'c', name: 'ভুসি', bags: 5, kgPerBag: 40 }],
    feeding: [
      { date: '2026-06-15', feed: 'ভাসমান', kg: 35 }, { date: '2026-06-09', feed: 'ভাসমান ', kg: 35 },
      { date: '2026-06-08', feed: 'ভাসমান', kg: 700 }, { date: '2026-06-16', feed: 'ভাসমান', kg: 700 },
      { date: '2026-06-12', feed: 'খৈল', kg: 70, cancelled: true }, { date: '2026-06-12', feed: 'খৈল', kg: 7 },
      { date: 'কাল', feed: 'ভুসি', kg: 7 }, null,
    ],
  };
  const days = page.json(`[...feedDaysLeftIn(${JSON.stringify(farm)}, "2026-06-15")].map(([f, d]) => [f.id, d])`);
  // 250 kg at 10 kg a day; 100 kg at 1 kg a day; ভুসি not fed in the week.
  assert.deepEqual(days, [['a', 25], ['b', 100]]);
});
