// Input that must never reach the books: figures past any meaning, names that show
// nothing or hide marks, restored files whose keys or ids storage cannot keep apart, and
// saves into a pond deleted meanwhile. Typing survives another window's save.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, startWith, stored, fillDialog, submitDialog, text, withPage, toastText, restore } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const AMOUNT = 'সঠিক পরিমাণ দিন';

// Every dialog that takes figures, opened on the demo farm (with one supplier owed money),
// with the values that make it save.
const DIALOGS = [
  ['saleForm', [], { qty: '2' }],
  ['pondForm', ['p1'], {}],
  ['fishForm', ['f1'], {}],
  ['fryForm', ['fr1'], {}],
  ['feedForm', ['fd1'], {}],
  ['customerForm', ['c1'], {}],
  ['expenseForm', ['e1'], {}],
  ['medicineForm', ['m1'], {}],
  ['paymentForm', ['c1'], { amount: '1' }],
  ['feedingForm', [], { kg: '1', worker: 'Mordu' }],
  ['dailyFeedingForm', [], {}],
  ['stockingForm', [], { count: '10', avgWeight: '1' }],
  ['samplingForm', [], { avgWeight: '10' }],
  ['harvestForm', [], { kg: '1' }],
  ['feedPurchaseForm', ['fd1'], { quantity: '1', party: 'করিম ফিড' }],
  ['fryPurchaseForm', ['fr1'], { quantity: '1' }],
  ['supplierPaymentForm', ['su1'], { amount: '1' }],
];

const withSupplier = (s) => { s.suppliers = [{ id: 'su1', name: 'করিম ফিড', phone: '', address: '', due: 500 }]; };

async function openWith(p, [opener, args, values]) {
  await p.evaluate(([opener, args]) => { closeModal(); openDialog(opener, ...args); }, [opener, args]);
  for (const [name, value] of Object.entries(values)) await p.fill(`#modalForm [name="${name}"]`, value);
  return p.locator('#modalForm input[type=number]').evaluateAll((inputs) => inputs.map((i) => i.name));
}

test('a figure past a million crore is refused in every dialog, before any other check, and nothing changes', () => withPage(async (b, p) => {
  await startWith(b, urls.file, withSupplier);
  for (const dialog of DIALOGS) {
    const numbers = await openWith(p, dialog);
    assert.ok(numbers.length, dialog[0]);
    for (const [n, name] of numbers.entries()) {
      await openWith(p, dialog);
      const before = (await stored(p)).db;
      await p.fill(`#modalForm [name="${name}"]`, n % 2 ? '-1e13' : '1e308');
      await submitDialog(p);
      assert.equal(await toastText(p), AMOUNT, `${dialog[0]} ${name}`);
      assert.equal(await p.locator('#modal:not(.hidden)').count(), 1, 'the dialog stays open');
      assert.deepEqual((await stored(p)).db, before, `${dialog[0]} ${name}: nothing stored`);
    }
    // The same dialog with its figures within bounds saves: the bound, not the values, refused.
    await openWith(p, dialog);
    await submitDialog(p);
    assert.match(await toastText(p), /^সংরক্ষণ হয়েছে/, dialog[0]);
  }
}));

test('a sale of 2 kg at 1e308 leaves the account as it was; a sum that overflows a stored figure is refused', () => withPage(async (b, p) => {
  await start(b, urls.file);
  const before = await p.evaluate(() => JSON.stringify(state));
  await p.click('#quickSale');
  await fillDialog(p, { qty: '2', rate: '1e308' });
  assert.equal(await toastText(p), AMOUNT);
  assert.equal(await p.evaluate(() => JSON.stringify(state)), before);
  // A hand-edited file holds a stock past any figure (1e999 reads as Infinity).
  const farm = JSON.parse(await p.evaluate(() => backupText(state)));
  const file = JSON.stringify(farm).replace('"kg":3000,"avgWeight":1.5', '"kg":1e999,"avgWeight":1.5');
  assert.notEqual(file, JSON.stringify(farm));
  await p.keyboard.press('Escape');
  assert.equal(await restore(p, file), 'রিস্টোর সম্পন্ন');
  const held = await p.evaluate(() => JSON.stringify(state.customers));
  await p.click('#quickSale');
  await fillDialog(p, { qty: '2' });
  assert.equal(await toastText(p), AMOUNT);
  assert.equal(await p.evaluate(() => JSON.stringify(state.customers)), held);
}));

test('settings and the feed-rate table refuse a figure past the bound; the table\'s other faults keep their own notice', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await p.click('[data-page="settings"]');
  const cases = [
    ['#settingsForm', '[name=pondLease]', '1e13', AMOUNT],
    ['#feedRatesForm', '[name=rate0]', '1e13', AMOUNT],
    ['#feedRatesForm', '[name=upTo1]', '-1e13', AMOUNT],
    ['#feedRatesForm', '[name=rate0]', '-1', 'সঠিক হার দিন'],
  ];
  const before = (await stored(p)).db;
  for (const [form, input, value, notice] of cases) {
    await p.click('[data-page="settings"]');
    await p.fill(input, value);
    await p.evaluate(() => byId('toast').classList.add('hidden'));
    await p.click(`${form} [type=submit]`);
    assert.equal(await toastText(p), notice, `${input} ${value}`);
    assert.equal(await p.locator('#toast').getAttribute('class'), 'toast err');
  }
  assert.deepEqual((await stored(p)).db, before);
}));

test('marks that show nothing never split a name, and a name of nothing else is refused', () => withPage(async (b, p) => {
  await startWith(b, urls.file, withSupplier);
  // Bought on credit from the same dealer, typed with a joiner, a zero-width space and a
  // right-to-left mark: the one supplier is owed all three.
  for (const party of ['করিম\u200D ফিড', 'ক\u200Bরিম ফিড', '\u200Fকরিম ফিড']) {
    await p.click('[data-page="feed"]');
    await p.locator('[data-action="feedPurchaseForm"]').first().click();
    await fillDialog(p, { quantity: '1', price: '100', party, paid: '0' });
    assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে', party);
  }
  const { db } = await stored(p);
  assert.deepEqual(db.suppliers.map((s) => [s.name, s.due]), [['করিম ফিড', 800]]);

  const nothing = '\u200B\u200C\u200D';
  const named = [['pondForm', 'p1'], ['fishForm', 'f1'], ['fryForm', 'fr1'], ['feedForm', 'fd1'], ['customerForm', 'c1'], ['supplierForm', 'su1']];
  for (const [opener, id] of named) {
    await p.evaluate(([opener, id]) => { closeModal(); openDialog(opener, id); }, [opener, id]);
    await p.fill('#modalForm [name="name"]', nothing);
    await submitDialog(p);
    assert.equal(await toastText(p), 'নাম দিন', opener);
  }
  await p.evaluate(() => closeModal());
  await p.click('[data-page="feed"]');
  await p.locator('[data-action="feedPurchaseForm"]').first().click();
  await fillDialog(p, { quantity: '1', price: '100', party: nothing, paid: '50' });
  assert.equal(await toastText(p), 'নাম দিন', 'a party owed money');
  assert.deepEqual((await stored(p)).db.suppliers, db.suppliers);
}));

test('a restored file\'s prototype keys are dropped and its repeated ids made new; the farm reloads as the window shows it', () => withPage(async (b, p) => {
  await start(b, urls.file);
  const file = `{"ponds": [{"id": "p1", "name": "এক"}, {"id": "p1", "name": "দুই", "__proto__": {"x": 1}}, {"id": "p2", "name": "তিন"}],
    "__proto__": {"ponds": [], "settings": {"farmName": "ভূত"}},
    "settings": {"farmName": "আসল", "constructor": {"prototype": 1}},
    "feeding": [{"id": "fg1", "pond": "এক", "kg": 1, "prototype": 2}, {"id": "fg1", "pond": "দুই", "kg": 2}],
    "savedAt": 1781503200000}`;
  assert.equal(await restore(p, file), 'রিস্টোর সম্পন্ন');
  const shown = await p.evaluate(() => JSON.stringify(state));
  const farm = JSON.parse(shown);
  assert.deepEqual(farm.ponds.map((x) => x.name), ['এক', 'দুই', 'তিন']);
  assert.equal(farm.ponds[0].id, 'p1', 'the first keeps its id');
  assert.match(farm.ponds[1].id, /^P-/);
  assert.equal(farm.ponds[2].id, 'p2');
  assert.match(farm.feeding[1].id, /^FG-/);
  assert.equal(farm.settings.farmName, 'আসল');
  assert.equal(Object.hasOwn(farm, 'savedAt'), false);
  assert.equal(shown.includes('__proto__') || shown.includes('constructor') || shown.includes('prototype'), false);
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  assert.equal(await p.evaluate(() => JSON.stringify(state)), shown, 'storage holds the farm the window showed');
  // One "মুছুন" removes one pond.
  await p.click('[data-page="ponds"]');
  p.once('dialog', (d) => d.accept());
  await p.locator('[data-action="del"][data-list="ponds"][data-id="p1"]').click();
  assert.equal(await toastText(p), 'মুছে ফেলা হয়েছে');
  assert.deepEqual((await stored(p)).db.ponds.map((x) => x.name), ['দুই', 'তিন']);
}));

test('a stocking, sampling or harvest saved into a pond deleted meanwhile is refused', () => withPage(async (b, p) => {
  await start(b, urls.file);
  const dialogs = [['stockingForm', { count: '10', avgWeight: '1' }], ['samplingForm', { avgWeight: '10' }], ['harvestForm', { kg: '1' }]];
  for (const [opener, values] of dialogs) {
    await p.evaluate(async (opener) => {
      closeModal();
      openDialog(opener);
      // Another window deletes the pond the dialog shows.
      const name = byId('modalForm').elements.pond.value;
      await changeFarm(() => removeRecord('ponds', recordNamed('ponds', name)));
    }, opener);
    const before = (await stored(p)).db;
    await fillDialog(p, values);
    assert.equal(await toastText(p), 'পুকুর পাওয়া যায়নি', opener);
    assert.deepEqual((await stored(p)).db, before, opener);
  }
}));

test('typing in the settings form and the feed-rate table survives another window\'s save', () => withPage(async (b, p) => {
  await start(b, urls.file);
  const other = await b.context.newPage();
  await other.goto(urls.file);
  await other.waitForSelector('#sidebar .navbtn');
  await p.click('[data-page="settings"]');
  await p.fill('[name=farmName]', 'টাইপ চলছে');
  await p.fill('[name=rate2]', '4.5');
  const rate1 = await p.inputValue('[name=rate1]');
  await other.click('[data-page="settings"]');
  await other.fill('[name=owner]', 'অন্য জানালার মালিক');
  await other.fill('[name=rate1]', '9');
  await other.click('#settingsForm [type=submit]');
  await other.click('#feedRatesForm [type=submit]');
  await other.locator('#toast:not(.hidden)').waitFor();
  await p.waitForFunction(() => byId('setting-owner').value === 'অন্য জানালার মালিক' && state.settings.feedRates?.[1]?.rate === 9);
  await p.waitForFunction(() => document.querySelector('[name=rate1]').value === '9');
  assert.equal(await p.inputValue('[name=farmName]'), 'টাইপ চলছে');
  assert.equal(await p.inputValue('[name=rate2]'), '4.5');
  assert.notEqual(rate1, '9');
  await other.close();
}));
