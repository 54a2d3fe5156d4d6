// What a season of daily use asks of the page: ponds with no crop are not fed by
// default, a restore that says done is done, the day's sheet fits the screen, the cost a
// feeding would have, a period's own dues, and a reminder of the automatic backup.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, startWith, stored, text, withPage, toastText, restore, downloaded } from './browser.mjs';
import { standInFolder, saveFarmName, openCard } from './folder.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const NO_CROP = 'চলতি চাষ নেই';

// Three ponds, each fed 10 kg yesterday: চলতি in crop, শেষ harvested out, নতুন never stocked.
function threePonds(s) {
  s.ponds = [{ id: 'p3', name: 'নতুন', area: 10 }, { id: 'p2', name: 'শেষ', area: 10 }, { id: 'p1', name: 'চলতি', area: 10 }];
  const stocking = (pond, id) => ({ id: 'st' + id, date: '2026-05-01', pond, pondId: id, species: 'রুই', fish: 'রুই', count: 1000, avgWeight: 50, price: 2 });
  s.stockings = [stocking('চলতি', 'p1'), stocking('শেষ', 'p2')];
  s.harvests = [{ id: 'h1', date: '2026-06-01', pond: 'শেষ', pondId: 'p2', species: 'রুই', kg: 40, pieces: 0, rate: 200, final: true }];
  s.feeding = ['চলতি', 'শেষ', 'নতুন'].map((pond, i) => ({ id: 'fg' + i, date: '2026-06-14', pond, feed: 'ভাসমান ফিড', kg: 10, time: 'সকাল', worker: 'Mordu', cost: 0 }));
}

test('the day\'s sheet opens a pond with no running crop at 0 kg, says so, and the fill sets it to 0', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-15T06:00:00Z'));
  await startWith(b, urls.file, threePonds);
  await p.click('[data-page="feeding"]');
  await p.click('[data-action="dailyFeedingForm"]');
  const input = (name) => p.getByLabel(name, { exact: true });
  const note = (name) => input(name).locator('xpath=following-sibling::div[contains(@class,"field-note")]');
  assert.equal(await input('চলতি').inputValue(), '10', 'a running crop opens at its latest feeding');
  assert.match(await note('চলতি').innerText(), /^প্রস্তাব: /);
  for (const idle of ['শেষ', 'নতুন']) {
    assert.equal(await input(idle).inputValue(), '0', idle);
    assert.equal(await note(idle).innerText(), NO_CROP, idle);
    await input(idle).fill('5');
  }
  await p.click('#fillRations');
  assert.deepEqual([await input('শেষ').inputValue(), await input('নতুন').inputValue()], ['0', '0']);
  assert.equal(await input('চলতি').inputValue(), '2.5', '1,000 রুই of 50 g at 5 %');

  // A farm that records no crop opens the sheet as before: its latest kilograms, no line.
  await p.keyboard.press('Escape');
  await p.evaluate(async () => { await changeFarm(() => { for (const key of ['stockings', 'harvests']) setFarmKey(key, []); }); });
  await p.click('[data-action="dailyFeedingForm"]');
  assert.equal(await input('নতুন').inputValue(), '10');
  assert.equal(await note('নতুন').count(), 0);
  assert.equal(await p.locator('#fillRations').count(), 0);
}));

// The stored copies the page loads at its next start: only the mirror takes the restore.
async function restoreWithOneFailingPut(p) {
  await p.evaluate(() => {
    const real = writeRecords;
    writeRecords = (open, ...rest) => {
      if (open !== openDB) return real(open, ...rest);
      writeRecords = real;
      return Promise.reject(new Error('IndexedDB write failed'));
    };
  });
  const file = JSON.stringify({ ponds: [{ id: 'p1', name: 'ফাইলের পুকুর' }], settings: { farmName: 'ফাইলের খামার' } });
  const file2 = await Promise.all([p.waitForEvent('download'), restore(p, file)]);
  return file2[1];
}

test('a restore that says done is what the next start loads, with a clock that stands still or was set back', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-15T06:00:00Z'));
  await start(b, urls.file);
  await saveFarmName(p, 'আগের খামার');
  for (const clock of ['2026-06-15T06:00:00Z', '2026-06-14T06:00:00Z']) {
    await p.clock.setFixedTime(new Date(clock));
    await p.reload();
    await p.waitForSelector('#sidebar .navbtn');
    assert.equal(await restoreWithOneFailingPut(p), 'রিস্টোর সম্পন্ন', clock);
    await p.reload();
    await p.waitForSelector('#sidebar .navbtn');
    assert.equal(await p.evaluate(() => state.settings.farmName), 'ফাইলের খামার', clock);
    await saveFarmName(p, 'আগের খামার');
  }
}));

test('the day\'s sheet keeps its head, its total and its buttons in view with up to 20 ponds', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => {
    s.ponds = Array.from({ length: 20 }, (_, i) => ({ id: 'p' + i, name: `পুকুর ${i + 1}`, area: 10 }));
  });
  for (const [width, height] of [[1366, 768], [1280, 720]]) {
    await p.setViewportSize({ width, height });
    await p.click('[data-page="feeding"]');
    await p.click('[data-action="dailyFeedingForm"]');
    await p.locator('#dailyFeedingTotal').waitFor();
    // Scrolled to the last pond: the head and the foot are still whole and on top.
    await p.getByLabel('পুকুর 1', { exact: true }).scrollIntoViewIfNeeded();
    await p.getByLabel('পুকুর 20', { exact: true }).scrollIntoViewIfNeeded();
    for (const selector of ['#modalForm [name=date]', '#modalForm [name=feed]', '#modalForm [name=time]', '#modalForm [name=worker]',
      '#dailyFeedingTotal', '#modalSubmit', '#modalCancel']) {
      const inView = await p.locator(selector).evaluate((el) => {
        const r = el.getBoundingClientRect();
        const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth && (top === el || el.contains(top));
      });
      assert.ok(inView, `${selector} at ${width}×${height}`);
    }
    if (process.env.SCREENSHOTS) await p.screenshot({ path: `${process.env.SCREENSHOTS}/sheet-${width}.png` });
    await p.keyboard.press('Escape');
  }
}));

test('the feeding dialog shows what its kilograms of the chosen feed cost, and keeps the cost as typed', () => withPage(async (b, p) => {
  await startWith(b, urls.file, (s) => { s.feed[1].buyPrice = 0; });
  await p.click('#quickFeeding');
  const hint = p.locator('#modalForm .cost-hint');
  assert.equal(await hint.innerText(), 'হিসাবমতো: ০ ৳');
  await p.fill('#modalForm [name=kg]', '10');
  assert.equal(await hint.innerText(), 'হিসাবমতো: ৯৮০ ৳', '10 kg at ৳2,450 a bag of 25 kg');
  await p.selectOption('#modalForm [name=feed]', { index: 2 });
  assert.equal(await hint.innerText(), 'হিসাবমতো: ৪৪০ ৳', '10 kg at ৳2,200 a bag of 50 kg');
  await p.selectOption('#modalForm [name=feed]', { index: 1 });
  assert.equal(await hint.count(), 0, 'a feed with no price');
  assert.equal(await p.inputValue('#modalForm [name=cost]'), '0');
}));

test('a period\'s report says what its own sales left unpaid; all time does not', () => withPage(async (b, p) => {
  await p.clock.setFixedTime(new Date('2026-06-15T06:00:00Z'));
  await start(b, urls.file);
  await p.click('[data-page="reports"]');
  const lines = () => p.locator('.reportbox:has(h3:text-is("বিক্রয় সারাংশ")) .reportline span').allInnerTexts();
  assert.deepEqual(await lines(), ['মোট বিক্রয়', 'আদায়', 'বাকি']);
  await p.selectOption('#reportPeriod', 'thisMonth');
  await p.locator('.reportbox .reportline span:text-is("এই সময়ের বিক্রয়ে বাকি")').waitFor();
  assert.deepEqual(await lines(), ['মোট বিক্রয়', 'আদায়', 'বাকি', 'এই সময়ের বিক্রয়ে বাকি']);
  // The demo's June sales left ৳9,000 and ৳12,000 unpaid.
  assert.equal(await p.locator('.reportline:has(span:text-is("এই সময়ের বিক্রয়ে বাকি")) b').innerText(), '২১,০০০ ৳');
}));

test('the dashboard reminds a farm with no backup folder and no backup for 7 days; its button opens the card', () => withPage(async (b, p) => {
  await p.clock.install({ time: new Date('2026-06-15T06:00:00Z') });
  await p.addInitScript(standInFolder);
  await start(b, urls.http);
  await p.click('[data-page="dashboard"]');
  assert.equal(await p.locator('.backup-reminder').count(), 0, 'a farm nobody wrote in');
  await saveFarmName(p, 'আমার খামার');
  await p.click('[data-page="dashboard"]');
  const reminder = p.locator('.backup-reminder');
  assert.equal(await reminder.locator('span').innerText(), 'স্বয়ংক্রিয় ব্যাকআপ চালু নেই — এখনো কোনো ব্যাকআপ নেওয়া হয়নি');
  assert.equal(await p.locator('.autobackup-line').count(), 0, 'not the folder\'s own line');
  await downloaded(p, () => p.click('#backupBtn'));
  await reminder.waitFor({ state: 'detached' });
  for (const [day, shown] of [['2026-06-21T06:00:00Z', false], ['2026-06-22T06:00:00Z', true]]) {
    await p.clock.setSystemTime(new Date(day));
    await p.reload();
    await p.waitForSelector('#sidebar .navbtn');
    await p.waitForFunction(() => folderLookedFor);
    assert.equal(await reminder.count(), shown ? 1 : 0, day);
  }
  assert.equal(await reminder.locator('span').innerText(), 'স্বয়ংক্রিয় ব্যাকআপ চালু নেই — শেষ ব্যাকআপ ' + '৭' + ' দিন আগে');
  await reminder.locator('button').click();
  await p.locator('#autoBackupCard').waitFor();
  const [card, head] = await Promise.all(['#autoBackupCard', '.pagehead'].map((s) => p.locator(s).evaluate((el) => el.getBoundingClientRect().toJSON())));
  assert.ok(card.top >= head.bottom - 1 && card.top < 768, 'the card in view below the page head');
  // With a folder chosen, no reminder.
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('#autoBackupCard [data-action="chooseBackupFolder"]');
  await toastText(p);
  await p.click('[data-page="dashboard"]');
  assert.equal(await reminder.count(), 0);
}));
