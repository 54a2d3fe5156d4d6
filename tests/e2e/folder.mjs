// The backup folder in tests: a folder of the browser's private file system stands in for
// the one the owner picks, with the helpers that put files into it and read them back.
import assert from 'node:assert/strict';
import { start, toastText } from './browser.mjs';

// The picker hands out the folder "backups" of the private file system, or the one named
// by `test-folder` in localStorage. The permission the folder reports can be set by the
// test (`test-permission`, `test-answer`), as a browser restart would leave it.
export function standInFolder() {
  window.showDirectoryPicker = async (options) => {
    window.pickedWith = options;
    const root = await navigator.storage.getDirectory();
    return root.getDirectoryHandle(localStorage.getItem('test-folder') || 'backups', { create: true });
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
export const folder = (p, name = 'backups') => p.evaluate(async (name) => {
  const root = await navigator.storage.getDirectory();
  let dir;
  try { dir = await root.getDirectoryHandle(name); } catch { return null; }
  const out = {};
  for await (const [file, h] of dir.entries()) {
    // A write under way may move or remove a file between the listing and the reading.
    try { out[file] = await (await h.getFile()).text(); } catch { /* not there any more */ }
  }
  return out;
}, name);

export const putFiles = (p, files, name = 'backups') => p.evaluate(async ([files, name]) => {
  const root = await navigator.storage.getDirectory();
  const dir = await root.getDirectoryHandle(name, { create: true });
  for (const [name, content] of Object.entries(files)) {
    const w = await (await dir.getFileHandle(name, { create: true })).createWritable();
    await w.write(content);
    await w.close();
  }
}, [files, name]);

// Waits, on the test's own clock, until the folder holds that file (with that text in it).
export async function waitForFile(p, name, holding = '') {
  for (let i = 0; i < 100; i++) {
    const files = await folder(p);
    if (files?.[name]?.includes(holding)) return files[name];
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`${name} never came`);
}

// A change of the farm, saved from the settings page: its notice comes at once, whatever
// the folder is doing.
export async function saveFarmName(p, name) {
  await p.click('[data-page="settings"]');
  await p.fill('[name=farmName]', name);
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('#settingsForm [type=submit]');
  assert.equal(await toastText(p), 'সেটিংস সংরক্ষণ হয়েছে', 'the save is not held up');
}

// The page on 15 June, the owner's farm (one change saved), the folder chosen and its first
// file written.
export async function startWithFolder(b, p, url) {
  await p.clock.install({ time: new Date('2026-06-15T06:00:00Z') });
  await p.addInitScript(standInFolder);
  await start(b, url);
  await saveFarmName(p, 'মালিকের খামার');
  await openCard(p);
  await p.evaluate(() => byId('toast').classList.add('hidden'));
  await p.click('[data-action="chooseBackupFolder"]');
  assert.equal(await toastText(p), 'ব্যাকআপ ফোল্ডারে রাখা হয়েছে');
}

export async function openCard(p) {
  await p.click('[data-page="settings"]');
  return p.locator('#autoBackupCard');
}

export const cardButtons = (p) => p.locator('#autoBackupCard .actionrow button').allInnerTexts();

// A file of a farm in the backup's own layout: the identity, when given, as its last key.
export const farmFile = (farmName, farmId, extra = {}) =>
  JSON.stringify({ version: 1, settings: { farmName }, ponds: [], ...extra, ...(farmId ? { farmId } : {}) }, null, 2);

export const autoNames = (files) => Object.keys(files).filter((n) => /^pondrix-auto-\d{4}-\d{2}-\d{2}\.json$/.test(n)).sort().reverse();

// An automatic file's text: the farm in the backup's layout with its identity, then the
// stamp of its save, as its last keys.
export const autoText = (farm, savedAt) => {
  const { farmId, ...rest } = farm;
  return JSON.stringify({ ...rest, farmId, savedAt }, null, 2);
};

// The stamp the last save put beside the farm in IndexedDB.
export const storedStamp = (p) => p.evaluate(async () => {
  const db = await openDB();
  const stamp = await new Promise((ok) => {
    const r = db.transaction('app').objectStore('app').get('stamp');
    r.onsuccess = () => ok(r.result ?? null);
  });
  db.close();
  return stamp;
});
