/* Local persistence: the whole farm is stored twice in the browser, as a structured
   clone in IndexedDB (the copy loading prefers) and as compact JSON in localStorage
   (the mirror loading falls back to). Every save rewrites both, IndexedDB first. */

const DB_NAME = 'OrvantaPondrixDB';
const DB_VERSION = 1;
const DB_STORE = 'app';
const DB_RECORD = 'state';
const DB_KEY = 'orvanta_pondrix_local_v1';

function openDB() {
  return openDatabase(DB_NAME, DB_STORE);
}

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
  const db = await open();
  try {
    return await new Promise((resolve, reject) => {
      const request = db.transaction(store, 'readonly').objectStore(store).get(key);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  } finally {
    db.close();
  }
}

async function writeRecord(open, store, key, value) {
  const db = await open();
  try {
    await new Promise((resolve, reject) => {
      const tx = db.transaction(store, 'readwrite');
      tx.objectStore(store).put(value, key);
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(tx.error);
      tx.onabort = () => reject(tx.error || new Error('IndexedDB write aborted'));
    });
  } finally {
    db.close();
  }
}

function readMirror() {
  const text = localStorage.getItem(DB_KEY);
  if (text === null) return null;
  try { return JSON.parse(text); } catch { return null; }
}

// Never fails: an unreadable store counts as no saved state.
async function webLoad() {
  try {
    const value = await readRecord(openDB, DB_STORE, DB_RECORD);
    if (value !== undefined && value !== null) return value;
  } catch { /* fall back to the mirror */ }
  try { return readMirror(); } catch { return null; }
}

// A save fails only when no copy could be written. A farm of a few years outgrows
// the browser's localStorage quota; once IndexedDB holds the change, a mirror that
// cannot follow keeps its last text (loading prefers IndexedDB, so it is never read
// in place of the newer copy) and the save still counts.
async function webSave(data) {
  let inDatabase = false;
  try { await writeRecord(openDB, DB_STORE, DB_RECORD, data); inDatabase = true; } catch { /* the mirror may still hold it */ }
  try {
    localStorage.setItem(DB_KEY, JSON.stringify(data));
  } catch (error) {
    if (!inDatabase) throw error;
  }
}

function storageRead() {
  return webLoad();
}

async function persist() {
  normalize();
  storageMode = storageModeLabel();
  await webSave(state);
  await markSaved();
  updateStatusUI();
}
