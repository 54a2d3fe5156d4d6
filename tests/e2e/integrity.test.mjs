// Books that other windows, odd typing and odd numbers cannot bend: an edit writes only
// what the owner changed, "saved" means the start-up copy holds it, one name however it
// is typed, and no figure past meaning.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, startWith, stored, fillDialog, submitDialog, withPage, toastText, restore } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

// The two forms Bengali keyboards type: য় as one code point, or য with its dot (ড় and ঢ় alike).
const [YA, YA_DOT, RRA_DOT] = ['\u09DF', '\u09AF\u09BC', '\u09A1\u09BC'];

async function openEdit(p, page, form, id) {
  await p.click(`[data-page="${page}"]`);
  await p.locator(`#content [data-action="${form}"][data-id="${id}"]`).click();
}

test('an edit open while another window moves the record writes only what was typed', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.suppliers = [{ id: 'SU-1', name: 'আকিজ', phone: '', address: '', due: 0 }];
  });
  const other = await b.context.newPage();
  await start({ page: other }, urls.file);

  // A customer's phone edited here while the other window sells to him on credit.
  await openEdit(p, 'customers', 'customerForm', 'c1');
  await other.locator('#quickSale').click();
  await fillDialog(other, { customer: 'মেসার্স Vendrel ট্রেডার্স', qty: '10', rate: '100', paid: '0' });
  await fillDialog(p, { phone: '01700000000' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  let { db } = await stored(p);
  assert.deepEqual([db.customers[0].phone, db.customers[0].due, db.customers[0].totalBuy], ['01700000000', 10000, 321000]);

  // A feed's price edited while the other feeds from it: the bags stay as fed; bags the
  // owner types himself are his.
  await openEdit(p, 'feed', 'feedForm', 'fd1');
  await other.locator('#quickFeeding').click();
  await fillDialog(other, { feed: 'ভাসমান ফিড', kg: '50', worker: 'রহিম' });
  await fillDialog(p, { buyPrice: '2500' });
  ({ db } = await stored(p));
  assert.deepEqual([db.feed[0].bags, db.feed[0].buyPrice], [18, 2500]);
  await openEdit(p, 'feed', 'feedForm', 'fd1');
  await fillDialog(p, { bags: '30' });
  assert.equal((await stored(p)).db.feed[0].bags, 30);

  // A supplier deleted there while its edit is open here: refused, the dialog stays, no
  // supplier comes back.
  await openEdit(p, 'suppliers', 'supplierForm', 'SU-1');
  await other.click('[data-page="suppliers"]');
  other.once('dialog', (d) => d.accept());
  await other.locator('#content [data-action="supplierDelete"]').click();
  await toastText(other);
  await fillDialog(p, { phone: '01800000000' });
  assert.equal(await toastText(p), 'সরবরাহকারী পাওয়া যায়নি');
  assert.equal(await p.locator('#modal.hidden').count(), 0, 'the dialog stays open');
  assert.deepEqual((await stored(p)).db.suppliers, []);

  // A new record's dialog is as it was: every input written.
  await p.click('#modalCancel');
  await p.click('[data-page="customers"]');
  await p.click('#pageActions [data-action="customerForm"]');
  await fillDialog(p, { name: 'নতুন', phone: '1', due: '5' });
  assert.deepEqual((({ name, due, totalBuy }) => ({ name, due, totalBuy }))((await stored(p)).db.customers[0]), { name: 'নতুন', due: 5, totalBuy: 0 });
  await other.close();
}));

test('a save only the mirror took is the one loaded at the next start', () => withPage(async (b, p) => {
  await startWith(b, urls.file, () => {});
  // IndexedDB refuses one write; the mirror takes it.
  await p.evaluate(() => {
    const real = writeRecords;
    writeRecords = (...args) => { writeRecords = real; return Promise.reject(new Error('IndexedDB write failed')); };
  });
  await p.click('[data-page="ponds"]');
  await p.locator('#content [data-action="pondForm"][data-id="p1"]').click();
  await fillDialog(p, { name: 'শুধু মিররে' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে • ২টি রেকর্ডে নতুন নাম');
  assert.notEqual((await stored(p)).db.ponds[0].name, 'শুধু মিররে', 'IndexedDB holds the older farm');
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  assert.equal(await p.evaluate(() => state.ponds[0].name), 'শুধু মিররে');
  // The next save reaches both copies again.
  await p.click('[data-page="ponds"]');
  await p.locator('#content [data-action="pondForm"][data-id="p1"]').click();
  await fillDialog(p, { name: 'দুটোতেই' });
  const { db, mirror } = await stored(p);
  assert.deepEqual([db.ponds[0].name, JSON.parse(mirror).ponds[0].name], ['দুটোতেই', 'দুটোতেই']);
}));

test('a file nested too deep is refused before anything changes; 64 levels are a farm', () => withPage(async (b, p) => {
  await start(b, urls.file);
  const nested = (levels) => {
    let value = '1';
    for (let i = 0; i < levels - 2; i++) value = `{"a":${value}}`;
    return `{"ponds":[],"settings":{"farmName":"গভীর"},"deep":${value}}`;
  };
  const before = (await stored(p)).db;
  assert.equal(await restore(p, nested(20000)), 'ব্যাকআপ ফাইল সঠিক নয়');
  assert.equal(await restore(p, nested(66)), 'ব্যাকআপ ফাইল সঠিক নয়');
  assert.deepEqual((await stored(p)).db, before);
  assert.equal(await restore(p, nested(65)), 'রিস্টোর সম্পন্ন');
  assert.equal((await stored(p)).db.settings.farmName, 'গভীর');
}));

test('one name however it is typed: a dealer, a buyer, a feed and a pond', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-15T06:00:00Z'));
  await startWith(b, urls.file, (s) => {
    s.customers.unshift({ id: 'C-k', name: 'করিম ', phone: '', type: 'খুচরা', totalBuy: 0, due: 0, lastBuy: '' });
    s.feed.unshift({ id: 'FD-x', name: 'ফিড  এক', bags: 10, kgPerBag: 25, buyPrice: 2500 });
    s.stockings = [{ id: 'ST-1', date: '2026-06-01', pond: 'বড় পুকুর', pondId: 'p1', species: 'রুই', fish: 'রুই', count: 1000, avgWeight: 50, price: 3 }];
    s.medicine = [{ id: 'M-1', name: 'চুন', stock: '', used: '', date: '2026-06-05', pond: 'ব\u09A1\u09BC পুকুর', cost: 700 }];
  });
  // The same dealer typed three ways: one supplier, one debt.
  for (const party of [`মা${YA}ের দোকান`, `মা${YA_DOT}ের  দোকান`, ` মা${YA}ের দোকান `]) {
    await p.click('[data-page="feed"]');
    await p.locator('[data-action="feedPurchaseForm"]').first().click();
    await fillDialog(p, { quantity: '1', price: '1000', party, paid: '0' });
  }
  let { db } = await stored(p);
  assert.equal(db.suppliers.length, 1);
  assert.equal(db.suppliers[0].due, 3000);

  // A buyer with a trailing space and a feed with a doubled space can be chosen and saved.
  await p.locator('#quickSale').click();
  assert.equal(await p.locator('#modalForm [name=customer] option').first().getAttribute('value'), 'করিম ');
  await p.locator('#modalForm [name=customer]').selectOption({ index: 0 });
  await fillDialog(p, { qty: '10', rate: '100', paid: '0' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  await p.locator('#quickFeeding').click();
  await p.locator('#modalForm [name=feed]').selectOption({ index: 0 });
  await fillDialog(p, { kg: '25', worker: 'রহিম' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  ({ db } = await stored(p));
  assert.deepEqual([db.sales[0].customerId, db.customers[0].due], ['C-k', 1000]);
  assert.deepEqual([db.feeding[0].feed, db.feed[0].bags], ['ফিড  এক', 12]); // 10 + 3 bought - 1 fed

  // The pond's lime typed with the other form of ড় counts in its crop.
  assert.equal(await p.evaluate(() => allCrops().get('p1')[0].medicineCost), 700);

  // A supplier's name of spaces only is no name.
  await p.click('[data-page="suppliers"]');
  await p.click('#pageActions [data-action="supplierForm"]');
  await fillDialog(p, { name: '   ' });
  assert.equal(await toastText(p), 'নাম দিন');
  assert.equal((await stored(p)).db.suppliers.length, 1);
}));

test('figures past any meaning are refused by the added dialogs and change nothing', () => withPage(async (b, p) => {
  await start(b, urls.file);
  const before = (await stored(p)).db;
  const refused = async (open, values) => {
    await open();
    await fillDialog(p, values);
    assert.equal(await toastText(p), 'সঠিক পরিমাণ দিন', JSON.stringify(values));
    await p.click('#modalCancel');
  };
  const feedPurchase = async () => { await p.click('[data-page="feed"]'); await p.locator('[data-action="feedPurchaseForm"]').first().click(); };
  await refused(feedPurchase, { quantity: '1e308', price: '2400', party: 'আকিজ', paid: '0' });
  await refused(feedPurchase, { quantity: '1e308', price: '2400', party: 'আকিজ' });
  await p.click('[data-page="production"]');
  await refused(() => p.click('#pageActions [data-action="harvestForm"]'), { kg: '1e308', rate: '10' });
  await refused(() => p.click('#pageActions [data-action="stockingForm"]'), { count: '10', price: '1e308' });
  assert.deepEqual((await stored(p)).db ?? before, before);
}));
