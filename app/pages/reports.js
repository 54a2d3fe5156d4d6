/* The whole farm on one screen. Figures that flow (sales, collected at sale, expenses,
   feeding) follow the chosen period; dues and stock are running figures and always show
   what is there now. "Collected" is what was paid at the sales; later collections lower
   the dues instead. */

function reportBox(heading, lines) {
  return `<div class="card reportbox"><h3>${heading}</h3>${lines.join('')}</div>`;
}

// The period of the flowing figures, chosen in the page head: one of the five, a month
// the books have records in ("month:YYYY-MM"), or two days of the owner's ("custom").
// It lasts while the page is open, across redraws; every start shows all time.
const PERIODS = [
  ['all', 'সব সময়'], ['thisMonth', 'এই মাস'], ['lastMonth', 'গত মাস'], ['thisYear', 'এই বছর'], ['lastYear', 'গত বছর'],
];
const MONTH_PERIOD = 'month:';
const CUSTOM_PERIOD = ['custom', 'নির্দিষ্ট সময়…'];
let reportPeriod = 'all';
let customRange = null;
const PERIOD_LABEL = 'সময়: ';

// Local calendar days: the farm's PC keeps Bangladesh time, so a month or a year turns
// at local midnight. Null is all time.
function periodRange(period, now = new Date()) {
  if (period === CUSTOM_PERIOD[0]) return customRange;
  if (period.startsWith(MONTH_PERIOD)) {
    const [y, m] = periodMonth(period);
    return [new Date(y, m - 1, 1), new Date(y, m, 0)].map(localDay);
  }
  const [y, m] = [now.getFullYear(), now.getMonth()];
  const days = {
    thisMonth: [new Date(y, m, 1), new Date(y, m + 1, 0)],
    lastMonth: [new Date(y, m - 1, 1), new Date(y, m, 0)],
    thisYear: [new Date(y, 0, 1), new Date(y, 11, 31)],
    lastYear: [new Date(y - 1, 0, 1), new Date(y - 1, 11, 31)],
  }[period];
  return days ? days.map(localDay) : null;
}

// Records dated inside the range; a date that is not a date belongs to no period.
function inPeriod(list, range) {
  if (!range) return list;
  const [from, to] = range;
  return list.filter((r) => isDayText(r.date) && r.date >= from && r.date <= to);
}

function periodLine(range) {
  return range ? `<div class="period-line muted">${PERIOD_LABEL}${fmtDate(range[0])} – ${fmtDate(range[1])}</div>` : '';
}

// Whose report it is and for when, on paper only: the screen has the frame for that.
function printHead(range) {
  const s = state.settings;
  const dates = range ? `${fmtDate(range[0])} – ${fmtDate(range[1])}` : '';
  const period = reportPeriod === CUSTOM_PERIOD[0] ? dates : `${periodName(reportPeriod)}${dates ? ` (${dates})` : ''}`;
  return `<div class="print-head"><h2>${esc(s.farmName)}</h2><p>${esc(s.address)}<br>${esc(s.phone)}</p>` +
    `<p>${PERIOD_LABEL}${period}</p><p>ছাপার তারিখ: ${fmtDate(today())}</p></div>`;
}

// Every month in which any list has a dated record, newest first (and the chosen one,
// even when its records are gone), as period values.
function recordMonths() {
  const months = new Set();
  for (const list of Object.values(state)) {
    if (!Array.isArray(list)) continue;
    // The lists keep their records by date: most follow one of the same month, which is
    // known without a closer look. The ten-year log has tens of thousands.
    let month = null;
    for (const r of list) {
      const day = r?.date;
      if (typeof day !== 'string' || (month !== null && day.startsWith(month)) || !isDayText(day)) continue;
      month = day.slice(0, 7);
      months.add(month);
    }
  }
  if (reportPeriod.startsWith(MONTH_PERIOD)) months.add(reportPeriod.slice(MONTH_PERIOD.length));
  return [...months].sort().reverse().map((key) => MONTH_PERIOD + key);
}

// One of the five by its label, a month as the page writes a month.
function periodName(period) {
  if (!period.startsWith(MONTH_PERIOD)) return PERIODS.find(([id]) => id === period)[1];
  const [y, m] = periodMonth(period);
  return MONTH_LONG.format(new Date(y, m - 1, 1));
}

// The year and month (1 to 12) of a month's period.
function periodMonth(period) {
  return period.slice(MONTH_PERIOD.length).split('-').map(Number);
}

function periodSelect() {
  const months = recordMonths().map((id) => [id, periodName(id)]);
  const options = [...PERIODS, ...months, CUSTOM_PERIOD].map(([id, label]) =>
    `<option value="${id}"${id === reportPeriod ? ' selected' : ''}>${label}</option>`).join('');
  return `<select id="reportPeriod" class="period-select" aria-label="${PERIOD_LABEL.slice(0, -2)}">${options}</select>` +
    (reportPeriod === CUSTOM_PERIOD[0] ? customInputs() : '');
}

// The owner's own two days, shown while the period is his.
function customInputs() {
  const input = (id, label, value) =>
    `<label class="period-day">${label} <input type="date" id="${id}" class="period-select" value="${value}"${DATE_RANGE}></label>`;
  return input('reportFrom', 'থেকে', customRange[0]) + input('reportTo', 'পর্যন্ত', customRange[1]);
}

// The days become the period only when they make one; otherwise the report stays as it was.
function setCustomRange() {
  const [from, to] = [byId('reportFrom').value, byId('reportTo').value];
  if (!isDayText(from) || !isDayText(to) || from > to) {
    toast('সঠিক তারিখ দিন', true);
    return;
  }
  customRange = [from, to];
  renderPage();
}

// Choosing the owner's own days starts from the period shown (this month after all time).
function choosePeriod(period) {
  if (period === CUSTOM_PERIOD[0]) customRange = periodRange(reportPeriod) ?? periodRange('thisMonth');
  reportPeriod = period;
  renderPage();
}

// Kilograms fed and feeding cost per pond, in list order; feedings that name no pond
// of now are summed under "other" when there are any.
function feedByPond(feedings) {
  const totals = new Map();
  for (const f of feedings) {
    const pond = nameKey(f.pond);
    const t = totals.get(pond) || { kg: 0, cost: 0 };
    t.kg += num(f.kg);
    t.cost += num(f.cost);
    totals.set(pond, t);
  }
  const line = (name, t = { kg: 0, cost: 0 }) => reportLine(name, `${kg(t.kg)} • ${money(t.cost)}`);
  const ponds = records('ponds');
  const lines = ponds.map((p) => line(esc(p.name), totals.get(nameKey(p.name))));
  const names = new Set(ponds.map((p) => nameKey(p.name)));
  const others = [...totals].filter(([name]) => !names.has(name));
  if (others.length) {
    lines.push(line('অন্যান্য', { kg: sum(others, ([, t]) => t.kg), cost: sum(others, ([, t]) => t.cost) }));
  }
  return `<div class="card feed-by-pond" style="margin-top:10px"><h3>পুকুর অনুযায়ী খাদ্য</h3>${lines.join('') || '<div class="empty">—</div>'}</div>`;
}

// A farm that has bought on credit keeps suppliers; one that never has sees its reports
// as they always were.
function keepsSuppliers() {
  return Object.hasOwn(state, 'suppliers') || Object.hasOwn(state, 'supplierPayments');
}

// The cash that came in during the period, from sales and from collections of dues,
// against what went out: a purchase on credit by the part paid in cash, and the payments
// to suppliers when they were made.
function cashBox(saleList, paymentList, expenseList, supplierPaymentList) {
  const atSale = sum(saleList, (s) => s.paid);
  const collected = sum(paymentList, (p) => p.amount);
  const spent = sum(expenseList, (e) => (Object.hasOwn(e, 'paid') ? e.paid : e.amount));
  const paidOut = sum(supplierPaymentList, (p) => p.amount);
  const net = atSale + collected - spent - paidOut;
  return reportBox('নগদ হিসাব', [
    reportLine('বিক্রয়ে নগদ', money(atSale)),
    reportLine('বাকি আদায়', money(collected)),
    reportLine('মোট নগদ প্রাপ্তি', money(atSale + collected)),
    reportLine('খরচ', money(spent), 'var(--red)'),
    keepsSuppliers() ? reportLine('সরবরাহকারীকে পরিশোধ', money(paidOut), 'var(--red)') : '',
    reportLine('নগদ নিট', money(net), net < 0 ? 'var(--red)' : 'var(--lime)'),
  ]);
}

const TOP_DEBTORS = 10;

// Those with the largest dues now, whatever the period: highest due first, equal dues in
// list order (the sort is stable). The buyers who owe the farm, and the suppliers it owes.
function topDues(heading, people) {
  const owing = people.filter((c) => num(c.due) > 0).sort((a, b) => num(b.due) - num(a.due));
  const lines = owing.slice(0, TOP_DEBTORS).map((c) =>
    reportLine(`${esc(c.name)} <span class="muted">${esc(c.phone)}</span>`, money(c.due)));
  if (owing.length > TOP_DEBTORS) lines.push(`<div class="muted more">আরও ${localeNumber(owing.length - TOP_DEBTORS)} জন</div>`);
  return reportBox(heading, lines.length ? lines : ['<div class="empty">—</div>']);
}

function duesRow(saleList, paymentList, expenseList, range) {
  const boxes = cashBox(saleList, paymentList, expenseList, inPeriod(counted('supplierPayments'), range)) +
    topDues('সবচেয়ে বেশি বাকি', records('customers'));
  if (!keepsSuppliers()) return `<div class="grid g2" style="margin-top:10px">${boxes}</div>`;
  return `<div class="grid g3" style="margin-top:10px">${boxes}${topDues('সবচেয়ে বেশি দেনা', records('suppliers'))}</div>`;
}

// The sales of the period shown, as the export's file.
function exportReportSales() {
  exportCSV(inPeriod(counted('sales'), periodRange(reportPeriod)));
}

function renderReports(el) {
  const range = periodRange(reportPeriod);
  const [saleList, paymentList] = ['sales', 'payments'].map((key) => inPeriod(counted(key), range));
  const expenseList = inPeriod(counted('expenses'), range);
  const feedingList = inPeriod(countedFeeding(), range);
  const sales = sum(saleList, (s) => s.total);
  const expenses = sum(expenseList, (e) => e.amount);
  const bySpecies = records('fish').map((f) =>
    reportLine(esc(f.name), money(sum(saleList.filter((s) => sameName(s.fish, f.name)), (s) => s.total))));
  const byCategory = expenseTotals(expenseList).map(([category, total]) => reportLine(esc(category), money(total)));
  el.innerHTML = printHead(range) + periodLine(range) + `<div class="grid g3">
      ${reportBox('বিক্রয় সারাংশ', [
        reportLine('মোট বিক্রয়', money(sales)),
        reportLine('আদায়', money(sum(saleList, (s) => s.paid))),
        reportLine('বাকি', money(sum(records('customers'), (c) => c.due))),
        ...(reportPeriod === 'all' ? [] : [reportLine('এই সময়ের বিক্রয়ে বাকি', money(sum(saleList, (s) => s.due)))]),
      ])}
      ${reportBox('লাভ-ক্ষতি', [
        reportLine('বিক্রয়', money(sales)),
        reportLine('খরচ', money(expenses), 'var(--red)'),
        reportLine('নিট', money(sales - expenses), 'var(--lime)'),
      ])}
      ${reportBox('স্টক সামারি', [
        reportLine('মাছ', kg(sum(records('fish'), (f) => f.kg))),
        reportLine('পোনা', pcs(sum(records('fry'), (f) => f.qty))),
        reportLine('খাদ্য প্রয়োগ খরচ', money(sum(feedingList, (f) => f.cost))),
      ])}
    </div>
    <div class="grid g2" style="margin-top:10px">
      <div class="card"><h3>মাছ অনুযায়ী বিক্রয়</h3>${bySpecies.join('')}</div>
      <div class="card"><h3>খরচ বিশ্লেষণ</h3>${byCategory.join('')}</div>
    </div>` + feedByPond(feedingList) + monthChart() + duesRow(saleList, paymentList, expenseList, range);
  setActions(periodSelect() + '<button type="button" class="primary" id="printReport" data-action="printPage">পিডিএফ/প্রিন্ট</button>' +
    '<button type="button" class="secondary" id="exportSales" data-action="exportReportSales">CSV এক্সপোর্ট</button>');
  byId('reportPeriod').onchange = (event) => choosePeriod(event.target.value);
  if (reportPeriod === CUSTOM_PERIOD[0]) for (const id of ['reportFrom', 'reportTo']) byId(id).onchange = setCustomRange;
}
