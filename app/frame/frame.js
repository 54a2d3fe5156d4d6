/* The frame: title bar, brand bar, navigation, page head, right bar and footer.
   It holds the few variables that are not farm data and draws the current page;
   the pages draw only into the content area and the page-action slot. */

const MENUS = [
  { id: 'dashboard', icon: '⌂', label: 'ড্যাশবোর্ড' },
  { id: 'ponds', icon: '🌊', label: 'পুকুর তালিকা' },
  { id: 'fish', icon: '🐟', label: 'মাছ মজুত' },
  { id: 'fry', icon: '🐣', label: 'পোনা মজুত' },
  { id: 'feed', icon: '🌾', label: 'খাদ্য মজুত' },
  { id: 'feeding', icon: '🥣', label: 'খাদ্য প্রয়োগ' },
  { id: 'medicine', icon: '✚', label: 'ঔষধ/চুন' },
  { id: 'production', icon: '⚖', label: 'উৎপাদন' },
  { id: 'sales', icon: '৳', label: 'বিক্রয় হিসাব' },
  { id: 'customers', icon: '♙', label: 'ক্রেতা/পাইকার' },
  { id: 'suppliers', icon: '⛟', label: 'সরবরাহকারী' },
  { id: 'expenses', icon: '▥', label: 'খরচ হিসাব' },
  { id: 'reports', icon: '◫', label: 'রিপোর্ট' },
  { id: 'settings', icon: '⚙', label: 'সেটিংস' },
];

const EN = {
  dashboard: 'Dashboard', ponds: 'Ponds', fish: 'Fish Stock', fry: 'Fry Stock', feed: 'Feed Stock',
  feeding: 'Feeding', medicine: 'Medicine/Lime', production: 'Production', sales: 'Sales', customers: 'Customers/Wholesalers', suppliers: 'Suppliers',
  expenses: 'Expenses', reports: 'Reports', settings: 'Settings',
};

// The renderer of each page, looked up by name when the page is drawn, so that a
// page file only has to define its function.
const RENDERERS = {
  dashboard: 'renderDashboard', ponds: 'renderPonds', fish: 'renderFish', fry: 'renderFry',
  feed: 'renderFeed', feeding: 'renderFeeding', medicine: 'renderMedicine', production: 'renderProduction', sales: 'renderSales',
  customers: 'renderCustomers', suppliers: 'renderSuppliers', expenses: 'renderExpenses', reports: 'renderReports', settings: 'renderSettings',
};

let current = 'dashboard';
let lang = 'bn';
// Set once the saved farm has been read: the buttons act only from then on.
let started = false;

function pageLabel(id) {
  if (lang === 'bn') return MENUS.find((m) => m.id === id)?.label ?? id;
  return EN[id] ?? id;
}

function renderNav() {
  const buttons = MENUS.map((m) =>
    `<button type="button" class="navbtn${m.id === current ? ' active' : ''}"${m.id === current ? ' aria-current="page"' : ''} data-page="${m.id}">` +
    `<span>${m.icon}</span><span>${lang === 'bn' ? m.label : EN[m.id]}</span></button>`).join('');
  const sidebar = byId('sidebar');
  sidebar.innerHTML = buttons + '<div class="side-note"><b>🔒 Local Data Only</b></div>';
  sidebar.querySelectorAll('[data-page]').forEach((button) => {
    button.onclick = () => openPage(button.dataset.page);
  });
}

function openPage(id) {
  current = id;
  renderNav();
  const title = pageLabel(id);
  byId('pageTitle').textContent = title;
  byId('windowTitle').textContent = 'Pondrix — ' + title;
  renderPage();
}

function renderPage() {
  updateStatusUI();
  setActions('');
  const renderer = globalThis[RENDERERS[current]];
  if (typeof renderer !== 'function') return;
  cancelFills();
  const content = freshContent();
  renderer(content);
  startFills(content);
}

// The page drawn again for a farm another window saved. What the owner is typing into the
// page's own forms (the settings, the feed rates) stays: each input whose text differs
// from what was drawn keeps it, and the others show the stored values.
function redrawKeepingTyped() {
  const typed = [...document.querySelectorAll('#content form[id] input[name]')]
    .filter((input) => input.value !== input.defaultValue)
    .map((input) => [input.form.id, input.name, input.value]);
  renderPage();
  for (const [form, name, value] of typed) {
    const input = byId(form)?.elements.namedItem(name);
    if (input instanceof HTMLInputElement) input.value = value;
  }
}

// What prints is the whole page: a long list still filling is completed first.
function printPage() {
  completeFills();
  window.print();
}

function setActions(html) {
  byId('pageActions').innerHTML = html || '';
}

function bindActions() {
  const sale = document.querySelector('[data-act="sale"]');
  const feeding = document.querySelector('[data-act="feeduse"]');
  if (sale) sale.onclick = () => openDialog('saleForm');
  if (feeding) feeding.onclick = () => openDialog('feedingForm');
}

// The sale and feeding dialogs live in their page files; until a page defines its
// dialog the button does nothing.
function openDialog(name, ...args) {
  if (typeof globalThis[name] === 'function') globalThis[name](...args);
}

function stat(label, value, sub, color = 'var(--teal)') {
  return `<div class="card stat"><div class="label">${label}</div><div class="value">${value}</div>` +
    `<div class="sub">${sub}</div><div class="bar"><div style="width:78%;background:${color}"></div></div></div>`;
}

// A label and its figure, in a report's box or a crop's card.
function reportLine(label, value, color) {
  const style = color ? ` style="color:${color}"` : '';
  return `<div class="reportline"><span>${label}</span><b${style}>${value}</b></div>`;
}

function summaryLine(label, figure, color) {
  const style = color ? ` style="color:${color}"` : '';
  return `<div class="sumline"><span class="muted">${label}</span><b${style}>${money(figure)}</b></div>`;
}

function updateStatusUI() {
  const day = today();
  const sales = counted('sales');
  const fishKg = sum(records('fish'), (f) => f.kg);
  const todaySales = sum(sales.filter((s) => s.date === day), (s) => s.total);
  byId('footerState').textContent = storageMode.toUpperCase() + ' • ' + localeNumber(records('ponds').length) +
    ' পুকুর • ' + localeNumber(fishKg) + ' কেজি মাছ';
  byId('rightSummary').innerHTML =
    summaryLine('আজকের বিক্রয়', todaySales, 'var(--amber)') +
    summaryLine('মোট বিক্রয়', sum(sales, (s) => s.total)) +
    summaryLine('মোট খরচ', sum(counted('expenses'), (e) => e.amount), 'var(--red)') +
    summaryLine('বাকি', sum(records('customers'), (c) => c.due), 'var(--teal)');
  byId('storageNote').innerHTML = '<b>ডেটা স্টোরেজ</b><br>' + (IS_DESKTOP
    ? 'Desktop app: মাছের ফার্মের সব ব্যবসার ডেটা এই PC-র dedicated local app storage-এ থাকবে।'
    : 'Web/PWA: ব্যবসার ডেটা এই ব্রাউজারের IndexedDB-তে থাকবে (Local Storage fallback)।') +
    '<br><br><b>সার্ভারে ব্যবসার ডেটা: NONE</b><br><br>' + backupLine();
}

// The place is the second comma-separated piece of the address when it is not
// empty, otherwise the whole address.
function placeOf(address) {
  const text = textOf(address);
  const second = text.split(',')[1];
  return (second ? second : text).trim();
}

function applySettings() {
  const s = state.settings;
  document.title = textOf(s.farmName) + ' — Orvanta';
  byId('brandName').textContent = textOf(s.farmName);
  byId('profileName').textContent = textOf(s.owner);
  byId('profilePhone').textContent = textOf(s.phone);
  byId('profilePlace').textContent = placeOf(s.address);
  updateStatusUI();
}

function setLanguage(code) {
  lang = code;
  byId('bnBtn').classList.toggle('active', code === 'bn');
  byId('enBtn').classList.toggle('active', code === 'en');
  openPage(current);
}

function tickClock() {
  byId('clock').textContent = CLOCK_FORMAT.format(new Date());
}

// Chromium refuses to fetch a manifest from a file address and logs an error, so
// the manifest is linked only when the page is served (web mode, where it matters).
function linkManifest() {
  if (IS_DESKTOP) return;
  const link = document.createElement('link');
  link.rel = 'manifest';
  link.href = 'manifest.webmanifest?v=7';
  document.head.appendChild(link);
}

function registerServiceWorker() {
  if (IS_DESKTOP || !('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

// The backup file is the only copy of the farm outside the browser, so the storage box
// says when the last one was taken on this PC (the button's, or an automatic file in
// the backup folder): amber when none is recent (none, or one 7 calendar days old) and a
// change was saved after it.
const BACKUP_DUE_DAYS = 7;

function backupLine() {
  const last = Math.max(lastBackupAt, lastAutoAt);
  const day = lastBackupDay();
  const text = day ? 'শেষ ব্যাকআপ: ' + fmtDate(day) : 'এখনো কোনো ব্যাকআপ নেওয়া হয়নি';
  const old = !day || daysBetween(day, today()) >= BACKUP_DUE_DAYS;
  const due = old && lastSaveAt > last;
  return `<span id="backupState"${due ? ' class="amber"' : ''}>${text}</span>`;
}

// The day of the last backup of either kind, '' when none was ever taken on this PC.
function lastBackupDay() {
  const last = Math.max(lastBackupAt, lastAutoAt);
  return last ? localDay(new Date(last)) : '';
}
