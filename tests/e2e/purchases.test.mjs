import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, startWith, stored, fillDialog, text, withPage, toastText, printedMarkup } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const lines = (p, heading) => p.locator(`.card:has(h3:text-is("${heading}")) .reportline`).evaluateAll((rows) =>
  rows.map((r) => [r.children[0].textContent, r.children[1].textContent]));

test('buying feed raises the bags, averages the price and writes one expense', () => withPage(async (b, p) => {
  await startWith(b, urls.file, () => {});
  await p.click('[data-page="feed"]');
  assert.deepEqual(await p.locator('.stock-card').first().locator('.actionrow button').allInnerTexts(), ['ক্রয়', 'সম্পাদনা', 'মুছুন']);
  const before = await stored(p);
  await p.locator('[data-action="feedPurchaseForm"]').first().click();
  assert.equal(await text(p, '#modalTitle'), 'খাদ্য ক্রয়');
  assert.equal(await text(p, '#modalBody .notice'), 'ভাসমান ফিড — ২০ বস্তা');
  assert.deepEqual(await p.locator('#modalBody label').allInnerTexts(), ['তারিখ', 'বস্তা', 'দাম/বস্তা', 'সরবরাহকারী', 'নগদ পরিশোধ']);
  assert.equal(await p.inputValue('[name=price]'), '2450');

  // Refusals change nothing and keep the dialog.
  for (const values of [{ quantity: '0', price: '2500' }, { quantity: '-2', price: '2500' }, { quantity: '2', price: '-1' }]) {
    await fillDialog(p, { ...values, party: 'আকিজ' });
    assert.equal(await toastText(p), 'সঠিক পরিমাণ দিন');
    assert.deepEqual(await stored(p), before);
  }
  await fillDialog(p, { date: '2026-06-10', quantity: '5.5', price: '2500', party: '=আকিজ <ফিড>' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  const db = (await stored(p)).db;
  // 20 bags at 2,450 and 5.5 at 2,500: 62,750 ৳ for 25.5 bags.
  assert.deepEqual([db.feed[0].bags, db.feed[0].buyPrice], [25.5, 2460.78]);
  assert.equal(db.expenses.length, before.db.expenses.length + 1);
  const { id, ...expense } = db.expenses[0];
  assert.match(id, /^E-/);
  // What it stocked is remembered, so that the purchase can be cancelled.
  assert.deepEqual(expense, { date: '2026-06-10', category: 'খাদ্য', title: 'খাদ্য ক্রয় — ভাসমান ফিড (৫.৫ বস্তা)', amount: 13750, note: '=আকিজ <ফিড>',
    stocked: { list: 'feed', id: 'fd1', quantity: 5.5, unpaid: 0 } });
  assert.equal(await p.locator('.stock-card .big').first().innerText(), '২৫.৫ বস্তা');

  // The books follow: the dashboard, the expense book and the reports.
  await p.click('[data-page="dashboard"]');
  assert.equal(await p.locator('.stat .value').nth(5).innerText(), '৫০,৯৫০ ৳'); // 37,200 + 13,750
  await p.click('[data-page="expenses"]');
  assert.equal(await p.locator('#content tbody tr').first().locator('td').nth(4).innerText(), '=আকিজ <ফিড>');
  await p.click('[data-page="reports"]');
  assert.deepEqual((await lines(p, 'লাভ-ক্ষতি'))[1], ['খরচ', '৫০,৯৫০ ৳']);
  assert.deepEqual((await lines(p, 'খরচ বিশ্লেষণ'))[0], ['খাদ্য', '৩৮,৭৫০ ৳']);
}));

test('buying fry raises the pieces, averages the price, takes the hatchery and writes one expense', () => withPage(async (b, p) => {
  await start(b, urls.http);
  await p.click('[data-page="fry"]');
  assert.deepEqual(await p.locator('tbody tr').first().locator('button').allInnerTexts(), ['ক্রয়', 'সম্পাদনা', 'মুছুন']);
  await p.locator('[data-action="fryPurchaseForm"]').first().click();
  assert.equal(await text(p, '#modalTitle'), 'পোনা ক্রয়');
  assert.equal(await text(p, '#modalBody .notice'), 'রুই — ১০,০০০ পিস');
  assert.deepEqual(await p.locator('#modalBody label').allInnerTexts(), ['তারিখ', 'পরিমাণ (পিস)', 'দাম/পিস', 'হ্যাচারি', 'নগদ পরিশোধ']);
  assert.deepEqual([await p.inputValue('[name=price]'), await p.inputValue('[name=party]')], ['3.5', 'মৌলভীবাজার হ্যাচারি']);
  const before = await stored(p);
  await fillDialog(p, { quantity: '0' });
  assert.equal(await toastText(p), 'সঠিক পরিমাণ দিন');
  assert.deepEqual(await stored(p), before);
  await fillDialog(p, { date: '2026-06-11', quantity: '3000', price: '4', party: 'সিলেট হ্যাচারি' });
  const db = (await stored(p)).db;
  // 10,000 pieces at 3.5 and 3,000 at 4: 47,000 ৳ for 13,000.
  assert.deepEqual(db.fry[0], { id: 'fr1', name: 'রুই', qty: 13000, size: '২ ইঞ্চি', price: 3.62, hatchery: 'সিলেট হ্যাচারি' });
  const { id, ...expense } = db.expenses[0];
  assert.deepEqual(expense, { date: '2026-06-11', category: 'পোনা ক্রয়', title: 'পোনা ক্রয় — রুই (৩,০০০ পিস)', amount: 12000, note: 'সিলেট হ্যাচারি',
    stocked: { list: 'fry', id: 'fr1', quantity: 3000, unpaid: 0 } });
}));

test('the cash of a period: sales paid, collections, expenses, each in its month; cancelled ones count nowhere', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-15T06:00:00Z'));
  await startWith(b, urls.file, (s) => {
    // The demo's sales (paid 43,600) and expenses (37,200) are all in June.
    s.sales.push({ id: 'old', invoice: 'SA-2026-090', date: '2026-05-31', customerId: 'c2', customer: 'x', fish: 'রুই', qty: 1, rate: 500, total: 500, paid: 500, due: 0 });
    s.sales.push({ id: 'gone', invoice: 'SA-2026-091', date: '2026-06-01', customerId: 'c2', customer: 'x', fish: 'রুই', qty: 1, rate: 900, total: 900, paid: 900, due: 0, cancelled: '2026-06-02', cancelReason: 'ভুল' });
    s.payments.push({ id: 'PAY-1', customerId: 'c1', date: '2026-06-01', amount: 2000 });
    s.payments.push({ id: 'PAY-2', customerId: 'c1', date: '2026-05-30', amount: 700 });
    s.payments.push({ id: 'PAY-3', customerId: 'c1', date: '2026-06-03', amount: 5000, cancelled: '2026-06-04' });
    s.expenses.push({ id: 'e0', date: '2026-05-31', category: 'লেবার', title: 'মজুরি', amount: 100000, note: '' });
  });
  await p.click('[data-page="reports"]');
  const cash = () => lines(p, 'নগদ হিসাব');
  assert.deepEqual(await cash(), [
    ['বিক্রয়ে নগদ', '৪৪,১০০ ৳'], ['বাকি আদায়', '২,৭০০ ৳'], ['মোট নগদ প্রাপ্তি', '৪৬,৮০০ ৳'],
    ['খরচ', '১,৩৭,২০০ ৳'], ['নগদ নিট', '-৯০,৪০০ ৳'],
  ]);
  const netColor = () => p.locator('.card:has(h3:text-is("নগদ হিসাব")) .reportline b').last().evaluate((b) => getComputedStyle(b).color);
  const red = await p.locator('.card:has(h3:text-is("নগদ হিসাব")) .reportline b').nth(3).evaluate((b) => getComputedStyle(b).color);
  assert.equal(await netColor(), red, 'below 0 is red');
  await p.selectOption('#reportPeriod', 'thisMonth');
  assert.deepEqual(await cash(), [
    ['বিক্রয়ে নগদ', '৪৩,৬০০ ৳'], ['বাকি আদায়', '২,০০০ ৳'], ['মোট নগদ প্রাপ্তি', '৪৫,৬০০ ৳'],
    ['খরচ', '৩৭,২০০ ৳'], ['নগদ নিট', '৮,৪০০ ৳'],
  ]);
  assert.notEqual(await netColor(), red);
}));

test('who owes most: ten at the most, highest first, ties in list order, the rest counted', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.customers = Array.from({ length: 13 }, (_, i) => ({ id: 'k' + i, name: 'ক্রেতা ' + i, phone: '017' + i, type: 'পাইকার',
      totalBuy: 0, due: [500, 900, 0, 900, 100, 700, -50, 300, 200, 900, 400, 600, 800][i], lastBuy: '2026-06-01' }));
    s.customers[1].name = '<b>ক্রেতা 1</b>';
  });
  await p.click('[data-page="reports"]');
  const card = p.locator('.card:has(h3:text-is("সবচেয়ে বেশি বাকি"))');
  assert.deepEqual(await lines(p, 'সবচেয়ে বেশি বাকি'), [
    ['<b>ক্রেতা 1</b> 0171', '৯০০ ৳'], ['ক্রেতা 3 0173', '৯০০ ৳'], ['ক্রেতা 9 0179', '৯০০ ৳'], ['ক্রেতা 12 01712', '৮০০ ৳'],
    ['ক্রেতা 5 0175', '৭০০ ৳'], ['ক্রেতা 11 01711', '৬০০ ৳'], ['ক্রেতা 0 0170', '৫০০ ৳'], ['ক্রেতা 10 01710', '৪০০ ৳'],
    ['ক্রেতা 7 0177', '৩০০ ৳'], ['ক্রেতা 8 0178', '২০০ ৳'],
  ]);
  assert.equal(await card.locator('.more').innerText(), 'আরও ১ জন');
  // The same whatever the period.
  await p.selectOption('#reportPeriod', 'lastYear');
  assert.equal(await card.locator('.reportline').count(), 10);
}));

test('the invoice says what the buyer owes now, and nothing for a buyer deleted', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await p.evaluate(() => { state.customers[0].phone = '<01711>'; state.customers[0].due = 12345; });
  await p.click('[data-page="sales"]');
  const invoice = async () => {
    const html = await printedMarkup(p, () => p.locator('tbody tr:first-child [data-action="printInvoice"]').click());
    return p.evaluate((h) => {
      const d = new DOMParser().parseFromString(h, 'text/html');
      return { rows: d.querySelectorAll('table tr').length, now: [...d.querySelectorAll('.buyer-now > div')].map((x) => x.textContent) };
    }, html);
  };
  assert.deepEqual(await invoice(), { rows: 8, now: ['ক্রেতার ফোন <01711>', 'মোট বাকি (এখন) ১২,৩৪৫ ৳'] });
  await p.evaluate(() => { state.customers.shift(); });
  assert.deepEqual(await invoice(), { rows: 8, now: [] });
}));
