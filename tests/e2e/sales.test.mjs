import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { openBrowser, pageAddresses, start, startWith, stored, fillDialog, submitDialog, text, withPage, toastText } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });


const pick = (p, code) => p.evaluate(`(() => ${code})()`);

async function sell(p, values) {
  await p.click('#quickSale');
  await fillDialog(p, values);
  return toastText(p);
}

test('a sale moves stock, account and invoice number; overpaid is capped', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await p.click('[data-page="sales"]');
  await p.click('text=+ নতুন বিক্রয়');
  assert.equal(await text(p, '#modalTitle'), 'নতুন বিক্রয়');
  assert.equal(await p.inputValue('[name=rate]'), '280');
  await p.locator('[name=fish]').selectOption({ label: 'কাতলা' });
  assert.equal(await p.inputValue('[name=rate]'), '320', 'the rate follows the fish');
  await fillDialog(p, { fish: 'রুই', qty: '100', rate: '300', paid: '21000', date: '2026-05-01' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  const year = await pick(p, 'new Date().getFullYear()');
  const s = (await stored(p)).db;
  assert.deepEqual({ ...s.sales[0], id: s.sales[0].id.slice(0, 2) }, {
    id: 'S-', invoice: `SA-${year}-101`, date: '2026-05-01', customerId: 'c1', customer: 'মেসার্স Vendrel ট্রেডার্স',
    fish: 'রুই', qty: 100, rate: 300, total: 30000, paid: 21000, due: 9000,
  });
  assert.deepEqual([s.customers[0].totalBuy, s.customers[0].due, s.customers[0].lastBuy], [350000, 18000, '2026-05-01']);
  assert.equal(s.fish[0].kg, 2900);
  assert.equal(await p.locator('tbody tr:first-child td').first().innerText(), `SA-${year}-101`);

  assert.equal(await sell(p, { customer: 'সিলেট মাছ বাজার', fish: 'কাতলা', qty: '100', rate: '300', paid: '50000' }), 'সংরক্ষণ হয়েছে');
  const second = await pick(p, 'state.sales[0]');
  assert.deepEqual([second.invoice.slice(-3), second.paid, second.due], ['102', 30000, 0]);
  // Dues are coloured: zero lime, any other amber.
  assert.deepEqual(await p.locator('tbody tr td:nth-child(9)').evaluateAll((s) => s.map((x) => getComputedStyle(x).color)),
    ['rgb(132, 204, 22)', 'rgb(251, 191, 36)', 'rgb(251, 191, 36)', 'rgb(132, 204, 22)', 'rgb(251, 191, 36)']);
}));

test('sale refusals change nothing', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.fish = [{ id: 'a', name: 'রুই', kg: 50, price: 1 }, { id: 'b', name: 'রুই', kg: 500 }, { id: 'c', name: ' কৈ  মাছ', kg: 9 }];
    s.customers.push({ id: 'c9', name: 'মেসার্স Vendrel ট্রেডার্স', due: 0 }, { id: 'c10', name: 'দুই  ফাঁকা', due: 0 });
  });
  const before = JSON.stringify(await pick(p, 'state'));
  const cases = [
    [{ qty: '0' }, 'সঠিক পরিমাণ দিন'],
    [{ qty: '51' }, 'মাছের স্টক পর্যাপ্ত নয়'],
  ];
  for (const [values, notice] of cases) {
    assert.equal(await sell(p, values), notice, JSON.stringify(values));
    assert.equal(await p.locator('#modal.hidden').count(), 0);
    await p.click('#modalCancel');
  }
  assert.equal(JSON.stringify(await pick(p, 'state')), before);
  // The whole stock of the first "রুই" sells; the duplicate customer name books to the first.
  assert.equal(await sell(p, { qty: '50', rate: '10', date: '2026-01-01' }), 'সংরক্ষণ হয়েছে');
  assert.deepEqual(await pick(p, '[state.fish[0].kg, state.fish[1].kg, state.customers[0].lastBuy, state.customers[4].due]'),
    [0, 500, '2026-01-01', 0]);
  // No fish: no dialog, an error notice.
  await p.evaluate(() => { state.fish = []; });
  await p.click('#quickSale');
  assert.equal(await toastText(p), 'আগে ক্রেতা ও মাছ স্টক যোগ করুন');
  assert.equal(await p.locator('#modal.hidden').count(), 1);
}));

test('invoice numbers: 098 for none, 1000 after 902, local year at saving', () => withPage(async (b, p) => {
  // 1 January 05:00 in Dhaka (still 31 December in UTC): the local day and year.
  await p.clock.install({ time: new Date('2026-12-31T23:00:00Z') });
  await start(b, urls.file);
  assert.equal(await pick(p, '(state.sales = [], nextInvoice())'), 'SA-2027-098');
  assert.equal(await pick(p, '(state.sales = Array(902).fill({}), nextInvoice())'), 'SA-2027-1000');
  await p.evaluate(() => { state.sales = []; });
  assert.equal(await sell(p, { qty: '1' }), 'সংরক্ষণ হয়েছে');
  assert.deepEqual(await pick(p, '[state.sales[0].date, state.sales[0].invoice]'), ['2027-01-01', 'SA-2027-098']);
}, { timezoneId: 'Asia/Dhaka' }));

test('the printed invoice: farm details of now, eight rows, values literal, prints itself', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => { s.sales[0].customer = '<i>A&B</i> "x"'; });
  await p.evaluate(() => { state.settings.farmName = 'নতুন <খামার>'; });
  await p.click('[data-page="sales"]');
  const popup = b.context.waitForEvent('page');
  await p.evaluate(() => {
    const open = window.open;
    window.open = (...args) => {
      window.openedWith = args.slice(1);
      const w = open.apply(window, args);
      w.print = () => { w.printed = true; };
      window.invoice = w;
      return w;
    };
  });
  await p.locator('tbody tr:first-child [data-action="printInvoice"]').click();
  await popup;
  await p.waitForFunction(() => window.invoice?.printed === true);
  const doc = await p.evaluate(() => ({
    args: window.openedWith, title: invoice.document.title, farm: invoice.document.querySelector('h2').textContent,
    heading: invoice.document.querySelector('h3').textContent, place: invoice.document.querySelector('p').innerText,
    rows: [...invoice.document.querySelectorAll('tr')].map((r) => [r.cells[0].textContent, r.cells[1].textContent]),
  }));
  assert.deepEqual(doc.args, ['_blank', 'width=700,height=700']);
  assert.equal(doc.title, 'SA-2026-095');
  assert.equal(doc.farm, 'নতুন <খামার>');
  assert.equal(doc.heading, 'বিক্রয় চালান SA-2026-095');
  assert.equal(doc.place, 'মাছের খামার, মৌলভীবাজার, সিলেট\n01000000000');
  assert.deepEqual(doc.rows, [['ক্রেতা', '<i>A&B</i> "x"'], ['তারিখ', '০৮ জুন, ২০২৬'], ['মাছ', 'রুই'], ['পরিমাণ', '১০০ কেজি'],
    ['দর', '৩০০ ৳'], ['মোট', '৩০,০০০ ৳'], ['পরিশোধ', '২১,০০০ ৳'], ['বাকি', '৯,০০০ ৳']]);
}));

test('customers: collection of dues, add, edit, delete keeps sales', () => withPage(async (b, p) => {
  await start(b, urls.http);
  await p.click('[data-page="customers"]');
  const collect = async (row, amount) => {
    await p.locator(`#content tbody tr:nth-child(${row}) [data-action="paymentForm"]`).click();
    assert.equal(await text(p, '#modalTitle'), 'বাকি আদায়');
    if (amount !== undefined) await p.fill('[name=amount]', amount);
    await submitDialog(p);
    return toastText(p);
  };
  await p.locator('#content tbody tr:nth-child(1) [data-action="paymentForm"]').click();
  assert.equal(await text(p, '.notice'), 'মেসার্স Vendrel ট্রেডার্স — বর্তমান বাকি ৯,০০০ ৳');
  assert.equal(await p.inputValue('[name=amount]'), '9000');
  await p.click('#modalCancel');
  assert.equal(await collect(1, '9001'), 'সঠিক পরিমাণ দিন');
  await p.click('#modalCancel');
  assert.equal(await collect(1, '0.5'), 'সংরক্ষণ হয়েছে');
  assert.equal(await collect(1), 'সংরক্ষণ হয়েছে');
  for (const amount of ['0.5', '0', '-1']) {
    assert.equal(await collect(1, amount), 'সঠিক পরিমাণ দিন', amount);
    await p.click('#modalCancel');
  }
  const s = (await stored(p)).db;
  assert.equal(s.customers[0].due, 0);
  assert.deepEqual(s.payments.map((x) => [x.id.slice(0, 4), x.customerId, x.amount]), [['PAY-', 'c1', 8999.5], ['PAY-', 'c1', 0.5]]);
  assert.deepEqual(s.sales.map((x) => x.due), [9000, 0, 12000], 'a collection changes no sale');
  assert.equal(s.customers[0].totalBuy, 320000);

  await p.click('text=+ ক্রেতা যোগ');
  assert.equal(await text(p, '#modalTitle'), 'নতুন ক্রেতা');
  await fillDialog(p, { name: 'নতুন হোটেল', phone: '017', due: '500' });
  assert.deepEqual((await p.locator('tbody tr:first-child td').allInnerTexts()).slice(0, 5),
    ['নতুন হোটেল', '017', 'পাইকার', '০ ৳', '৫০০ ৳']);
  assert.equal(await text(p, '#rightSummary .sumline:last-child b'), '৫৭,৫০০ ৳');
  // Delete the customer owing 12,000: dues fall, its sale stays listed.
  p.once('dialog', (d) => d.accept());
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.locator('tbody tr:nth-child(5) [data-action="del"]').click();
  assert.equal(await toastText(p), 'মুছে ফেলা হয়েছে');
  assert.equal(await text(p, '#rightSummary .sumline:last-child b'), '৪৫,৫০০ ৳');
  await p.click('[data-page="sales"]');
  assert.equal(await p.locator('#content tbody tr:nth-child(3) td:nth-child(2)').innerText(), 'সিলেট মাছ বাজার');
}));
