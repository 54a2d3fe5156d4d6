/* Start-up. The frame's buttons are bound at once, but they act only after the
   saved farm has been read: a save made before that would write the demo farm
   over the owner's data. */

let started = false;

function whenStarted(action) {
  return (...args) => { if (started) return action(...args); };
}

async function init() {
  try {
    const saved = await storageRead();
    if (saved && saved.settings) state = saved;
    normalize();
    started = true;
    storageMode = storageModeLabel();
    applySettings();
    renderNav();
    openPage('dashboard');
    performance.mark('pondrix-ready');
    registerServiceWorker();
  } catch (error) {
    console.error(error);
    toast('অ্যাপ চালু করতে সমস্যা: ' + errorText(error), true);
  }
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
  byId('quickPrint').onclick = whenStarted(() => window.print());
  byId('modalClose').onclick = closeModal;
  byId('modalCancel').onclick = closeModal;
}

linkManifest();
bindFrame();
setInterval(tickClock, 1000);
init();
