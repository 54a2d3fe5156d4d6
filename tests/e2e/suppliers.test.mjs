// What the farm owes: purchases on credit, the suppliers' dues, payments and their
// cancellation, the supplier's ledger, and the cash of a period that tells the truth.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, pageAddresses, start, startWith, stored, fillDialog, text, withPage, toastText, failSaves, printedMarkup, downloaded } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const reportLines = (p, heading) => p.locator(`.card:has(h3:text-is("${heading}")) .reportline`).evaluateAll((rows) =>
  rows.map((r) => [r.children[0].textContent, r.children[1].textContent]));

async function buyFeed(p, values) {
  await p.click('[data-page="feed"]');
  await p.locator('[data-action="feedPurchaseForm"]').first().click();
  await fillDialog(p, values);
  return toastText(p);
}

const tableRows = (p, selector) => p.locator(`${selector} tbody tr`).evaluateAll((rows) =>
  rows.map((r) => [...r.cells].map((c) => c.innerText)));

test('feed bought with part paid: the expense at full cost, the dealer made and owed, the cash counting what was paid', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-15T06:00:00Z'));
  await start(b, urls.file);
  await p.click('[data-page="feed"]');
  await p.locator('[data-action="feedPurchaseForm"]').first().click();
  assert.deepEqual(await p.locator('#modalBody label').allInnerTexts(), ['তারিখ', 'বস্তা', 'দাম/বস্তা', 'সরবরাহকারী', 'নগদ পরিশোধ']);
  assert.equal(await p.inputValue('[name=paid]'), '');
  assert.equal(await p.locator('[name=paid]').getAttribute('required'), null, 'empty means paid in full');
  // 10 bags at 2,400: 5,000 paid, 19,000 owed to a dealer the books do not know yet.
  await fillDialog(p, { date: '2026-06-10', quantity: '10', price: '2400', party: '  আকিজ ফিড  ', paid: '5000' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে • নতুন সরবরাহকারী যোগ হয়েছে');
  let { db } = await stored(p);
  const [dealer] = db.suppliers;
  assert.match(dealer.id, /^SU-/);
  assert.deepEqual({ ...dealer, id: 0 }, { id: 0, name: 'আকিজ ফিড', phone: '', address: '', due: 19000 });
  const { id, ...expense } = db.expenses[0];
  assert.deepEqual(expense, { date: '2026-06-10', category: 'খাদ্য', title: 'খাদ্য ক্রয় — ভাসমান ফিড (১০ বস্তা)', amount: 24000,
    note: '  আকিজ ফিড  ', paid: 5000, supplierId: dealer.id, stocked: { list: 'feed', id: 'fd1', quantity: 10, unpaid: 19000 } });
  assert.equal(db.feed[0].bags, 30);

  // The same dealer again (names compared trimmed): owed more, no new supplier; paid in full: owed nothing more.
  assert.equal(await buyFeed(p, { quantity: '1', price: '2400', party: 'আকিজ ফিড', paid: '400' }), 'সংরক্ষণ হয়েছে');
  assert.equal(await buyFeed(p, { quantity: '1', price: '2400', party: 'আকিজ ফিড' }), 'সংরক্ষণ হয়েছে');
  ({ db } = await stored(p));
  assert.equal(db.suppliers.length, 1);
  assert.equal(db.suppliers[0].due, 21000);
  assert.deepEqual([db.expenses[0].paid, db.expenses[0].supplierId], [2400, dealer.id]);

  // The expense book and the reports' net keep the full cost; the cash counts what left the till.
  await p.click('[data-page="reports"]');
  assert.deepEqual((await reportLines(p, 'লাভ-ক্ষতি'))[1], ['খরচ', '৬৬,০০০ ৳']); // 37,200 + 24,000 + 2 × 2,400
  assert.deepEqual(await reportLines(p, 'নগদ হিসাব'), [
    ['বিক্রয়ে নগদ', '৪৩,৬০০ ৳'], ['বাকি আদায়', '০ ৳'], ['মোট নগদ প্রাপ্তি', '৪৩,৬০০ ৳'],
    ['খরচ', '৪৫,০০০ ৳'], ['সরবরাহকারীকে পরিশোধ', '০ ৳'], ['নগদ নিট', '-১,৪০০ ৳']]); // 37,200 + 5,000 + 400 + 2,400

  await p.click('[data-page="suppliers"]');
  assert.equal(await text(p, '#pageTitle'), 'সরবরাহকারী');
  assert.deepEqual(await p.locator('#pageActions button').allInnerTexts(), ['+ সরবরাহকারী যোগ']);
  assert.equal(await text(p, '.owed-line'), 'মোট দেনা: ২১,০০০ ৳');
  assert.deepEqual(await p.locator('#content table').first().locator('th').allInnerTexts(), ['নাম', 'ফোন', 'ঠিকানা', 'দেনা', 'অ্যাকশন']);
  const row = p.locator('#content table').first().locator('tbody tr').first();
  assert.deepEqual(await row.locator('button').allInnerTexts(), ['পরিশোধ', 'খতিয়ান', 'সম্পাদনা', 'মুছুন']);
  assert.equal(await row.locator('td').nth(3).getAttribute('class'), 'amber');
  // The dealer made by the purchase gets a phone later; its address may stay empty.
  await row.locator('[data-action="supplierForm"]').click();
  assert.equal(await text(p, '#modalTitle'), 'সরবরাহকারী সম্পাদনা');
  assert.deepEqual(await p.locator('#modalBody label').allInnerTexts(), ['নাম', 'ফোন', 'ঠিকানা']);
  await fillDialog(p, { phone: '01711000000' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  assert.deepEqual({ ...(await stored(p)).db.suppliers[0], id: 0 }, { id: 0, name: 'আকিজ ফিড', phone: '01711000000', address: '', due: 21000 });

  // The next purchase offers the suppliers' names first, then the other names bought from.
  await p.click('[data-page="fry"]');
  await p.locator('[data-action="fryPurchaseForm"]').first().click();
  assert.deepEqual(await p.locator('#modalForm [name=party]').evaluate((i) => [...i.list.options].map((o) => o.value)), ['আকিজ ফিড']);
}));

test('a purchase refuses a cash part below 0 or above the total, and a failed save changes nothing', () => withPage(async (b, p) => {
  await start(b, urls.http);
  const before = await stored(p);
  await p.click('[data-page="fry"]');
  await p.locator('[data-action="fryPurchaseForm"]').first().click();
  for (const paid of ['-1', '12000.5']) { // 3,000 pieces at 4 ৳: 12,000
    await fillDialog(p, { quantity: '3000', price: '4', party: 'সিলেট হ্যাচারি', paid });
    assert.equal(await toastText(p), 'সঠিক পরিমাণ দিন', paid);
    assert.equal(await p.locator('#modal.hidden').count(), 0, 'the dialog stays open');
    assert.deepEqual(await stored(p), before);
  }
  const memory = await p.evaluate(() => JSON.stringify(state));
  await failSaves(p);
  await fillDialog(p, { paid: '2000' });
  assert.equal(await toastText(p), 'disk full');
  assert.equal(await p.evaluate(() => JSON.stringify(state)), memory, 'no supplier, no expense, the fry as it was');
}));

test('a farm that never buys on credit stores, backs up and reports exactly as before', () => withPage(async (b, p) => {
  await start(b, urls.file);
  assert.equal(await buyFeed(p, { quantity: '2', price: '2450', party: 'আকিজ' }), 'সংরক্ষণ হয়েছে');
  const { db } = await stored(p);
  // What it stocked is remembered, so that it can be cancelled; nothing else is added.
  assert.deepEqual(Object.keys(db.expenses[0]), ['id', 'date', 'category', 'title', 'note', 'amount', 'stocked']);
  assert.deepEqual(Object.keys(db).sort(), ['customers', 'expenses', 'feed', 'feeding', 'fish', 'fry', 'medicine', 'payments', 'ponds',
    'sales', 'settings', 'version']);
  const file = await downloaded(p, () => p.click('#backupBtn'));
  assert.deepEqual(JSON.parse(file.bytes), db);
  await p.click('[data-page="reports"]');
  assert.deepEqual((await reportLines(p, 'নগদ হিসাব')).map(([label]) => label), ['বিক্রয়ে নগদ', 'বাকি আদায়', 'মোট নগদ প্রাপ্তি', 'খরচ', 'নগদ নিট']);
  assert.equal(await p.locator('.card h3:text-is("সবচেয়ে বেশি দেনা")').count(), 0);
}));

test('paying a supplier and cancelling the payment move the due; refusals change nothing', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-15T06:00:00Z'));
  await startWith(b, urls.file, (s) => {
    s.suppliers = [{ id: 'SU-1', name: 'আকিজ ফিড', phone: '01700000000', address: 'শ্রীমঙ্গল', due: 19000 },
      { id: 'SU-2', name: 'নূর হ্যাচারি', phone: '', address: '', due: 0 }];
  });
  await p.click('[data-page="suppliers"]');
  await p.locator('[data-action="supplierPaymentForm"][data-id="SU-1"]').click();
  assert.equal(await text(p, '#modalTitle'), 'সরবরাহকারীকে পরিশোধ');
  assert.equal(await text(p, '#modalBody .notice'), 'আকিজ ফিড — ১৯,০০০ ৳');
  assert.deepEqual(await p.locator('#modalBody label').allInnerTexts(), ['তারিখ', 'পরিমাণ', 'নোট']);
  const before = await stored(p);
  for (const amount of ['0', '-5', '19000.01']) {
    await fillDialog(p, { amount, note: '' });
    assert.equal(await toastText(p), 'সঠিক পরিমাণ দিন', amount);
    assert.deepEqual(await stored(p), before);
  }
  await fillDialog(p, { date: '2026-06-12', amount: '7000', note: '' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  let { db } = await stored(p);
  assert.equal(db.suppliers[0].due, 12000);
  const { id, ...payment } = db.supplierPayments[0];
  assert.match(id, /^SP-/);
  assert.deepEqual(payment, { supplierId: 'SU-1', date: '2026-06-12', amount: 7000, note: '' });
  const card = p.locator('#content .card.supplier-payments');
  await p.evaluate(() => whenFilled());
  assert.equal(await card.locator('h3').innerText(), 'পরিশোধের তালিকা');
  assert.deepEqual(await tableRows(p, '#content .card.supplier-payments'), [['১২ জুন, ২০২৬', 'আকিজ ফিড', '৭,০০০ ৳', '', 'বাতিল']]);
  assert.equal(await text(p, '.owed-line'), 'মোট দেনা: ১২,০০০ ৳');

  // Owed: no delete. Owed nothing: deleted after the usual question.
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.locator('[data-action="supplierDelete"][data-id="SU-1"]').click();
  assert.equal(await toastText(p), 'দেনা আছে, মুছা যাবে না');
  p.once('dialog', (d) => d.accept());
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.locator('[data-action="supplierDelete"][data-id="SU-2"]').click();
  assert.equal(await toastText(p), 'মুছে ফেলা হয়েছে');
  assert.deepEqual((await stored(p)).db.suppliers.map((s) => s.id), ['SU-1']);

  let asked = '';
  p.once('dialog', (d) => { asked = d.message(); d.accept(); });
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await card.locator('button').click();
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  assert.equal(asked, 'এই পরিশোধ বাতিল করবেন? দেনা আবার বাড়বে।');
  ({ db } = await stored(p));
  assert.equal(db.suppliers[0].due, 19000);
  assert.deepEqual([db.supplierPayments[0].cancelled, db.supplierPayments[0].cancelDate], [true, '2026-06-15']);
  assert.equal(await card.locator('tbody tr').getAttribute('class'), 'cancelled');
  assert.equal(await card.locator('tbody tr td').last().innerText(), 'বাতিল');
  assert.equal(await card.locator('button').count(), 0);
  // A second cancel (from a window that still showed the button) changes nothing.
  p.once('dialog', (d) => d.accept());
  await p.evaluate(() => supplierPaymentCancel(state.supplierPayments[0].id));
  assert.equal((await stored(p)).db.suppliers[0].due, 19000);
  // Cancelled payments leave the cash of the period.
  await p.click('[data-page="reports"]');
  assert.deepEqual((await reportLines(p, 'নগদ হিসাব'))[4], ['সরবরাহকারীকে পরিশোধ', '০ ৳']);
}));

test('a supplier removed in another window: the payment is refused; a failed payment save changes nothing', () => withPage(async (b, p) => {
  await startWith(b, urls.http, (s) => { s.suppliers = [{ id: 'SU-1', name: 'আকিজ', phone: '', address: '', due: 500 }]; });
  await p.click('[data-page="suppliers"]');
  await p.locator('[data-action="supplierPaymentForm"]').click();
  const kept = await p.evaluate(() => { const s = state.suppliers; state.suppliers = []; return s; });
  await fillDialog(p, { amount: '100' });
  assert.equal(await toastText(p), 'সরবরাহকারী পাওয়া যায়নি');
  assert.equal(await p.locator('#modal.hidden').count(), 0, 'the dialog stays open');
  await p.evaluate((s) => { state.suppliers = s; }, kept);
  const memory = await p.evaluate(() => JSON.stringify(state));
  await failSaves(p);
  await fillDialog(p, { amount: '100' });
  assert.equal(await toastText(p), 'disk full');
  assert.equal(await p.evaluate(() => JSON.stringify(state)), memory);
}));

test('the supplier\'s ledger: purchases and payments by date, cancellations as lines, the last balance the stored due', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    // 3,000 of the due is explained by no record (set before the books began).
    s.suppliers = [{ id: 'SU-1', name: 'আকিজ <ফিড>', phone: '01700000000', address: 'শ্রীমঙ্গল', due: 'x' }];
    s.suppliers[0].due = 3000 + 20000 - 5000 + 2000 - 2000 + 2000;
    s.expenses.push(
      { id: 'E-2', date: '2026-06-02', category: 'পোনা ক্রয়', title: 'পোনা ক্রয় — রুই (১০০০ পিস)', amount: 2000, note: '', paid: 0, supplierId: 'SU-1' },
      { id: 'E-1', date: '2026-06-01', category: 'খাদ্য', title: 'খাদ্য ক্রয় — ভাসমান ফিড (১০ বস্তা)', amount: 24000, note: '', paid: 4000, supplierId: 'SU-1' });
    s.supplierPayments = [
      { id: 'SP-2', supplierId: 'SU-1', date: '2026-06-03', amount: 2000, note: 'বিকাশ', cancelled: true, cancelDate: '2026-06-04' },
      { id: 'SP-1', supplierId: 'SU-1', date: '2026-06-02', amount: 5000, note: '' },
      { id: 'SP-x', supplierId: 'SU-9', date: '2026-06-02', amount: 99, note: '' }];
  });
  await p.click('[data-page="suppliers"]');
  const html = await printedMarkup(p, () => p.click('[data-action="printSupplierLedger"]'));
  const doc = await p.evaluate((markup) => {
    const d = new DOMParser().parseFromString(markup, 'text/html');
    const cells = (rows) => [...rows].map((r) => [...r.cells].map((c) => c.textContent));
    return { title: d.title, about: d.querySelectorAll('p')[1].textContent, head: cells(d.querySelectorAll('thead tr'))[0],
      rows: cells(d.querySelectorAll('table:not(.totals) tbody tr')), totals: cells(d.querySelectorAll('.totals tr')) };
  }, html);
  assert.equal(doc.title, 'খতিয়ান — আকিজ <ফিড>');
  assert.equal(doc.about, '01700000000 • শ্রীমঙ্গল');
  assert.deepEqual(doc.head, ['তারিখ', 'বিবরণ', 'ক্রয়', 'পরিশোধ', 'বকেয়া', 'দেনা']);
  assert.deepEqual(doc.rows, [
    ['', 'পূর্বের জের', '', '', '', '৩,০০০ ৳'],
    ['০১ জুন, ২০২৬', 'খাদ্য ক্রয় — ভাসমান ফিড (১০ বস্তা)', '২৪,০০০ ৳', '৪,০০০ ৳', '২০,০০০ ৳', '২৩,০০০ ৳'],
    ['০২ জুন, ২০২৬', 'পোনা ক্রয় — রুই (১০০০ পিস)', '২,০০০ ৳', '০ ৳', '২,০০০ ৳', '২৫,০০০ ৳'],
    ['০২ জুন, ২০২৬', 'সরবরাহকারীকে পরিশোধ', '', '৫,০০০ ৳', '', '২০,০০০ ৳'],
    ['০৩ জুন, ২০২৬', 'সরবরাহকারীকে পরিশোধ — বিকাশ', '', '২,০০০ ৳', '', '১৮,০০০ ৳'],
    ['০৪ জুন, ২০২৬', 'সরবরাহকারীকে পরিশোধ বাতিল', '', '-২,০০০ ৳', '', '২০,০০০ ৳'],
  ]);
  assert.deepEqual(doc.totals, [['মোট ক্রয়', '২৬,০০০ ৳'], ['মোট পরিশোধ', '৯,০০০ ৳'], ['বর্তমান দেনা', '২০,০০০ ৳']]);
  // A payment naming no supplier shows "—".
  await p.evaluate(() => whenFilled());
  assert.deepEqual((await tableRows(p, '#content .card.supplier-payments')).map((r) => r[1]), ['আকিজ <ফিড>', 'আকিজ <ফিড>', '—']);
}));

test('"সবচেয়ে বেশি দেনা": highest first, ties in list order, ten and the rest counted; odd dues never break it', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.suppliers = Array.from({ length: 13 }, (_, i) => ({ id: 'SU-' + i, name: 'ডিলার ' + i, phone: '017' + i, address: '', due: [500, 900, 900, 0][i % 4] }));
    s.suppliers.push({ id: 'SU-t', name: 'টেক্সট', phone: '', due: '1200' }, { id: 'SU-o', name: 'অদ্ভুত', due: { a: 1 } });
  });
  await p.click('[data-page="reports"]');
  const box = p.locator('.card:has(h3:text-is("সবচেয়ে বেশি দেনা"))');
  assert.deepEqual(await reportLines(p, 'সবচেয়ে বেশি দেনা'), [
    ['টেক্সট ', '১,২০০ ৳'], ['ডিলার 1 0171', '৯০০ ৳'], ['ডিলার 2 0172', '৯০০ ৳'], ['ডিলার 5 0175', '৯০০ ৳'], ['ডিলার 6 0176', '৯০০ ৳'],
    ['ডিলার 9 0179', '৯০০ ৳'], ['ডিলার 10 01710', '৯০০ ৳'], ['ডিলার 0 0170', '৫০০ ৳'], ['ডিলার 4 0174', '৫০০ ৳'], ['ডিলার 8 0178', '৫০০ ৳']]);
  assert.equal(await box.locator('.more').innerText(), 'আরও ১ জন');
  await p.click('[data-page="suppliers"]');
  assert.equal(await text(p, '.owed-line'), 'মোট দেনা: ৮,৬০০ ৳'); // 4 × 500 + 6 × 900 + 1,200 + 0
}));
