/* One farm across windows. The page may be open twice in one browser profile (two
   tabs in web mode; a second window is one keystroke away in the desktop window).
   Each window holds the whole farm in memory and saves it whole, so without care
   the later save wipes the other window's change.

   Every change therefore runs under one lock shared by the windows and begins by
   catching up: when the stored farm is newer than the one this window last loaded
   or saved, it is read again first. A save stamps a revision, kept apart from the
   farm in a small database of its own (the farm's data and the backup stay as they
   are), and tells the other windows, which then show the new state at once.

   Never builds markup, notifies or redraws: the page hears of a farm read again through
   whenFarmReloaded, and of every save through afterSave. */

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

// Without Web Locks (a page served plainly over a network) a change relies on the catch-up.
function withFarmLock(work) {
  return withLock(SYNC_LOCK, work);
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
  for (const follow of whenFarmReloaded) follow();
}

// What follows a farm read again for another window's save (the frame shows it).
const whenFarmReloaded = [];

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

// What follows every save of this window, once it is stored (the automatic backup's
// timer): it can neither delay nor fail the save.
const afterSave = [];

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
