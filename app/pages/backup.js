/* The backup as the owner meets it: the brand bar's backup and restore, the last-backup
   line, and the automatic backup's card on the settings page, its line on the dashboard
   and its buttons. What is stored and when lives in data/ (files.js, folder.js,
   autobackup.js); this file draws it and answers the buttons. */

function backup() {
  downloadBackup();
  toast('ব্যাকআপ ডাউনলোড হয়েছে');
}

function listenToBackupsElsewhere() {
  window.addEventListener('storage', (event) => {
    if (event.key !== BACKUP_KEY) return;
    lastBackupAt = readLastBackup();
    updateStatusUI();
  });
}

const RESTORE_QUESTION = 'বর্তমান সব তথ্য এই ব্যাকআপের তথ্য দিয়ে বদলে যাবে। আগে বর্তমান তথ্যের একটি ব্যাকআপ নামানো হবে। চালিয়ে যাবেন?';

// A good file replaces every record at once, so the owner is asked first, and the farm
// it replaces goes out as a backup file before it is gone.
async function restoreFrom(event) {
  const input = event.target;
  const file = input.files[0];
  if (!file) return;
  try {
    await restoreFile(file);
  } finally {
    input.value = '';
  }
}

// Every restore, from the chooser or from the backup folder, takes this one road. True
// when the farm was replaced.
async function restoreFile(file) {
  const data = await readBackup(file);
  if (!data || !confirm(RESTORE_QUESTION)) return false;
  // The farm as stored (another window may have saved since) leaves as a backup file first.
  if (!(await replaceWholeFarm(() => data, { backupFirst: true }))) return false;
  try {
    applySettings();
    renderPage();
    toast('রিস্টোর সম্পন্ন');
  } catch {
    toast('ব্যাকআপ ফাইল সঠিক নয়', true);
  }
  return true;
}

async function readBackup(file) {
  try {
    return parseBackup(await file.text());
  } catch {
    toast('ব্যাকআপ ফাইল সঠিক নয়', true);
    return null;
  }
}

whenBackupTaken.push(() => showAutoBackup());

const UNTOUCHED_TEXT = 'এই খামারে এখনো কোনো তথ্য যোগ হয়নি — ব্যাকআপ শুরু হবে প্রথম তথ্য যোগের পর।';

// A failed write's cause, by the error's name: what the owner can do about it. A cause
// the page cannot name is shown by its error's own message.
const WRITE_FAILURES = {
  QuotaExceededError: 'ডিস্কে জায়গা নেই',
  NotAllowedError: 'ফোল্ডারে লেখার অনুমতি নেই',
  SecurityError: 'ফোল্ডারে লেখার অনুমতি নেই',
  NoModificationAllowedError: 'ফোল্ডারে লেখা যাচ্ছে না',
  InvalidModificationError: 'ফোল্ডারে লেখা যাচ্ছে না',
};

function foreignText() {
  const { file } = autoBackup;
  return `এই ফোল্ডারে অন্য খামারের ব্যাকআপ আছে: ${file.farmName}, ${fmtDate(file.day)}`;
}

function foreignButtons() {
  return `<span class="autobackup-actions">${actionButton('restoreLatest', 'সর্বশেষটি রিস্টোর করুন', 'primary')}${actionButton('changeBackupFolder', 'অন্য ফোল্ডার বাছাই')}</span>`;
}

function autoStoppedText() {
  if (autoBackup.kind === 'permission') return 'স্বয়ংক্রিয় ব্যাকআপ থেমে আছে: ফোল্ডারে লেখার অনুমতি দিন।';
  if (autoBackup.kind === 'notfound') return 'স্বয়ংক্রিয় ব্যাকআপ থেমে আছে: ফোল্ডার পাওয়া যাচ্ছে না (পেনড্রাইভ লাগানো আছে?)।';
  const named = Object.hasOwn(WRITE_FAILURES, autoBackup.cause ?? '') ? WRITE_FAILURES[autoBackup.cause] : '';
  return 'স্বয়ংক্রিয় ব্যাকআপ থেমে আছে: ' + (named || textOf(autoBackup.message));
}

function autoBackupCard() {
  return `<div class="card autobackup" id="autoBackupCard" style="margin-top:10px"><h3>স্বয়ংক্রিয় ব্যাকআপ</h3>${autoBackupBody()}</div>`;
}

function autoBackupBody() {
  const { kind } = autoBackup;
  if (kind === 'unsupported') return '<p>এই ব্রাউজারে স্বয়ংক্রিয় ব্যাকআপ নেই। ব্যাকআপ বাটনে ফাইল নামিয়ে রাখুন।</p>';
  if (kind === 'none' || !backupFolder) {
    return '<p>কোনো ফোল্ডার বাছাই করা হয়নি। পেনড্রাইভ বা OneDrive/Google Drive-এর একটি ফোল্ডার বাছাই করুন।</p>' +
      actionRow(actionButton('chooseBackupFolder', 'ফোল্ডার বাছাই', 'primary'));
  }
  const change = changeButtons();
  if (kind === 'foreign') return `<p class="amber">${esc(foreignText())}</p>` + actionRow(foreignButtons());
  if (kind === 'permission') {
    return `<p class="amber">${autoStoppedText()}</p><p class="muted">ব্রাউজারের প্রশ্নে "Allow on every visit" বাছলে আর জিজ্ঞেস করবে না।</p>` +
      actionRow(actionButton('allowBackupFolder', 'অনুমতি দিন', 'primary') + change);
  }
  const lines = kind === 'ok'
    ? `<p>ফোল্ডার: ${esc(backupFolder.name)}</p>` + (lastAutoAt ? `<p>শেষ স্বয়ংক্রিয় ব্যাকআপ: ${autoTimeText(lastAutoAt)}</p>` : '') +
      (farmUntouched() ? `<p class="muted">${UNTOUCHED_TEXT}</p>` : '')
    : `<p class="amber">${esc(autoStoppedText())}</p>`;
  return lines + actionRow(failedWriteButtons()) + (kind === 'ok' ? folderTable() : '');
}

function changeButtons() {
  return actionButton('changeBackupFolder', 'ফোল্ডার বদল') + actionButton('stopAutoBackup', 'বন্ধ করুন', 'danger');
}

function failedWriteButtons() {
  return actionButton('backupNow', 'এখনই ব্যাকআপ', 'primary') + changeButtons();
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
    ['অ্যাকশন', (f) => `<button type="button" class="secondary" data-action="restoreFolderFile" data-name="${esc(f.name)}">রিস্টোর</button>`],
  ]);
}

// A farm written in, with no backup folder and no backup for a week, is reminded of the
// automatic backup on the dashboard; its button opens the card. Not before the folder has
// been looked for at the start, and not where the browser cannot keep a folder.
function backupReminder() {
  if (!folderLookedFor || backupFolder || autoBackup.kind === 'unsupported' || farmUntouched()) return '';
  const day = lastBackupDay();
  const days = day ? daysBetween(day, today()) : null;
  if (days !== null && days < BACKUP_DUE_DAYS) return '';
  const text = days === null ? 'স্বয়ংক্রিয় ব্যাকআপ চালু নেই — এখনো কোনো ব্যাকআপ নেওয়া হয়নি' : 'স্বয়ংক্রিয় ব্যাকআপ চালু নেই — শেষ ব্যাকআপ ' + localeNumber(days) + ' দিন আগে';
  return `<div class="backup-reminder"><span>${text}</span>${actionButton('openBackupCard', 'চালু করুন', 'primary')}</div>`;
}

// The settings page, its backup card in view below the page head.
function openBackupCard() {
  openPage('settings');
  byId('autoBackupCard')?.scrollIntoView({ block: 'start' });
}

// While a chosen folder is not written, the dashboard says so.
function autoBackupLine() {
  if (backupFolder && autoBackup.kind === 'foreign') {
    return `<div id="autoBackupLine"><div class="autobackup-line"><span>${esc(foreignText())}</span>${foreignButtons()}</div></div>`;
  }
  if (!backupFolder || !isStopped()) return `<div id="autoBackupLine">${backupReminder()}</div>`;
  const buttons = autoBackup.kind === 'permission' ? actionButton('allowBackupFolder', 'অনুমতি দিন', 'primary')
    : autoBackup.kind === 'error' ? `<span class="autobackup-actions">${failedWriteButtons()}</span>` : '';
  return `<div id="autoBackupLine"><div class="autobackup-line"><span>${esc(autoStoppedText())}</span>${buttons}</div></div>`;
}

// A new state, or a new listing, redrawn where it shows: the card, the dashboard line and
// the last-backup line. Nothing else of the page is touched (the settings form may hold
// what the owner is typing).
function showAutoBackup() {
  byId('autoBackupCard')?.replaceWith(htmlElement(autoBackupCard()));
  byId('autoBackupLine')?.replaceWith(htmlElement(autoBackupLine()));
  updateStatusUI();
}
whenBackupChanges.push(showAutoBackup);

async function chooseBackupFolder() {
  let handle;
  try {
    handle = await showDirectoryPicker({ id: 'pondrix-backup', mode: 'readwrite' });
  } catch {
    return; // cancelled: nothing changes
  }
  try {
    await useFolder(handle);
  } catch (error) {
    toast(errorText(error), true);
    return;
  }
  await backupNow();
  announceFolder();
}

// Another folder in place of the one kept: chosen the same way.
function changeBackupFolder() {
  return chooseBackupFolder();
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
