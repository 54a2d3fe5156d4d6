// The backup that makes itself, with a folder of the browser's private file system standing
// in for the one the owner picks: written at once, after changes, at the start of a new day,
// pruned to 30 days, stopped and resumed, restored from, and never in the way of a save.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, stored, text, withPage, toastText, downloaded, submitDialog } from './browser.mjs';
import { startWithFolder as startFolder, standInFolder, folder, putFiles, waitForFile, saveFarmName, openCard, cardButtons, farmFile, autoNames, autoText, storedStamp } from './folder.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

const startWithFolder = (b, p, url = urls.http) => startFolder(b, p, url);

test('choosing a folder writes the backup button\'s file at once; a burst of changes is written once, 5 s after its end', () => withPage(async (b, p) => {
  await p.clock.install({ time: new Date('2026-06-15T06:00:00Z') });
  await p.addInitScript(standInFolder);
  await start(b, urls.http);
  await saveFarmName(p, 'মালিকের খামার');
  const card = await openCard(p);
  assert.equal(await card.locator('h3').first().innerText(), 'স্বয়ংক্রিয় ব্যাকআপ');
  assert.equal(await card.locator('p').innerText(), 'কোনো ফোল্ডার বাছাই করা হয়নি। পেনড্রাইভ বা OneDrive/Google Drive-এর একটি ফোল্ডার বাছাই করুন।');
  assert.deepEqual(await cardButtons(p), ['ফোল্ডার বাছাই']);
  assert.equal(Object.hasOwn((await stored(p)).db, 'farmId'), false, 'no identity before a folder');

  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('[data-action="chooseBackupFolder"]');
  assert.equal(await toastText(p), 'ব্যাকআপ ফোল্ডারে রাখা হয়েছে');
  assert.deepEqual(await p.evaluate(() => window.pickedWith), { id: 'pondrix-backup', mode: 'readwrite' });
  // The farm now carries its identity, in the folder's file and the backup button's alike.
  const { db } = await stored(p);
  assert.match(db.farmId, /^[0-9a-f]{24}$/);
  const button = await downloaded(p, () => p.click('#backupBtn'));
  assert.deepEqual(Object.keys(await folder(p)), ['pondrix-auto-2026-06-15.json']);
  // The folder's file is the button's farm, ending with its identity and its save's stamp.
  const stamp = await storedStamp(p);
  assert.equal((await folder(p))['pondrix-auto-2026-06-15.json'], autoText(JSON.parse(button.bytes), stamp));
  assert.equal(JSON.parse(button.bytes).farmId, db.farmId);
  assert.equal('savedAt' in JSON.parse(button.bytes), false, 'the button\'s file carries no stamp');
  assert.deepEqual(await card.locator('p').allInnerTexts(), ['ফোল্ডার: backups', 'শেষ স্বয়ংক্রিয় ব্যাকআপ: ১৫ জুন, ২০২৬ ০৬:০০']);
  assert.deepEqual(await cardButtons(p), ['এখনই ব্যাকআপ', 'ফোল্ডার বদল', 'বন্ধ করুন']);
  assert.deepEqual(await card.locator('th').allInnerTexts(), ['তারিখ', 'আকার', 'অ্যাকশন']);
  const size = Math.ceil(button.bytes.length / 1024);
  assert.deepEqual(await card.locator('tbody tr').allInnerTexts(), [`১৫ জুন, ২০২৬\t${size.toLocaleString('bn-BD')} KB\tরিস্টোর`]);
  // The folder's handle is kept apart from the farm.
  assert.equal(JSON.stringify(db).includes('backups'), false);

  // Two changes 3 seconds apart: one write, 5 seconds after the second, holding both.
  const save = (name) => saveFarmName(p, name);
  const written = async () => (await folder(p))['pondrix-auto-2026-06-15.json'];
  const first = await written();
  await save('নতুন-১');
  await p.clock.runFor(3000);
  await save('নতুন-২');
  await p.clock.runFor(4000);
  assert.equal(await written(), first, 'not once per change');
  await p.clock.runFor(2000);
  await waitForFile(p, 'pondrix-auto-2026-06-15.json', 'নতুন-২');
  assert.equal(await written(), autoText((await stored(p)).db, await storedStamp(p)), 'the farm as saved');
  assert.match(await text(p, '#backupState'), /^শেষ ব্যাকআপ: ১৫ জুন, ২০২৬$/);

  // Changes every 4 seconds never leave a 5-second pause: the first still waits no longer
  // than a minute.
  const before = await written();
  for (let n = 0; n < 15; n++) {
    await save('ধারা-' + n);
    await p.clock.runFor(4000);
    if (n < 14) assert.equal(await written(), before, `not yet ${(n + 1) * 4} s after the first`);
  }
  await waitForFile(p, 'pondrix-auto-2026-06-15.json', 'ধারা-14');

  // A change, then the window closes before its write: the next start writes it.
  await save('নতুন-৩');
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  await p.clock.runFor(10000);
  await waitForFile(p, 'pondrix-auto-2026-06-15.json', 'নতুন-৩');
}));

test('a window hidden or closed with a change not yet written writes it at once', () => withPage(async (b, p) => {
  await startWithFolder(b, p);
  await saveFarmName(p, 'বন্ধের-আগে');
  assert.equal((await folder(p))['pondrix-auto-2026-06-15.json'].includes('বন্ধের-আগে'), false);
  await p.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitForFile(p, 'pondrix-auto-2026-06-15.json', 'বন্ধের-আগে');
}));

test('a fresh demo farm and an empty start are never written; the first change of the owner starts the writes', () => withPage(async (b, p) => {
  await p.clock.install({ time: new Date('2026-06-15T06:00:00Z') });
  await p.addInitScript(standInFolder);
  await start(b, urls.http);
  const card = await openCard(p);
  const untouched = 'এই খামারে এখনো কোনো তথ্য যোগ হয়নি — ব্যাকআপ শুরু হবে প্রথম তথ্য যোগের পর।';
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('[data-action="chooseBackupFolder"]');
  assert.equal(await toastText(p), untouched);
  assert.deepEqual(await folder(p), {});
  assert.deepEqual(await card.locator('p').allInnerTexts(), ['ফোল্ডার: backups', untouched]);
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('[data-action="backupNow"]');
  assert.equal(await toastText(p), untouched);
  await p.clock.runFor(70000);
  assert.deepEqual(await folder(p), {}, 'neither by the button nor by time');
  // After a restart too.
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  await p.clock.runFor(10000);
  assert.deepEqual(await folder(p), {});

  // The owner's first change starts the writes.
  await saveFarmName(p, 'আমার খামার');
  await p.clock.runFor(6000);
  await waitForFile(p, 'pondrix-auto-2026-06-15.json', 'আমার খামার');
  const farmId = (await stored(p)).db.farmId;

  // An empty start, and then a demo reset: each is a farm of its own, with no identity.
  // The folder then holds another farm's files: nothing is written, and the latest save
  // of the owner's farm is offered back.
  for (const [button, notice] of [['#emptyFarm', 'খালি খামার শুরু হয়েছে'], ['#demoReset', 'ডেমো ডেটা রিসেট হয়েছে']]) {
    const before = await folder(p);
    await openCard(p);
    p.once('dialog', (d) => d.accept());
    await p.evaluate(() => byId('toast').classList.add('hidden'));
    if (button === '#emptyFarm') await downloaded(p, () => p.click(button)); else await p.click(button);
    assert.equal(await toastText(p), notice);
    assert.equal(Object.hasOwn((await stored(p)).db, 'farmId'), false, 'a new farm');
    const foreign = /^এই ফোল্ডারে অন্য খামারের ব্যাকআপ আছে: আমার খামার, ১৫ জুন, ২০২৬$/;
    await p.locator('#autoBackupCard .amber').waitFor();
    assert.match(await text(p, '#autoBackupCard p'), foreign);
    assert.deepEqual(await cardButtons(p), ['সর্বশেষটি রিস্টোর করুন', 'অন্য ফোল্ডার বাছাই']);
    await saveFarmName(p, 'রিসেটের পরে');
    await p.clock.runFor(70000);
    assert.deepEqual(await folder(p), before, button);
    await p.click('[data-page="dashboard"]');
    assert.match(await text(p, '.autobackup-line > span:first-child'), foreign);
    // Back to the owner's farm: its writes go on.
    p.once('dialog', (d) => d.accept());
    await p.evaluate(() => byId('toast').classList.add('hidden'));
    await downloaded(p, () => p.click('.autobackup-line [data-action="restoreLatest"]'));
    assert.equal(await toastText(p), 'রিস্টোর সম্পন্ন');
    assert.equal((await stored(p)).db.farmId, farmId);
    await p.locator('.autobackup-line').waitFor({ state: 'detached' });
    // The restore is a change of its own: its write is waited for.
    await p.clock.runFor(6000);
    await waitForFile(p, 'pondrix-auto-2026-06-15.json', `"savedAt": ${await storedStamp(p)}\n}`);
  }
}));

test('a fresh profile choosing the folder of the farm it replaces writes nothing, offers its restore, then writes on', () => withPage(async (b, p) => {
  await p.clock.install({ time: new Date('2027-07-05T06:00:00Z') });
  await p.addInitScript(standInFolder);
  await start(b, urls.http);
  const lost = { 'pondrix-auto-2027-07-04.json': farmFile('আগের খামার', 'farm-of-old', { ponds: [{ id: 'p1', name: 'পুরোনো পুকুর' }] }),
    'pondrix-auto-2027-07-05.json': farmFile('শেষের খামার', 'farm-of-old', { ponds: [{ id: 'p1', name: 'শেষ পুকুর' }] }) };
  await putFiles(p, lost);
  // The owner even made a change on the new computer first: still nothing is written.
  await saveFarmName(p, 'নতুন পিসি');
  const card = await openCard(p);
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('[data-action="chooseBackupFolder"]');
  const foreign = 'এই ফোল্ডারে অন্য খামারের ব্যাকআপ আছে: শেষের খামার, ০৫ জুল, ২০২৭';
  assert.equal(await toastText(p), foreign);
  assert.equal(await card.locator('p').innerText(), foreign);
  assert.deepEqual(await cardButtons(p), ['সর্বশেষটি রিস্টোর করুন', 'অন্য ফোল্ডার বাছাই']);
  await saveFarmName(p, 'আরেক বদল');
  await p.clock.runFor(70000);
  assert.deepEqual(await folder(p), lost, 'nothing written over the lost farm');
  await p.click('[data-page="dashboard"]');
  assert.equal(await text(p, '.autobackup-line > span:first-child'), foreign);

  // Restored from the dashboard's line: the same question, then the farm is that farm.
  let asked = '';
  p.once('dialog', (d) => { asked = d.message(); d.accept(); });
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await downloaded(p, () => p.click('.autobackup-line [data-action="restoreLatest"]'));
  assert.equal(await toastText(p), 'রিস্টোর সম্পন্ন');
  assert.match(asked, /^বর্তমান সব তথ্য এই ব্যাকআপের তথ্য দিয়ে বদলে যাবে।/);
  const { db } = await stored(p);
  assert.equal(db.farmId, 'farm-of-old');
  assert.equal(db.settings.farmName, 'শেষের খামার');
  await p.locator('.autobackup-line').waitFor({ state: 'detached' });
  await openCard(p);
  assert.deepEqual(await cardButtons(p), ['এখনই ব্যাকআপ', 'ফোল্ডার বদল', 'বন্ধ করুন']);
  // The writes go on into the same folder.
  await saveFarmName(p, 'ফিরে পাওয়া খামার');
  await p.clock.runFor(6000);
  const written = JSON.parse(await waitForFile(p, 'pondrix-auto-2027-07-05.json', 'ফিরে পাওয়া খামার'));
  assert.equal(written.farmId, 'farm-of-old');
  assert.equal(written.ponds[0].name, 'শেষ পুকুর');
  assert.equal((await folder(p))['pondrix-auto-2027-07-04.json'], lost['pondrix-auto-2027-07-04.json']);
}));

test('files of older days go, 30 kept; today\'s, those dated ahead, another farm\'s and the owner\'s own stay; a killed write\'s leftovers go', () => withPage(async (b, p) => {
  await startWithFolder(b, p);
  const farmId = (await stored(p)).db.farmId;
  const others = { 'notes.txt': 'owner', 'pondrix-backup-2026-01-01.json': '{}', 'pondrix-auto-2026-01-01 (1).json': '{}',
    'pondrix-auto-2026-1-1.json': '{}' };
  const ahead = { 'pondrix-auto-2026-06-20.json': farmFile('খামার', farmId), 'pondrix-auto-2026-12-31.json': farmFile('খামার', farmId) };
  const foreign = { 'pondrix-auto-2026-04-01.json': farmFile('অন্য', 'another'), 'pondrix-auto-2026-04-02.json': farmFile('অন্য') };
  const leftovers = { 'pondrix-auto-writing.tmp': 'left by a write cut short', 'pondrix-auto-writing.tmp.crswap': 'x',
    'pondrix-auto-writing.tmp.a1b2.crswap': 'y', 'pondrix-auto-2026-06-14.json.crswap': 'z', 'pondrix-auto-2026-06-15.json.b3.crswap': 'w' };
  const old = {};
  for (let d = 0; d < 35; d++) old[`pondrix-auto-2026-05-${String(d % 31 + 1).padStart(2, '0')}.json`] = farmFile('খামার', farmId);
  for (let d = 0; d < 4; d++) old[`pondrix-auto-2026-04-${String(d + 10).padStart(2, '0')}.json`] = farmFile('খামার', farmId);
  await putFiles(p, { ...others, ...ahead, ...foreign, ...leftovers, ...old });
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('[data-action="backupNow"]');
  assert.equal(await toastText(p), 'ব্যাকআপ ফোল্ডারে রাখা হয়েছে');
  let files = await folder(p);
  const ours = autoNames(files).filter((n) => n <= 'pondrix-auto-2026-06-15.json' && !(n in foreign));
  assert.equal(ours.length, 30);
  assert.equal(ours[0], 'pondrix-auto-2026-06-15.json');
  assert.equal(ours[29], 'pondrix-auto-2026-05-03.json', 'the oldest go');
  for (const [name, content] of Object.entries({ ...others, ...ahead, ...foreign })) assert.equal(files[name], content, name);
  for (const name of Object.keys(leftovers)) assert.equal(files[name], undefined, name);

  // A killed write's leftovers go at the next start too, and the next morning's start
  // writes the new day's file.
  await putFiles(p, leftovers);
  await p.clock.setSystemTime(new Date('2026-06-16T03:00:00Z'));
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  await p.clock.runFor(1000);
  for (const name of Object.keys(leftovers)) assert.equal((await folder(p))[name], undefined, name);
  await p.clock.runFor(10000);
  await waitForFile(p, 'pondrix-auto-2026-06-16.json');
  files = await folder(p);
  assert.equal(files['pondrix-auto-2026-05-03.json'], undefined);
  assert.ok(files['pondrix-auto-2026-05-04.json']);
  assert.ok(files['pondrix-auto-2026-12-31.json']);
}));

test('a file of another farm named for today is never written over', () => withPage(async (b, p) => {
  await startWithFolder(b, p);
  const theirs = farmFile('পাশের খামার', 'neighbour');
  await putFiles(p, { 'pondrix-auto-2026-06-15.json': theirs });
  await p.evaluate(() => localStorage.setItem('orvanta_pondrix_auto_backup_files', '[]'));
  await saveFarmName(p, 'আমার');
  await p.clock.runFor(6000);
  await openCard(p);
  assert.equal(await text(p, '#autoBackupCard p'), 'এই ফোল্ডারে অন্য খামারের ব্যাকআপ আছে: পাশের খামার, ১৫ জুন, ২০২৬');
  assert.equal((await folder(p))['pondrix-auto-2026-06-15.json'], theirs);
}));

test('permission to ask after a restart: nothing written, the card and the dashboard ask, and a click writes', () => withPage(async (b, p) => {
  await startWithFolder(b, p);
  await p.evaluate(() => localStorage.setItem('test-permission', 'prompt'));
  await p.clock.setSystemTime(new Date('2026-06-16T03:00:00Z'));
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  await p.clock.runFor(15000);
  assert.equal((await folder(p))['pondrix-auto-2026-06-16.json'], undefined, 'no write without permission');
  const line = p.locator('.autobackup-line');
  await line.waitFor();
  assert.equal(await line.locator('span').innerText(), 'স্বয়ংক্রিয় ব্যাকআপ থেমে আছে: ফোল্ডারে লেখার অনুমতি দিন।');
  assert.equal(await line.locator('button').innerText(), 'অনুমতি দিন');
  const card = await openCard(p);
  assert.deepEqual(await card.locator('p').allInnerTexts(), ['স্বয়ংক্রিয় ব্যাকআপ থেমে আছে: ফোল্ডারে লেখার অনুমতি দিন।',
    'ব্রাউজারের প্রশ্নে "Allow on every visit" বাছলে আর জিজ্ঞেস করবে না।']);
  assert.deepEqual(await cardButtons(p), ['অনুমতি দিন', 'ফোল্ডার বদল', 'বন্ধ করুন']);
  // Refused: everything as it was.
  await p.evaluate(() => localStorage.setItem('test-answer', 'denied'));
  await p.click('#autoBackupCard [data-action="allowBackupFolder"]');
  assert.deepEqual(await cardButtons(p), ['অনুমতি দিন', 'ফোল্ডার বদল', 'বন্ধ করুন']);
  assert.equal((await folder(p))['pondrix-auto-2026-06-16.json'], undefined);
  // Given from the dashboard's button: written at once, and the line goes.
  await p.evaluate(() => localStorage.removeItem('test-answer'));
  await p.click('[data-page="dashboard"]');
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('.autobackup-line button');
  assert.equal(await toastText(p), 'ব্যাকআপ ফোল্ডারে রাখা হয়েছে');
  assert.ok((await folder(p))['pondrix-auto-2026-06-16.json']);
  assert.equal(await line.count(), 0);
}));

test('a folder that is gone: the save still succeeds, the card and the dashboard say so, and the folder back is written again', () => withPage(async (b, p) => {
  await startWithFolder(b, p);
  await p.evaluate(async () => (await navigator.storage.getDirectory()).removeEntry('backups', { recursive: true }));
  // A record saved through its dialog: the notice comes as always.
  await p.click('[data-page="ponds"]');
  await p.locator('[data-action="pondForm"][data-id]').first().click();
  await p.fill('#modalForm [name=name]', 'নতুন');
  await submitDialog(p);
  // The demo's feeding and medicine of the pond take its new name.
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে • ২টি রেকর্ডে নতুন নাম');
  assert.equal(await p.locator('#toast').getAttribute('class'), 'toast');
  await p.clock.runFor(61000);
  await p.click('[data-page="dashboard"]');
  const gone = 'স্বয়ংক্রিয় ব্যাকআপ থেমে আছে: ফোল্ডার পাওয়া যাচ্ছে না (পেনড্রাইভ লাগানো আছে?)।';
  await p.locator('.autobackup-line').waitFor();
  assert.equal(await text(p, '.autobackup-line span'), gone);
  assert.equal(await p.locator('.autobackup-line button').count(), 0);
  const card = await openCard(p);
  assert.equal(await card.locator('p').innerText(), gone);
  assert.deepEqual(await cardButtons(p), ['এখনই ব্যাকআপ', 'ফোল্ডার বদল', 'বন্ধ করুন']);
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('[data-action="backupNow"]');
  assert.equal(await toastText(p), gone);
  assert.equal(await p.locator('#toast').getAttribute('class'), 'toast err');
  // The pen drive is back: the ten-minute retry writes the farm as saved.
  await p.evaluate(async () => (await navigator.storage.getDirectory()).getDirectoryHandle('backups', { create: true }));
  await p.clock.runFor(600000);
  await waitForFile(p, 'pondrix-auto-2026-06-15.json', 'নতুন');
  assert.equal(await card.locator('p').first().innerText(), 'ফোল্ডার: backups');
}));

test('a listed file restores through the restore\'s own road, one gone meanwhile says so; "বন্ধ করুন" stops the writes and keeps the files', () => withPage(async (b, p) => {
  await startWithFolder(b, p);
  const farm = JSON.parse(await p.evaluate(() => backupText(state)));
  farm.ponds = [farm.ponds[0]];
  farm.settings.farmName = 'পুরোনো খামার';
  await putFiles(p, { 'pondrix-auto-2026-06-01.json': JSON.stringify(farm, null, 2), 'pondrix-auto-2026-06-02.json': '{}' });
  await p.click('[data-action="backupNow"]');
  const rows = p.locator('#autoBackupCard tbody tr');
  await p.waitForFunction(() => document.querySelectorAll('#autoBackupCard tbody tr').length === 3);

  // The file of 2 June is removed behind the page's back.
  await p.evaluate(async () => (await (await navigator.storage.getDirectory()).getDirectoryHandle('backups')).removeEntry('pondrix-auto-2026-06-02.json'));
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await rows.nth(1).locator('[data-action="restoreFolderFile"]').click();
  assert.equal(await toastText(p), 'ফাইলটি পাওয়া যায়নি');
  await p.waitForFunction(() => document.querySelectorAll('#autoBackupCard tbody tr').length === 2);
  assert.deepEqual(await cardButtons(p), ['এখনই ব্যাকআপ', 'ফোল্ডার বদল', 'বন্ধ করুন'], 'the folder is still there');
  assert.equal(await p.locator('.autobackup-line').count(), 0);

  let asked = '';
  p.once('dialog', (d) => { asked = d.message(); d.accept(); });
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  const file = await downloaded(p, () => rows.nth(1).locator('[data-action="restoreFolderFile"]').click());
  assert.equal(await toastText(p), 'রিস্টোর সম্পন্ন');
  assert.match(asked, /^বর্তমান সব তথ্য এই ব্যাকআপের তথ্য দিয়ে বদলে যাবে।/);
  assert.equal(JSON.parse(file.bytes).ponds.length, 8, 'the farm it replaced went out first');
  assert.deepEqual((await stored(p)).db, farm);

  await p.click('[data-page="settings"]');
  await p.click('[data-action="stopAutoBackup"]');
  await p.locator('#autoBackupCard [data-action="chooseBackupFolder"]').waitFor();
  assert.equal(await text(p, '#autoBackupCard p'), 'কোনো ফোল্ডার বাছাই করা হয়নি। পেনড্রাইভ বা OneDrive/Google Drive-এর একটি ফোল্ডার বাছাই করুন।');
  const before = await folder(p);
  await saveFarmName(p, 'আরও');
  await p.clock.runFor(700000);
  assert.deepEqual(await folder(p), before, 'nothing more written, nothing removed');
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  await openCard(p);
  assert.deepEqual(await cardButtons(p), ['ফোল্ডার বাছাই'], 'forgotten after a restart too');
}));

test('a browser without the picker says so and offers nothing; a cancelled picker changes nothing', async () => {
  await withPage(async (b, p) => {
    await p.addInitScript(() => { delete window.showDirectoryPicker; delete Window.prototype.showDirectoryPicker; });
    await start(b, urls.http);
    const card = await openCard(p);
    assert.equal(await card.locator('p').innerText(), 'এই ব্রাউজারে স্বয়ংক্রিয় ব্যাকআপ নেই। ব্যাকআপ বাটনে ফাইল নামিয়ে রাখুন।');
    assert.equal(await card.locator('button').count(), 0);
  });
  await withPage(async (b, p) => {
    await p.addInitScript(() => { window.showDirectoryPicker = () => Promise.reject(new DOMException('cancelled', 'AbortError')); });
    await start(b, urls.http);
    await openCard(p);
    await p.evaluate(() => byId('toast').classList.add('hidden'));
    await p.click('[data-action="chooseBackupFolder"]');
    await p.waitForTimeout(300);
    assert.equal(await p.locator('#toast.hidden').count(), 1, 'nothing shown');
    assert.deepEqual(await cardButtons(p), ['ফোল্ডার বাছাই']);
  });
});

test('the file built in slices is exactly the backup button\'s text, whatever the farm holds', () => withPage(async (b, p) => {
  await start(b, urls.file);
  const cases = await p.evaluate(async () => {
    const farms = [
      {}, { a: [] }, { a: [null, 1, 'x', [], {}, [1, [2]], { b: { c: [] } }] }, state,
      { text: 'ক"\\\n<', n: 1.5, list: [{ t: 'line\nbreak', u: undefined, f: () => 1 }, undefined, () => 1], gone: undefined, f() {} },
      { big: Array.from({ length: 1500 }, (_, i) => ({ id: i, nested: { k: [i, String(i)] } })) },
    ];
    const out = [];
    for (const farm of farms) out.push([(await backupChunks(farm)).join(''), backupText(farm)]);
    return out;
  });
  for (const [sliced, whole] of cases) assert.equal(sliced, whole);
}));

test('from a file address the folder works too, and the last-backup line counts the automatic file', () => withPage(async (b, p) => {
  await p.clock.install({ time: new Date('2026-06-15T06:00:00Z') });
  await p.addInitScript(standInFolder);
  await start(b, urls.file);
  assert.equal(await text(p, '#backupState'), 'এখনো কোনো ব্যাকআপ নেওয়া হয়নি');
  await saveFarmName(p, 'মালিকের খামার');
  await openCard(p);
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('[data-action="chooseBackupFolder"]');
  assert.equal(await toastText(p), 'ব্যাকআপ ফোল্ডারে রাখা হয়েছে');
  assert.equal(await text(p, '#backupState'), 'শেষ ব্যাকআপ: ১৫ জুন, ২০২৬');
}, { args: ['--allow-file-access-from-files'] }));
