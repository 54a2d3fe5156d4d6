import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, startWith, stored, fillDialog, submitDialog, text, withPage, toastText, downloaded, printedMarkup, failSaves } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const cardValues = (p) => p.locator('.stat .value').allInnerTexts();
const summary = (p) => p.locator('#rightSummary b').allInnerTexts();
const lines = (p, heading) => p.locator(`.card:has(h3:text-is("${heading}")) .reportline`).allInnerTexts();

// The rows of a printable document, cell texts by row.
function documentRows(p, html, selector) {
  return p.evaluate(([h, s]) => [...new DOMParser().parseFromString(h, 'text/html').querySelectorAll(s)]
    .map((r) => [...r.cells].map((c) => c.textContent)), [html, selector]);
}

test('a new farm starts empty: backup first, lists emptied, the demo owner gone, the settings page leads on', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.settings.farmName = 'নদী ফার্ম'; s.extra = { keep: [1] }; s.stockings = [{ id: 'ST-1' }];
    s.suppliers = [{ id: 'SU-1', name: 'আকিজ', due: 500 }]; s.supplierPayments = [{ id: 'SP-1', supplierId: 'SU-1', amount: 1 }];
  });
  assert.equal(await text(p, '.demo-line span'), 'এই হিসাবে এখনো ডেমো খামারের তথ্য আছে।');
  assert.equal(await text(p, '.demo-line button'), 'খালি খামার শুরু');
  await p.click('[data-page="settings"]');
  assert.deepEqual(await p.locator('#settingsForm .actionrow button').allInnerTexts(), ['সংরক্ষণ', 'ডেমো ডেটা রিসেট', 'খালি খামার শুরু']);
  assert.equal(await p.locator('#emptyFarm').getAttribute('class'), 'danger');
  const before = await stored(p);

  // Cancelled: nothing at all.
  const downloads = [];
  const count = (d) => downloads.push(d);
  p.on('download', count);
  p.once('dialog', (d) => { assert.equal(d.message(), 'সব তথ্য মুছে খালি খামার শুরু করবেন? আগে একটি ব্যাকআপ ফাইল নামানো হবে।'); d.dismiss(); });
  await p.click('#emptyFarm');
  assert.deepEqual(await stored(p), before);
  assert.deepEqual(downloads, []);
  p.off('download', count);

  // Confirmed: the backup button's file of the old farm, then the empty farm saved.
  await p.evaluate(() => {
    window.steps = [];
    const [d, s] = [download, persist];
    download = (...a) => { steps.push('download'); return d(...a); };
    persist = () => { steps.push('save'); return s(); };
  });
  p.once('dialog', (d) => d.accept());
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  const file = await downloaded(p, () => p.click('#emptyFarm'));
  assert.equal(await toastText(p), 'খালি খামার শুরু হয়েছে');
  assert.deepEqual(await p.evaluate(() => steps), ['download', 'save']);
  assert.deepEqual(JSON.parse(file.bytes), before.db);
  assert.match(await text(p, '#backupState'), /^শেষ ব্যাকআপ: /);
  const { db } = await stored(p);
  for (const list of ['ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'customers', 'sales', 'expenses', 'payments', 'stockings',
    'suppliers', 'supplierPayments']) {
    assert.deepEqual(db[list], [], list);
  }
  // The demo's owner, phone and address go; the farm's own name stays.
  assert.deepEqual([db.settings, db.extra, db.samplings],
    [{ ...before.db.settings, owner: '', phone: '', address: '' }, { keep: [1] }, undefined]);
  assert.equal(await p.getAttribute('[aria-current="page"]', 'data-page'), 'settings');
  assert.equal(await text(p, '.settings-hint'), 'এবার আপনার খামারের নাম, মালিক ও ফোন লিখে সংরক্ষণ করুন।');
  assert.deepEqual(await Promise.all(['farmName', 'owner', 'phone', 'address'].map((n) => p.inputValue(`[name=${n}]`))),
    ['নদী ফার্ম', '', '', '']);
  // The line stays across pages until the settings are saved.
  await p.click('[data-page="ponds"]');
  await p.click('[data-page="settings"]');
  assert.equal(await p.locator('.settings-hint').count(), 1);
  await p.fill('[name=owner]', 'করিম');
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('#settingsForm [type=submit]');
  assert.equal(await toastText(p), 'সেটিংস সংরক্ষণ হয়েছে');
  assert.equal(await p.locator('.settings-hint').count(), 0);
  assert.equal((await stored(p)).db.settings.owner, 'করিম');
  await p.click('[data-page="dashboard"]');
  assert.equal(await p.locator('.demo-line').count(), 0);
  assert.deepEqual(await summary(p), ['০ ৳', '০ ৳', '০ ৳', '০ ৳']);
}));

test('the dashboard\'s button starts the empty farm too, and the line stays while one demo sale does', () => withPage(async (b, p) => {
  await startWith(b, urls.http, (s) => { s.sales = s.sales.filter((x) => x.id === 's3'); });
  assert.equal(await p.locator('.demo-line').count(), 1);
  p.once('dialog', (d) => d.accept());
  await downloaded(p, () => p.click('.demo-line button'));
  assert.equal(await toastText(p), 'খালি খামার শুরু হয়েছে');
  assert.equal(await p.locator('.demo-line').count(), 0);
  assert.deepEqual((await stored(p)).db.sales, []);
}));

test('a cancelled sale gives back stock and account, stays listed and prints, and counts nowhere else', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-08T06:00:00Z'));
  await startWith(b, urls.file, () => {});
  const demo = (await stored(p)).db;
  await p.click('[data-page="sales"]');
  const first = p.locator('#content tbody tr').first();
  assert.deepEqual(await first.locator('button').allInnerTexts(), ['প্রিন্ট', 'বাতিল']);
  await first.locator('[data-action="saleCancelForm"]').click();
  assert.equal(await text(p, '#modalTitle'), 'বিক্রয় বাতিল');
  assert.equal(await text(p, '#modalBody .notice'), 'SA-2026-095 — মেসার্স Vendrel ট্রেডার্স — ৩০,০০০ ৳');
  assert.deepEqual(await p.locator('#modalBody label').allInnerTexts(), ['তারিখ', 'কারণ']);
  assert.equal(await p.inputValue('[name=date]'), '2026-06-08');
  await fillDialog(p, { reason: '' }, { refused: true });
  assert.equal(await p.locator('#toast.hidden').count(), 1, 'an empty reason is stopped by the browser');
  await fillDialog(p, { date: '2026-06-09', reason: 'ভুল <ক্রেতা>' });
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');

  const db = (await stored(p)).db;
  assert.deepEqual(db.sales[0], { ...demo.sales[0], cancelled: '2026-06-09', cancelReason: 'ভুল <ক্রেতা>' });
  assert.deepEqual(db.sales.slice(1), demo.sales.slice(1));
  assert.equal(db.fish[0].kg, 3100);
  assert.deepEqual(db.customers[0], { ...demo.customers[0], totalBuy: 290000, due: 0 });

  // Listed, muted, struck through, tagged.
  assert.equal(await first.getAttribute('class'), 'cancelled struck');
  assert.equal(await first.locator('.tag').innerText(), 'বাতিল');
  assert.equal(await first.locator('[data-action="saleCancelForm"]').count(), 0);
  assert.match(await first.locator('td').nth(6).evaluate((td) => getComputedStyle(td).textDecorationLine), /line-through/);
  assert.equal(await first.locator('td').nth(1).evaluate((td) => getComputedStyle(td).textDecorationLine), 'none');
  const invoice = await printedMarkup(p, () => first.locator('[data-action="printInvoice"]').click());
  assert.ok(invoice.includes('<h3>বিক্রয় চালান SA-2026-095</h3><p class="cancelled-line">বাতিল — ০৯ জুন, ২০২৬ • ভুল &lt;ক্রেতা&gt;</p>'));

  // Nowhere else: dashboard, right bar, reports of two periods, chart, sales by fish, CSV.
  await p.click('[data-page="dashboard"]');
  const values = await cardValues(p);
  assert.deepEqual([values[0], values[4], values[6], values[7]], ['৩৪,৬০০ ৳', '৩৪,৬০০ ৳', '-২,৬০০ ৳', '৫৭,০০০ ৳']);
  assert.equal(await p.locator('.stat .sub').first().innerText(), '2টি চালান');
  assert.deepEqual(await summary(p), ['৩৪,৬০০ ৳', '৩৪,৬০০ ৳', '৩৭,২০০ ৳', '৫৭,০০০ ৳']);
  await p.click('[data-page="reports"]');
  for (const period of ['all', 'thisMonth']) {
    await p.selectOption('#reportPeriod', period);
    assert.deepEqual((await lines(p, 'বিক্রয় সারাংশ')).slice(0, 2), ['মোট বিক্রয়\n৩৪,৬০০ ৳', 'আদায়\n২২,৬০০ ৳'], period);
    assert.equal((await lines(p, 'মাছ অনুযায়ী বিক্রয়'))[0], 'রুই\n০ ৳', period);
    assert.equal((await lines(p, 'নগদ হিসাব'))[0], 'বিক্রয়ে নগদ\n২২,৬০০ ৳', period);
  }
  assert.match(await p.locator('[data-month="2026-06"] .sale-bar title').textContent(), /বিক্রয়: ৩৪,৬০০ ৳$/);
  const [csv] = await Promise.all([p.waitForEvent('download'), p.click('#exportSales')]);
  const { readFileSync } = await import('node:fs');
  assert.deepEqual(readFileSync(await csv.path(), 'utf8').split('\n').slice(1).map((r) => r.split(',')[0]), ['"SA-2026-096"', '"SA-2026-097"']);

  // The ledger: the sale's line and its cancellation, the totals net of it.
  await p.click('[data-page="customers"]');
  const ledger = await printedMarkup(p, () => p.locator('[data-action="printLedger"]').first().click());
  assert.deepEqual(await documentRows(p, ledger, 'table:not(.totals) tbody tr'), [
    ['', 'পূর্বের জের', '', '', '০ ৳'],
    ['০৮ জুন, ২০২৬', 'চালান SA-2026-095 — রুই, ১০০ কেজি', '৩০,০০০ ৳', '২১,০০০ ৳', '৯,০০০ ৳'],
    ['০৯ জুন, ২০২৬', 'চালান SA-2026-095 বাতিল — ভুল <ক্রেতা>', '-৩০,০০০ ৳', '-২১,০০০ ৳', '০ ৳'],
  ]);
  assert.deepEqual(await documentRows(p, ledger, '.totals tr'), [['মোট বিক্রয়', '০ ৳'], ['মোট পরিশোধ', '০ ৳'], ['বর্তমান বাকি', '০ ৳']]);

  // Invoice numbers never repeat.
  assert.equal(await p.evaluate(() => nextInvoice()), 'SA-2026-101');
  // A restored `cancelled` that is not a text counts as cancelled too.
  assert.deepEqual(await p.evaluate(() => { state.sales[1].cancelled = true; return counted('sales').map((s) => s.id); }), ['s3']);
}));

test('a cancel whose save fails changes nothing and says why', () => withPage(async (b, p) => {
  await startWith(b, urls.file, () => {});
  const before = await p.evaluate(() => JSON.stringify(state));
  await p.click('[data-page="sales"]');
  await p.locator('[data-action="saleCancelForm"]').first().click();
  await failSaves(p);
  await fillDialog(p, { reason: 'ভুল' });
  assert.equal(await toastText(p), 'disk full');
  assert.equal(await p.evaluate(() => JSON.stringify(state)), before);
  assert.equal(await p.locator('#content tbody tr').first().getAttribute('class'), null);
}));

test('a cancelled collection: the due comes back, the row stays marked', () => withPage(async (b, p) => {
  await startWith(b, urls.http, (s) => {
    s.payments.push({ id: 'PAY-gone', customerId: 'nobody', date: '2026-05-01', amount: 10 });
  });
  await p.click('[data-page="customers"]');
  await p.locator('#content tbody tr:nth-child(1) [data-action="paymentForm"]').click();
  await fillDialog(p, { date: '2026-06-09', amount: '4000' });
  await p.evaluate(() => whenFilled());
  const card = p.locator('#content .card.collections');
  assert.equal(await card.locator('h3').innerText(), 'বাকি আদায়');
  assert.deepEqual(await card.locator('th').allInnerTexts(), ['তারিখ', 'ক্রেতা', 'পরিমাণ', 'অ্যাকশন']);
  assert.deepEqual(await card.locator('tbody tr').allInnerTexts(), [
    '০৯ জুন, ২০২৬\tমেসার্স Vendrel ট্রেডার্স\t৪,০০০ ৳\tবাতিল', '০১ মে, ২০২৬\tক্রেতা পাওয়া যায়নি\t১০ ৳\tবাতিল']);
  const row = card.locator('tbody tr').first();

  p.once('dialog', (d) => d.dismiss());
  await row.locator('button').click();
  assert.equal((await stored(p)).db.customers[0].due, 5000);
  p.once('dialog', (d) => { assert.equal(d.message(), 'এই আদায় বাতিল করবেন?'); d.accept(); });
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await row.locator('button').click();
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  const db = (await stored(p)).db;
  assert.equal(db.customers[0].due, 9000);
  assert.deepEqual(Object.keys(db.payments[0]), ['id', 'customerId', 'date', 'amount', 'cancelled']);
  assert.equal(await row.getAttribute('class'), 'cancelled');
  assert.equal(await row.locator('.tag').innerText(), 'বাতিল');
  assert.equal(await row.locator('button').count(), 0);

  const ledger = await printedMarkup(p, () => p.locator('[data-action="printLedger"]').first().click());
  const rows = await documentRows(p, ledger, 'table:not(.totals) tbody tr');
  assert.deepEqual(rows.at(-1).slice(1), ['বাকি আদায় বাতিল', '', '-৪,০০০ ৳', '৯,০০০ ৳']);
  assert.deepEqual((await documentRows(p, ledger, '.totals tr')).map((r) => r[1]), ['৩০,০০০ ৳', '২১,০০০ ৳', '৯,০০০ ৳']);

  // Cancelled twice: refused, and the due moves once.
  p.once('dialog', (d) => d.accept());
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.evaluate((id) => paymentCancel(id), db.payments[0].id);
  assert.equal(await toastText(p), 'এই আদায় আগেই বাতিল হয়েছে');
  assert.equal((await stored(p)).db.customers[0].due, 9000);
}));

test('cancelling across two windows: the second cancel of the same record is refused', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => { s.payments.push({ id: 'PAY-1', customerId: 'c1', date: '2026-06-01', amount: 1000 }); });
  const other = await b.context.newPage();
  await start({ page: other }, urls.file);
  // This window opens the cancel dialog; the other cancels the same sale first.
  await p.click('[data-page="sales"]');
  await p.locator('[data-action="saleCancelForm"]').first().click();
  await other.click('[data-page="sales"]');
  await other.locator('[data-action="saleCancelForm"]').first().click();
  await fillDialog(other, { reason: 'দুবার লেখা' });
  await fillDialog(p, { reason: 'ভুল' });
  assert.equal(await toastText(p), 'এই বিক্রয় আগেই বাতিল হয়েছে');
  let db = (await stored(p)).db;
  assert.deepEqual([db.sales[0].cancelReason, db.fish[0].kg, db.customers[0].due], ['দুবার লেখা', 3100, 0]);
  await p.click('#modalCancel');
  assert.equal(await p.locator('#content tbody tr').first().getAttribute('class'), 'cancelled struck', 'this window shows the other\'s cancel');

  // The same for a collection.
  await other.click('[data-page="customers"]');
  other.once('dialog', (d) => d.accept());
  await other.locator('#content .collections [data-action="paymentCancel"]').click();
  await toastText(other);
  p.once('dialog', (d) => d.accept());
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.evaluate(() => paymentCancel('PAY-1'));
  assert.equal(await toastText(p), 'এই আদায় আগেই বাতিল হয়েছে');
  db = (await stored(p)).db;
  assert.equal(db.customers[0].due, 1000);
  await other.close();
}));

test('thousands of collections: the card shows its first screen at once and then every row', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    for (let i = 0; i < 3000; i++) s.payments.push({ id: 'PAY-' + i, customerId: 'c' + (1 + (i % 4)), date: '2026-06-01', amount: i });
  });
  // Counted in the task of the click itself, so that no machine is fast enough to have
  // filled the card meanwhile: the page's first screen comes without it.
  const drawnAtOnce = await p.evaluate(() => {
    document.querySelector('[data-page="customers"]').click();
    return [document.querySelectorAll('#content tbody tr').length, document.querySelectorAll('#content .collections tbody tr').length];
  });
  assert.ok(drawnAtOnce[0] > 0 && drawnAtOnce[1] < 3000, 'drawn in slices: ' + drawnAtOnce);
  const rows = () => p.locator('#content .collections tbody tr').count();
  await p.evaluate(() => whenFilled());
  assert.equal(await rows(), 3000);
  assert.equal(await p.locator('#content .collections tbody tr').last().locator('td').nth(2).textContent(), '২,৯৯৯ ৳');
}));
