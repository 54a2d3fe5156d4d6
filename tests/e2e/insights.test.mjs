import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { pageAddresses, start, startWith, fillDialog, text, withPage } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

// Opens a customer's ledger by its name (from the keyboard) and reads the document.
async function ledgerOf(b, p, row) {
  await p.click('[data-page="customers"]');
  await p.evaluate(() => {
    // An earlier ledger of this page must not pass for this one.
    window.ledger = null;
    const open = window.__open ||= window.open;
    window.open = (...args) => {
      const w = open.apply(window, args);
      w.print = () => { w.printed = true; };
      window.ledger = w;
      return w;
    };
  });
  const popup = b.context.waitForEvent('page');
  popup.catch(() => {}); // a failure below is the one to report
  await p.locator(`#content tbody tr:nth-child(${row}) td:first-child button`).focus();
  await p.keyboard.press('Enter');
  await popup;
  await p.waitForFunction(() => window.ledger?.printed === true);
  return p.evaluate(() => {
    const d = window.ledger.document;
    const cells = (rows) => [...rows].map((r) => [...r.cells].map((c) => c.textContent));
    return {
      title: d.title, heading: d.querySelector('h3').textContent, about: d.querySelectorAll('p')[1].textContent,
      farm: d.querySelector('h2').textContent, head: cells(d.querySelectorAll('thead tr'))[0],
      rows: cells(d.querySelectorAll('table:not(.totals) tbody tr')), totals: cells(d.querySelectorAll('.totals tr')),
      button: d.querySelector('button').textContent,
    };
  });
}

test('a buyer\'s ledger: sales and collections add up to the stored due', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.sales.push({ id: 's0', invoice: 'SA-2026-090', date: '2026-05-01', customerId: 'c1', customer: 'x', fish: 'কাতলা', qty: 10, rate: 300, total: 3000, paid: 0, due: 3000 });
    s.payments.push({ id: 'PAY-0', customerId: 'c1', date: '2026-06-08', amount: 1000 });
  });
  // A collection through the page lowers the balance.
  await p.click('[data-page="customers"]');
  await p.locator('#content tbody tr:nth-child(1) [data-action="paymentForm"]').click();
  await fillDialog(p, { date: '2026-06-09', amount: '4000' });
  const doc = await ledgerOf(b, p, 1);
  const name = 'মেসার্স Vendrel ট্রেডার্স';
  assert.equal(doc.title, 'খতিয়ান — ' + name);
  assert.equal(doc.heading, 'খতিয়ান — ' + name);
  assert.equal(doc.about, '01000000001 • পাইকার');
  assert.equal(doc.farm, 'Pondrix');
  assert.deepEqual(doc.head, ['তারিখ', 'বিবরণ', 'বিক্রয়', 'পরিশোধ', 'বাকি']);
  // Stored due 5000 = opening + 3000 + 9000 - 1000 - 4000: the opening is -2000.
  assert.deepEqual(doc.rows, [
    ['', 'পূর্বের জের', '', '', '-২,০০০ ৳'],
    ['০১ মে, ২০২৬', 'চালান SA-2026-090 — কাতলা, ১০ কেজি', '৩,০০০ ৳', '০ ৳', '১,০০০ ৳'],
    ['০৮ জুন, ২০২৬', 'চালান SA-2026-095 — রুই, ১০০ কেজি', '৩০,০০০ ৳', '২১,০০০ ৳', '১০,০০০ ৳'],
    ['০৮ জুন, ২০২৬', 'বাকি আদায়', '', '১,০০০ ৳', '৯,০০০ ৳'],
    ['০৯ জুন, ২০২৬', 'বাকি আদায়', '', '৪,০০০ ৳', '৫,০০০ ৳'],
  ]);
  assert.deepEqual(doc.totals, [['মোট বিক্রয়', '৩৩,০০০ ৳'], ['মোট পরিশোধ', '২৬,০০০ ৳'], ['বর্তমান বাকি', '৫,০০০ ৳']]);
  assert.equal(doc.button, 'প্রিন্ট');
  const nameCell = p.locator('tbody').first().locator('tr:nth-child(1) td:first-child');
  assert.equal(await nameCell.innerText(), name, 'the name reads as before');
  assert.deepEqual(await nameCell.evaluate((td) =>
    [getComputedStyle(td.firstChild).fontWeight, getComputedStyle(td).fontWeight]).then(([a, b]) => a === b), true);

  // No sales and no collections: the opening line alone carries the due.
  const quorra = await ledgerOf(b, p, 2);
  assert.deepEqual(quorra.rows, [['', 'পূর্বের জের', '', '', '৪৫,০০০ ৳']]);
  assert.deepEqual(quorra.totals.map((r) => r[1]), ['০ ৳', '০ ৳', '৪৫,০০০ ৳']);
}));

test('ledger texts are shown literally', () => withPage(async (b, p) => {
  const evil = '<img src=x onerror="window.ran=1">&"';
  await startWith(b, urls.http, (s) => {
    s.customers[0].name = '<b>ক</b>'; s.customers[0].phone = '<i>'; s.sales[0].fish = '<img src=x onerror="window.ran=1">&"';
    s.settings.farmName = '<u>খামার</u>';
  });
  const doc = await ledgerOf(b, p, 1);
  assert.equal(doc.heading, 'খতিয়ান — <b>ক</b>');
  assert.equal(doc.farm, '<u>খামার</u>');
  assert.ok(doc.rows[1][1].includes(evil));
  assert.equal(doc.about, '<i> • পাইকার');
  assert.equal(await p.evaluate(() => window.ledger.ran ?? window.ran), undefined);
}));

// Sales, expenses and feedings on both sides of every boundary, in Dhaka time on
// 1 July 2026 at 02:00 (still 30 June in UTC).
const SPREAD = (s) => {
  const days = ['2025-01-01', '2025-12-31', '2026-01-01', '2026-06-01', '2026-06-30', '2026-07-01', '2026-07-31', '2026-08-01', 'kal'];
  s.sales = days.map((date, i) => ({ id: 's' + i, invoice: 'I' + i, date, customerId: 'c1', customer: 'ক', fish: 'রুই', qty: 1, rate: 1, total: 2 ** i, paid: 2 ** i / 2, due: 2 ** i / 2 }));
  s.expenses = days.map((date, i) => ({ id: 'e' + i, date, category: i % 2 ? 'লেবার' : 'খাদ্য', title: 't', amount: 10 * 2 ** i, note: '' }));
  s.feeding = days.map((date, i) => ({ id: 'f' + i, date, pond: i === 5 ? 'পুরনো পুকুর' : s.ponds[0].name, feed: 'খৈল', kg: i + 1, time: 't', worker: 'w', cost: 100 * 2 ** i }));
};

test('reports for a period: flowing figures follow it, running figures stay', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-30T20:00:00Z'));
  await startWith(b, urls.file, SPREAD);
  await p.click('#quickReports');
  const allMarkup = await p.locator('#content').innerHTML();
  const allCsv = await csv(p);
  // The five periods first; the months of the books and the owner's own days follow them.
  const periods = await p.locator('#reportPeriod option').allInnerTexts();
  assert.deepEqual([...periods.slice(0, 5), periods.at(-1)], ['সব সময়', 'এই মাস', 'গত মাস', 'এই বছর', 'গত বছর', 'নির্দিষ্ট সময়…']);
  assert.equal(await p.locator('#reportPeriod').inputValue(), 'all');
  assert.equal(await p.locator('.period-line').count(), 0);
  assert.equal(await p.locator('#content > .grid.g3').count(), 1);

  const figures = async () => {
    const lines = await p.locator('.reportline').allInnerTexts();
    return lines.map((l) => l.split('\n')[1]);
  };
  const fmt = (day) => p.evaluate((d) => fmtDate(d), day);
  // total of the sales with these indexes of the spread (2^i each)
  const cases = [
    ['thisMonth', [5, 6], ['2026-07-01', '2026-07-31']],
    ['lastMonth', [3, 4], ['2026-06-01', '2026-06-30']],
    ['thisYear', [2, 3, 4, 5, 6, 7], ['2026-01-01', '2026-12-31']],
    ['lastYear', [0, 1], ['2025-01-01', '2025-12-31']],
  ];
  for (const [period, picked, [from, to]] of cases) {
    await p.selectOption('#reportPeriod', period);
    const total = picked.reduce((t, i) => t + 2 ** i, 0);
    const money = (v) => p.evaluate((x) => money(x), v);
    const f = await figures();
    assert.equal(await text(p, '.period-line'), 'সময়: ' + await fmt(from) + ' – ' + await fmt(to), period);
    assert.deepEqual(f.slice(0, 9), [
      // The dues of now, then what the period's own sales left unpaid.
      await money(total), await money(total / 2), await money(66000), await money(total / 2),
      await money(total), await money(10 * total), await money(total - 10 * total),
      '১৫,০০০ কেজি', '৫৩,০০০ পিস',
    ], period);
    assert.equal(f[9], await money(100 * total), period);
    assert.equal(f[10], await money(total), `${period}: rohu`);
    const csvRows = (await csv(p)).split('\n').slice(1).map((r) => r.split(',')[0]);
    assert.deepEqual(csvRows, picked.map((i) => `"I${i}"`), period);
  }
  // The choice survives a save's redraw, and all time gives back the page and the file of before.
  await p.selectOption('#reportPeriod', 'thisMonth');
  await p.click('#quickSale');
  await fillDialog(p, { qty: '1', rate: '1', paid: '0', date: '2026-07-02' });
  assert.equal(await p.locator('#reportPeriod').inputValue(), 'thisMonth');
  assert.equal((await figures())[0], await p.evaluate(() => money(2 ** 5 + 2 ** 6 + 1)));
  await p.evaluate(() => {
    state.sales.shift(); state.fish[0].kg += 1; state.customers[0].due -= 1; renderPage();
  });
  await p.selectOption('#reportPeriod', 'all');
  assert.equal(await p.locator('#content').innerHTML(), allMarkup);
  assert.equal(await csv(p), allCsv);
}, { timezoneId: 'Asia/Dhaka' }));

async function csv(p) {
  const [file] = await Promise.all([p.waitForEvent('download'), p.click('#exportSales')]);
  return readFileSync(await file.path(), 'utf8');
}

test('a year at a glance and feed by pond', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-30T20:00:00Z'));
  await startWith(b, urls.file, SPREAD);
  await p.click('#quickReports');
  assert.equal(await text(p, '.month-card h3'), 'মাসভিত্তিক বিক্রয় ও খরচ');
  const months = await p.locator('.month-chart .month').evaluateAll((groups) => groups.map((g) => [
    g.dataset.month, g.querySelector('.month-name').textContent,
    ...[...g.querySelectorAll('.value')].map((t) => t.textContent),
  ]));
  const name = (m) => p.evaluate((d) => new Intl.DateTimeFormat('bn-BD', { month: 'short' }).format(new Date(d)), m);
  assert.equal(months.length, 12);
  assert.deepEqual(months.map((m) => m[0]), ['2025-08', '2025-09', '2025-10', '2025-11', '2025-12', '2026-01', '2026-02', '2026-03', '2026-04', '2026-05', '2026-06', '2026-07']);
  assert.deepEqual(months[11], ['2026-07', await name('2026-07-15T00:00'), '৯৬', '৯৬০']);
  assert.deepEqual(months[10], ['2026-06', await name('2026-06-15T00:00'), '২৪', '২৪০']);
  assert.deepEqual(months[4].slice(2), ['২', '২০']);
  assert.deepEqual(months[1].slice(2), ['০', '০']);
  // The amounts are also the bars' hover titles; the tallest bar is the tallest amount.
  const titles = await p.locator('.month-chart rect title').allTextContents();
  assert.ok(titles[23].endsWith(await p.evaluate(() => money(960))), titles[23]);
  const heights = await p.locator('.month-chart rect').evaluateAll((r) => r.map((x) => Number(x.getAttribute('height'))));
  assert.equal(Math.max(...heights), heights[23]);

  // Feed by pond in list order; the feeding of a pond that is gone under "other".
  await p.selectOption('#reportPeriod', 'thisMonth');
  const feed = await p.locator('.feed-by-pond .reportline').allInnerTexts();
  assert.equal(await text(p, '.feed-by-pond h3'), 'পুকুর অনুযায়ী খাদ্য');
  assert.equal(feed.length, 9);
  assert.equal(feed[0], await p.evaluate(() => state.ponds[0].name) + '\n৭ কেজি • ৬,৪০০ ৳');
  assert.equal(feed[1], 'ছোট পুকুর\n০ কেজি • ০ ৳');
  assert.equal(feed[8], 'অন্যান্য\n৬ কেজি • ৩,২০০ ৳');
  await p.selectOption('#reportPeriod', 'lastYear');
  assert.equal(await p.locator('.feed-by-pond .reportline').count(), 8, 'no other line without such feedings');
}, { timezoneId: 'Asia/Dhaka' }));
