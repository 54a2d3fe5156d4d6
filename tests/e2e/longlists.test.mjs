import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, fillDialog, withPage, toastText, assertBlocksAligned } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

// Puts n sales into the farm (newest first) and opens the sales page; returns how many
// rows the page held when openPage returned, before any other task ran.
function longSales(p, n, prefix = 'SA-L-') {
  return p.evaluate(([n, prefix]) => {
    const one = state.sales[0];
    state.sales = Array.from({ length: n }, (_, i) => ({ ...one, id: `s${i}`, invoice: `${prefix}${n - i}` }));
    openPage('sales');
    return document.querySelectorAll('#content tbody tr').length;
  }, [n, prefix]);
}

const rowCount = (p) => p.locator('#content tbody tr').count();
const invoices = (p) => p.locator('#content tbody tr td:first-child').allTextContents();

test('a long list shows its first screen at once, then every row, aligned', () => withPage(async (b, p) => {
  await start(b, urls.file);
  assert.equal(await longSales(p, 6000), 50, 'the first screen is drawn at once');
  assert.ok(await rowCount(p) < 6000, 'the rest comes later');
  // The page answers while it fills.
  assert.equal(await p.evaluate(() => 1 + 1), 2);
  await p.evaluate(() => whenFilled());
  const all = await invoices(p);
  assert.equal(all.length, 6000);
  assert.deepEqual([all[0], all[5999]], ['SA-L-6000', 'SA-L-1']);
  assert.ok(await p.evaluate(() => [...document.querySelectorAll('#content tbody tr')].every((row) => row.checkVisibility())),
    'no row is held back from rendering, nor from the browser\'s find');
  assert.equal(await p.locator('#content thead').count(), 1);
  await assertBlocksAligned(p);

  // A short list is drawn whole at once, as ever.
  assert.equal(await longSales(p, 1000), 1000);
}));

test('a newer redraw cancels a fill under way', () => withPage(async (b, p) => {
  await start(b, urls.http);
  await longSales(p, 8000, 'OLD-');
  await p.evaluate(() => new Promise((ok) => setTimeout(ok, 30)));
  assert.equal(await longSales(p, 3000, 'NEW-'), 50);
  await p.evaluate(() => whenFilled());
  await p.evaluate(() => new Promise((ok) => setTimeout(ok, 100)));
  const all = await invoices(p);
  assert.equal(all.length, 3000);
  assert.ok(all.every((x) => x.startsWith('NEW-')));
  assert.equal(await p.locator('.content').count(), 1, 'the page drawn over is gone');
  // Another page drawn in the middle of a fill: nothing of the fill lands there.
  await longSales(p, 8000);
  await p.click('[data-page="feeding"]');
  await p.evaluate(() => new Promise((ok) => setTimeout(ok, 200)));
  assert.equal(await rowCount(p), 3);
}));

test('printing holds every row: the quick action, the reports page and the browser\'s own command', () => withPage(async (b, p) => {
  await start(b, urls.file);
  // A row counts as printed when rendering does not skip it: one still held back
  // would be in the document and yet missing from the paper.
  await p.evaluate(() => {
    window.print = () => {
      const rows = document.querySelectorAll('#content tbody tr');
      window.printedRows = rows.length;
      window.lastRowShown = rows.length > 0 && rows[rows.length - 1].checkVisibility();
    };
  });
  const midFill = (n) => longSales(p, n).then(() => p.waitForFunction(() => {
    const rows = document.querySelectorAll('#content tbody tr');
    return rows.length > 50 && !rows[rows.length - 1].checkVisibility();
  }));
  await midFill(20000);
  await p.click('#quickPrint');
  assert.deepEqual(await p.evaluate(() => [window.printedRows, window.lastRowShown]), [20000, true]);
  await midFill(21000);
  await p.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  assert.equal(await rowCount(p), 21000);
  assert.ok(await p.evaluate(() => [...document.querySelectorAll('#content tbody tr')].at(-1).checkVisibility()));
  await p.click('#quickReports');
  await p.click('#printReport');
  assert.equal(await p.evaluate(() => typeof window.printedRows), 'number');
}));

test('a mirror too big for its quota is not written on every save, and is again once the farm could fit', () => withPage(async (b, p) => {
  await start(b, urls.file);
  await p.evaluate(async () => {
    // About six million characters in records: over the 5,242,880 code units of the quota.
    const one = state.sales[0];
    state.sales = Array.from({ length: 20000 }, (_, i) => ({ ...one, id: `s${i}`, note: 'ন'.repeat(300) }));
    window.mirrorWrites = 0;
    const real = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) { if (key === DB_KEY) window.mirrorWrites++; return real.call(this, key, value); };
  });
  const saveThroughDialog = async () => {
    await p.click('[data-page="ponds"]');
    await p.locator('tbody tr:first-child [data-action]:not([data-action="del"])').click();
    await fillDialog(p, {});
    assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
  };
  const writes = () => p.evaluate(() => window.mirrorWrites);
  await saveThroughDialog();
  assert.equal(await writes(), 1, 'tried once, over the quota');
  await saveThroughDialog();
  await saveThroughDialog();
  assert.equal(await writes(), 1, 'not tried again while the farm is as big');
  const hideNotice = () => p.evaluate(() => byId('toast').classList.add('hidden'));
  await hideNotice();
  p.once('dialog', (d) => d.accept());
  await p.locator('tbody tr:first-child [data-action="del"]').click();
  await toastText(p);
  assert.equal(await writes(), 2, 'a deletion may make it fit: tried');
  await saveThroughDialog();
  assert.equal(await writes(), 2);
  // A demo reset fits: the mirror holds it again.
  await p.click('[data-page="settings"]');
  await hideNotice();
  p.once('dialog', (d) => d.accept());
  await p.click('#demoReset');
  await toastText(p);
  assert.equal(await writes(), 3);
  assert.equal(await p.evaluate(() => JSON.parse(localStorage.getItem(DB_KEY)).sales.length), 3);
}));
