/* Everything this page keeps in the browser besides the farm's own copies, named once:
   the localStorage keys, the IndexedDB databases and stores, the locks and the channel
   the windows share, and the helpers that read and write them. A key that cannot be read
   reads as absent, and one that cannot be written costs only what its comment says:
   none of these may fail a save. Never builds markup, notifies or redraws. */

// The farm: IndexedDB's copy, which loading prefers, with its save's stamp; the mirror.
const DB_NAME = 'OrvantaPondrixDB';
const DB_VERSION = 1;
const DB_STORE = 'app';
const DB_RECORD = 'state';
const DB_STAMP = 'stamp';
const DB_KEY = 'orvanta_pondrix_local_v1';
const MIRROR_STAMP_KEY = 'orvanta_pondrix_local_v1_stamp';
// The farm's record count once the mirror outgrew the quota.
const MIRROR_TOO_BIG_KEY = 'orvanta_pondrix_mirror_too_big';

// One farm across windows: the revision of the last save, its lock and its channel.
const SYNC_DB = 'OrvantaPondrixSync';
const SYNC_STORE = 'sync';
const SYNC_KEY = 'rev';
const SYNC_LOCK = 'orvanta_pondrix_farm';
const SYNC_CHANNEL = 'orvanta_pondrix_farm';
// '1' while nobody has written in the farm (a fresh demo, an empty start).
const UNTOUCHED_KEY = 'orvanta_pondrix_untouched';

// When the backup button's file was last taken.
const BACKUP_KEY = 'orvanta_pondrix_last_backup';

// The backup folder: its handle (and the folder the names below were written into) in a
// database of its own, never in the farm, a backup or the mirror.
const FOLDER_DB = 'OrvantaPondrixFolder';
const FOLDER_STORE = 'folder';
const FOLDER_KEY = 'backup';
// When the last automatic file was written, and '1' while its last write failed.
const AUTO_AT_KEY = 'orvanta_pondrix_last_auto_backup';
const AUTO_FAILED_KEY = 'orvanta_pondrix_auto_backup_failed';
// The names of the automatic files this profile wrote into the folder kept under
// WRITTEN_IN_KEY; they count only for files that carry no farmId.
const AUTO_WRITTEN_KEY = 'orvanta_pondrix_auto_backup_files';
const WRITTEN_IN_KEY = 'written-in';
// Changed whenever a window chooses, changes or stops the folder: the others look again.
const FOLDER_CHANGED_KEY = 'orvanta_pondrix_backup_folder_changed';
// One write into the folder at a time, across windows.
const AUTO_LOCK = 'orvanta_pondrix_auto_backup';

/* ---- localStorage ---- */

// The text under a key; null when absent or unreadable.
function readKey(key) {
  try { return localStorage.getItem(key); } catch { return null; }
}

// Writes a text (null removes the key). False when the browser refused it.
function writeKey(key, value) {
  try {
    if (value === null) localStorage.removeItem(key); else localStorage.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

/* ---- locks shared by the windows ---- */

// Web Locks exist only in secure contexts (file and localhost addresses are); a page
// served plainly over a network runs the work without the lock.
function withLock(name, work) {
  return globalThis.navigator?.locks ? navigator.locks.request(name, work) : work();
}

/* ---- IndexedDB ---- */

// Opens a database of one object store at version 1, creating the store on first use.
function openDatabase(name, store) {
  return new Promise((resolve, reject) => {
    if (!globalThis.indexedDB) { reject(new Error('IndexedDB unavailable')); return; }
    const request = indexedDB.open(name, DB_VERSION);
    request.onupgradeneeded = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(store)) db.createObjectStore(store);
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('IndexedDB blocked'));
  });
}

async function readRecord(open, store, key) {
  return (await readRecords(open, store, [key]))[0];
}

// Several keys read in one transaction: what one save wrote together is read together.
async function readRecords(open, store, keys) {
  const db = await open();
  try {
    return await new Promise((resolve, reject) => {
      const objects = db.transaction(store, 'readonly').objectStore(store);
      const values = [];
      let left = keys.length;
      keys.forEach((key, i) => {
        const request = objects.get(key);
        request.onsuccess = () => { values[i] = request.result; if (--left === 0) resolve(values); };
        request.onerror = () => reject(request.error);
      });
    });
  } finally {
    db.close();
  }
}

function writeRecord(open, store, key, value) {
  return writeRecords(open, store, [[key, value]]);
}

// Several keys written in one transaction: all of them, or none.
async function writeRecords(open, store, entries) {
  const db = await open();
  try {
    await new Promise((resolve, reject) => {
      const tx = db.transaction(store, 'readwrite');
      for (const [key, value] of entries) tx.objectStore(store).put(value, key);
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error || new Error('IndexedDB write aborted'));
    });
  } finally {
    db.close();
  }
}
