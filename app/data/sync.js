/* One farm across windows. The page may be open twice in one browser profile (two
   tabs in web mode; a second window is one keystroke away in the desktop window).
   Each window holds the whole farm in memory and saves it whole, so without care
   the later save wipes the other window's change.

   Every change therefore runs under one lock shared by the windows and begins by
   catching up: when the stored farm is newer than the one this window last loaded
   or saved, it is read again first. A save stamps a revision, kept apart from the
   farm in a small database of its own (the farm's data and the backup stay as they
   are), and tells the other windows, which then show the new state at once. */

const SYNC_DB = 'OrvantaPondrixSync';
const SYNC_STORE = 'sync';
const SYNC_KEY = 'rev';
const SYNC_LOCK = 'orvanta_pondrix_farm';
const SYNC_CHANNEL = 'orvanta_pondrix_farm';

// The revision of the farm this window holds: "<time of the save in ms>-<random>".
let knownRev = null;
// When this window last saw the farm saved (0: never). A farm stored before saves were
// stamped counts as saved long ago (1).
let lastSaveAt = 0;
let syncChannel = null;

function openSyncDB() {
  return openDatabase(SYNC_DB, SYNC_STORE);
}

async function storedRev() {
  try { return (await readRecord(openSyncDB, SYNC_STORE, SYNC_KEY)) ?? null; } catch { return null; }
}

function revTime(rev) {
  return rev ? num(rev.split('-')[0]) : 0;
}

// Web Locks exist only in secure contexts (file and localhost addresses are); a page
// served plainly over a network changes without the lock and relies on the catch-up.
function withFarmLock(work) {
  return globalThis.navigator?.locks ? navigator.locks.request(SYNC_LOCK, work) : work();
}

// Reads the stored farm again when another window saved since this one last did.
// Dialogs stay open: their save handlers look records up when they run.
async function catchUp() {
  const rev = await storedRev();
  if (rev === null || rev === knownRev) return;
  const { farm: saved, stamp } = await readStored();
  if (!saved || !saved.settings) return;
  [state, heldStamp] = [saved, stamp];
  adoptRev(rev, true);
  normalize();
  recallMirrorTooBig(state);
  applySettings();
  redrawKeepingTyped();
}

// Every change of the farm: catch up, change `state` (a throw stores nothing), save.
// It resolves once the farm is stored, so the page redraws and confirms at once; the
// lock is held until the save is stamped, so no other window can change the farm
// without first seeing this one.
function changeFarm(change) {
  return new Promise((saved, failed) => {
    withFarmLock(async () => {
      try {
        await catchUp();
        undoSteps = [];
        untouchedAfterSave = false;
        await change();
        await persist();
      } catch (error) {
        putBack();
        failed(error);
        return;
      } finally {
        undoSteps = null;
      }
      saved();
      await markSaved();
    }).catch(failed);
  });
}

// What a change records through replaceRecord and prependRecord is put back when its
// save fails, so that a refused save leaves the farm in memory as it is stored.
let undoSteps = null;

function putBack() {
  while (undoSteps?.length) undoSteps.pop()();
}

// Sets a key of the farm itself (not of a record), undone like the record helpers.
function setFarmKey(key, value) {
  const had = Object.hasOwn(state, key);
  const before = state[key];
  const farm = state;
  farm[key] = value;
  undoSteps?.push(() => { if (had) farm[key] = before; else delete farm[key]; });
}

// A whole new farm in place of the one held (a restore, an empty start).
function replaceState(next) {
  const before = state;
  state = next;
  undoSteps?.push(() => { state = before; });
}

// Puts a new copy of a record in the old one's place. Handlers build copies rather
// than change records in place, so that the old ones can come back.
function replaceRecord(list, old, next) {
  const items = state[list];
  const at = items.indexOf(old);
  if (at < 0) return;
  items[at] = next;
  undoSteps?.push(() => { if (items[at] === next) items[at] = old; });
}

// Puts change(record)'s copy in place of each record of a list it changes (it returns the
// record itself to leave it), in one pass however long the list. Returns how many changed.
function updateRecords(list, change) {
  const items = Array.isArray(state[list]) ? state[list] : [];
  const changed = [];
  items.forEach((old, at) => {
    const next = isPlainObject(old) ? change(old) : old;
    if (next === old) return;
    items[at] = next;
    changed.push([at, old, next]);
  });
  undoSteps?.push(() => { for (const [at, old, next] of changed) if (items[at] === next) items[at] = old; });
  return changed.length;
}

function removeRecord(list, record) {
  const items = state[list];
  const at = items.indexOf(record);
  if (at < 0) return;
  items.splice(at, 1);
  undoSteps?.push(() => { items.splice(at, 0, record); });
}

// A new record at the front of its list, as every list keeps them. A list that is
// missing (one added only at its first record) is made.
function prependRecord(list, record) {
  if (!Array.isArray(state[list])) {
    const had = Object.hasOwn(state, list);
    const before = state[list];
    state[list] = [];
    undoSteps?.push(() => { if (had) state[list] = before; else delete state[list]; });
  }
  const items = state[list];
  items.unshift(record);
  undoSteps?.push(() => { const at = items.indexOf(record); if (at >= 0) items.splice(at, 1); });
}

// What follows every save of this window, once it is stored (the automatic backup's
// timer): it can neither delay nor fail the save.
const afterSave = [];

/* A farm nobody has written in yet (the demo of a first start or of a demo reset, the
   empty farm of an empty start) is not worth a copy: an automatic backup of it would
   only crowd out the owner's real ones. The mark lives beside the farm, shared by the
   windows; the next saved change of anything removes it. */
const UNTOUCHED_KEY = 'orvanta_pondrix_untouched';
// Set by a change that leaves the farm untouched: true (a fresh demo or empty farm) or
// 'keep' (the farm's own bookkeeping, which the owner did not make).
let untouchedAfterSave = false;

function farmUntouched() {
  try { return localStorage.getItem(UNTOUCHED_KEY) === '1'; } catch { return false; }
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
  try {
    if (untouched) localStorage.setItem(UNTOUCHED_KEY, '1'); else localStorage.removeItem(UNTOUCHED_KEY);
  } catch { /* the backup may then copy a farm nobody wrote in: no loss */ }
}

// After a save: stamp it and tell the other windows. A stamp that cannot be written
// only costs the other windows their catch-up before their next change.
async function markSaved() {
  rememberTouched();
  for (const follow of afterSave) follow();
  lastSaveAt = Date.now();
  knownRev = lastSaveAt + '-' + Math.random().toString(36).slice(2, 8);
  try { await writeRecord(openSyncDB, SYNC_STORE, SYNC_KEY, knownRev); } catch { /* see above */ }
  syncChannel?.postMessage(knownRev);
}

function adoptRev(rev, farmStored) {
  knownRev = rev;
  lastSaveAt = rev ? revTime(rev) : farmStored ? 1 : 0;
}

function listenToOtherWindows() {
  if (typeof BroadcastChannel !== 'function') return;
  syncChannel = new BroadcastChannel(SYNC_CHANNEL);
  syncChannel.onmessage = () => withFarmLock(catchUp);
}
