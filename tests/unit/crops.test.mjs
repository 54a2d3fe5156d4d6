import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageContext } from './page-context.mjs';

const page = pageContext();

// Two ponds of 30 and 10 শতক. Pond এক: 1,000 রুই of 10 g on 1 March at ৳2, weighed at 110 g
// on 1 April and 210 g on 1 May (90 % alive), 16 kg taken on 16 April at ৳250 (the day's
// weight, halfway between, is 160 g: 100 fish). Pond দুই: a crop ended on 1 March, a new
// one stocked on 20 March.
const FARM = {
  settings: {},
  ponds: [{ id: 'p1', name: 'এক', area: 30 }, { id: 'p2', name: 'দুই', area: 10 }],
  fish: [{ id: 'f1', name: 'রুই', price: 200 }],
  stockings: [
    { date: '2026-03-01', pond: 'এক', pondId: 'p1', species: 'রুই পোনা', fish: 'রুই', count: 1000, avgWeight: 10, price: 2 },
    { date: '2026-02-01', pond: 'দুই', pondId: 'p2', species: 'রুই পোনা', fish: 'রুই', count: 100, avgWeight: 10, price: 2 },
    { date: '2026-03-20', pond: 'দুই', pondId: 'p2', species: 'রুই পোনা', fish: 'রুই', count: 100, avgWeight: 10, price: 2 },
  ],
  samplings: [
    { date: '2026-05-01', pond: 'এক', pondId: 'p1', species: 'রুই', avgWeight: 210, survival: 90 },
    { date: '2026-04-01', pond: 'এক', pondId: 'p1', species: 'রুই', avgWeight: 110, survival: 90 },
  ],
  harvests: [
    { date: '2026-04-16', pond: 'এক', pondId: 'p1', species: 'রুই', kg: 16, pieces: 0, rate: 250, final: false },
    { date: '2026-03-01', pond: 'দুই', pondId: 'p2', species: 'রুই', kg: 20, pieces: 0, rate: 250, final: true },
  ],
  feeding: [
    { date: '2026-03-10', pond: 'এক ', feed: 'ভাসমান', kg: 50, cost: 2500 },
    { date: '2026-03-11', pond: 'এক', feed: 'ভাসমান', kg: 100, cost: 5000, cancelled: true },
    { date: '2025-12-01', pond: 'এক', feed: 'ভাসমান', kg: 10, cost: 500 },
  ],
  medicine: [],
  expenses: [{ date: '2026-03-15', category: 'লেবার', title: 'মজুরি', amount: 4000 }, { date: '2026-03-15', category: 'খাদ্য', amount: 9999 }],
};

const crops = () => page.json(`(() => {
  const out = {};
  for (const [pond, list] of cropsOf(${JSON.stringify(FARM)}, "2026-05-10")) out[pond] = list.map(({ names, ...c }) => c);
  return out;
})()`);

test('a crop from its stocking: the harvest\'s fish at the day\'s weight, what stands, what it cost and earned', () => {
  const [crop] = crops().p1;
  const figures = (({ start, end, from, pieces, stockedKg, harvestedKg, standingKg, produced, feedKg, feedCost, fryCost, sharedCost,
    totalCost, harvestValue, standingValue, margin, days, lastSampling }) => ({ start, end, from, pieces, stockedKg, harvestedKg, standingKg,
    produced, feedKg, feedCost, fryCost, sharedCost, totalCost, harvestValue, standingValue, margin, days, lastSampling }))(crop);
  assert.deepEqual(figures, {
    start: '2026-03-01', end: null, from: '2025-12-31', pieces: 1000, stockedKg: 10, harvestedKg: 16, standingKg: 168, produced: 174,
    feedKg: 50, feedCost: 2500, fryCost: 2000, sharedCost: 3000, totalCost: 7500, harvestValue: 4000, standingValue: 33600,
    margin: 30100, days: 70, lastSampling: '2026-05-01',
  });
  assert.equal(crop.fcr, 50 / 174);
  assert.deepEqual(crop.ration, { kg: 5, basis: [{ fish: 'রুই', pieces: 800, weight: 210, rate: 3 }] });
});

test('a pond\'s crops follow one another: the next one\'s costs begin the day after the last ended', () => {
  const list = crops().p2;
  assert.deepEqual(list.map((c) => [c.start, c.end, c.from]), [['2026-02-01', '2026-03-01', '2025-12-03'], ['2026-03-20', null, '2026-03-02']]);
  assert.deepEqual(list.map((c) => c.harvestedKg), [20, 0]);
  // The shared wage of 15 March falls in the second crop's preparation: a quarter of it.
  assert.deepEqual(list.map((c) => c.sharedCost), [0, 1000]);
});

test('the growth line: stocking to samplings, flat before and after; the first sampling of a day counts', () => {
  const line = (day) => page.run(`growthLine([{ date: "2026-03-01" }], 10, [
    { date: "2026-04-01", avgWeight: 110 }, { date: "2026-04-01", avgWeight: 999 }, { date: "2026-05-01", avgWeight: 210 }])(${JSON.stringify(day)})`);
  const cases = [['2026-02-01', 10], ['2026-03-01', 10], ['2026-03-16', 58.38709677419355], ['2026-04-01', 110], ['2026-04-16', 160], ['2026-06-01', 210]];
  for (const [day, weight] of cases) assert.equal(line(day), weight, day);
});
