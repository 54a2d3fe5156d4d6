/* The backup folder itself: the folder kept, the automatic files it holds and whose they
   are, reading and writing them, and the mark of a farm nobody has written in yet. Files
   are read for their identity at most once a session while they stay unchanged. Never
   builds markup, notifies or redraws, and never decides when to write (autobackup.js). */

// The folder the owner chose, while it is kept (null: none).
let backupFolder = null;

function openFolderDB() {
  return openDatabase(FOLDER_DB, FOLDER_STORE);
}

async function readFolder() {
  try { return (await readRecord(openFolderDB, FOLDER_STORE, FOLDER_KEY)) ?? null; } catch { return null; }
}

async function writePermitted() {
  try { return (await backupFolder.queryPermission({ mode: 'readwrite' })) === 'granted'; } catch { return false; }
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

function newFarmId() {
  const bytes = crypto.getRandomValues(new Uint8Array(12));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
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
  const lastAt = num(readKey(AUTO_AT_KEY));
  const lastDay = lastAt ? localDay(new Date(lastAt)) : '';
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

/* A farm nobody has written in yet (the demo of a first start or of a demo reset, the
   empty farm of an empty start) is not worth a copy: an automatic backup of it would
   only crowd out the owner's real ones. The mark lives beside the farm, shared by the
   windows; the next saved change of anything removes it. */
// Set by a change that leaves the farm untouched: true (a fresh demo or empty farm) or
// 'keep' (the farm's own bookkeeping, which the owner did not make).
let untouchedAfterSave = false;

function farmUntouched() {
  return readKey(UNTOUCHED_KEY) === '1';
}

function markUntouched(how = true) {
  untouchedAfterSave = how;
}

function rememberTouched() {
  if (untouchedAfterSave !== 'keep') writeUntouched(untouchedAfterSave === true);
  untouchedAfterSave = false;
}

// Also at a first start, whose demo farm nobody has written in.
function writeUntouched(untouched) {
  // Not written, the backup may copy a farm nobody wrote in: no loss.
  writeKey(UNTOUCHED_KEY, untouched ? '1' : null);
}
