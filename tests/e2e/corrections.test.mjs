// Corrections that keep the books whole: a purchase cancelled, medicine costs in the expense
// book, dates an owner cannot get wrong, the daily sheet as it is kept, and the loose ends.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, startWith, stored, fillDialog, submitDialog, text, withPage, toastText, printedMarkup, failSaves } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const accept = (p) => p.once('dialog', (d) => d.accept());
const tableRows = (p, selector) => p.locator(`${selector} tbody tr`).evaluateAll((rows) =>
  rows.map((r) => [...r.cells].map((c) => c.innerText)));

async function buyFeed(p, values) {
  await p.click('[data-page="feed"]');
  await p.locator('#content [data-action="feedPurchaseForm"]').first().click();
  await fillDialog(p, values);
  return toastText(p);
}

test('a purchase cancelled takes back its stock and its debt, stays in the book and counts nowhere', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-15T06:00:00Z'));
  await start(b, urls.file);
  // 70 bags typed twice: the second is the mistake.
  await buyFeed(p, { date: '2026-06-10', quantity: '70', price: '1000', party: 'আকিজ ফিড', paid: '15000' });
  await buyFeed(p, { date: '2026-06-11', quantity: '70', price: '1000', party: 'আকিজ ফিড', paid: '15000' });
  let { db } = await stored(p);
  assert.deepEqual([db.feed[0].bags, db.suppliers[0].due], [160, 110000]);
  const mistake = db.expenses[0];
  assert.deepEqual(mistake.stocked, { list: 'feed', id: 'fd1', quantity: 70, unpaid: 55000 });

  await p.click('[data-page="expenses"]');
  const rows = p.locator('#content tbody tr');
  assert.equal(await rows.first().locator('button').innerText(), 'বাতিল', 'its cancel is its correction');
  assert.deepEqual(await rows.nth(2).locator('button').allInnerTexts(), ['সম্পাদনা', 'মুছুন'], 'a plain expense as before');
  let asked = '';
  p.once('dialog', (d) => { asked = d.message(); d.accept(); });
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await rows.first().locator('[data-action="purchaseCancel"]').click();
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  assert.equal(asked, 'এই ক্রয় বাতিল করবেন? স্টক ও দেনা ফিরে যাবে।');
  ({ db } = await stored(p));
  assert.deepEqual([db.feed[0].bags, db.suppliers[0].due], [90, 55000]);
  assert.deepEqual({ ...db.expenses[0] }, { ...mistake, cancelled: true, cancelDate: '2026-06-15' });
  assert.equal(await rows.first().getAttribute('class'), 'cancelled expense-struck');
  assert.equal(await rows.first().locator('.tag').innerText(), 'বাতিল');
  // Counted nowhere: the expense cards, the dashboard, the reports.
  const feedCard = p.locator('#content .stat', { hasText: 'খাদ্য' }).first().locator('.value');
  assert.equal(await feedCard.innerText(), '৯৫,০০০ ৳'); // 25,000 + 70,000
  await p.click('[data-page="dashboard"]');
  assert.equal(await p.locator('.stat', { hasText: 'মোট খরচ' }).locator('.value').innerText(), '১,০৭,২০০ ৳');
  await p.click('[data-page="reports"]');
  assert.match(await p.locator('.card', { hasText: 'নগদ হিসাব' }).innerText(), /খরচ\s+৫২,২০০ ৳/); // 37,200 + 15,000

  // The dealer's ledger: the purchase, what it left owing, and its cancel line.
  await p.click('[data-page="suppliers"]');
  const ledger = await printedMarkup(p, () => p.locator('#content [data-action="printSupplierLedger"]').click());
  // Drawn in a page of its own: the app's clock keeps ticking in the one it came from.
  const sheet = await p.context().newPage();
  await sheet.setContent(ledger);
  assert.deepEqual(await sheet.locator('thead th').allInnerTexts(), ['তারিখ', 'বিবরণ', 'ক্রয়', 'পরিশোধ', 'বকেয়া', 'দেনা']);
  assert.deepEqual(await tableRows(sheet, 'table:first-of-type'), [
    ['', 'পূর্বের জের', '', '', '', '০ ৳'],
    ['১০ জুন, ২০২৬', 'খাদ্য ক্রয় — ভাসমান ফিড (৭০ বস্তা)', '৭০,০০০ ৳', '১৫,০০০ ৳', '৫৫,০০০ ৳', '৫৫,০০০ ৳'],
    ['১১ জুন, ২০২৬', 'খাদ্য ক্রয় — ভাসমান ফিড (৭০ বস্তা)', '৭০,০০০ ৳', '১৫,০০০ ৳', '৫৫,০০০ ৳', '১,১০,০০০ ৳'],
    ['১৫ জুন, ২০২৬', 'খাদ্য ক্রয় — ভাসমান ফিড (৭০ বস্তা) বাতিল', '-৭০,০০০ ৳', '-১৫,০০০ ৳', '', '৫৫,০০০ ৳'],
  ]);
}));

test('a cancel the stock cannot give back, and a second cancel, change nothing', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await buyFeed(p, { quantity: '10', price: '1000', party: 'আকিজ', paid: '0' });
  // 25 of the 30 bags are fed away: 5 are left of the 10 bought.
  await p.evaluate(() => changeFarm(() => { state.feed[0].bags = 5; }));
  const before = (await stored(p)).db;
  await p.click('[data-page="expenses"]');
  accept(p);
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.locator('#content [data-action="purchaseCancel"]').click();
  assert.equal(await toastText(p), 'স্টক পর্যাপ্ত নয় — ক্রয় বাতিল করা যাবে না');
  assert.deepEqual((await stored(p)).db, before);

  // Cancelled in this window; a second cancel, as from a window still showing the button.
  await p.evaluate(() => changeFarm(() => { state.feed[0].bags = 30; }));
  const cancelTwice = async (call, message) => {
    accept(p);
    await p.evaluate(call);
    await toastText(p);
    const was = (await stored(p)).db;
    accept(p);
    await p.evaluate(() => byId('toast').classList.add('hidden'));
    await p.evaluate(call);
    assert.equal(await toastText(p), message);
    assert.equal(await p.locator('#toast').getAttribute('class'), 'toast err');
    assert.deepEqual((await stored(p)).db, was);
  };
  const id = before.expenses[0].id;
  await cancelTwice(`purchaseCancel(${JSON.stringify(id)})`, 'এই ক্রয় আগেই বাতিল হয়েছে');
  await cancelTwice("feedingCancel('fg1')", 'এই খাদ্য প্রয়োগ আগেই বাতিল হয়েছে');
  await p.evaluate(() => changeFarm(() => { state.supplierPayments = [{ id: 'SP-1', supplierId: state.suppliers[0].id, date: '2026-06-10', amount: 100, note: '' }]; }));
  await cancelTwice("supplierPaymentCancel('SP-1')", 'এই পরিশোধ আগেই বাতিল হয়েছে');
}));

test('a new medicine entry goes into the expense book too, unless unticked; its crop counts it once', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-15T06:00:00Z'));
  await startWith(b, urls.file, (s) => {
    s.stockings = [{ id: 'ST-1', date: '2026-06-01', pond: 'বড় পুকুর', pondId: 'p1', species: 'রুই', fish: 'রুই', count: 1000, avgWeight: 50, price: 3 }];
    s.medicine = [];
  });
  const add = async (values, tick) => {
    await p.click('[data-page="medicine"]');
    await p.click('#pageActions [data-action="medicineForm"]');
    const box = p.locator('#modalForm [name=toBook]');
    assert.equal(await box.isChecked(), true);
    assert.equal(await box.getAttribute('required'), null);
    if (!tick) await box.uncheck();
    await fillDialog(p, { name: 'চুন', stock: '১ বস্তা', used: '২৫ কেজি', date: '2026-06-10', pond: 'বড় পুকুর', ...values });
  };
  await add({ cost: '1500' }, true);
  await add({ cost: '700' }, false);
  await add({ cost: '0' }, true);
  const { db } = await stored(p);
  assert.equal(db.expenses.length, 4);
  const { id, ...expense } = db.expenses[0];
  assert.deepEqual(expense, { date: '2026-06-10', category: 'ঔষধ/চুন', title: 'ঔষধ/চুন — চুন', amount: 1500, note: 'বড় পুকুর' });
  assert.equal(await p.evaluate(() => allCrops().get('p1')[0].medicineCost), 2200);
  // The edit dialog has no box.
  await p.click('[data-page="medicine"]');
  await p.locator('#content [data-action="medicineForm"][data-id]').first().click();
  assert.equal(await p.locator('#modalForm [name=toBook]').count(), 0);
}));

test('every date input shows its day with the weekday and takes years 2000 to 2099 only', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2027-06-05T06:00:00Z'));
  await start(b, urls.file);
  const cases = [['#quickSale', 'date'], ['#quickFeeding', 'date']];
  await p.click('[data-page="expenses"]');
  cases.push(['#pageActions [data-action="expenseForm"]', 'date']);
  for (const [open, name] of cases) {
    await p.click('[data-page="expenses"]');
    await p.click(open);
    const input = p.locator(`#modalForm [name=${name}]`);
    const line = p.locator(`#modalForm .field:has([name=${name}]) .date-line`);
    assert.equal(await line.innerText(), 'শনিবার, ০৫ জুন, ২০২৭');
    await input.fill('2027-05-06');
    assert.equal(await line.innerText(), 'বৃহস্পতিবার, ০৬ মে, ২০২৭', 'the line follows the typing');
    for (const wrong of ['1999-12-31', '2100-01-01']) {
      await input.fill(wrong);
      await submitDialog(p);
      assert.equal(await input.evaluate((el) => el.validationMessage), 'সঠিক তারিখ দিন', wrong);
      assert.equal(await p.locator('#modal.hidden').count(), 0);
    }
    await p.click('#modalCancel');
  }
}, { locale: 'en-US' }));

test('the Bengali input messages hold in the feeding, medicine and customer dialogs of an English browser', () => withPage(async (b, p) => {
  await start(b, urls.file);
  for (const [page, form, name] of [['medicine', 'medicineForm', 'cost'], ['customers', 'customerForm', 'due'],
    ['feeding', 'dailyFeedingForm', 'pondKg0'], ['feeding', 'feedingForm', 'kg']]) {
    await p.click(`[data-page="${page}"]`);
    await p.evaluate((f) => openDialog(f), form);
    await p.locator(`#modalForm [name="${name}"]`).fill('');
    await submitDialog(p);
    assert.equal(await p.locator(`#modalForm [name="${name}"]`).evaluate((el) => el.validationMessage), 'এই ঘরটি পূরণ করুন', form);
    await p.click('#modalCancel');
  }
}, { locale: 'en-US' }));

test('the daily sheet: ponds oldest first, the last worker, and a short feed named with its kilograms', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await p.click('[data-page="feeding"]');
  await p.click('#pageActions [data-action="dailyFeedingForm"]');
  const labels = await p.locator('#modalForm .field:has([name^=pondKg]) label').allInnerTexts();
  assert.deepEqual(labels, ['লিজ পুকুর', 'নতুন পুকুর', 'হ্যাচারি পুকুর ২', 'হ্যাচারি পুকুর ১', 'দক্ষিণ পুকুর', 'উত্তর পুকুর', 'ছোট পুকুর', 'বড় পুকুর']);
  assert.equal(await p.inputValue('#modalForm [name=worker]'), 'Mordu');
  // ফিশ মিল holds 6 bags of 30 kg.
  await p.locator('#modalForm [name=feed]').selectOption({ label: 'ফিশ মিল' });
  await fillDialog(p, { pondKg0: '200', pondKg1: '0', pondKg2: '0', pondKg3: '0', pondKg4: '0', pondKg5: '0', pondKg6: '0', pondKg7: '0' });
  assert.equal(await toastText(p), 'খাদ্য স্টক পর্যাপ্ত নয় — ফিশ মিল: দরকার ২০০ কেজি, আছে ১৮০ কেজি');
}));

test('a save no copy took: a specified dialog keeps the change in memory, an added one puts it back', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => { s.suppliers = [{ id: 'SU-1', name: 'আকিজ', phone: '', address: '', due: 0 }]; });
  await failSaves(p);
  await p.click('[data-page="ponds"]');
  await p.locator('#content [data-action="pondForm"][data-id="p1"]').click();
  await fillDialog(p, { name: 'স্মৃতিতে থাকে' });
  assert.equal(await p.locator('#toast').getAttribute('class'), 'toast err');
  assert.equal(await p.evaluate(() => state.ponds[0].name), 'স্মৃতিতে থাকে');
  await p.click('[data-page="suppliers"]');
  await p.locator('#content [data-action="supplierForm"][data-id="SU-1"]').click();
  await fillDialog(p, { name: 'ফিরে যায়' });
  assert.equal(await p.locator('#toast').getAttribute('class'), 'toast err');
  assert.equal(await p.evaluate(() => state.suppliers[0].name), 'আকিজ');
}));

test('a window opened before the folder was chosen shows it at once', () => withPage(async (b, p) => {
  await b.context.addInitScript(() => {
    window.showDirectoryPicker = async () => (await navigator.storage.getDirectory()).getDirectoryHandle('backups', { create: true });
    FileSystemHandle.prototype.queryPermission = async () => 'granted';
  });
  await start(b, urls.http);
  const other = await b.context.newPage();
  await start({ page: other }, urls.http);
  await other.click('[data-page="settings"]');
  await p.bringToFront();
  await p.click('[data-page="settings"]');
  await p.click('#settingsForm [type=submit]');
  await toastText(p);
  await p.click('[data-action="chooseBackupFolder"]');
  await other.locator('#autoBackupCard', { hasText: 'ফোল্ডার: backups' }).waitFor();
  await p.click('[data-action="stopAutoBackup"]');
  await other.locator('#autoBackupCard [data-action="chooseBackupFolder"]').waitFor();
  await other.close();
}));
