/* A copy of the farm that makes itself: a folder the owner chose once (a pen drive, or a
   folder OneDrive or Google Drive keeps in sync) receives the backup button's file of
   the day, written again 5 s after each burst of changes (a minute at most) and at once
   when the window is hidden, the last 30 days kept. The folder's handle lives in a
   database of its own, never in the farm, a backup or the mirror. A write never delays
   or fails a save: it runs after the save, off the farm's lock, one at a time across
   windows; a write that fails shows in the settings card, on the dashboard and in the
   last-backup line, and is tried again.

   The folder may hold the only copy of a farm whose computer died. So it holds one farm:
   the farm carries a `farmId` from the moment it has a folder, and a file that carries an
   id is this farm's only when the id is this farm's; a file without one (written before
   files carried it) is this farm's when this profile wrote it into this folder. Another
   farm's files are never replaced or removed; when the newest file is another farm's (a
   new computer finding the files of the farm it replaces), nothing is written and its
   restore is offered. The newest file is the latest save, told by the save's stamp that
   each automatic file carries last (`savedAt`), not by the date in its name: a clock may
   run ahead or be set back. A farm nobody has written in yet (a fresh demo, an empty
   start) is never written at all, and a reset is a farm of its own. */

const AUTO_RETRY_MS = 600000;
const AUTO_AT_START_MS = 3000;
// A slice of building the file: well under the 60 ms in which the page must answer.
const AUTO_SLICE_MS = 20;

// kind: 'unsupported' | 'none' | 'ok' | 'permission' | 'notfound' | 'error' (with message)
// | 'foreign' (with file: the newest file, another farm's, with its farmName).
// A listed file: { day, name, handle }, and once its end is read, savedAt (0: none).
let autoBackup = { kind: 'none' };
let backupFolder = null;
let folderFiles = null; // the automatic files of the folder, newest first, when it could be read
let lastAutoAt = readLastAuto();
let autoTimer = null;
// When the oldest saved change not yet in the folder was saved (0: none waits).
let unwrittenSince = 0;

function autoBackupSupported() {
  return typeof globalThis.showDirectoryPicker === 'function';
}


function readLastAuto() {
  return num(readKey(AUTO_AT_KEY));
}

function lastAutoFailed() {
  return readKey(AUTO_FAILED_KEY) === '1';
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
    if (event.key === FOLDER_CHANGED_KEY) lookAtFolderAgain();
    if (event.key !== AUTO_AT_KEY) return;
    lastAutoAt = readLastAuto();
    updateStatusUI();
  });
  // Closing the window, or leaving it for another, first sends off what waits.
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') writeWaitingChange(); });
  window.addEventListener('pagehide', writeWaitingChange);
  backupFolder = await readFolder();
  if (!backupFolder) return showAutoBackup({ kind: 'none' });
  if (!(await writePermitted())) return showAutoBackup({ kind: 'permission' });
  showAutoBackup({ kind: 'ok' });
  const files = await withAutoLock(inspectFolder);
  if (!files || autoBackup.kind === 'foreign') return;
  // Also when a change was saved after the last write: the window may have closed before
  // that write.
  const hasToday = files.some((f) => f.day === today());
  if (lastAutoFailed() || lastSaveAt > lastAutoAt || !hasToday) setTimeout(writeAutoBackup, AUTO_AT_START_MS);
}

// Another window chose, changed or stopped the folder: this one shows it at once.
async function lookAtFolderAgain() {
  backupFolder = await readFolder();
  folderFiles = null;
  if (!backupFolder) return showAutoBackup({ kind: 'none' });
  if (!(await writePermitted())) return showAutoBackup({ kind: 'permission' });
  await withAutoLock(inspectFolder);
}

function announceFolder() {
  writeKey(FOLDER_CHANGED_KEY, String(Date.now()) + Math.random()); // or seen at their next write
}

// A burst of changes is written once, 5 s after its last change; a change never waits
// longer than a minute, however long the burst.
function scheduleAutoBackup() {
  if (!backupFolder) return;
  const now = Date.now();
  unwrittenSince ||= now;
  clearTimeout(autoTimer);
  autoTimer = setTimeout(writeAutoBackup, autoWriteDelay(now, unwrittenSince));
}

function writeWaitingChange() {
  if (unwrittenSince) writeAutoBackup();
}

async function writePermitted() {
  try { return (await backupFolder.queryPermission({ mode: 'readwrite' })) === 'granted'; } catch { return false; }
}


/* ---- one write ---- */

function withAutoLock(work) {
  return withLock(AUTO_LOCK, work);
}

// The farm as stored, read under the farm's lock so that no save is half seen; the farm
// shown when nothing was saved yet.
async function storedFarmForBackup() {
  const saved = await withFarmLock(() => readStored());
  return saved.farm && saved.farm.settings ? saved : { farm: state, stamp: heldStamp };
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
      return await backupChunks(state, slices(() => knownRev === rev && undoSteps === null), fileEnd(state, heldStamp));
    } catch (error) {
      if (error !== FARM_CHANGED) throw error;
    }
  }
  const { farm, stamp } = await storedFarmForBackup();
  return backupChunks(farm, slices(() => true), fileEnd(farm, stamp));
}

// A pause between slices of building the file, once a slice has taken its time: the page
// answers meanwhile. A farm changed meanwhile starts the text again.
function slices(unchanged) {
  let sliceStart = performance.now();
  return async () => {
    if (performance.now() - sliceStart < AUTO_SLICE_MS) return;
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (!unchanged()) throw FARM_CHANGED;
    sliceStart = performance.now();
  };
}


// True when the day's file was written. The folder is read again first: another window
// may have chosen another one, or stopped the backup.
function writeAutoBackup() {
  clearTimeout(autoTimer);
  unwrittenSince = 0;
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
      const files = await folderOfThisFarm();
      if (!files) return false;
      await giveFarmId();
      if (farmUntouched()) {
        await listFolder(files);
        return false;
      }
      const name = autoFileName(today());
      await writeFolderFile(name, await storedFarmChunks());
      rememberWritten(name);
      await removeOldAutoFiles();
      autoWritten();
      return true;
    } catch (error) {
      autoFailed(error);
      return false;
    }
  });
}

// The folder's automatic files, once what a killed write left is gone, when the folder
// holds this farm (or none); null, with the card saying so, when it holds another's.
async function folderOfThisFarm() {
  await removeLeftovers();
  const files = await autoFilesOf(backupFolder);
  const foreign = await foreignFile(await newestFirst(files));
  if (foreign) {
    showAutoBackup({ kind: 'foreign', file: foreign });
    await listFolder(files);
    return null;
  }
  if (autoBackup.kind !== 'ok') showAutoBackup({ kind: 'ok' });
  return files;
}

// At a start, a choice of folder or a restore: the folder looked at, nothing written.
async function inspectFolder() {
  try {
    const files = await folderOfThisFarm();
    if (files) await listFolder(files);
    return files;
  } catch (error) {
    autoFailed(error);
    return null;
  }
}

// The newest file, and today's (which a write would replace), must be this farm's.
// files: newest first.
async function foreignFile(files) {
  const todays = files.find((f) => f.day === today());
  for (const file of [files[0], todays]) {
    if (file && !(await isThisFarms(file))) return { ...file, farmName: await farmNameOf(file) };
  }
  return null;
}

/* ---- whose file ---- */

function newFarmId() {
  const bytes = crypto.getRandomValues(new Uint8Array(12));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

// A farm with a folder carries its identity in every copy of it. Saving it is no
// change of the owner's: a farm nobody wrote in stays one.
async function giveFarmId() {
  if (state.farmId) return;
  await changeFarm(() => {
    if (!state.farmId) setFarmKey('farmId', newFarmId());
    markUntouched('keep');
  });
  // The write under way takes it: it needs no write of its own.
  clearTimeout(autoTimer);
  unwrittenSince = 0;
}

function writtenNames() {
  try {
    const names = JSON.parse(readKey(AUTO_WRITTEN_KEY));
    return Array.isArray(names) ? names : null;
  } catch { return null; }
}

function saveWrittenNames(names) {
  writeKey(AUTO_WRITTEN_KEY, JSON.stringify(names)); // or known again by the farmId
}

function rememberWritten(name) {
  const names = writtenNames() ?? [];
  if (!names.includes(name)) saveWrittenNames([...names, name]);
}

function forgetWritten(gone) {
  const names = writtenNames();
  if (names && gone.length) saveWrittenNames(names.filter((n) => !gone.includes(n)));
}

// A profile that wrote automatic files before their names were kept wrote those in its
// folder up to the day of its last write: they are taken as its own once.
function adoptEarlierFiles(files) {
  if (writtenNames() !== null) return;
  const lastDay = lastAutoAt ? localDay(new Date(lastAutoAt)) : '';
  saveWrittenNames(files.filter((f) => lastDay && f.day <= lastDay).map((f) => f.name));
}

// A file's identity decides; the names this profile wrote only speak for files without one.
async function isThisFarms(file, names = writtenNames()) {
  return isFarmsFile(await fileMark(file), file.name, state.farmId, names);
}

// Files are read at most once a session for their identity while they stay unchanged.
const fileMarks = new Map();

// { id, savedAt } of a file: its farmId ('' for none) and its save's stamp (0 for none).
async function fileMark(file) {
  const blob = await file.handle.getFile();
  const version = `${blob.size}:${blob.lastModified}`;
  const known = fileMarks.get(file.name);
  if (known?.version === version) return known.mark;
  const mark = endMark(await blob.slice(-400).text()) ?? wholeMark(await blob.text());
  fileMarks.set(file.name, { version, mark });
  return mark;
}

// The files, newest save first: those with a stamp by it, then those without by their
// day. A file that cannot be read counts as one without a stamp.
async function newestFirst(files) {
  const marked = await Promise.all(files.map(async (f) => ({ ...f, savedAt: (await fileMark(f).catch(() => null))?.savedAt ?? 0 })));
  return marked.sort(byNewestSave);
}

async function farmNameOf(file) {
  try {
    const settings = topLevelValue(await (await file.handle.getFile()).text(), 'settings');
    return isPlainObject(settings) ? textOf(settings.farmName) : '';
  } catch {
    return '';
  }
}


// A write killed half way leaves its temporary file, and the browser's swap files beside
// it (megabytes each): nothing else would ever remove them.
async function removeLeftovers() {
  for await (const [name] of backupFolder.entries()) {
    if (isWriteLeftover(name)) {
      await backupFolder.removeEntry(name).catch(() => {});
    }
  }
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
  files.sort((a, b) => (a.day < b.day ? 1 : a.day > b.day ? -1 : 0));
  adoptEarlierFiles(files);
  return files;
}

// Only this farm's files named exactly as the automatic ones, and only of past days, are
// removed: the owner's own files, the downloads, a synced "… (1).json" copy, another farm's
// files and those dated after today (a clock that ran ahead) stay.
async function removeOldAutoFiles() {
  const files = await autoFilesOf(backupFolder);
  const day = today();
  const names = writtenNames();
  const judged = [];
  for (const file of files) judged.push({ ...file, ours: file.day <= day && await isThisFarms(file, names) });
  const gone = autoFilesToRemove(judged, day);
  for (const name of gone) await backupFolder.removeEntry(name);
  forgetWritten(gone);
  await listFolder(files.filter((f) => !gone.includes(f.name)));
}

async function listFolder(files) {
  try {
    const listed = await newestFirst(files ?? await autoFilesOf(backupFolder));
    folderFiles = await Promise.all(listed.map(async (f) => ({ ...f, size: (await f.handle.getFile()).size })));
  } catch {
    folderFiles = null;
  }
  showAutoBackup();
}

function autoWritten() {
  lastAutoAt = Date.now();
  // Not written, they are shown for this session only.
  if (writeKey(AUTO_AT_KEY, String(lastAutoAt))) writeKey(AUTO_FAILED_KEY, null);
  showAutoBackup({ kind: 'ok' });
}

// What the owner can do about a failed write is told by the error's name; a cause the
// page cannot name is shown by its own message.
const WRITE_FAILURES = {
  QuotaExceededError: 'ডিস্কে জায়গা নেই',
  NotAllowedError: 'ফোল্ডারে লেখার অনুমতি নেই',
  SecurityError: 'ফোল্ডারে লেখার অনুমতি নেই',
  NoModificationAllowedError: 'ফোল্ডারে লেখা যাচ্ছে না',
  InvalidModificationError: 'ফোল্ডারে লেখা যাচ্ছে না',
};

function autoFailed(error) {
  writeKey(AUTO_FAILED_KEY, '1'); // or tried again at the next change
  if (error?.name === 'NotFoundError') return showAutoBackup({ kind: 'notfound' });
  const named = Object.hasOwn(WRITE_FAILURES, textOf(error?.name)) ? WRITE_FAILURES[error.name] : '';
  showAutoBackup({ kind: 'error', message: named || error?.message || error?.name || String(error) });
}


/* ---- what the owner sees ---- */

const UNTOUCHED_TEXT = 'এই খামারে এখনো কোনো তথ্য যোগ হয়নি — ব্যাকআপ শুরু হবে প্রথম তথ্য যোগের পর।';

function foreignText() {
  const { file } = autoBackup;
  return `এই ফোল্ডারে অন্য খামারের ব্যাকআপ আছে: ${file.farmName}, ${fmtDate(file.day)}`;
}

function foreignButtons() {
  return `<span class="autobackup-actions">${autoButton('latest', 'সর্বশেষটি রিস্টোর করুন', 'primary')}${autoButton('change', 'অন্য ফোল্ডার বাছাই')}</span>`;
}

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
  const change = changeButtons();
  if (kind === 'foreign') return `<p class="amber">${esc(foreignText())}</p>` + actionRow(foreignButtons());
  if (kind === 'permission') {
    return `<p class="amber">${autoStoppedText()}</p><p class="muted">ব্রাউজারের প্রশ্নে "Allow on every visit" বাছলে আর জিজ্ঞেস করবে না।</p>` +
      actionRow(autoButton('allow', 'অনুমতি দিন', 'primary') + change);
  }
  const lines = kind === 'ok'
    ? `<p>ফোল্ডার: ${esc(backupFolder.name)}</p>` + (lastAutoAt ? `<p>শেষ স্বয়ংক্রিয় ব্যাকআপ: ${autoTimeText(lastAutoAt)}</p>` : '') +
      (farmUntouched() ? `<p class="muted">${UNTOUCHED_TEXT}</p>` : '')
    : `<p class="amber">${esc(autoStoppedText())}</p>`;
  return lines + actionRow(failedWriteButtons()) + (kind === 'ok' ? folderTable() : '');
}

function changeButtons() {
  return autoButton('change', 'ফোল্ডার বদল') + autoButton('off', 'বন্ধ করুন', 'danger');
}

function failedWriteButtons() {
  return autoButton('now', 'এখনই ব্যাকআপ', 'primary') + changeButtons();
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
  if (backupFolder && autoBackup.kind === 'foreign') {
    return `<div id="autoBackupLine"><div class="autobackup-line"><span>${esc(foreignText())}</span>${foreignButtons()}</div></div>`;
  }
  if (!backupFolder || !isStopped()) return '<div id="autoBackupLine"></div>';
  const buttons = autoBackup.kind === 'permission' ? autoButton('allow', 'অনুমতি দিন', 'primary')
    : autoBackup.kind === 'error' ? `<span class="autobackup-actions">${failedWriteButtons()}</span>` : '';
  return `<div id="autoBackupLine"><div class="autobackup-line"><span>${esc(autoStoppedText())}</span>${buttons}</div></div>`;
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
  const sameFolder = await isFolderWrittenIn(handle);
  try {
    await writeRecords(openFolderDB, FOLDER_STORE, [[FOLDER_KEY, handle], [WRITTEN_IN_KEY, handle]]);
  } catch (error) {
    toast(errorText(error), true);
    return;
  }
  // The names written into another folder say nothing of this one's files.
  if (!sameFolder) saveWrittenNames([]);
  backupFolder = handle;
  folderFiles = null;
  await backupNow();
  announceFolder();
}

// Whether the names this profile keeps were written into that folder. A profile that kept
// names before their folder was kept wrote them into the folder it has.
async function isFolderWrittenIn(handle) {
  let writtenIn;
  try { writtenIn = await readRecord(openFolderDB, FOLDER_STORE, WRITTEN_IN_KEY); } catch { /* as if none */ }
  const folder = writtenIn ?? backupFolder;
  if (!folder) return false;
  try { return await folder.isSameEntry(handle); } catch { return false; }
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
  else if (autoBackup.kind === 'foreign') toast(foreignText());
  else if (autoBackup.kind === 'ok' && farmUntouched()) toast(UNTOUCHED_TEXT);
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
  announceFolder();
}

// A listed file is restored exactly as one chosen with "রিস্টোর" in the frame. A file gone
// meanwhile is only that: the folder is read again and its state stays.
async function restoreFolderFile(name, file = folderFiles?.find((f) => f.name === name)) {
  if (!file) return;
  let blob;
  try {
    blob = await file.handle.getFile();
  } catch {
    toast('ফাইলটি পাওয়া যায়নি', true);
    await listFolder();
    return;
  }
  if (!(await restoreFile(blob))) return;
  // The farm is now that file's: a file of it that carries no identity (written before
  // files carried one) is this profile's from now on.
  if (!state.farmId) rememberWritten(file.name);
  await withAutoLock(inspectFolder);
}

function restoreLatest() {
  if (autoBackup.kind === 'foreign') return restoreFolderFile(autoBackup.file.name, autoBackup.file);
}

/* ---- a farm replaced ---- */

// Before a reset or a restore replaces the farm, what its folder has not yet taken.
async function writeBeforeReplacing() {
  if (unwrittenSince) await writeAutoBackup();
}

// A reset is a farm of its own: the names of files the farm before it wrote are not its
// own, and the folder, holding that farm's files, is looked at again.
async function farmReset() {
  saveWrittenNames([]);
  if (backupFolder && ['ok', 'foreign'].includes(autoBackup.kind)) await withAutoLock(inspectFolder);
}

const AUTO_ACTIONS = {
  choose: chooseBackupFolder, change: chooseBackupFolder, allow: allowBackupFolder, now: backupNow, off: stopAutoBackup,
  latest: restoreLatest,
};

function onAutoBackupClick(event) {
  const button = event.target.closest('[data-auto]');
  if (!button || !started) return;
  if (button.dataset.auto === 'restore') restoreFolderFile(button.dataset.name);
  else AUTO_ACTIONS[button.dataset.auto]?.();
}

document.addEventListener('click', onAutoBackupClick);
