import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageContext } from './page-context.mjs';

const LISTS = ['ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'customers', 'sales', 'expenses', 'payments'];
const SETTINGS = ['farmName', 'address', 'owner', 'phone', 'lowStock', 'pondLease', 'theme'];

// Sets `state` from JSON text, runs normalize and hands back the result.
function normalized(storedJson) {
  const page = pageContext();
  page.run(`state = ${storedJson}; normalize();`);
  return page.json('state');
}

test('normalize makes ten lists and seven settings, and adds no version', () => {
  const s = normalized('{"ponds": []}');
  assert.deepEqual(Object.keys(s), [...LISTS, 'settings']);
  for (const key of LISTS) assert.deepEqual(s[key], [], key);
  assert.deepEqual(Object.keys(s.settings), SETTINGS);
  assert.equal(s.settings.farmName, 'Pondrix');
  assert.equal(s.settings.lowStock, 5);
});

test('normalize keeps stored settings over defaults, whatever their type', () => {
  assert.deepEqual(normalized('{"settings": {"lowStock": 2}}').settings, {
    farmName: 'Pondrix', address: 'মাছের খামার, মৌলভীবাজার, সিলেট', owner: 'Ramsel',
    phone: '01000000000', lowStock: 2, pondLease: 13000, theme: 'dark',
  });
  const s = normalized('{"settings": {"zoom": 3, "lowStock": "7", "farmName": ""}}').settings;
  assert.deepEqual(Object.keys(s), [...SETTINGS, 'zoom']);
  assert.equal(s.lowStock, '7');
  assert.equal(s.farmName, '');
  assert.equal(s.zoom, 3);
  for (const bad of ['null', '"text"', '[1, 2]', '5']) {
    assert.deepEqual(Object.keys(normalized(`{"settings": ${bad}}`).settings), SETTINGS, bad);
  }
});

test('normalize replaces non-lists, keeps key places and unknown keys untouched', () => {
  const s = normalized(`{"version": 3, "sales": {"s1": 1}, "settings": {}, "fish": "x", "ponds": null,
    "extra": {"deep": [1]}, "feed": [{"id": "fd1", "bags": "4", "odd": true}]}`);
  assert.deepEqual(Object.keys(s), ['version', 'sales', 'settings', 'fish', 'ponds', 'extra', 'feed',
    'fry', 'feeding', 'medicine', 'customers', 'expenses', 'payments']);
  assert.equal(s.version, 3);
  assert.deepEqual(s.sales, []);
  assert.deepEqual(s.fish, []);
  assert.deepEqual(s.extra, { deep: [1] });
  assert.deepEqual(s.feed, [{ id: 'fd1', bags: '4', odd: true }]);
});

test('seed builds a new, equal demo farm on every call', () => {
  const page = pageContext();
  assert.equal(page.run('seed() !== seed() && seed().ponds[0] !== seed().ponds[0]'), true);
  page.run('globalThis.first = seed(); first.ponds[0].name = "changed"; first.settings.owner = "x"; first.payments.push(1)');
  assert.deepEqual(page.json('seed()'), page.json('(() => { const s = seed(); return s; })()'));
  const fresh = page.json('seed()');
  assert.equal(fresh.ponds[0].name, 'বড় পুকুর');
  assert.equal(fresh.settings.owner, 'Ramsel');
  assert.deepEqual(fresh.payments, []);
  assert.deepEqual(Object.keys(fresh), ['version', 'settings', ...LISTS]);
  assert.equal(fresh.version, 1);
  // The page starts with the demo farm in `state`, and normalize leaves it as it is.
  assert.deepEqual(page.json('state'), fresh);
  page.run('normalize()');
  assert.deepEqual(page.json('state'), fresh);
});

test('the demo farm adds up to the figures the pages show', () => {
  const page = pageContext();
  const figure = (code) => page.run(`(() => { const s = seed(); return ${code}; })()`);
  const cases = [
    ['s.ponds.length', 8], ['sum(s.ponds, (p) => p.area)', 295], ['sum(s.ponds, (p) => p.fishKg)', 15000],
    ['sum(s.fish, (f) => f.kg)', 15000], ['s.fish.length', 6],
    ['sum(s.fry, (f) => f.qty)', 53000], ['s.fry.length', 5],
    ['sum(s.sales, (x) => x.total)', 64600], ['sum(s.sales, (x) => x.paid)', 43600],
    ['sum(s.customers, (c) => c.due)', 66000], ['s.customers.filter((c) => c.due > 0).length', 3],
    ['sum(s.expenses, (e) => e.amount)', 37200], ['sum(s.feeding, (f) => f.cost)', 2020],
    ['sum(s.medicine, (m) => m.cost)', 5100],
    ['s.feed.filter((f) => f.bags <= 8).map((f) => f.name).join("|")', 'ভুসি|ফিশ মিল'],
    ['s.sales.every((x) => x.total === x.qty * x.rate && x.due === x.total - x.paid)', true],
    ['s.sales.map((x) => x.invoice).join()', 'SA-2026-095,SA-2026-096,SA-2026-097'],
  ];
  for (const [code, expected] of cases) assert.equal(figure(code), expected, code);
});

test('demo records carry their keys in ledger order', () => {
  const s = pageContext().json('seed()');
  const order = {
    ponds: 'id name area depth fishKg stockDate owner status',
    fish: 'id name kg avgWeight price pond',
    fry: 'id name qty size price hatchery',
    feed: 'id name bags kgPerBag buyPrice',
    feeding: 'id date pond feed kg time worker cost',
    medicine: 'id name stock used date pond cost',
    customers: 'id name phone type totalBuy due lastBuy',
    sales: 'id invoice date customerId customer fish qty rate total paid due',
    expenses: 'id date category title amount note',
  };
  for (const [list, keys] of Object.entries(order)) {
    for (const record of s[list]) assert.deepEqual(Object.keys(record), keys.split(' '), `${list} ${record.id}`);
  }
  assert.deepEqual(s.ponds.map((p) => p.id), ['p1', 'p2', 'p3', 'p4', 'p5', 'p6', 'p7', 'p8']);
  assert.deepEqual(s.sales[0], {
    id: 's1', invoice: 'SA-2026-095', date: '2026-06-08', customerId: 'c1', customer: 'মেসার্স Vendrel ট্রেডার্স',
    fish: 'রুই', qty: 100, rate: 300, total: 30000, paid: 21000, due: 9000,
  });
});
