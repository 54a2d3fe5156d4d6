/* A copy of the farm that makes itself: a folder the owner chose once (a pen drive, or a
   folder OneDrive or Google Drive keeps in sync) receives the backup button's file of
   the day, written again 5 s after each burst of changes (a minute at most) and at once
   when the window is hidden, the last 30 days kept. The folder's handle lives in a
   database of its own, never in the farm, a backup or the mirror. A write never delays
   or fails a save: it runs after the save, off the farm's lock, one at a time across
   windows; a write that fails is tried again, and the page hears of every state through
   whenBackupChanges: this file never builds markup, notifies or redraws.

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

// kind: 'unsupported' | 'none' | 'ok' | 'permission' | 'notfound' | 'error' (with the error's
// name as cause, and its message)
// | 'foreign' (with file: the newest file, another farm's, with its farmName).
// A listed file: { day, name, handle }, and once its end is read, savedAt (0: none).
let autoBackup = { kind: 'none' };
let folderFiles = null; // the automatic files of the folder, newest first, when it could be read
let lastAutoAt = readLastAuto();
let autoTimer = null;
// Whether the start has looked for a kept folder yet.
let folderLookedFor = false;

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

function isStopped() {
  return ['permission', 'notfound', 'error'].includes(autoBackup.kind);
}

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
    setBackupState();
  });
  // Closing the window, or leaving it for another, first sends off what waits.
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') writeWaitingChange(); });
  window.addEventListener('pagehide', writeWaitingChange);
  backupFolder = await readFolder();
  folderLookedFor = true;
  if (!backupFolder) return setBackupState({ kind: 'none' });
  if (!(await writePermitted())) return setBackupState({ kind: 'permission' });
  setBackupState({ kind: 'ok' });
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
  if (!backupFolder) return setBackupState({ kind: 'none' });
  if (!(await writePermitted())) return setBackupState({ kind: 'permission' });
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

// What the folder has not taken yet, written now: the window is closing or hiding, or a
// reset or a restore is about to replace the farm.
async function writeWaitingChange() {
  if (unwrittenSince) await writeAutoBackup();
}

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
      setBackupState({ kind: 'none' });
      return false;
    }
    if (!(await writePermitted())) {
      setBackupState({ kind: 'permission' });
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
    setBackupState({ kind: 'foreign', file: foreign });
    await listFolder(files);
    return null;
  }
  if (autoBackup.kind !== 'ok') setBackupState({ kind: 'ok' });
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
  setBackupState();
}

function autoWritten() {
  lastAutoAt = Date.now();
  // Not written, they are shown for this session only.
  if (writeKey(AUTO_AT_KEY, String(lastAutoAt))) writeKey(AUTO_FAILED_KEY, null);
  setBackupState({ kind: 'ok' });
}

function autoFailed(error) {
  writeKey(AUTO_FAILED_KEY, '1'); // or tried again at the next change
  if (error?.name === 'NotFoundError') return setBackupState({ kind: 'notfound' });
  setBackupState({ kind: 'error', cause: textOf(error?.name), message: error?.message || error?.name || String(error) });
}

// The folder is forgotten; its files stay.
async function stopAutoBackup() {
  clearTimeout(autoTimer);
  await withAutoLock(async () => {
    try { await writeRecord(openFolderDB, FOLDER_STORE, FOLDER_KEY, null); } catch { /* forgotten in this window */ }
    backupFolder = null;
    folderFiles = null;
    setBackupState({ kind: 'none' });
  });
  announceFolder();
}

// A reset is a farm of its own: the names of files the farm before it wrote are not its
// own, and the folder, holding that farm's files, is looked at again.
async function farmReset() {
  saveWrittenNames([]);
  if (backupFolder && ['ok', 'foreign'].includes(autoBackup.kind)) await withAutoLock(inspectFolder);
}

// The folder chosen, kept with the folder its names belong to: the names written into
// another folder say nothing of this one's files.
async function useFolder(handle) {
  const sameFolder = await isFolderWrittenIn(handle);
  await writeRecords(openFolderDB, FOLDER_STORE, [[FOLDER_KEY, handle], [WRITTEN_IN_KEY, handle]]);
  if (!sameFolder) saveWrittenNames([]);
  backupFolder = handle;
  folderFiles = null;
}

// What follows a new state of the backup, or a new listing of its folder (the page shows it).
const whenBackupChanges = [];

function setBackupState(next) {
  if (next) autoBackup = next;
  if (autoBackup.kind === 'permission' || !backupFolder) folderFiles = null;
  for (const follow of whenBackupChanges) follow();
}
