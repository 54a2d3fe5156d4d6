/* The start page: the farm at a glance. Every figure is summed afresh on each render. */

// Whole number, halves away from zero.
function roundHalfAway(value) {
  return Math.sign(value) * Math.round(Math.abs(value));
}

function renderDashboard(el) {
  const day = today();
  const [fish, ponds, fry, customers] = [records('fish'), records('ponds'), records('fry'), records('customers')];
  const counting = counted('sales');
  const todays = counting.filter((s) => s.date === day);
  const fishKg = sum(fish, (f) => f.kg);
  const average = fish.length ? roundHalfAway(fishKg / fish.length) : 0;
  const sales = sum(counting, (s) => s.total);
  const expenses = sum(counted('expenses'), (e) => e.amount);
  const owing = customers.filter((c) => num(c.due) > 0).length;
  const limit = num(state.settings.lowStock) + 3;
  const lowFeeds = records('feed').filter((f) => num(f.bags) <= limit);

  const pondLines = ponds.slice(0, 6).map((p) =>
    `<div class="reportline"><span>${esc(p.name)}</span><b>${kg(p.fishKg)}</b></div>`).join('');
  const warnings = lowFeeds.length
    ? lowFeeds.map((f) => `<div class="notice" style="margin-bottom:6px">⚠️ ${esc(f.name)} — ${esc(f.bags)} বস্তা</div>`).join('')
    : '<div class="empty">কোন Low Stock নেই</div>';
  const shortFeeds = [...feedDaysLeft()].filter(([, days]) => days < FEED_DAYS_WINDOW).map(([f, days]) =>
    `<div class="notice feed-days-alert" style="margin-bottom:6px">⚠️ ${esc(f.name)} — ${localeNumber(days)} দিনের খাদ্য বাকি</div>`).join('');

  el.innerHTML = demoLine() + autoBackupLine() + `<div class="grid g4">
      ${stat('আজকের বিক্রয়', money(sum(todays, (s) => s.total)), `${todays.length}টি চালান`, 'var(--amber)')}
      ${stat('মোট পুকুর', `${localeNumber(ponds.length)} টি`, `${localeNumber(sum(ponds, (p) => p.area))} শতক`)}
      ${stat('মোট মাছ', kg(fishKg), `গড় ${average} কেজি`, 'var(--lime)')}
      ${stat('পোনা মজুত', pcs(sum(fry, (f) => f.qty)), `${fry.length} প্রজাতি`, 'var(--amber)')}
    </div>
    <div class="grid g4" style="margin-top:10px">
      ${stat('মোট বিক্রয়', money(sales), 'সব চালান')}
      ${stat('মোট খরচ', money(expenses), 'সব খরচ', 'var(--red)')}
      ${stat('নিট হিসাব', money(sales - expenses), 'বিক্রয় - খরচ', 'var(--lime)')}
      ${stat('বাকি আদায়', money(sum(customers, (c) => c.due)), `${owing} জন`, 'var(--amber)')}
    </div>
    <div class="grid g2" style="margin-top:10px">
      <div class="card"><h3>পুকুর অনুযায়ী মাছ</h3>${pondLines}</div>
      <div class="card"><h3>স্টক সতর্কতা</h3>${warnings}${shortFeeds}</div>
    </div>`;
  setActions('<button type="button" class="primary" data-act="sale">+ বিক্রয়</button>' +
    '<button type="button" class="secondary" data-act="feeduse">+ খাদ্য প্রয়োগ</button>');
  bindActions();
}

// The demo's own invoices: while any is in the books, the owner's figures include them.
const DEMO_SALES = ['s1', 's2', 's3'];

function demoLine() {
  if (!records('sales').some((s) => DEMO_SALES.includes(s.id))) return '';
  return '<div class="demo-line"><span>এই হিসাবে এখনো ডেমো খামারের তথ্য আছে।</span>' +
    '<button type="button" class="danger" id="demoEmptyFarm" data-action="startEmptyFarm">খালি খামার শুরু</button></div>';
}
