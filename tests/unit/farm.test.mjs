import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageContext } from './page-context.mjs';

const page = pageContext();

test('each list\'s cancel marker: any stored value for sales and collections, only true for a feeding', () => {
  const cases = [
    ['{ cancelled: "2026-06-15" }', true, false], ['{ cancelled: true }', true, true], ['{ cancelled: "" }', true, false],
    ['{ cancelled: null }', true, false], ['{ cancelled: false }', true, false], ['{}', false, false],
  ];
  for (const [record, cancelled, feedingCancelled] of cases) {
    assert.equal(page.run(`isCancelled(${record})`), cancelled, record);
    assert.equal(page.run(`isFeedingCancelled(${record})`), feedingCancelled, record);
  }
});

test('a farm\'s records and those that count: entries that are no records are passed over, never dropped', () => {
  const farm = '({ sales: [{ id: "s1" }, null, 5, [], { id: "s2", cancelled: "2026-06-01" }, { id: "s3" }], ponds: "x" })';
  assert.deepEqual(page.json(`recordsOf(${farm}, "sales").map((r) => r.id)`), ['s1', 's2', 's3']);
  assert.deepEqual(page.json(`countedIn(${farm}, "sales").map((r) => r.id)`), ['s1', 's3']);
  assert.deepEqual(page.json(`recordsOf(${farm}, "ponds")`), []);
  assert.deepEqual(page.json(`recordsOf(${farm}, "harvests")`), []);
});

test('the repair completes the lists and settings in place; emptying a farm keeps its settings and other keys', () => {
  const repaired = page.json('repairFarm({ ponds: [{ id: "p1" }], fish: {}, settings: "x", zoom: 2 }, { farmName: "F", lowStock: 5 })');
  assert.deepEqual(repaired.ponds, [{ id: 'p1' }]);
  assert.deepEqual(repaired.fish, []);
  assert.deepEqual(repaired.settings, { farmName: 'F', lowStock: 5 });
  assert.equal(repaired.zoom, 2);
  assert.deepEqual(page.json('repairFarm({ settings: { lowStock: "7" } }, { farmName: "F", lowStock: 5 }).settings'), { farmName: 'F', lowStock: '7' });
  const emptied = page.json('emptiedFarm({ ponds: [1], harvests: [2], settings: { farmName: "F" }, farmId: "a", zoom: 2 })');
  assert.deepEqual(emptied, { ponds: [], harvests: [], settings: { farmName: 'F' }, farmId: 'a', zoom: 2,
    fish: [], fry: [], feed: [], feeding: [], medicine: [], customers: [], sales: [], expenses: [], payments: [] });
  assert.equal(Object.hasOwn(page.json('emptiedFarm({ ponds: [] })'), 'stockings'), false, 'an optional list is not added');
});
