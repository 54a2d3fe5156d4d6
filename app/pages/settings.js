/* The farm's own details and the low-stock limit, and the reset to the demo farm.
   Unlike the record dialogs, these inputs may be left empty. */

function settingsInput(label, key, type, full) {
  const value = esc(state.settings[key]);
  return `<div class="field${full ? ' full' : ''}"><label for="setting-${key}">${label}</label>` +
    `<input id="setting-${key}" name="${key}" type="${type}" value="${value}"></div>`;
}

// Shown after an empty start until the settings are next saved: the owner's own books
// begin with the owner's own name.
let settingsHint = false;

function renderSettings(el) {
  setActions('');
  const hint = settingsHint ? '<div class="notice settings-hint">এবার আপনার খামারের নাম, মালিক ও ফোন লিখে সংরক্ষণ করুন।</div>' : '';
  el.innerHTML = hint + `<form class="card settings" id="settingsForm"><h3>সেটিংস</h3><div class="formgrid">
      ${settingsInput('খামারের নাম', 'farmName', 'text', true)}
      ${settingsInput('ঠিকানা', 'address', 'text', true)}
      ${settingsInput('মালিক', 'owner', 'text')}
      ${settingsInput('ফোন', 'phone', 'text')}
      ${settingsInput('Low Stock সীমা (বস্তা)', 'lowStock', 'number')}
      ${settingsInput('মাসিক পুকুর লিজ', 'pondLease', 'number')}
      <div class="actionrow full"><button type="submit" class="primary">সংরক্ষণ</button>
        <button type="button" class="danger" id="demoReset" data-action="resetToDemo">ডেমো ডেটা রিসেট</button>
        <button type="button" class="danger" id="emptyFarm" data-action="startEmptyFarm">খালি খামার শুরু</button></div>
    </div></form>` + feedRatesCard() + autoBackupCard();
  if (autoBackup.kind === 'ok' && backupFolder && !folderFiles) listFolder();
  byId('settingsForm').onsubmit = saveSettings;
  byId('feedRatesForm').onsubmit = saveFeedRates;
}

async function saveSettings(event) {
  event.preventDefault();
  const form = new FormData(event.target);
  const saved = await saveForm(event.target, () => {
    const s = state.settings;
    for (const key of ['farmName', 'address', 'owner', 'phone']) s[key] = form.get(key);
    s.lowStock = num(form.get('lowStock'));
    s.pondLease = num(form.get('pondLease'));
  }, 'সেটিংস সংরক্ষণ হয়েছে');
  if (!saved) return;
  if (settingsHint) {
    settingsHint = false;
    renderPage();
  }
  applySettings();
}

// The demo farm is a new farm, with no identity until it has a folder's file. A reset
// whose save fails leaves the farm as it was.
async function resetToDemo() {
  if (!confirm('সব Local data মুছে ডেমো ডেটা ফেরত আনবেন?')) return;
  if (!(await replaceWholeFarm(seed, { untouched: true }))) return;
  applySettings();
  renderPage();
  toast('ডেমো ডেটা রিসেট হয়েছে');
  await farmReset();
}

// The owner's own books begin empty: every record goes, the settings stay. The farm as
// it was leaves first as a backup file, and a save that fails puts it back.
async function startEmptyFarm() {
  if (!confirm('সব তথ্য মুছে খালি খামার শুরু করবেন? আগে একটি ব্যাকআপ ফাইল নামানো হবে।')) return;
  const emptyFarm = () => {
    // The identity stays behind: an empty start is a farm of its own.
    const { farmId, ...farm } = withoutDemoOwner(emptiedFarm(state));
    return farm;
  };
  if (!(await replaceWholeFarm(emptyFarm, { backupFirst: true, untouched: true }))) return;
  settingsHint = true;
  applySettings();
  openPage('settings');
  toast('খালি খামার শুরু হয়েছে');
  await farmReset();
}

// The demo's owner, phone and address are no one's: those still holding them are
// emptied. The farm's name stays, and so does whatever the owner already typed.
function withoutDemoOwner(farm) {
  const demo = defaultSettings();
  const settings = { ...farm.settings };
  for (const key of ['owner', 'phone', 'address']) if (settings[key] === demo[key]) settings[key] = '';
  return { ...farm, settings };
}
