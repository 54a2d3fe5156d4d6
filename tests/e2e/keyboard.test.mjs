import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { pageAddresses, start, startWith, stored, text, withPage, toastText, submitDialog } from './browser.mjs';

const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const PAGES = ['dashboard', 'ponds', 'fish', 'fry', 'feed', 'feeding', 'medicine', 'sales', 'customers', 'expenses', 'reports', 'settings'];

let urls;
before(async () => { urls = await pageAddresses(); });

const focused = (p) => p.evaluate(() => {
  const el = document.activeElement;
  return el.name || el.id || el.dataset.action || el.textContent;
});

test('Bengali digits typed, composed or pasted into a number input are numbers', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await p.click('[data-page="ponds"]');
  await p.click('[data-action="pondForm"]:not([data-id])');
  await p.fill('[name=name]', 'নতুন');
  // Key by key, as a Bangla layout sends them.
  await p.focus('[name=area]');
  const cdp = await b.context.newCDPSession(p);
  for (const key of ['১', '২', '.', '৫']) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key, text: key, unmodifiedText: key });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key });
  }
  // Composed text, as an input method commits it; the danda is no decimal point.
  await p.fill('[name=depth]', '');
  await p.focus('[name=depth]');
  await p.keyboard.insertText('৬।৫');
  // Pasted.
  await p.fill('[name=fishKg]', '');
  await p.evaluate(() => navigator.clipboard.writeText('১,২০০'.replace(',', '')));
  await p.focus('[name=fishKg]');
  await p.keyboard.press('Control+V');
  assert.deepEqual(await p.evaluate(() => ['area', 'depth', 'fishKg'].map((n) => {
    const input = document.querySelector(`[name=${n}]`);
    return [input.value, input.type, input.step, input.required];
  })), [['12.5', 'number', 'any', true], ['65', 'number', 'any', true], ['1200', 'number', 'any', true]]);
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.keyboard.press('Enter');
  await toastText(p);
  const pond = (await stored(p)).db.ponds[0];
  assert.deepEqual([pond.area, pond.depth, pond.fishKg], [12.5, 65, 1200]);

  // The settings page's number inputs too.
  await p.click('[data-page="settings"]');
  await p.fill('[name=lowStock]', '');
  await p.focus('[name=lowStock]');
  await p.keyboard.insertText('৭');
  assert.equal(await p.inputValue('[name=lowStock]'), '7');
}));

test('the dialog works from the keyboard', () => withPage(async (b, p) => {
  await start(b, urls.http);
  await p.click('[data-page="ponds"]');
  const add = p.locator('[data-action="pondForm"]:not([data-id])');
  await add.focus();
  await p.keyboard.press('Enter');
  assert.equal(await focused(p), 'name', 'focus goes to the first input');
  // Tab stays inside: eight controls after the name, then round to the close button.
  for (let i = 0; i < 9; i++) await p.keyboard.press('Tab');
  assert.equal(await focused(p), 'modalClose');
  await p.keyboard.press('Shift+Tab');
  assert.equal(await p.evaluate(() => document.activeElement.type), 'submit');
  await p.keyboard.press('Shift+Tab');
  assert.equal(await focused(p), 'modalCancel');

  // Escape closes as the cancel button does, and the focus goes back to the opener.
  await p.fill('[name=name]', 'বাতিল হবে');
  await p.keyboard.press('Escape');
  assert.equal(await p.locator('#modal.hidden').count(), 1);
  assert.equal(await focused(p), 'pondForm');
  assert.equal(await p.locator('tbody tr').count(), 8);
  assert.deepEqual(await stored(p), { db: null, mirror: null });

  // Enter in an input saves; the focus finds the redrawn button again.
  await p.keyboard.press('Enter');
  await p.keyboard.type('কীবোর্ড');
  for (const name of ['area', 'depth']) {
    await p.focus(`[name=${name}]`);
    await p.keyboard.type('3');
  }
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.keyboard.press('Enter');
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  assert.equal(await p.locator('tbody tr:first-child td').first().innerText(), 'কীবোর্ড');
  assert.equal(await focused(p), 'pondForm');
  assert.equal(await p.evaluate(() => document.activeElement.isConnected), true);

  // Enter on a select saves too; the edit button that opened it gets the focus back.
  await p.locator('tbody tr:nth-child(2) [data-action]:not([data-action="del"])').focus();
  await p.keyboard.press('Enter');
  await p.focus('[name=status]');
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.keyboard.press('Enter');
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  assert.equal(await p.evaluate(() => document.activeElement.dataset.id), 'p1');
}));

test('landmarks, names and announcements for assistive technology', () => withPage(async (b, p) => {
  await start(b, urls.file);
  const roles = await p.evaluate(() => ['.titlebar', '.brandbar', '.sidebar', '.main', '.rightbar', '.footer'].map((s) => {
    const el = document.querySelector(s);
    return el.getAttribute('role') || el.tagName.toLowerCase();
  }));
  assert.deepEqual(roles, ['region', 'banner', 'nav', 'main', 'aside', 'contentinfo']);
  assert.equal(await p.locator('[aria-current="page"]').getAttribute('data-page'), 'dashboard');
  await p.click('[data-page="sales"]');
  assert.equal(await p.locator('[aria-current="page"]').getAttribute('data-page'), 'sales');
  await p.click('#quickSale');
  const dialog = p.getByRole('dialog', { name: await text(p, '#modalTitle') });
  assert.equal(await dialog.getAttribute('aria-modal'), 'true');
  for (const label of await p.locator('#modalBody label').allInnerTexts()) {
    assert.ok(await p.getByLabel(label, { exact: true }).getAttribute('name'), label);
  }
  await p.fill('[name=qty]', '99999');
  await p.click('#modalForm [type=submit]');
  // The save runs after the click returns: its refusal is waited for.
  await p.locator('#toast.err:not(.hidden)').waitFor();
  assert.deepEqual(await p.locator('#toast').evaluate((t) => [t.getAttribute('role'), t.getAttribute('aria-live')]), ['alert', 'assertive']);
  await p.keyboard.press('Escape');
  await p.click('#quickSale');
  await p.fill('[name=qty]', '1');
  // The refusal's notice may still show: the next one is waited for, not that one.
  await submitDialog(p);
  await toastText(p);
  assert.deepEqual(await p.locator('#toast').evaluate((t) => [t.getAttribute('role'), t.getAttribute('aria-live')]), ['status', 'polite']);
}));

// The red of expenses on a panel (#f87171 on #143a4a, 4.37:1) is the owner's chosen
// look; the contrast rule is left out for those figures alone.
const RED_ON_PANEL = ['.tablewrap td.red', '.reportbox .reportline b[style*="--red"]'];

async function audit(p, where) {
  await p.evaluate(() => whenFilled());
  const found = await p.evaluate(async (red) => {
    const all = await axe.run(document, { rules: { 'color-contrast': { enabled: false } } });
    const contrast = await axe.run({ include: [document], exclude: red.map((s) => [s]) }, { runOnly: ['color-contrast'] });
    return [...all.violations, ...contrast.violations].map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }, RED_ON_PANEL);
  assert.deepEqual(found, [], where);
}

// Opens each dialog from its page ([page, opener selector]) and audits it.
async function auditDialogs(p, dialogs) {
  for (const [page, opener] of dialogs) {
    await p.click(`[data-page="${page}"]`);
    await p.locator(opener).first().click();
    await audit(p, opener);
    await p.keyboard.press('Escape');
  }
}

test('axe finds nothing on the twelve pages and the main dialogs', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await p.addScriptTag({ path: AXE });
  for (const id of PAGES) {
    await p.click(`[data-page="${id}"]`);
    await audit(p, id);
  }
  const dialogs = [['ponds', '[data-action="pondForm"]:not([data-id])'], ['fish', '[data-action="fishForm"][data-id]'],
    ['feeding', '[data-action="feedingForm"]'], ['sales', '[data-action="saleForm"]'], ['customers', '[data-action="paymentForm"]'],
    ['customers', '[data-action="customerForm"][data-id]'], ['expenses', '[data-action="expenseForm"]:not([data-id])']];
  await auditDialogs(p, dialogs);
  await p.setViewportSize({ width: 700, height: 900 });
  await audit(p, 'narrow');
}));

test('axe finds nothing on the pages and dialogs added since: production, cancels, purchases, the day\'s sheet, suppliers', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.stockings = [{ id: 'ST-1', date: '2026-03-01', pond: s.ponds[0].name, species: 'রুই', count: 2000, avgWeight: 10 }];
    s.samplings = [{ id: 'SM-1', date: '2026-04-01', pond: s.ponds[0].name, species: 'রুই', avgWeight: 200, survival: 90 }];
    s.harvests = [{ id: 'HV-1', date: '2026-05-01', pond: s.ponds[1].name, species: 'রুই', kg: 50, final: true }];
    s.sales[0].cancelled = '2026-06-09';
    s.sales[0].cancelReason = 'ভুল';
    s.payments = [{ id: 'PAY-1', customerId: 'c1', date: '2026-06-09', amount: 10, cancelled: '2026-06-10' },
      { id: 'PAY-2', customerId: 'c2', date: '2026-06-09', amount: 20 }];
    s.feeding[0].cancelled = true;
    s.suppliers = [{ id: 'SU-1', name: 'আকিজ', phone: '017', address: 'শ্রীমঙ্গল', due: 900 }, { id: 'SU-2', name: 'নূর', phone: '', address: '', due: 0 }];
    s.supplierPayments = [{ id: 'SP-1', supplierId: 'SU-1', date: '2026-06-09', amount: 10, note: '', cancelled: true },
      { id: 'SP-2', supplierId: 'SU-1', date: '2026-06-09', amount: 20, note: 'বিকাশ' }];
  });
  await p.addScriptTag({ path: AXE });
  for (const id of ['dashboard', 'feeding', 'production', 'sales', 'customers', 'suppliers', 'reports', 'settings']) {
    await p.click(`[data-page="${id}"]`);
    await audit(p, id);
  }
  const dialogs = [['feeding', '[data-action="dailyFeedingForm"]'], ['feed', '[data-action="feedPurchaseForm"]'],
    ['fry', '[data-action="fryPurchaseForm"]'], ['sales', '[data-action="saleCancelForm"]'], ['production', '[data-action="stockingForm"]'],
    ['production', '[data-action="samplingForm"]'], ['production', '[data-action="harvestForm"]'],
    ['suppliers', '[data-action="supplierForm"]:not([data-id])'], ['suppliers', '[data-action="supplierPaymentForm"]'], ['sales', '[data-action="saleForm"]'],
    ['medicine', '#pageActions [data-action="medicineForm"]']];
  await auditDialogs(p, dialogs);
}));

test('axe finds nothing in the automatic backup\'s card and the dashboard line', () => withPage(async (b, p) => {
  // A folder of the private file system stands in for the owner's; its permission can be withdrawn.
  await p.addInitScript(() => {
    window.showDirectoryPicker = async () => (await navigator.storage.getDirectory()).getDirectoryHandle('backups', { create: true });
    FileSystemHandle.prototype.queryPermission = async () => localStorage.getItem('test-permission') || 'granted';
  });
  await start(b, urls.http);
  await p.addScriptTag({ path: AXE });
  await p.click('[data-page="settings"]');
  await audit(p, 'no folder');
  // The owner's own farm: one change saved, so that the folder is written.
  await p.click('#settingsForm [type=submit]');
  await p.locator('#toast:not(.hidden)').waitFor();
  await p.click('[data-action="chooseBackupFolder"]');
  await p.locator('#autoBackupCard tbody tr').waitFor();
  await audit(p, 'folder written');
  await p.evaluate(() => localStorage.setItem('test-permission', 'prompt'));
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  await p.addScriptTag({ path: AXE });
  await p.locator('.autobackup-line').waitFor();
  await audit(p, 'dashboard line');
  await p.click('[data-page="settings"]');
  await audit(p, 'permission to ask');
}));

test('axe finds nothing where the folder holds another farm\'s files', () => withPage(async (b, p) => {
  await p.addInitScript(() => {
    window.showDirectoryPicker = async () => (await navigator.storage.getDirectory()).getDirectoryHandle('backups', { create: true });
    FileSystemHandle.prototype.queryPermission = async () => 'granted';
  });
  await start(b, urls.http);
  await p.evaluate(async () => {
    const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle('backups', { create: true });
    const file = await (await dir.getFileHandle('pondrix-auto-2026-06-01.json', { create: true })).createWritable();
    await file.write(JSON.stringify({ settings: { farmName: 'অন্য' }, ponds: [], farmId: 'x' }, null, 2));
    await file.close();
  });
  await p.addScriptTag({ path: AXE });
  await p.click('[data-page="settings"]');
  await p.click('[data-action="chooseBackupFolder"]');
  await p.locator('#autoBackupCard [data-action="restoreLatest"]').waitFor();
  await audit(p, 'another farm\'s folder');
  await p.click('[data-page="dashboard"]');
  await audit(p, 'another farm\'s line');
}));
