/* Start-up. The frame's buttons are bound at once, but they act only after the
   saved farm has been read: a save made before that would write the demo farm
   over the owner's data. */

function whenStarted(action) {
  return (...args) => { if (started) return action(...args); };
}

async function init() {
  try {
    // The revision is read before the farm: a save landing in between only costs
    // one catch-up more.
    const rev = await storedRev();
    const { farm: saved, stamp } = await readStored();
    const stored = Boolean(saved && saved.settings);
    if (stored) [state, heldStamp] = [saved, stamp];
    else writeUntouched(true);
    normalize();
    adoptRev(rev, stored);
    recallMirrorTooBig(state);
    started = true;
    storageMode = storageModeLabel();
    applySettings();
    renderNav();
    openPage('dashboard');
    performance.mark('pondrix-ready');
    whenFarmReloaded.push(() => { applySettings(); redrawKeepingTyped(); });
    listenToOtherWindows();
    listenToBackupsElsewhere();
    startAutoBackup().catch((error) => console.error(error));
    keepStorage();
    registerServiceWorker();
  } catch (error) {
    console.error(error);
    toast('অ্যাপ চালু করতে সমস্যা: ' + errorText(error), true);
  }
}

// Best-effort storage may be cleared by the browser when the disk fills up; ask for
// the farm to be kept. Whatever the answer, the page works the same.
function keepStorage() {
  navigator.storage?.persist?.().catch(() => {});
}

function bindFrame() {
  byId('bnBtn').onclick = whenStarted(() => setLanguage('bn'));
  byId('enBtn').onclick = whenStarted(() => setLanguage('en'));
  byId('backupBtn').onclick = whenStarted(() => openDialog('backup'));
  byId('restoreLabel').onclick = (event) => { if (!started) event.preventDefault(); };
  byId('restoreInput').onchange = whenStarted((event) => openDialog('restoreFrom', event));
  byId('quickSale').onclick = whenStarted(() => openDialog('saleForm'));
  byId('quickFeeding').onclick = whenStarted(() => openDialog('feedingForm'));
  byId('quickReports').onclick = whenStarted(() => openPage('reports'));
  byId('quickPrint').onclick = whenStarted(printPage);
  byId('modalClose').onclick = closeModal;
  byId('modalCancel').onclick = closeModal;
}

linkManifest();
bindFrame();
setInterval(tickClock, 1000);
init();
