// A backup folder holds one farm and knows it by the id its files carry: the names this
// profile once wrote never make another farm's files its own, the newest copy is the
// latest save whatever the dates in the names say, and a failed write says why.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, stored, text, withPage, toastText, downloaded } from './browser.mjs';
import { startWithFolder, folder, putFiles, saveFarmName, openCard, cardButtons, farmFile, waitForFile, storedStamp } from './folder.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const hideToast = (p) => p.evaluate(() => byId('toast').classList.add('hidden'));

// The next morning: the clock moves on, a change is saved and its write waited for.
async function nextDayWrite(p, iso, name) {
  await p.clock.setSystemTime(new Date(iso));
  await saveFarmName(p, name);
  await p.clock.runFor(6000);
  await waitForFile(p, `pondrix-auto-${iso.slice(0, 10)}.json`, name);
}

// "ফোল্ডার বদল" with the picker handing out the named folder.
async function changeFolder(p, name) {
  await p.evaluate((name) => localStorage.setItem('test-folder', name), name);
  await openCard(p);
  await hideToast(p);
  await p.click('#autoBackupCard [data-action="changeBackupFolder"]');
  return toastText(p);
}

test('a second folder holding another farm\'s files, named as this profile\'s once were, is never written into or pruned', () => withPage(async (b, p) => {
  await startWithFolder(b, p, urls.http);
  await nextDayWrite(p, '2026-06-16T06:00:00Z', 'দ্বিতীয় দিন');
  const names = await p.evaluate(() => JSON.parse(localStorage.getItem('orvanta_pondrix_auto_backup_files')));
  assert.deepEqual(names.sort(), ['pondrix-auto-2026-06-15.json', 'pondrix-auto-2026-06-16.json']);

  // The neighbour's folder: files of the same names, one written before files carried an id.
  const theirs = { 'pondrix-auto-2026-06-15.json': farmFile('পাশের খামার'), 'pondrix-auto-2026-06-16.json': farmFile('পাশের খামার', 'neighbour') };
  for (let d = 1; d <= 31; d++) theirs[`pondrix-auto-2026-05-${String(d).padStart(2, '0')}.json`] = farmFile('পাশের খামার');
  await putFiles(p, theirs, 'second');
  const mine = await folder(p);
  assert.equal(await changeFolder(p, 'second'), 'এই ফোল্ডারে অন্য খামারের ব্যাকআপ আছে: পাশের খামার, ১৬ জুন, ২০২৬');
  assert.deepEqual(await cardButtons(p), ['সর্বশেষটি রিস্টোর করুন', 'অন্য ফোল্ডার বাছাই']);
  assert.deepEqual(await p.evaluate(() => JSON.parse(localStorage.getItem('orvanta_pondrix_auto_backup_files'))), [], 'the first folder\'s names are forgotten');
  for (const [iso, name] of [['2026-06-17T06:00:00Z', 'তৃতীয় দিন'], ['2026-06-18T06:00:00Z', 'চতুর্থ দিন']]) {
    await p.clock.setSystemTime(new Date(iso));
    await saveFarmName(p, name);
    await p.clock.runFor(70000);
  }
  assert.deepEqual(await folder(p, 'second'), theirs, 'nothing written, nothing removed');
  assert.deepEqual(await folder(p), mine, 'the first folder as it was left');
}));

test('another farm\'s file of the day, synced over this farm\'s, is not written over again', () => withPage(async (b, p) => {
  await startWithFolder(b, p, urls.http);
  // The other PC's farm, saved later, arrives under the same name.
  const synced = JSON.stringify({ version: 1, settings: { farmName: 'অন্য পিসির খামার' }, ponds: [], farmId: 'other-pc', savedAt: Date.parse('2026-06-15T07:00:00Z') }, null, 2);
  await putFiles(p, { 'pondrix-auto-2026-06-15.json': synced });
  await saveFarmName(p, 'এই পিসির খামার');
  await p.clock.runFor(70000);
  assert.equal((await folder(p))['pondrix-auto-2026-06-15.json'], synced);
  await p.click('[data-page="dashboard"]');
  assert.equal(await text(p, '.autobackup-line > span:first-child'), 'এই ফোল্ডারে অন্য খামারের ব্যাকআপ আছে: অন্য পিসির খামার, ১৫ জুন, ২০২৬');
}));

test('the latest save is the newest copy: a copy dated ahead and a clock set back do not fool a new profile', () => withPage(async (b, p) => {
  await startWithFolder(b, p, urls.http);
  const { db } = await stored(p);
  const first = await storedStamp(p);
  // A copy of an older state of the farm, dated ahead by a PC whose clock ran fast.
  const ahead = JSON.stringify({ ...db, settings: { ...db.settings, farmName: 'আগের অবস্থা' }, farmId: db.farmId, savedAt: first - 1000 }, null, 2);
  await putFiles(p, { 'pondrix-auto-2026-06-20.json': ahead });
  // The clock is set back a day: the next save still stamps after the last.
  await p.clock.setSystemTime(new Date('2026-06-14T06:00:00Z'));
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  await saveFarmName(p, 'সর্বশেষ অবস্থা');
  assert.ok(await storedStamp(p) > first, 'a later stamp than the one stored');
  await p.clock.runFor(6000);
  const latest = JSON.parse(await waitForFile(p, 'pondrix-auto-2026-06-14.json', 'সর্বশেষ অবস্থা'));
  assert.equal(latest.savedAt, await storedStamp(p));
  // The card lists the latest save first.
  await openCard(p);
  assert.match(await p.locator('#autoBackupCard tbody tr').first().innerText(), /^১৪ জুন, ২০২৬/);

  // A new profile: the browser's storage empty, the folder as it is.
  await p.evaluate(async () => {
    for (const name of ['OrvantaPondrixDB', 'OrvantaPondrixSync', 'OrvantaPondrixFolder']) {
      await new Promise((ok) => { const r = indexedDB.deleteDatabase(name); r.onsuccess = r.onerror = r.onblocked = ok; });
    }
    localStorage.clear();
  });
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  await openCard(p);
  await hideToast(p);
  await p.click('[data-action="chooseBackupFolder"]');
  assert.equal(await toastText(p), 'এই ফোল্ডারে অন্য খামারের ব্যাকআপ আছে: সর্বশেষ অবস্থা, ১৪ জুন, ২০২৬');
  p.once('dialog', (d) => d.accept());
  await hideToast(p);
  await downloaded(p, () => p.click('#autoBackupCard [data-action="restoreLatest"]'));
  assert.equal(await toastText(p), 'রিস্টোর সম্পন্ন');
  const restored = (await stored(p)).db;
  assert.equal(restored.settings.farmName, 'সর্বশেষ অবস্থা');
  assert.equal(Object.hasOwn(restored, 'savedAt'), false, 'the file\'s stamp stays in the file');
  assert.equal((await downloaded(p, () => p.click('#backupBtn'))).bytes.includes('"savedAt"'), false);
}));

// A write that fails says why, by the error's name: on the card, on the dashboard, and
// in the notice of "এখনই ব্যাকআপ".
const FAILURES = [
  ['QuotaExceededError', 'ডিস্কে জায়গা নেই'],
  ['NotAllowedError', 'ফোল্ডারে লেখার অনুমতি নেই'],
  ['SecurityError', 'ফোল্ডারে লেখার অনুমতি নেই'],
  ['NoModificationAllowedError', 'ফোল্ডারে লেখা যাচ্ছে না'],
  ['InvalidModificationError', 'ফোল্ডারে লেখা যাচ্ছে না'],
  ['OperationError', 'the disk said no'],
];

test('each cause of a failed write is named in Bengali, with the buttons of a failed write', () => withPage(async (b, p) => {
  await startWithFolder(b, p, urls.http);
  await p.evaluate(() => {
    const real = FileSystemFileHandle.prototype.createWritable;
    FileSystemFileHandle.prototype.createWritable = function (...args) {
      if (window.failWith) return Promise.reject(new DOMException('the disk said no', window.failWith));
      return real.apply(this, args);
    };
  });
  const stopped = await p.evaluate(() => autoStoppedText.toString().match(/'([^']*থেমে আছে: )'/)[1]);
  for (const [name, cause] of FAILURES) {
    await p.evaluate((name) => { window.failWith = name; }, name);
    await openCard(p);
    await hideToast(p);
    await p.click('#autoBackupCard [data-action="backupNow"]');
    assert.equal(await toastText(p), stopped + cause, name);
    assert.equal(await text(p, '#autoBackupCard p'), stopped + cause, name);
    assert.deepEqual(await cardButtons(p), ['এখনই ব্যাকআপ', 'ফোল্ডার বদল', 'বন্ধ করুন'], name);
    await p.click('[data-page="dashboard"]');
    assert.equal(await text(p, '.autobackup-line > span:first-child'), stopped + cause, name);
    assert.deepEqual(await p.locator('.autobackup-line button').allInnerTexts(), ['এখনই ব্যাকআপ', 'ফোল্ডার বদল', 'বন্ধ করুন'], name);
  }
  // Mended, a click from the dashboard writes again.
  await p.evaluate(() => { window.failWith = ''; });
  await hideToast(p);
  await p.click('.autobackup-line [data-action="backupNow"]');
  assert.equal(await toastText(p), 'ব্যাকআপ ফোল্ডারে রাখা হয়েছে');
  await p.locator('.autobackup-line').waitFor({ state: 'detached' });
}));

test('a reset first writes the change still waiting for the folder; a reset whose save fails leaves farm, identity and folder', () => withPage(async (b, p) => {
  await startWithFolder(b, p, urls.http);
  const farmId = (await stored(p)).db.farmId;
  // Saved a second ago: its write would come in 5 s, but the reset comes first.
  await saveFarmName(p, 'রিসেটের আগের বদল');
  await openCard(p);
  p.once('dialog', (d) => d.accept());
  await hideToast(p);
  await p.click('#demoReset');
  assert.equal(await toastText(p), 'ডেমো ডেটা রিসেট হয়েছে');
  const written = JSON.parse((await folder(p))['pondrix-auto-2026-06-15.json']);
  assert.equal(written.settings.farmName, 'রিসেটের আগের বদল');
  assert.equal(written.farmId, farmId);

  // Back to the owner's farm, then a reset no copy takes.
  await p.locator('#autoBackupCard [data-action="restoreLatest"]').waitFor();
  p.once('dialog', (d) => d.accept());
  await hideToast(p);
  await downloaded(p, () => p.click('#autoBackupCard [data-action="restoreLatest"]'));
  assert.equal(await toastText(p), 'রিস্টোর সম্পন্ন');
  // The restore is a save of its own: its write is let through first, and waited for.
  await p.clock.runFor(70000);
  await waitForFile(p, 'pondrix-auto-2026-06-15.json', `"savedAt": ${await storedStamp(p)}\n}`);
  const before = await folder(p);
  const held = await p.evaluate(() => JSON.stringify(state));
  await p.evaluate(() => {
    openDB = () => Promise.reject(new Error('IndexedDB unavailable'));
    Storage.prototype.setItem = () => { throw new Error('disk full'); };
  });
  await p.click('[data-page="settings"]');
  p.once('dialog', (d) => d.accept());
  await hideToast(p);
  await p.click('#demoReset');
  assert.equal(await toastText(p), 'disk full');
  assert.equal(await p.evaluate(() => JSON.stringify(state)), held, 'the farm in memory, its farmId with it');
  await p.clock.runFor(70000);
  assert.deepEqual(await folder(p), before);
}));
