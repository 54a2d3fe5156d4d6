import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageContext } from './page-context.mjs';

const page = pageContext();

test('a purchase weights the store\'s price by quantity; an empty store takes the purchase\'s price', () => {
  const cases = [
    [[10, 2400, 10, 2600], 2500], [[30, 2400, 10, 2800], 2500], [[0, 2400, 5, 3000], 3000], [[-2, 2400, 5, 3000], 3000],
    [[3, 1, 1, 2], 1.25], [[3, 1, 0, 5], 1], [['x', 100, 4, 50], 50],
  ];
  for (const [args, expected] of cases) assert.equal(page.run(`averagePrice(${args.map((a) => JSON.stringify(a))})`), expected, String(args));
});

test('a feeding leaves bags to two decimals, never below none, and costs its share of a bag\'s price', () => {
  const cases = [
    ['{ bags: 20, kgPerBag: 25, buyPrice: 2450 }', 20, 19.2, 1960],
    ['{ bags: 1, kgPerBag: 25, buyPrice: 2450 }', 30, 0, 2940],
    ['{ bags: 3, kgPerBag: 30, buyPrice: 100 }', 10, 2.67, 33.33],
    ['{ bags: 4, kgPerBag: 0, buyPrice: 100 }', 10, 4, 0],
  ];
  for (const [feed, kg, bags, cost] of cases) {
    assert.equal(page.run(`bagsAfterFeeding(${feed}, ${kg})`), bags, feed);
    assert.equal(page.run(`feedingCost(${feed}, ${kg})`), cost, feed);
  }
});
