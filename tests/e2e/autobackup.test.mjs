// The backup that makes itself, with a folder of the browser's private file system standing
// in for the one the owner picks: written at once, after changes, at the start of a new day,
// pruned to 30 days, stopped and resumed, restored from, and never in the way of a save.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { pageAddresses, start, stored, text, withPage, toastText, downloaded, submitDialog } from './browser.mjs';

let urls;
before(async () => { urls = await pageAddresses(); });

// The picker hands out the folder "backups" of the private file system. The permission
// the folder reports can be set by the test (`window.folderPermission`), as a browser
// restart would leave it.
function standInFolder() {
  window.showDirectoryPicker = async (options) => {
    window.pickedWith = options;
    const root = await navigator.storage.getDirectory();
    return root.getDirectoryHandle('backups', { create: true });
  };
  const permission = () => localStorage.getItem('test-permission') || 'granted';
  FileSystemHandle.prototype.queryPermission = async () => permission();
  FileSystemHandle.prototype.requestPermission = async () => {
    const answer = localStorage.getItem('test-answer') || 'granted';
    if (answer === 'granted') localStorage.removeItem('test-permission');
    return answer;
  };
}

// The folder's files: name → text.
const folder = (p) => p.evaluate(async () => {
  const root = await navigator.storage.getDirectory();
  let dir;
  try { dir = await root.getDirectoryHandle('backups'); } catch { return null; }
  const out = {};
  for await (const [name, h] of dir.entries()) {
    // A write under way may move or remove a file between the listing and the reading.
    try { out[name] = await (await h.getFile()).text(); } catch { /* not there any more */ }
  }
  return out;
});

const putFiles = (p, files) => p.evaluate(async (files) => {
  const root = await navigator.storage.getDirectory();
  const dir = await root.getDirectoryHandle('backups', { create: true });
  for (const [name, content] of Object.entries(files)) {
    const w = await (await dir.getFileHandle(name, { create: true })).createWritable();
    await w.write(content);
    await w.close();
  }
}, files);

// Waits, on the test's own clock, until the folder holds that file (with that text in it).
async function waitForFile(p, name, holding = '') {
  for (let i = 0; i < 100; i++) {
    const files = await folder(p);
    if (files?.[name]?.includes(holding)) return files[name];
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`${name} never came`);
}

// A change of the farm, saved from the settings page: its notice comes at once, whatever
// the folder is doing.
async function saveFarmName(p, name) {
  await p.click('[data-page="settings"]');
  await p.fill('[name=farmName]', name);
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('#settingsForm [type=submit]');
  assert.equal(await toastText(p), 'সেটিংস সংরক্ষণ হয়েছে', 'the save is not held up');
}

// The page on 15 June with the folder chosen and its first file written.
async function startWithFolder(b, p) {
  await p.clock.install({ time: new Date('2026-06-15T06:00:00Z') });
  await p.addInitScript(standInFolder);
  await start(b, urls.http);
  await openCard(p);
  await p.click('[data-auto="choose"]');
  await toastText(p);
}

async function openCard(p) {
  await p.click('[data-page="settings"]');
  return p.locator('#autoBackupCard');
}

const cardButtons = (p) => p.locator('#autoBackupCard .actionrow button').allInnerTexts();

test('choosing a folder writes the backup button\'s file at once; changes follow a minute after the last', () => withPage(async (b, p) => {
  await p.clock.install({ time: new Date('2026-06-15T06:00:00Z') });
  await p.addInitScript(standInFolder);
  await start(b, urls.http);
  const card = await openCard(p);
  assert.equal(await card.locator('h3').first().innerText(), 'স্বয়ংক্রিয় ব্যাকআপ');
  assert.equal(await card.locator('p').innerText(), 'কোনো ফোল্ডার বাছাই করা হয়নি। পেনড্রাইভ বা OneDrive/Google Drive-এর একটি ফোল্ডার বাছাই করুন।');
  assert.deepEqual(await cardButtons(p), ['ফোল্ডার বাছাই']);

  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('[data-auto="choose"]');
  assert.equal(await toastText(p), 'ব্যাকআপ ফোল্ডারে রাখা হয়েছে');
  assert.deepEqual(await p.evaluate(() => window.pickedWith), { id: 'pondrix-backup', mode: 'readwrite' });
  // Nothing was saved yet: the file holds the farm shown, as the backup button's would.
  const button = await downloaded(p, () => p.click('#backupBtn'));
  assert.deepEqual(Object.keys(await folder(p)), ['pondrix-auto-2026-06-15.json']);
  assert.equal((await folder(p))['pondrix-auto-2026-06-15.json'], button.bytes.toString());
  assert.deepEqual(await card.locator('p').allInnerTexts(), ['ফোল্ডার: backups', 'শেষ স্বয়ংক্রিয় ব্যাকআপ: ১৫ জুন, ২০২৬ ০৬:০০']);
  assert.deepEqual(await cardButtons(p), ['এখনই ব্যাকআপ', 'ফোল্ডার বদল', 'বন্ধ করুন']);
  assert.deepEqual(await card.locator('th').allInnerTexts(), ['তারিখ', 'আকার', 'অ্যাকশন']);
  const size = Math.ceil(button.bytes.length / 1024);
  assert.deepEqual(await card.locator('tbody tr').allInnerTexts(), [`১৫ জুন, ২০২৬\t${size.toLocaleString('bn-BD')} KB\tরিস্টোর`]);
  // The folder's handle is kept apart from the farm.
  assert.equal(JSON.stringify((await stored(p)).db ?? {}).includes('backups'), false);

  // Two changes 30 seconds apart: one write, a minute after the second, holding both.
  const save = (name) => saveFarmName(p, name);
  const written = async () => (await folder(p))['pondrix-auto-2026-06-15.json'];
  const first = await written();
  await save('নতুন-১');
  await p.clock.runFor(30000);
  await save('নতুন-২');
  await p.clock.runFor(59000);
  assert.equal(await written(), first, 'not once per change');
  await p.clock.runFor(2000);
  await waitForFile(p, 'pondrix-auto-2026-06-15.json', 'নতুন-২');
  const { db } = await stored(p);
  assert.equal(await written(), JSON.stringify(db, null, 2), 'the farm as saved');
  assert.match(await text(p, '#backupState'), /^শেষ ব্যাকআপ: ১৫ জুন, ২০২৬$/);

  // A change, then the window closes before its minute is up: the next start writes it.
  await save('নতুন-৩');
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  await p.clock.runFor(10000);
  await waitForFile(p, 'pondrix-auto-2026-06-15.json', 'নতুন-৩');
}));

test('a new day after a restart writes a new file at start; 30 days are kept and nothing else is touched', () => withPage(async (b, p) => {
  await p.clock.install({ time: new Date('2026-06-15T06:00:00Z') });
  await p.addInitScript(standInFolder);
  await start(b, urls.http);
  await openCard(p);
  const others = { 'notes.txt': 'owner', 'pondrix-backup-2026-01-01.json': '{}', 'pondrix-auto-2026-01-01 (1).json': '{}',
    'pondrix-auto-2026-1-1.json': '{}', 'pondrix-auto-writing.tmp': 'left by a write cut short' };
  const old = {};
  for (let d = 0; d < 35; d++) old[`pondrix-auto-2026-05-${String(d % 31 + 1).padStart(2, '0')}.json`] = '{}';
  for (let d = 0; d < 4; d++) old[`pondrix-auto-2026-04-${String(d + 10).padStart(2, '0')}.json`] = '{}';
  await putFiles(p, { ...others, ...old });
  await p.click('[data-auto="choose"]');
  await toastText(p);
  let files = await folder(p);
  const autos = Object.keys(files).filter((n) => /^pondrix-auto-\d{4}-\d{2}-\d{2}\.json$/.test(n)).sort().reverse();
  assert.equal(autos.length, 30);
  assert.equal(autos[0], 'pondrix-auto-2026-06-15.json');
  assert.equal(autos[29], 'pondrix-auto-2026-05-03.json', 'the oldest go');
  for (const [name, content] of Object.entries(others)) {
    if (name !== 'pondrix-auto-writing.tmp') assert.equal(files[name], content, name);
  }
  assert.equal(files['pondrix-auto-writing.tmp'], undefined, 'a temporary file left behind goes at the next write');

  // The next morning the page starts again: today's file comes within ten seconds.
  await p.clock.setSystemTime(new Date('2026-06-16T03:00:00Z'));
  await p.reload();
  await p.waitForSelector('#sidebar .navbtn');
  assert.equal((await folder(p))['pondrix-auto-2026-06-16.json'], undefined);
  await p.clock.runFor(10000);
  await waitForFile(p, 'pondrix-auto-2026-06-16.json');
  files = await folder(p);
  assert.equal(Object.keys(files).filter((n) => /^pondrix-auto-\d{4}-\d{2}-\d{2}\.json$/.test(n)).length, 30);
  assert.equal(files['pondrix-auto-2026-05-03.json'], undefined);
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
  await p.click('#autoBackupCard [data-auto="allow"]');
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
  await p.locator('[data-form="pondForm"][data-id]').first().click();
  await p.fill('#modalForm [name=name]', 'নতুন');
  await submitDialog(p);
  assert.equal(await toastText(p), 'সংরক্ষণ হয়েছে');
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
  await p.click('[data-auto="now"]');
  assert.equal(await toastText(p), gone);
  assert.equal(await p.locator('#toast').getAttribute('class'), 'toast err');
  // The pen drive is back: the ten-minute retry writes the farm as saved.
  await p.evaluate(async () => (await navigator.storage.getDirectory()).getDirectoryHandle('backups', { create: true }));
  await p.clock.runFor(600000);
  await waitForFile(p, 'pondrix-auto-2026-06-15.json', 'নতুন');
  assert.equal(await card.locator('p').first().innerText(), 'ফোল্ডার: backups');
}));

test('a listed file restores through the restore\'s own road; "বন্ধ করুন" stops the writes and keeps the files', () => withPage(async (b, p) => {
  await p.clock.install({ time: new Date('2026-06-15T06:00:00Z') });
  await p.addInitScript(standInFolder);
  await start(b, urls.http);
  await openCard(p);
  const farm = JSON.parse(await p.evaluate(() => backupText(state)));
  farm.ponds = [farm.ponds[0]];
  farm.settings.farmName = 'পুরোনো খামার';
  await putFiles(p, { 'pondrix-auto-2026-06-01.json': JSON.stringify(farm, null, 2) });
  await p.click('[data-auto="choose"]');
  await toastText(p);
  const rows = p.locator('#autoBackupCard tbody tr');
  assert.equal(await rows.count(), 2);
  let asked = '';
  p.once('dialog', (d) => { asked = d.message(); d.accept(); });
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  const file = await downloaded(p, () => rows.nth(1).locator('[data-auto="restore"]').click());
  assert.equal(await toastText(p), 'রিস্টোর সম্পন্ন');
  assert.match(asked, /^বর্তমান সব তথ্য এই ব্যাকআপের তথ্য দিয়ে বদলে যাবে।/);
  assert.equal(JSON.parse(file.bytes).ponds.length, 8, 'the farm it replaced went out first');
  assert.deepEqual((await stored(p)).db, farm);

  await p.click('[data-page="settings"]');
  await p.click('[data-auto="off"]');
  await p.locator('#autoBackupCard [data-auto="choose"]').waitFor();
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
    await p.click('[data-auto="choose"]');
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
  await openCard(p);
  await p.click('[data-auto="choose"]');
  assert.equal(await toastText(p), 'ব্যাকআপ ফোল্ডারে রাখা হয়েছে');
  assert.equal(await text(p, '#backupState'), 'শেষ ব্যাকআপ: ১৫ জুন, ২০২৬');
}, { args: ['--allow-file-access-from-files'] }));
