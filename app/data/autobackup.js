/* A copy of the farm that makes itself: a folder the owner chose once (a pen drive, or a
   folder OneDrive or Google Drive keeps in sync) receives the backup button's file of
   the day, written again within a minute of each burst of changes, the last 30 days
   kept. The folder's handle lives in a database of its own, never in the farm, a backup
   or the mirror. A write never delays or fails a save: it runs after the save, off the
   farm's lock, one at a time across windows; a write that fails shows in the settings
   card, on the dashboard and in the last-backup line, and is tried again. */

const FOLDER_DB = 'OrvantaPondrixFolder';
const FOLDER_STORE = 'folder';
const FOLDER_KEY = 'backup';
const AUTO_AT_KEY = 'orvanta_pondrix_last_auto_backup';
const AUTO_FAILED_KEY = 'orvanta_pondrix_auto_backup_failed';
const AUTO_LOCK = 'orvanta_pondrix_auto_backup';
const AUTO_FILE = /^pondrix-auto-(\d{4}-\d{2}-\d{2})\.json$/;
// Written first, then moved to the day's name: a write cut short never spoils a good file.
const AUTO_TEMP = 'pondrix-auto-writing.tmp';
const AUTO_KEEP = 30;
const AUTO_AFTER_CHANGE_MS = 60000;
const AUTO_RETRY_MS = 600000;
const AUTO_AT_START_MS = 3000;
// A slice of building the file: well under the 60 ms in which the page must answer.
const AUTO_SLICE_MS = 20;
const AUTO_CHUNK_CHARS = 1 << 20;
const AUTO_TIME = new Intl.DateTimeFormat(LOCALE, { hour: '2-digit', minute: '2-digit', hourCycle: 'h23' });

// kind: 'unsupported' | 'none' | 'ok' | 'permission' | 'notfound' | 'error' (with message).
let autoBackup = { kind: 'none' };
let backupFolder = null;
let folderFiles = null; // the automatic files of the folder, newest first, when it could be read
let lastAutoAt = readLastAuto();
let autoTimer = null;

function autoBackupSupported() {
  return typeof globalThis.showDirectoryPicker === 'function';
}

function autoFileName(day) {
  return `pondrix-auto-${day}.json`;
}

function readLastAuto() {
  try { return num(localStorage.getItem(AUTO_AT_KEY)); } catch { return 0; }
}

function lastAutoFailed() {
  try { return localStorage.getItem(AUTO_FAILED_KEY) === '1'; } catch { return false; }
}

function openFolderDB() {
  return openDatabase(FOLDER_DB, FOLDER_STORE);
}

async function readFolder() {
  try { return (await readRecord(openFolderDB, FOLDER_STORE, FOLDER_KEY)) ?? null; } catch { return null; }
}

function isStopped() {
  return ['permission', 'notfound', 'error'].includes(autoBackup.kind);
}

/* ---- start, and the moments a write is due ---- */

async function startAutoBackup() {
  if (!autoBackupSupported()) {
    autoBackup = { kind: 'unsupported' };
    return;
  }
  afterSave.push(scheduleAutoBackup);
  setInterval(() => { if (backupFolder && autoBackup.kind !== 'permission' && isStopped()) writeAutoBackup(); }, AUTO_RETRY_MS);
  window.addEventListener('storage', (event) => {
    if (event.key !== AUTO_AT_KEY) return;
    lastAutoAt = readLastAuto();
    updateStatusUI();
  });
  backupFolder = await readFolder();
  if (!backupFolder) return showAutoBackup({ kind: 'none' });
  if (!(await writePermitted())) return showAutoBackup({ kind: 'permission' });
  showAutoBackup({ kind: 'ok' });
  // Also when a change was saved after the last write: the window may have closed within
  // the minute that write waited for.
  if (lastAutoFailed() || lastSaveAt > lastAutoAt || !(await hasTodaysFile())) setTimeout(writeAutoBackup, AUTO_AT_START_MS);
  else listFolder();
}

// Changes less than a minute apart are written once, a minute after the last of them.
function scheduleAutoBackup() {
  if (!backupFolder) return;
  clearTimeout(autoTimer);
  autoTimer = setTimeout(writeAutoBackup, AUTO_AFTER_CHANGE_MS);
}

async function writePermitted() {
  try { return (await backupFolder.queryPermission({ mode: 'readwrite' })) === 'granted'; } catch { return false; }
}

async function hasTodaysFile() {
  try {
    await backupFolder.getFileHandle(autoFileName(today()));
    return true;
  } catch {
    return false;
  }
}

/* ---- one write ---- */

function withAutoLock(work) {
  return globalThis.navigator?.locks ? navigator.locks.request(AUTO_LOCK, work) : work();
}

// The farm as stored, read under the farm's lock so that no save is half seen; the farm
// shown when nothing was saved yet.
async function storedFarmForBackup() {
  const saved = await withFarmLock(() => storageRead());
  return saved && saved.settings ? saved : state;
}

// The text of the farm as stored. Reading ten years back from the database is one long
// task, so the farm in memory is written instead whenever it is the stored one: this
// window holds the latest stamped save (every stamped save stored exactly this state).
// A change made while the text is built starts it again.
const FARM_CHANGED = new Error('changed while written');

async function storedFarmChunks() {
  for (let tries = 0; tries < 3; tries++) {
    const rev = await withFarmLock(async () => { await catchUp(); return knownRev; });
    if (rev === null) break;
    try {
      return await backupChunks(state, () => knownRev === rev && undoSteps === null);
    } catch (error) {
      if (error !== FARM_CHANGED) throw error;
    }
  }
  return backupChunks(await storedFarmForBackup());
}

// True when the day's file was written. The folder is read again first: another window
// may have chosen another one, or stopped the backup.
function writeAutoBackup() {
  clearTimeout(autoTimer);
  return withAutoLock(async () => {
    backupFolder = await readFolder();
    if (!backupFolder) {
      showAutoBackup({ kind: 'none' });
      return false;
    }
    if (!(await writePermitted())) {
      showAutoBackup({ kind: 'permission' });
      return false;
    }
    try {
      const chunks = await storedFarmChunks();
      await writeFolderFile(autoFileName(today()), chunks);
      await removeOldAutoFiles();
      autoWritten();
      return true;
    } catch (error) {
      autoFailed(error);
      return false;
    }
  });
}

async function writeFolderFile(name, chunks) {
  const temp = await backupFolder.getFileHandle(AUTO_TEMP, { create: true });
  const writable = await temp.createWritable();
  try {
    for (const chunk of chunks) await writable.write(chunk);
    await writable.close();
  } catch (error) {
    await writable.abort().catch(() => {});
    throw error;
  }
  await temp.move(name);
}

async function autoFilesOf(folder) {
  const files = [];
  for await (const [name, handle] of folder.entries()) {
    const match = handle.kind === 'file' && AUTO_FILE.exec(name);
    if (match) files.push({ day: match[1], name, handle });
  }
  return files.sort((a, b) => (a.day < b.day ? 1 : a.day > b.day ? -1 : 0));
}

// Only files named exactly as the automatic ones are touched: the owner's own files, the
// downloads and a synced "… (1).json" copy stay.
async function removeOldAutoFiles() {
  const files = await autoFilesOf(backupFolder);
  for (const file of files.slice(AUTO_KEEP)) await backupFolder.removeEntry(file.name);
  await listFolder(files.slice(0, AUTO_KEEP));
}

async function listFolder(files) {
  try {
    const listed = files ?? await autoFilesOf(backupFolder);
    folderFiles = await Promise.all(listed.map(async (f) => ({ ...f, size: (await f.handle.getFile()).size })));
  } catch {
    folderFiles = null;
  }
  showAutoBackup();
}

function autoWritten() {
  lastAutoAt = Date.now();
  try {
    localStorage.setItem(AUTO_AT_KEY, String(lastAutoAt));
    localStorage.removeItem(AUTO_FAILED_KEY);
  } catch { /* shown for this session */ }
  showAutoBackup({ kind: 'ok' });
}

function autoFailed(error) {
  try { localStorage.setItem(AUTO_FAILED_KEY, '1'); } catch { /* tried again at the next change */ }
  if (error?.name === 'NotFoundError') showAutoBackup({ kind: 'notfound' });
  else if (error?.name === 'NotAllowedError') showAutoBackup({ kind: 'permission' });
  else showAutoBackup({ kind: 'error', message: error?.message || error?.name || String(error) });
}

/* ---- the file's text, built in slices ---- */

// Exactly JSON.stringify(farm, null, 2), the backup button's text, in pieces: each record
// of a long list is turned into text on its own, and the work pauses whenever a slice has
// taken its time, so that a ten-year farm never holds the page. Texts in JSON hold no raw
// line breaks, so indenting a nested record's text by its depth is safe.
// unchanged, when given, says whether the farm is still the one begun with.
async function backupChunks(farm, unchanged = () => true) {
  const parts = [];
  let size = 0;
  const chunks = [];
  const add = (text) => {
    parts.push(text);
    size += text.length;
    if (size >= AUTO_CHUNK_CHARS) { chunks.push(parts.join('')); parts.length = 0; size = 0; }
  };
  let sliceStart = performance.now();
  const pause = async () => {
    if (performance.now() - sliceStart < AUTO_SLICE_MS) return;
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (!unchanged()) throw FARM_CHANGED;
    sliceStart = performance.now();
  };
  // Keys JSON leaves out: nothing that storage or a parsed file gives, but the text must match.
  const keys = Object.keys(farm).filter((key) => !['undefined', 'function', 'symbol'].includes(typeof farm[key]));
  if (!keys.length) return ['{}'];
  add('{');
  for (const [n, key] of keys.entries()) {
    add(`${n ? ',' : ''}\n  ${JSON.stringify(key)}: `);
    const value = farm[key];
    if (!Array.isArray(value) || !value.length || typeof value.toJSON === 'function') {
      add(JSON.stringify(value, null, 2).replace(/\n/g, '\n  '));
      continue;
    }
    add('[');
    for (let i = 0; i < value.length; i++) {
      const item = JSON.stringify(value[i], null, 2) ?? 'null';
      add(`${i ? ',' : ''}\n    ${item.replace(/\n/g, '\n    ')}`);
      if (i % 200 === 0) await pause();
    }
    add('\n  ]');
  }
  add('\n}');
  if (parts.length) chunks.push(parts.join(''));
  return chunks;
}

/* ---- what the owner sees ---- */

function autoStoppedText() {
  if (autoBackup.kind === 'permission') return 'স্বয়ংক্রিয় ব্যাকআপ থেমে আছে: ফোল্ডারে লেখার অনুমতি দিন।';
  if (autoBackup.kind === 'notfound') return 'স্বয়ংক্রিয় ব্যাকআপ থেমে আছে: ফোল্ডার পাওয়া যাচ্ছে না (পেনড্রাইভ লাগানো আছে?)।';
  return 'স্বয়ংক্রিয় ব্যাকআপ থেমে আছে: ' + textOf(autoBackup.message);
}

function autoButton(action, label, kind = 'secondary') {
  return `<button type="button" class="${kind}" data-auto="${action}">${label}</button>`;
}

function autoBackupCard() {
  return `<div class="card autobackup" id="autoBackupCard" style="margin-top:10px"><h3>স্বয়ংক্রিয় ব্যাকআপ</h3>${autoBackupBody()}</div>`;
}

function autoBackupBody() {
  const { kind } = autoBackup;
  if (kind === 'unsupported') return '<p>এই ব্রাউজারে স্বয়ংক্রিয় ব্যাকআপ নেই। ব্যাকআপ বাটনে ফাইল নামিয়ে রাখুন।</p>';
  if (kind === 'none' || !backupFolder) {
    return '<p>কোনো ফোল্ডার বাছাই করা হয়নি। পেনড্রাইভ বা OneDrive/Google Drive-এর একটি ফোল্ডার বাছাই করুন।</p>' +
      actionRow(autoButton('choose', 'ফোল্ডার বাছাই', 'primary'));
  }
  const change = autoButton('change', 'ফোল্ডার বদল') + autoButton('off', 'বন্ধ করুন', 'danger');
  if (kind === 'permission') {
    return `<p class="amber">${autoStoppedText()}</p><p class="muted">ব্রাউজারের প্রশ্নে "Allow on every visit" বাছলে আর জিজ্ঞেস করবে না।</p>` +
      actionRow(autoButton('allow', 'অনুমতি দিন', 'primary') + change);
  }
  const lines = kind === 'ok'
    ? `<p>ফোল্ডার: ${esc(backupFolder.name)}</p>` + (lastAutoAt ? `<p>শেষ স্বয়ংক্রিয় ব্যাকআপ: ${autoTimeText(lastAutoAt)}</p>` : '')
    : `<p class="amber">${esc(autoStoppedText())}</p>`;
  return lines + actionRow(autoButton('now', 'এখনই ব্যাকআপ', 'primary') + change) + (kind === 'ok' ? folderTable() : '');
}

function autoTimeText(at) {
  const moment = new Date(at);
  return `${fmtDate(localDay(moment))} ${AUTO_TIME.format(moment)}`;
}

function folderTable() {
  if (!folderFiles) return '';
  return '<h3 style="margin-top:12px">ফোল্ডারের ব্যাকআপ</h3>' + table(folderFiles, [
    ['তারিখ', (f) => fmtDate(f.day)],
    ['আকার', (f) => localeNumber(Math.ceil(f.size / 1024)) + ' KB'],
    ['অ্যাকশন', (f) => `<button type="button" class="secondary" data-auto="restore" data-name="${esc(f.name)}">রিস্টোর</button>`],
  ]);
}

// While a chosen folder is not written, the dashboard says so.
function autoBackupLine() {
  if (!backupFolder || !isStopped()) return '<div id="autoBackupLine"></div>';
  const allow = autoBackup.kind === 'permission' ? autoButton('allow', 'অনুমতি দিন', 'primary') : '';
  return `<div id="autoBackupLine"><div class="autobackup-line"><span>${esc(autoStoppedText())}</span>${allow}</div></div>`;
}

// A new state, or a new listing, redrawn where it shows: the card, the dashboard line and
// the last-backup line. Nothing else of the page is touched (the settings form may hold
// what the owner is typing).
function showAutoBackup(next) {
  if (next) autoBackup = next;
  if (autoBackup.kind === 'permission' || !backupFolder) folderFiles = null;
  byId('autoBackupCard')?.replaceWith(htmlElement(autoBackupCard()));
  byId('autoBackupLine')?.replaceWith(htmlElement(autoBackupLine()));
  updateStatusUI();
}

function htmlElement(html) {
  const holder = document.createElement('div');
  holder.innerHTML = html;
  return holder.firstElementChild;
}

/* ---- the buttons ---- */

async function chooseBackupFolder() {
  let handle;
  try {
    handle = await showDirectoryPicker({ id: 'pondrix-backup', mode: 'readwrite' });
  } catch {
    return; // cancelled: nothing changes
  }
  try {
    await writeRecord(openFolderDB, FOLDER_STORE, FOLDER_KEY, handle);
  } catch (error) {
    toast(errorText(error), true);
    return;
  }
  backupFolder = handle;
  folderFiles = null;
  await backupNow();
}

async function allowBackupFolder() {
  if (!backupFolder) return;
  let answer;
  try { answer = await backupFolder.requestPermission({ mode: 'readwrite' }); } catch { return; }
  if (answer === 'granted') await backupNow();
}

async function backupNow() {
  if (await writeAutoBackup()) toast('ব্যাকআপ ফোল্ডারে রাখা হয়েছে');
  else if (isStopped()) toast(autoStoppedText(), true);
}

// The folder is forgotten; its files stay.
async function stopAutoBackup() {
  clearTimeout(autoTimer);
  await withAutoLock(async () => {
    try { await writeRecord(openFolderDB, FOLDER_STORE, FOLDER_KEY, null); } catch { /* forgotten in this window */ }
    backupFolder = null;
    folderFiles = null;
    showAutoBackup({ kind: 'none' });
  });
}

// A listed file is restored exactly as one chosen with "রিস্টোর" in the frame.
async function restoreFolderFile(name) {
  const file = folderFiles?.find((f) => f.name === name);
  if (!file) return;
  try {
    await restoreFile(await file.handle.getFile());
  } catch (error) {
    autoFailed(error);
  }
}

const AUTO_ACTIONS = {
  choose: chooseBackupFolder, change: chooseBackupFolder, allow: allowBackupFolder, now: backupNow, off: stopAutoBackup,
};

function onAutoBackupClick(event) {
  const button = event.target.closest('[data-auto]');
  if (!button || !started) return;
  if (button.dataset.auto === 'restore') restoreFolderFile(button.dataset.name);
  else AUTO_ACTIONS[button.dataset.auto]?.();
}

document.addEventListener('click', onAutoBackupClick);
