/* Local persistence: the whole farm is stored twice in the browser, as a structured
   clone in IndexedDB (the copy loading prefers) and as compact JSON in localStorage
   (the mirror loading falls back to). Every save rewrites both, IndexedDB first.

   Each save stamps both copies with one number, kept beside each copy (never inside the
   farm or the mirror's text). A save that only the mirror took leaves it the newer
   stamp, and loading takes it: what the page called saved is there at the next start. */

// The page learns that it runs under the launcher only from its file address. The two
// modes store alike; the label of the storage a save used tells them apart.
const IS_DESKTOP = location.protocol === 'file:';
let storageMode = 'Browser Local Database';

function storageModeLabel() {
  return IS_DESKTOP ? 'PC Local Storage' : 'Browser Local Database';
}

let lastStamp = 0;
// The stamp of the farm this window holds: of its last save, or of the copy it loaded
// (0: none known). The automatic backup writes it into its file as `savedAt`.
let heldStamp = 0;

function openDB() {
  return openDatabase(DB_NAME, DB_STORE);
}

function readMirror() {
  const text = localStorage.getItem(DB_KEY);
  if (text === null) return null;
  try { return JSON.parse(text); } catch { return null; }
}

function readMirrorStamp() {
  return Number(readKey(MIRROR_STAMP_KEY)) || 0;
}

// Never fails: an unreadable store counts as no saved state. The mirror is read in
// place of IndexedDB's copy only when its stamp is the newer; with equal stamps, or
// either missing, IndexedDB's copy wins. Gives the farm and the stamp of the copy read.
async function readStored() {
  const mirrorStamp = readMirrorStamp();
  seeStamp(mirrorStamp);
  try {
    const [value, stamp] = await readRecords(openDB, DB_STORE, [DB_RECORD, DB_STAMP]);
    seeStamp(stamp);
    if (value !== undefined && value !== null) {
      if (!(mirrorStamp && Number(stamp) && mirrorStamp > Number(stamp))) return { farm: value, stamp: num(stamp) };
      const mirror = safeMirror();
      return mirror && mirror.settings ? { farm: mirror, stamp: mirrorStamp } : { farm: value, stamp: num(stamp) };
    }
  } catch { /* fall back to the mirror */ }
  return { farm: safeMirror(), stamp: mirrorStamp };
}

async function webLoad() {
  return (await readStored()).farm;
}

function safeMirror() {
  try { return readMirror(); } catch { return null; }
}

// Larger than any stamp this window has used or read, and than the mirror's, whatever the
// clock says (a clock set back, a clock that stands still): the newest backup file is told
// by it. Another window's save is read before this window's next one (every change catches
// up first, under the farm's lock), so its stamp has been seen by then.
function nextStamp() {
  lastStamp = Math.max(Date.now(), lastStamp + 1, readMirrorStamp() + 1);
  return lastStamp;
}

function seeStamp(stamp) {
  lastStamp = Math.max(lastStamp, num(stamp));
}

// A save fails only when no copy could be written. A farm of a few years outgrows
// the browser's localStorage quota; once IndexedDB holds the change, a mirror that
// cannot follow keeps its last text (loading prefers IndexedDB, so it is never read
// in place of the newer copy) and the save still counts.
async function webSave(data) {
  const stamp = nextStamp();
  let inDatabase = false;
  try {
    await writeRecords(openDB, DB_STORE, [[DB_RECORD, data], [DB_STAMP, stamp]]);
    inDatabase = true;
    heldStamp = stamp;
  } catch { /* the mirror may still hold it */ }
  if (inDatabase && mirrorKnownTooBig(data)) return;
  try {
    localStorage.setItem(DB_KEY, JSON.stringify(data));
    rememberMirrorTooBig(null);
  } catch (error) {
    if (error && error.name === 'QuotaExceededError') rememberMirrorTooBig({ farm: data, records: recordCount(data) });
    if (!inDatabase) throw error;
    return;
  }
  stampMirror(stamp, inDatabase);
  heldStamp = stamp;
}

// A mirror whose stamp cannot be written has none, so that loading prefers IndexedDB; a
// save that only the mirror took then did not reach the copy loading reads, and fails.
function stampMirror(stamp, inDatabase) {
  try {
    localStorage.setItem(MIRROR_STAMP_KEY, String(stamp));
  } catch (error) {
    writeKey(MIRROR_STAMP_KEY, null);
    if (!inDatabase) throw error;
  }
}

// Writing a mirror that cannot fit costs a JSON text of the whole farm on every save
// and fails. Once one has failed for its size, the mirror waits until the farm could
// fit again: fewer records (a deletion), or another farm (a restore, a demo reset, a
// farm saved by another window). The record count is kept beside the farm under a
// key of its own, so that a new start does not pay for learning it again.
let mirrorTooBig = null;

function rememberMirrorTooBig(mark) {
  if (mirrorTooBig === null && mark === null) return;
  mirrorTooBig = mark;
  writeKey(MIRROR_TOO_BIG_KEY, mark ? String(mark.records) : null); // or learnt again at the next start
}

// At start-up, for the farm just loaded.
function recallMirrorTooBig(farm) {
  const records = num(readKey(MIRROR_TOO_BIG_KEY));
  mirrorTooBig = records ? { farm, records } : null;
}

function mirrorKnownTooBig(data) {
  return mirrorTooBig !== null && mirrorTooBig.farm === data && recordCount(data) >= mirrorTooBig.records;
}

function recordCount(data) {
  let count = 0;
  for (const key of [...LISTS, ...OPTIONAL_LISTS]) count += Array.isArray(data[key]) ? data[key].length : 0;
  return count;
}

function storageRead() {
  return webLoad();
}

// The one save of the farm held. The status figures it refreshes are the frame's: the
// only drawing data code does, as the save has always done.
async function persist() {
  normalize();
  storageMode = storageModeLabel();
  await webSave(state);
  updateStatusUI();
}
